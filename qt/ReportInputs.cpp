#include "qt/ReportInputs.h"

#include <utility>

namespace zirvelon::qt {

ReportContent ReportInputs(const PersonalData& person, std::vector<std::string> lines, const RegionalSettings& regional,
                           const ClockReading& clock) {
  ReportContent report;
  report.firstName = person.firstName;
  report.secondName = person.secondName;
  report.famelie = person.famelie;
  report.psevdo = person.psevdo;
  report.birthDate = regional.ShortDateText(person.birthDate);
  report.analysisDate = AnalysisDateText(ToDate(clock().date()), regional.LongNames());
  report.analysisTime = regional.LongTimeText(clock().time());
  report.year = ReportYearText(ToDate(clock().date()));
  report.lines = std::move(lines);
  return report;
}

}  // namespace zirvelon::qt
