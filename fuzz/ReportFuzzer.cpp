// Fuzzes the report writer: every field, date text and result line of any
// bytes. However the inputs look, the report must keep its line structure
// (every line ends in CR LF, no other CR or LF) and its markup: no input may
// add a "<", ">" or '"', and every "&" must begin a character reference.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Cp1251.h"
#include "output/Report.h"

namespace {

using zirvelon::ReportContent;

const std::string kHeadingMark = zirvelon::Utf8ToCp1251("Число ваш");

// The same report with every input emptied; a result line keeps only
// whether it holds the heading mark, which decides the paragraph mark in
// front of it.
ReportContent Skeleton(const ReportContent& content) {
  ReportContent skeleton;
  for (const std::string& line : content.lines) {
    skeleton.lines.push_back(line.find(kHeadingMark) != std::string::npos ? kHeadingMark : std::string());
  }
  return skeleton;
}

bool EveryLineEndsInCrLf(std::string_view report) {
  if (report.size() < 2 || report.substr(report.size() - 2) != "\r\n") return false;
  for (std::size_t pos = 0; pos < report.size(); ++pos) {
    if (report[pos] == '\r' && (pos + 1 == report.size() || report[pos + 1] != '\n')) return false;
    if (report[pos] == '\n' && (pos == 0 || report[pos - 1] != '\r')) return false;
  }
  return true;
}

bool EveryAmpersandBeginsAReference(std::string_view report) {
  for (std::size_t pos = report.find('&'); pos != std::string_view::npos; pos = report.find('&', pos + 1)) {
    const std::string_view rest = report.substr(pos);
    bool known = false;
    for (std::string_view reference : {"&amp;", "&lt;", "&gt;", "&quot;", "&#13;", "&#10;"}) {
      known = known || rest.substr(0, reference.size()) == reference;
    }
    if (!known) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ReportContent content;
  for (std::string* text : {&content.firstName, &content.secondName, &content.famelie, &content.psevdo,
                            &content.birthDate, &content.analysisDate, &content.analysisTime, &content.year}) {
    *text = input.ConsumeRandomLengthString(64);
  }
  while (input.remaining_bytes() > 0 && content.lines.size() < 40) {
    std::string line = input.ConsumeRandomLengthString(256);
    // Now and then a heading mark amid the bytes.
    if (!line.empty() && line[0] == '\x01') line.insert(line.size() / 2, kHeadingMark);
    content.lines.push_back(std::move(line));
  }

  const std::string report = zirvelon::BuildReport(content);
  const std::string skeleton = zirvelon::BuildReport(Skeleton(content));
  FUZZ_CHECK(EveryLineEndsInCrLf(report));
  const auto count = [](std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(piece); pos != std::string_view::npos; pos = text.find(piece, pos + 1)) ++n;
    return n;
  };
  FUZZ_CHECK(count(report, "\r\n") == count(skeleton, "\r\n"));
  for (const char* markup : {"<", ">", "\""}) FUZZ_CHECK(count(report, markup) == count(skeleton, markup));
  FUZZ_CHECK(EveryAmpersandBeginsAReference(report));
  return 0;
}
