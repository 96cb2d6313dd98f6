/*
 * Reads the Windows resource script as text and checks its version block, language, plain ASCII
 * and icon, so no resource compiler is needed. ResourceScript loads the file anew for each test
 * that uses it. VersionTexts picks out the text fields and hands their bodies to DecodeWideString,
 * whose UTF-8 can be compared with the product constants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "engine/Cp1251.h"
#include "resources/Product.h"

namespace zirvelon {
namespace {

std::string ResourceScript() {
  std::ifstream file(ZIRVELON_RESOURCE_SCRIPT, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A wide string of the script, its \xHHHH escapes decoded, in UTF-8.
std::string DecodeWideString(const std::string& body) {
  std::u32string text;
  for (std::size_t at = 0; at < body.size(); ++at) {
    // Exactly four hex digits are taken: \x0416 is six characters, so the position moves on by 5
    // here and by 1 in the loop.
    if (body.compare(at, 2, "\\x") == 0) {
      text += static_cast<char32_t>(std::stoul(body.substr(at + 2, 4), nullptr, 16));
      at += 5;
    } else {
      text += static_cast<char32_t>(static_cast<unsigned char>(body[at]));
    }
  }
  std::string cp1251;
  for (char32_t ch : text) cp1251 += static_cast<char>(UnicodeToCp1251(ch).value_or('?'));
  return Cp1251ToUtf8(cp1251);
}

// The text fields of the version block: VALUE "name", L"text".
std::map<std::string, std::string> VersionTexts(const std::string& script) {
  std::map<std::string, std::string> texts;
  // The L before the second quote keeps Translation out, as its value is numbers and not a wide
  // string.
  const std::regex value(R"re(VALUE "(\w+)", L"([^"]*)")re");
  for (std::sregex_iterator it(script.begin(), script.end(), value), end; it != end; ++it) {
    texts[(*it)[1]] = DecodeWideString((*it)[2]);
  }
  return texts;
}

TEST(VersionTest, ProgramCarriesTheProjectVersion) { EXPECT_STREQ(product::kVersion, "1.0.0.0"); }

TEST(VersionTest, VersionBlockTexts) {
  const std::map<std::string, std::string> expected = {
      {"CompanyName", product::kMaker},
      {"FileDescription", "Нумерология"},
      {"FileVersion", "1.0.0.0"},
      {"LegalCopyright", product::kCopyrightNotice},
      {"LegalTrademarks", product::kTrademark},
      {"ProductName", "Zirvelon"},
      {"ProductVersion", "1.0.0.0"},
  };
  // Decoded through Windows-1251, which the block declares, so a character
  // that the code page lacks would show as "?".
  EXPECT_EQ(VersionTexts(ResourceScript()), expected);
}

TEST(VersionTest, ScriptIsPlainAsciiForEveryResourceCompiler) {
  const std::string script = ResourceScript();
  // Where char is signed, bytes from 0x80 up are negative and fail c > 0; where it is unsigned,
  // they fail c < 0x7F.
  EXPECT_TRUE(std::all_of(script.begin(), script.end(), [](char c) { return c > 0 && c < 0x7F; }));
}

TEST(VersionTest, VersionBlockIsRussianInWindows1251) {
  const std::string script = ResourceScript();
  // The block name joins the language 0x0419 and the code page 0x04E3, which is 1251.
  for (const char* line : {"LANGUAGE 0x19, 0x01", "FILEVERSION 1,0,0,0", "PRODUCTVERSION 1,0,0,0", "BLOCK \"041904E3\"",
                           "VALUE \"Translation\", 0x0419, 1251"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line;
  }
}

TEST(VersionTest, ScriptCarriesTheApplicationIcon) {
  const std::regex icon(R"re(IDI_ICON1 ICON "[^"]*/resources/icons/zirvelon\.ico")re");
  EXPECT_TRUE(std::regex_search(ResourceScript(), icon));
}

}  // namespace
}  // namespace zirvelon
