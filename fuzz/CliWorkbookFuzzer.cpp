// Fuzzes zirvelon-cli's workbook readers: the first byte chooses what the
// rest is, (0) a whole zip archive, or the one part of a workbook made around
// it: (1) an OpenDocument spreadsheet's content.xml, (2) an Office Open XML
// workbook's first sheet, (3) its shared texts, (4) its styles. Every input
// must end in its rows or in the InputError that exits with 2; the rows come
// in growing row numbers, each with as many fields and kinds as the header;
// each good row gives a reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CliCheck.h"
#include "cli/PeopleList.h"
#include "cli/Spreadsheet.h"
#include "cli/ZipArchive.h"
#include "tests/cli/ZipFiles.h"

namespace {

constexpr char kSheet[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>birth</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>29295</v></c></row></sheetData></worksheet>";
constexpr char kSharedTexts[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>surname</t></si>"
    "<si><r><t>Пет</t></r><r><t>ров</t></r></si></sst>";
constexpr char kStyles[] =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts><numFmt "
    "numFmtId=\"164\" formatCode=\"DD.MM.YYYY\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
    "</cellXfs></styleSheet>";

std::string Xlsx(std::string_view sheet, std::string_view shared, std::string_view styles) {
  return zirvelon::tests::ZipOf({
      {"[Content_Types].xml", "<Types/>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr/>"
       "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"x/styles\" Target=\"styles.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", std::string(sheet)},
      {"xl/sharedStrings.xml", std::string(shared)},
      {"xl/styles.xml", std::string(styles)},
  });
}

std::string ArchiveOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: return std::string(rest);
    case 1:
      return zirvelon::tests::ZipOf(
          {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", std::string(rest)}});
    case 2: return Xlsx(rest, kSharedTexts, kStyles);
    case 3: return Xlsx(kSheet, rest, kStyles);
    default: return Xlsx(kSheet, kSharedTexts, rest);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zirvelon;
  if (size == 0) return 0;
  fuzz::StartApplication();
  const std::string archive = ArchiveOf(data, size);
  const auto read = [&archive](std::uint64_t offset, char* buffer, std::size_t count) -> std::size_t {
    if (offset >= archive.size()) return 0;
    return archive.copy(buffer, count, static_cast<std::size_t>(offset));
  };
  try {
    const cli::ZipArchive zip(read, archive.size());
    std::unique_ptr<cli::RecordReader> records = cli::OpenWorkbook(zip, std::nullopt);
    cli::CsvRecord record;
    std::size_t width = 0;
    int previousRow = 0;
    for (bool first = true; records->Next(record); first = false) {
      FUZZ_CHECK(record.row > previousRow);
      FUZZ_CHECK(record.row <= cli::kMaxRows);
      previousRow = record.row;
      if (first) width = record.fields.size();
      FUZZ_CHECK(record.fields.size() == width);
      FUZZ_CHECK(record.kinds.size() == width);
      FUZZ_CHECK(width <= static_cast<std::size_t>(cli::kMaxColumns));
    }
    // The same workbook as a list of people.
    cli::PeopleListReader people(cli::OpenWorkbook(zip, std::nullopt));
    for (cli::ListEntry entry; people.Next(entry);) {
      if (entry.problem.isEmpty()) fuzz::CheckReading(entry.person, std::chrono::year{2026} / 12 / 22);
    }
  } catch (const cli::InputError&) {
    // Refused with its message, exit code 2.
  }
  return 0;
}
