#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "engine/Cp1251.h"
#include "output/MakerSettings.h"
#include "resources/Version.h"

namespace zirvelon {
namespace {

std::string ResourceScript() {
  std::ifstream file(ZIRVELON_RESOURCE_SCRIPT, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The text fields of the version block: VALUE "name", "text".
std::map<std::string, std::string> VersionTexts(const std::string& script) {
  std::map<std::string, std::string> texts;
  const std::regex value(R"re(VALUE "(\w+)", "([^"]*)")re");
  for (std::sregex_iterator it(script.begin(), script.end(), value), end; it != end; ++it) {
    texts[(*it)[1]] = (*it)[2];
  }
  return texts;
}

TEST(VersionTest, ProgramCarriesTheProjectVersion) { EXPECT_STREQ(kVersion, "1.0.0.0"); }

TEST(VersionTest, VersionBlockTexts) {
  const std::map<std::string, std::string> expected = {
      {"CompanyName", maker::kCompanyName},    {"FileDescription", "Нумерология"},
      {"FileVersion", "1.0.0.0"},              {"LegalCopyright", maker::kCopyrightNotice},
      {"LegalTrademarks", maker::kTrademark},  {"ProductName", "Zirvelon"},
      {"ProductVersion", "1.0.0.0"},
  };
  const auto texts = VersionTexts(ResourceScript());
  EXPECT_EQ(texts, expected);
  // The block declares Windows-1251, so every text must be writable in it.
  for (const auto& [name, text] : texts) EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text) << name;
}

TEST(VersionTest, VersionBlockIsRussianInWindows1251) {
  const std::string script = ResourceScript();
  for (const char* line : {"LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT", "FILEVERSION 1,0,0,0", "PRODUCTVERSION 1,0,0,0",
                           "BLOCK \"041904E3\"", "VALUE \"Translation\", 0x0419, 1251"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line;
  }
}

TEST(VersionTest, ScriptCarriesTheApplicationIcon) {
  const std::regex icon(R"re(IDI_ICON1 ICON "[^"]*/resources/icons/zirvelon\.ico")re");
  EXPECT_TRUE(std::regex_search(ResourceScript(), icon));
}

}  // namespace
}  // namespace zirvelon
