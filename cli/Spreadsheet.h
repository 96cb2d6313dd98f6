// Lists straight from spreadsheets: the sheets of OpenDocument (.ods, as
// LibreOffice Calc and Gnumeric save) and Office Open XML (.xlsx, as Excel
// saves) workbooks read row by row as records, the file told by its
// content, not its name. The sheet's XML is read from the zip archive as a
// stream (ZipArchive, QXmlStreamReader), so a sheet of any length is never
// held whole; an .xlsx's shared texts, which its cells point into, are held,
// up to kMaxSharedTexts bytes.
//
// A record is a row as the spreadsheet numbers it, hidden rows included;
// an empty row is passed over, and a row repeated (OpenDocument writes runs
// of equal rows once) comes as often as it stands. Each field is the
// cell's text as the sheet shows it, except that a date cell is its date as
// YYYY-MM-DD (CellKind::kDate): OpenDocument's office:date-value, or an
// .xlsx number with a date format, in the workbook's 1900 or 1904 date
// system, the 1900 system with the 29 February 1900 that Excel counts
// (written 1900-02-29, a day that does not exist). A number that is no
// date is CellKind::kNumber. The first record is the header; every record
// after it has as many fields as the header has up to its last named cell.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/Csv.h"
#include "cli/ZipArchive.h"

namespace zirvelon::cli {

// What a list file is by its first bytes.
enum class ListFileKind {
  kText,      // CSV or other text
  kZip,       // a zip archive: a workbook, or some other
  kCompound,  // an OLE compound document: a legacy .xls, or an encrypted .xlsx
};
ListFileKind KindOf(std::string_view firstBytes);
inline constexpr std::size_t kKindBytes = 8;

// The InputError for an OLE compound document, whose bytes source gives:
// an encrypted workbook, a legacy Excel workbook or another document, each
// with what to save it as.
[[noreturn]] void RefuseCompoundDocument(const ByteSource& source);

// The records of the sheet named sheet, else of the workbook's first, from
// an OpenDocument or Office Open XML workbook. Any other zip archive, a
// workbook without that sheet, or one that is encrypted, damaged or too
// large raises an InputError that says so and what to save the list as.
std::unique_ptr<RecordReader> OpenWorkbook(const ZipArchive& archive, const std::optional<QString>& sheet);

// The bytes of the .xlsx's shared texts that are held at most.
inline constexpr std::size_t kMaxSharedTexts = std::size_t{256} << 20;
// Cells beyond this column are not read; a sheet of more rows than this is
// refused (LibreOffice has at most 16 777 216, Excel 1 048 576).
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxRows = 1 << 24;

}  // namespace zirvelon::cli
