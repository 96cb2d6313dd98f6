// One reading for the command line: the listing that the window shows for
// the same inputs, and its forms on standard output.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <string>

#include "cli/Input.h"
#include "output/ResultListing.h"
#include "ui/RegionalSettings.h"

namespace zirvelon::cli {

// The data as the window's fields and picker would hold them: without a
// birth date the picker stands on today, which the listing counts as no
// birth date.
PersonalData PersonalDataOf(const PersonInput& person, Date today);

ResultListing ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts,
                         const ui::RegionalSettings& regional);

// The listing lines in UTF-8, each followed by a line feed.
QByteArray ListingText(const ResultListing& listing);

// The inputs, today, the four numbers (null for a block that the listing
// has not) and the listing lines.
QJsonObject ReadingJson(const PersonInput& person, Date today, const ResultListing& listing);

// The object on one line, followed by a line feed.
QByteArray JsonLine(const QJsonObject& object);

}  // namespace zirvelon::cli
