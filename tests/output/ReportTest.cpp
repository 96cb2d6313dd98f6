/*
 * Checks the HTML report as bytes: a worked example is compared whole, and the other tests look at
 * one rule each, such as encoding, line ends, empty fields, paragraph marks, escaping, dates and
 * file names. Expected text is typed in UTF-8 and passed through W, since the report is
 * Windows-1251. Most tests start from WorkedExample, which fills the header and footer fields and
 * takes the result lines from the caller, then search what BuildReport returns. The file name test
 * stands apart and runs a table of paths.
 */
#include "output/Report.h"

#include <gtest/gtest.h>

#include "output/ResultListing.h"
#include "tests/TestText.h"

namespace zirvelon {
namespace {

using testing::W;
using namespace std::chrono;

// The names that the regional settings give for Friday 7 June 2024.
DateNames NamesForJune7() {
  // Days count from Monday as 0 and months from January as 0, so Friday is 4 and June is 5. Only
  // these two entries are filled, so the names suit no other date.
  DateNames names;
  names.longDayNames[4] = W("пятница");
  names.longMonthNames[5] = W("Июнь");
  return names;
}

// Lines given in UTF-8, each ended by CR LF, as Windows-1251 bytes.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  // The last line gets its CR LF too, so a comparison with Lines also checks how the text ends.
  for (std::string_view line : lines) out += W(line) + "\r\n";
  return out;
}

constexpr Date kJune7 = 2024y / June / 7;

// Иван Петрович Сидоров Ваня, born 15 March 1985, saved on Friday
// 7 June 2024 at 14:05:09.
ReportContent WorkedExample(std::vector<std::string> lines) {
  // The values go in by position, so their order must follow the fields of ReportContent.
  return {W("Иван"),  W("Петрович"),          W("Сидоров"),
          W("Ваня"),  "15.03.1985",           AnalysisDateText(kJune7, NamesForJune7()),
          "14:05:09", ReportYearText(kJune7), std::move(lines)};
}

TEST(Report, WorkedExampleByteForByte) {
  NumberTextTable texts;
  // Texts are given only for the numbers this person yields: 2, 5, 3 and 3 again, so the text for
  // 3 is expected twice below.
  texts.Entry(2) = W(" Двойка — число союза.");
  texts.Entry(3) = W(" Тройка — число радости.");
  texts.Entry(5) = W(" Пятёрка — число свободы.");
  const PersonalData person{W("Иван"), W("Петрович"), W("Сидоров"), W("Ваня"), 1985y / March / 15};
  const ResultListing listing = BuildResultListing(person, true, texts);

  // The listing supplies the lines from the family name to the last empty one, without any <p>;
  // BuildReport puts that before the headings. The three footer literals have no commas between
  // them and so make one line.
  EXPECT_EQ(BuildReport(WorkedExample(listing.lines)),
            Lines({
                "<html> <head><meta charset=\"windows-1251\"> </head><body>",
                "<p><b>Иван",
                " Петрович ",
                " Сидоров ",
                "(Ваня)</b>",
                "<br>Дата рождения: 15.03.1985</b>",
                "<p><b>Гадание по нумерологическому алгоритму Орвено</b><br> ",
                "Дата анализа: пятница 7, Июнь 2024 года<br>Время: 14:05:09<br><hr>",
                "Сидоров",
                "Иван",
                "Петрович",
                "Ваня",
                "1985-03-15",
                "<p>Число вашего имени 2",
                "",
                " Двойка — число союза.",
                "",
                "<p>Число вашего дня рождения 5",
                "",
                " Пятёрка — число свободы.",
                "",
                "<p>Число вашего внутреннего я 3",
                "",
                " Тройка — число радости.",
                "",
                "<p>Число вашей личности 3",
                "",
                " Тройка — число радости.",
                "",
                "</p>",
                "<b>Отчёт подготовлен программой Zirvelon, 2024. "
                "<a href=\"https://zirvelon.example.org\" target=\"_blank\">Проект Zirvelon</a>. "
                "Все права защищены<br></b>",
                "</body></html>",
            }));
}

TEST(Report, IsWindows1251WithCrLfAndSaysSoOnce) {
  const std::string report = BuildReport(WorkedExample({W("Число вашего имени 2"), ""}));
  // These three bytes are the UTF-8 byte order mark, which browsers heed before a meta
  // declaration, so the Cyrillic text would be misread.
  EXPECT_NE(report.substr(0, 3), "\xEF\xBB\xBF");
  // The one declaration, in ASCII at the very start, where a browser's first
  // look (1024 bytes) and every other viewer finds it before any Cyrillic byte.
  const std::size_t declaration = report.find("<meta charset=\"windows-1251\">");
  // If the declaration is missing, find gives npos, the largest value, and both comparisons fail.
  EXPECT_LT(declaration, report.find(W("Иван")));
  EXPECT_LT(declaration, 1024u);
  EXPECT_EQ(report.find("charset"), report.rfind("charset"));
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  for (std::size_t pos = report.find('\n'); pos != std::string::npos; pos = report.find('\n', pos + 1)) {
    // At position 0 the index pos - 1 would wrap round, so the test stops here first.
    ASSERT_GT(pos, 0u);
    EXPECT_EQ(report[pos - 1], '\r') << "at byte " << pos;
  }
  EXPECT_NE(report.find(W("Иван")), std::string::npos);
}

TEST(Report, EmptyFieldsKeepEveryHeaderLine) {
  ReportContent content;
  content.birthDate = "07.06.2024";
  // With nothing between them, the spaces around the second and the family name remain as a line
  // of two spaces each, and the pseudonym leaves its brackets.
  const std::string header = Lines({"<html> <head><meta charset=\"windows-1251\"> </head><body>", "<p><b>", "  ", "  ",
                                    "()</b>", "<br>Дата рождения: 07.06.2024</b>"});
  EXPECT_EQ(BuildReport(content).substr(0, header.size()), header);
}

TEST(Report, HeadingMarkStartsAParagraphWhereverItStands) {
  // The mark is "Число ваш" with its capital and its space. The fourth line holds it after a
  // semicolon, yet <p> is expected at the front of that line.
  const std::vector<std::string> lines = W({
      "Число вашего имени 2",
      "",
      " длинный текст, перенесённый",
      "на несколько строк; Число ваше внутри",
      "число вашего имени",  // a small letter: no mark
      "Числоваш",
  });
  const std::string report = BuildReport(WorkedExample(lines));
  const std::string expected =
      Lines({"<hr>", "<p>Число вашего имени 2", "", " длинный текст, перенесённый",
             "<p>на несколько строк; Число ваше внутри", "число вашего имени", "Числоваш", "</p>"});
  const std::size_t start = report.find("<hr>");
  // substr throws when it starts at npos, so a missing <hr> must end the test here.
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(report.substr(start, expected.size()), expected);
}

TEST(Report, InsertedTextsAreEscaped) {
  EXPECT_EQ(EscapeHtml("a&b <script>alert(\"x\")</script> 'q'"),
            "a&amp;b &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; 'q'");
  EXPECT_EQ(EscapeHtml(W("Иван & Ко")), W("Иван &amp; Ко"));
  // CR and LF are replaced one by one, so a value with line breaks stays on one line of the
  // report.
  EXPECT_EQ(EscapeHtml("one\r\ntwo\nthree\rfour"), "one&#13;&#10;two&#10;three&#13;four");

  // Each field gets markup of its own, so a field left unescaped shows by its own text in the
  // search below.
  ReportContent content = WorkedExample({W("<b>Число ваш</b> & \"все\""), "<script>x</script>"});
  content.firstName = "<script>";
  content.secondName = "&";
  content.famelie = "\"";
  content.psevdo = ">";
  content.birthDate = "<meta charset=\"utf-8\">";
  content.analysisDate = "a&b";
  content.analysisTime = "<t>";
  content.year = "20\r\n24";
  const std::string report = BuildReport(content);
  for (const char* line : {"<p><b>&lt;script&gt;\r\n", "\r\n &amp; \r\n", "\r\n &quot; \r\n", "\r\n(&gt;)</b>\r\n",
                           "&lt;meta charset=&quot;utf-8&quot;&gt;</b>", "a&amp;b", "&lt;t&gt;<br><hr>",
                           "\r\n&lt;script&gt;x&lt;/script&gt;\r\n", "20&#13;&#10;24. "}) {
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
  // A mark amid markup still starts a paragraph, and the markup shows as typed.
  EXPECT_NE(report.find("\r\n<p>&lt;b&gt;" + W("Число ваш") + "&lt;/b&gt; &amp; &quot;"), std::string::npos);
  EXPECT_EQ(report.find("<script>"), std::string::npos);
  // A field cannot declare another encoding for the Windows-1251 bytes.
  EXPECT_EQ(report.find("<meta"), report.rfind("<meta"));
}

TEST(Report, DatesOfTheAnalysisAndTheFooter) {
  const DateNames names = NamesForJune7();
  EXPECT_EQ(AnalysisDateText(kJune7, names), W("пятница 7, Июнь 2024"));
  EXPECT_EQ(ReportYearText(kJune7), "2024");
  // Years are padded to four digits: 987 becomes 0987.
  EXPECT_EQ(ReportYearText(987y / June / 7), "0987");
  const std::string report = BuildReport(WorkedExample({}));
  // BuildReport adds the word after the year itself; AnalysisDateText ends with 2024.
  EXPECT_NE(report.find(W("Дата анализа: пятница 7, Июнь 2024 года")), std::string::npos);
  EXPECT_NE(report.find(W("программой Zirvelon, 2024. <a ")), std::string::npos);
}

TEST(ReportFileName, ExtensionRule) {
  // Only a dot in the last part of the path counts, and a slash, a backslash or a colon starts a
  // new part: "a.b:c" gains .html. A dot at the end or the start of the name is enough, as in
  // "name." and ".profile".
  const struct {
    const char* path;
    const char* saved;
  } cases[] = {
      {"/home/u/отчет", "/home/u/отчет.html"},
      {"/home/u/отчет.HTML", "/home/u/отчет.HTML"},
      {"/home/u/a.txt", "/home/u/a.txt"},
      {"/home/u/name.", "/home/u/name."},
      {"/home/u/dir.d/отчет", "/home/u/dir.d/отчет.html"},
      {"C:\\Мои.документы\\отчет", "C:\\Мои.документы\\отчет.html"},
      {"C:\\отчет.htm", "C:\\отчет.htm"},
      {"C:отчет", "C:отчет.html"},
      {"a.b:c", "a.b:c.html"},
      {"/home/u/.profile", "/home/u/.profile"},
      {"отчет", "отчет.html"},
      {"", ".html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithReportExtension(W(c.path)), W(c.saved)) << c.path;
    // Cyrillic bytes are above the ASCII range in both encodings, so none can pass for a dot or a
    // separator, and one table serves both.
    EXPECT_EQ(WithReportExtension(c.path), c.saved) << c.path << " in UTF-8";
    // A path has an extension exactly when the table leaves it unchanged.
    EXPECT_EQ(HasExtension(W(c.path)), std::string_view(c.path) == c.saved) << c.path;
  }
}

}  // namespace
}  // namespace zirvelon
