// What a saved report shows, assembled in one place for the window and for
// zirvelon-cli.
#pragma once

#include <string>
#include <vector>

#include "output/Report.h"
#include "output/ResultListing.h"
#include "qt/Clock.h"
#include "qt/RegionalSettings.h"

namespace zirvelon::qt {

// The report of person's reading with its display lines: the four fields and
// the birth date as entered, and the analysis date, the time and the
// footer's year from one reading of the clock.
ReportContent ReportInputs(const PersonalData& person, std::vector<std::string> lines, const RegionalSettings& regional,
                           const ClockReading& clock = Now);

}  // namespace zirvelon::qt
