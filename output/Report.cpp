#include "output/Report.h"

#include "engine/Cp1251.h"
#include "resources/Product.h"

namespace zirvelon {
namespace {

const std::string kHeadingMark = Utf8ToCp1251("Число ваш");
constexpr std::string_view kFirstLine = "<html> <head><meta charset=\"windows-1251\"> </head><body>";

// Adds one report line: its pieces and CR LF.
void AddLine(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out += piece;
  out += "\r\n";
}

std::string FooterLine(const std::string& year) {
  return "<b>" + EscapeHtml(Utf8ToCp1251(product::kReportNotice)) + ", " + EscapeHtml(year) + ". <a href=\"" +
         EscapeHtml(Utf8ToCp1251(product::kWebAddress)) + "\" target=\"_blank\">" +
         EscapeHtml(Utf8ToCp1251(product::kReportLinkText)) + "</a>. " +
         EscapeHtml(Utf8ToCp1251(product::kReportRights)) + "<br></b>";
}

}  // namespace

std::string AnalysisDateText(Date today, const DateNames& names) {
  return FormatDate("dddd d, mmmm yyy", today, names);
}

std::string ReportYearText(Date today) { return FormatDate("yyyy", today); }

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#13;"; break;  // a line break in a text would break the report's lines
      case '\n': out += "&#10;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string BuildReport(const ReportContent& c) {
  static const std::string birthDateLabel = Utf8ToCp1251("<br>Дата рождения: ");
  static const std::string title = Utf8ToCp1251("<p><b>Гадание по нумерологическому алгоритму Орвено</b><br> ");
  static const std::string dateLabel = Utf8ToCp1251("Дата анализа: ");
  static const std::string timeLabel = Utf8ToCp1251(" года<br>Время: ");

  std::string out;
  // The bytes are Windows-1251, and the first line says so: without it
  // LibreOffice, w3m and lynx show no Cyrillic at all, and a browser guesses
  // by its own locale. The declaration is pure ASCII and stands in the first
  // kilobyte, where browsers look for it.
  AddLine(out, {kFirstLine});
  AddLine(out, {"<p><b>", EscapeHtml(c.firstName)});
  AddLine(out, {" ", EscapeHtml(c.secondName), " "});
  AddLine(out, {" ", EscapeHtml(c.famelie), " "});
  AddLine(out, {"(", EscapeHtml(c.psevdo), ")</b>"});
  AddLine(out, {birthDateLabel, EscapeHtml(c.birthDate), "</b>"});
  AddLine(out, {title});
  AddLine(out, {dateLabel, EscapeHtml(c.analysisDate), timeLabel, EscapeHtml(c.analysisTime), "<br><hr>"});
  for (const std::string& line : c.lines) {
    const bool heading = line.find(kHeadingMark) != std::string::npos;
    AddLine(out, {heading ? "<p>" : "", EscapeHtml(line)});
  }
  AddLine(out, {"</p>"});
  AddLine(out, {FooterLine(c.year)});
  AddLine(out, {"</body></html>"});
  return out;
}

bool HasExtension(std::string_view path) {
  const std::size_t last = path.find_last_of("./\\:");
  return last != std::string_view::npos && path[last] == '.';
}

std::string WithReportExtension(std::string_view path) {
  std::string out(path);
  if (!HasExtension(path)) out += ".html";
  return out;
}

}  // namespace zirvelon
