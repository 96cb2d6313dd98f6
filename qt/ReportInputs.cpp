#include "qt/ReportInputs.h"

#include <utility>

namespace zirvelon::qt {

ReportContent ReportInputs(const PersonalData& person, std::vector<std::string> lines, const RegionalSettings& regional,
                           const ClockReading& clock) {
  // One reading for the date, the time and the year, so that a report saved
  // at midnight shows one moment.
  const QDateTime moment = clock();
  ReportContent report;
  report.firstName = person.firstName;
  report.secondName = person.secondName;
  report.famelie = person.famelie;
  report.psevdo = person.psevdo;
  report.birthDate = regional.ShortDateText(person.birthDate);
  report.analysisDate = AnalysisDateText(ToDate(moment.date()), regional.LongNames());
  report.analysisTime = regional.LongTimeText(moment.time());
  report.year = ReportYearText(ToDate(moment.date()));
  report.lines = std::move(lines);
  return report;
}

}  // namespace zirvelon::qt
