// The HTML report of a reading: its bytes, and the file name rule of the
// Save-as command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/DateText.h"

namespace zirvelon {

// What the report shows, every text in Windows-1251 as the window holds it.
struct ReportContent {
  std::string firstName;           // FirstName
  std::string secondName;          // SecondName, the patronymic
  std::string famelie;             // Famelie, the surname
  std::string psevdo;              // Psevdo, the nickname
  std::string birthDate;           // the birth date as short date text
  std::string analysisDate;        // AnalysisDateText of today
  std::string analysisTime;        // the current time as long time text
  std::string year;                // ReportYearText of today
  std::vector<std::string> lines;  // the display lines of the result box
};

// Today for the report's analysis line: "пятница 7, Июнь 2024".
std::string AnalysisDateText(Date today, const DateNames& names);
// The year of the footer, in four digits.
std::string ReportYearText(Date today);

// The text with "&", "<", ">" and '"' written as character references, so
// that a browser shows it as typed and never reads it as markup; CR and LF
// as well, so that a text never breaks the report's lines.
std::string EscapeHtml(std::string_view text);

// The report file's bytes: Windows-1251 lines, each ending in CR LF, the
// first one declaring that encoding in its head element. Every
// inserted text is escaped; a display line that holds "Число ваш" starts a
// paragraph.
std::string BuildReport(const ReportContent& content);

// A path has an extension when the last of its ".", "/", "\" and ":" is a
// dot ("отчет.HTML", "a.txt" and "name." have one, "dir.d/отчет" has none).
// The rule looks at ASCII bytes only, so it holds for Windows-1251 and UTF-8
// paths alike.
bool HasExtension(std::string_view path);
// The path, with ".html" appended when it has no extension.
std::string WithReportExtension(std::string_view path);

}  // namespace zirvelon
