/*
 * Builds small OpenDocument and Office Open XML workbooks in memory and checks the records read
 * from them, and the messages for archives and workbooks that are refused. Fragments of sheet XML
 * are wrapped into whole parts by Ods or Xlsx and zipped by ZipOf. The zip's bytes go through
 * ReadFrom to a ZipArchive, OpenWorkbook makes a record reader on it, and RecordsOf turns what
 * that reader gives into strings to compare. The read callback refers to the archive's string
 * without copying it, so that string has to outlive the ZipArchive and its readers. Other tests
 * make single reads fail, or alter bytes of a finished archive.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/PeopleList.h"
#include "cli/Spreadsheet.h"
#include "cli/ZipArchive.h"
#include "files/FileError.h"
#include "tests/cli/ZipFiles.h"

namespace zirvelon::cli {
namespace {

using tests::ZipEntry;
using tests::ZipOf;

// The callback holds a reference to bytes, so the caller keeps the string alive and unchanged
// while the archive is read. A temporary passed here would be gone before the first read.
ZipArchive::ReadAt ReadFrom(const std::string& bytes) {
  return [&bytes](std::uint64_t offset, char* buffer, std::size_t size) -> std::size_t {
    // std::string::copy throws std::out_of_range for a start beyond the end, so such offsets give
    // 0 bytes here. A read that starts inside and runs past the end gives only the bytes there
    // are.
    if (offset >= bytes.size()) return 0;
    return bytes.copy(buffer, size, static_cast<std::size_t>(offset));
  };
}

// The records of a workbook, each "row: field|field", a date field marked
// "d:", a number "n:"; or the message that refused it.
std::vector<std::string> RecordsOf(const std::string& archive, const std::optional<QString>& sheet = std::nullopt) {
  // Declared outside the try, so that the records read before a refusal stay in the result and the
  // refusal comes after them as the last element.
  std::vector<std::string> rows;
  try {
    const ZipArchive zip(ReadFrom(archive), archive.size());
    const std::unique_ptr<RecordReader> records = OpenWorkbook(zip, sheet);
    for (CsvRecord record; records->Next(record);) {
      std::string row = std::to_string(record.row) + ":";
      for (std::size_t field = 0; field < record.fields.size(); ++field) {
        row += field == 0 ? " " : "|";
        if (record.kinds[field] == CellKind::kDate) row += "d:";
        if (record.kinds[field] == CellKind::kNumber) row += "n:";
        row += record.fields[field];
      }
      rows.push_back(row);
    }
  } catch (const InputError& error) {
    rows.push_back(std::string("refused: ") + error.what());
  }
  return rows;
}

constexpr char kOdsStart[] =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";
constexpr char kOdsEnd[] = "</office:spreadsheet></office:body></office:document-content>";

// The argument is the XML of the table elements only, with the prefixes that kOdsStart declares.
// An empty string makes a well-formed workbook with no sheet.
std::string Ods(const std::string& tables) {
  return ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", kOdsStart + tables + kOdsEnd, true}});
}

// The text goes into the XML unescaped: an ampersand or a less-than sign in it would have to be
// written as an entity by the caller.
std::string Cell(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
}

// The header row sets the width of all records: its three named cells count, the 16000 repeated
// blank ones after them do not. Shorter rows are filled up with empty fields, longer ones are cut
// to three.
TEST(OpenDocumentSheet, CellsAsTheSheetShowsThem) {
  const std::string sheet =
      "<table:table table:name=\"Лист\"><table:table-columns><table:table-column "
      "table:number-columns-repeated=\"3\"/></table:table-columns>"
      "<table:table-header-rows><table:table-row>" +
      Cell("surname") + Cell("birth") + Cell("note") +
      "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row></table:table-header-rows>"
      // blanks, a tab and spans, a comment left out
      "<table:table-row><table:table-cell><office:annotation><text:p>comment</text:p></office:annotation>"
      "<text:p>Пе<text:s text:c=\"2\"/>тров<text:tab/><text:span>ич</text:span></text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"1980-03-15T10:30:00\"><text:p>15.03.80 "
      "10:30</text:p></table:table-cell></table:table-row>"
      // two paragraphs and a line break; a number
      "<table:table-row><table:table-cell><text:p>a</text:p><text:p>b<text:line-break/>c</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"29295\"><text:p>29 295</text:p>"
      "</table:table-cell></table:table-row>"
      // empty rows, counted; a row standing three times; merged cells
      "<table:table-row table:number-rows-repeated=\"5\"><table:table-cell table:number-columns-repeated=\"3\"/>"
      "</table:table-row><table:table-row table:number-rows-repeated=\"3\">" +
      Cell("Сидоров") +
      "</table:table-row><table:table-row table:visibility=\"collapse\"><table:table-cell "
      "table:number-columns-spanned=\"2\">"
      "<text:p>Волков</text:p></table:table-cell><table:covered-table-cell/>" +
      Cell("beyond") + Cell("the header") +
      "</table:table-row><table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell/>"
      "</table:table-row></table:table>";
  // The date comes from office:date-value with its time dropped, but the number from its shown
  // text, "29 295" and not 29295. Rows 4 to 8 are the five empty ones: they give no records yet
  // move the numbering on, so the row that stands three times is 9, 10 and 11. In row 12 the
  // covered cell keeps its column, which puts "beyond" in the third field and "the header" in a
  // fourth that is left out. The 1048000 empty rows at the end give nothing.
  EXPECT_EQ(RecordsOf(Ods(sheet)), (std::vector<std::string>{
                                       "1: surname|birth|note",
                                       "2: Пе  тров\tич|d:1980-03-15|",
                                       "3: a\nb\nc|n:29 295|",
                                       "9: Сидоров||",
                                       "10: Сидоров||",
                                       "11: Сидоров||",
                                       "12: Волков||beyond",
                                   }));
}

TEST(OpenDocumentSheet, ASheetByName) {
  const std::string tables = "<table:table table:name=\"A\"><table:table-row>" + Cell("first") +
                             "</table:table-row></table:table><table:table table:name=\"B\"><table:table-row>" +
                             Cell("surname") + "</table:table-row><table:table-row>" + Cell("Петров") +
                             "</table:table-row></table:table>";
  EXPECT_EQ(RecordsOf(Ods(tables), "B"), (std::vector<std::string>{"1: surname", "2: Петров"}));
  // The message lists the sheets in the order of the workbook, so that the user can pick one.
  EXPECT_EQ(RecordsOf(Ods(tables), "C"),
            std::vector<std::string>{"refused: the workbook has no sheet named \"C\"; its sheets: A, B"});
  EXPECT_EQ(RecordsOf(Ods("")), std::vector<std::string>{"refused: the workbook holds no sheet"});
  // The row and the table are never closed, so the XML breaks at the end tags that follow. Only
  // the first 47 characters are compared, up to "content.x", which leaves the rest of the message
  // free to change. The refusal is the last element, whatever records came before it.
  EXPECT_EQ(RecordsOf(Ods("<table:table><table:table-row>")).back().substr(0, 47),
            "refused: a damaged workbook: its part content.x");
}

// A row that would hold more than a row can (a cell of 1 KB repeated over
// every column) keeps no more and is refused as too long, as a CSV file's.
TEST(OpenDocumentSheet, ARowTooLong) {
  // 16384 columns of 1024 bytes would be 16 MB, while the limit of 1048576 bytes is reached after
  // 1024 of them.
  const std::string sheet = "<table:table><table:table-row>" + Cell("surname") + Cell("first") +
                            "</table:table-row><table:table-row><table:table-cell "
                            "table:number-columns-repeated=\"16384\" office:value-type=\"string\"><text:p>" +
                            std::string(1024, 'x') + "</text:p></table:table-cell></table:table-row></table:table>";
  // Kept in a variable of its own, because the callback from ReadFrom refers to it for as long as
  // records are read.
  const std::string archive = Ods(sheet);
  const ZipArchive zip(ReadFrom(archive), archive.size());
  const std::unique_ptr<RecordReader> records = OpenWorkbook(zip, std::nullopt);
  CsvRecord record;
  ASSERT_TRUE(records->Next(record));
  EXPECT_TRUE(record.problem.isEmpty());
  // A row that is too long is no exception: Next still returns true and the record carries the
  // problem, with its row number for the report.
  ASSERT_TRUE(records->Next(record));
  EXPECT_EQ(record.row, 2);
  EXPECT_EQ(record.problem.toStdString(), "the row is longer than 1048576 bytes");
  EXPECT_FALSE(records->Next(record));
}

constexpr char kMain[] = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// The relationship types are shortened to their last segment, so the reader has to find parts by
// that ending and not by the full URI. The targets come in two forms: sheet1's is relative to xl/,
// sheet2's is absolute with a ".." in it and comes out as xl/worksheets/sheet2.xml. The row and
// cell of sheet2 have no r attribute and count as row 1, column A.
std::string Xlsx(const std::string& sheetData, const std::string& shared, const std::string& styles,
                 const std::string& workbookProperties = "") {
  return ZipOf({
      {"[Content_Types].xml", "<Types/>"},
      {"_rels/.rels",
       "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" Target=\"xl/workbook.xml\"/>"
       "</Relationships>"},
      {"xl/workbook.xml",
       std::string("<workbook ") + kMain +
           " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr " +
           workbookProperties +
           "/><sheets><sheet name=\"Первый\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Второй\" sheetId=\"2\" "
           "r:id=\"rId2\"/></sheets></workbook>",
       true},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/../worksheets/sheet2.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/>"
       "<Relationship Id=\"rId4\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       std::string("<worksheet ") + kMain + "><sheetData>" + sheetData + "</sheetData></worksheet>", true},
      {"xl/worksheets/sheet2.xml", std::string("<worksheet ") + kMain +
                                       "><sheetData><row><c t=\"inlineStr\"><is><t>second</t></is></c></row>" +
                                       "</sheetData></worksheet>"},
      {"xl/sharedStrings.xml", std::string("<sst ") + kMain + ">" + shared + "</sst>"},
      {"xl/styles.xml", std::string("<styleSheet ") + kMain + ">" + styles + "</styleSheet>"},
  });
}

// Styles 0 General; 1 Excel's date 14; 2 and 3 dates of one's own, in
// Russian and with a locale and a colour; 4 a time alone; 5 a number in
// scientific notation; 6 a text in quotes with a d in it.
constexpr char kStyles[] =
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"DD.MM.YYYY\"/><numFmt numFmtId=\"165\" "
    "formatCode=\"[$-419][Red]D\\ MMMM\\ YYYY;@\"/><numFmt numFmtId=\"166\" formatCode=\"h:mm\"/><numFmt "
    "numFmtId=\"167\" formatCode=\"0.00E+00\"/><numFmt numFmtId=\"168\" formatCode=\"&quot;day&quot; 0\"/>"
    "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs><xf numFmtId=\"0\"/><xf "
    "numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
    "<xf numFmtId=\"168\"/></cellXfs>";

TEST(OfficeOpenXmlSheet, CellsAsTheSheetShowsThem) {
  // Shared strings are used by their index from 0. The third is split into two formatted runs,
  // which are joined to "Петров"; the phonetic hint in rPh is no part of the text.
  const std::string shared =
      "<si><t>surname</t></si><si><t>birth</t></si><si><r><t>Пет</t></r><r><rPr/><t>ров</t></r><rPh><t>ペ</t></rPh>"
      "</si>";
  // The s attribute is an index into cellXfs alone. A8 has no s and takes style 0, General; were
  // the xf of cellStyleXfs counted too, style 0 would be a date and the 7 would come out as one.
  // Row 2 is absent and row 3 hidden, yet row 3 is read under its own number. The cells of row 4
  // have no r and take the columns in turn, while B10 stands alone and has to land in the second
  // field.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"3\" hidden=\"1\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\" s=\"1\"><v>29295</v></c></row>"
      "<row r=\"4\"><c t=\"inlineStr\"><is><t>Ан</t><r><t>на</t></r></is></c><c s=\"2\"><f>DATE(1975,6,22)</f>"
      "<v>27567.75</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"str\"><f>A1</f><v>surname</v></c><c r=\"B5\" s=\"3\"><v>33055</v></c></row>"
      "<row r=\"6\"><c r=\"A6\" t=\"b\"><v>1</v></c><c r=\"B6\" s=\"4\"><v>0.5</v></c></row>"
      "<row r=\"7\"><c r=\"A7\" t=\"e\"><v>#N/A</v></c><c r=\"B7\" s=\"5\"><v>12345</v></c></row>"
      "<row r=\"8\"><c r=\"A8\"><v>7</v></c><c r=\"B8\" s=\"6\"><v>3.25</v></c></row>"
      "<row r=\"9\"><c r=\"A9\" s=\"1\"/><c r=\"C9\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"10\"><c r=\"B10\" t=\"d\"><v>1985-03-15T00:00:00</v></c></row>"
      "<row r=\"11\"><c r=\"B11\" s=\"1\"><v>60</v></c></row><row r=\"12\"/>";
  // Serial 29295 in a date style is 1980-03-15, and 27567.75 loses its time. A style with only a
  // time leaves 0.5 a number. Serial 60 is 1900-02-29, a day that exists only in Excel's calendar,
  // so the date has to pass through as text. Row 9 is kept with both fields empty, because C9
  // beyond the header has a value; row 12 has no cells and gives no record.
  EXPECT_EQ(RecordsOf(Xlsx(rows, shared, kStyles)), (std::vector<std::string>{
                                                        "1: surname|birth",
                                                        "3: Петров|d:1980-03-15",
                                                        "4: Анна|d:1975-06-22",
                                                        "5: surname|d:1990-07-01",
                                                        "6: 1|n:0.5",
                                                        "7: #N/A|n:12345",
                                                        "8: n:7|n:3.25",
                                                        "9: |",  // a cell beyond the header's, left out
                                                        "10: |d:1985-03-15",
                                                        "11: |d:1900-02-29",
                                                    }));
  // The 1904 date system; a sheet by name.
  EXPECT_EQ(RecordsOf(Xlsx(rows, shared, kStyles, "date1904=\"1\""))[1], "3: Петров|d:1984-03-16");
  EXPECT_EQ(RecordsOf(Xlsx(rows, shared, kStyles), "Второй"), std::vector<std::string>{"1: second"});
  EXPECT_EQ(
      RecordsOf(Xlsx(rows, shared, kStyles), "Третий"),
      std::vector<std::string>{"refused: the workbook has no sheet named \"Третий\"; its sheets: Первый, Второй"});
  // Row numbers have to rise. The header may stand on row 2, and it is given out before the second
  // row 2 is reached and refused.
  EXPECT_EQ(RecordsOf(Xlsx("<row r=\"2\"><c><v>1</v></c></row><row r=\"2\"/>", shared, kStyles)),
            (std::vector<std::string>{"2: n:1", "refused: a damaged workbook: its row 2 comes after row 2"}));
}

// Each read of the archive failing in turn: the file error comes through
// as it is, and a read that does not fail gives the rows.
TEST(ZipArchiveReading, EachReadFailingInTurn) {
  const std::string archive =
      Ods("<table:table><table:table-row>" + Cell("surname") + "</table:table-row></table:table>");
  // Turn n makes the nth read fail. The loop has no condition of its own: it ends at the first
  // turn in which fewer than n reads are made, so that nothing fails.
  for (int failing = 1;; ++failing) {
    SCOPED_TRACE(failing);
    int reads = 0;
    // The count is kept by reference and starts from 0 in each turn. The offset is cut to the
    // archive's size, since copy throws for one beyond it, and that exception would hide the one
    // under test.
    const ZipArchive::ReadAt read = [&](std::uint64_t offset, char* buffer, std::size_t size) -> std::size_t {
      if (++reads == failing) throw FileError(kReadBeyondEndOfFile);
      return archive.copy(buffer, size, static_cast<std::size_t>(std::min<std::uint64_t>(offset, archive.size())));
    };
    try {
      const ZipArchive zip(read, archive.size());
      // Read through PeopleListReader, so the error has to pass every layer from the archive up to
      // the list entries.
      PeopleListReader reader(OpenWorkbook(zip, std::nullopt));
      for (ListEntry entry; reader.Next(entry);) {
      }
      // A turn without failure at n means n - 1 reads were made, so this asks for at least three
      // reads that each failed once.
      EXPECT_GT(failing, 3);
      break;
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), kReadBeyondEndOfFile);
    }
    // Stops the test if the failures never end, for example if the reader kept on reading without
    // limit.
    ASSERT_LT(failing, 100);
  }
}

TEST(ZipArchiveReading, ArchivesThatAreRefused) {
  const std::string content = std::string(kOdsStart) + kOdsEnd;
  // Opening an archive does not show all damage: a wrong size or checksum comes out only when an
  // entry is unpacked. So each entry is read to its end, and the result is "read" or the message
  // of the refusal.
  const auto refused = [](const std::string& archive) {
    try {
      const ZipArchive zip(ReadFrom(archive), archive.size());
      for (const ZipArchive::Entry& entry : zip.Entries()) {
        ZipArchive::EntryStream stream(zip, entry);
        char buffer[4096];
        while (stream.Read(buffer, sizeof buffer) != 0) {
        }
      }
      return std::string("read");
    } catch (const InputError& error) {
      return std::string(error.what());
    }
  };
  const std::string damaged = "a damaged zip archive (the file is cut short or broken)";
  EXPECT_EQ(refused(ZipOf({{"content.xml", content, true}})), "read");
  EXPECT_EQ(refused(ZipOf({{"content.xml", content, true, 10}})), damaged);     // more than it declares
  EXPECT_EQ(refused(ZipOf({{"content.xml", content, true, 10000}})), damaged);  // less
  EXPECT_EQ(refused(""), damaged);
  // The signature that begins the end record of a zip, but without the other 18 bytes of that
  // record.
  EXPECT_EQ(refused("PK\x05\x06"), damaged);
  std::string flipped = ZipOf({{"content.xml", content}});
  // The local header takes 30 bytes and the name content.xml 11, so the text starts at 41 and byte
  // 60 is well inside it.
  flipped[60] ^= 1;  // in the stored text: the checksum fails
  EXPECT_EQ(refused(flipped), damaged);
  std::string encrypted = ZipOf({{"content.xml", content}});
  // The flags are a little-endian field of two bytes, at offset 6 of the local header and at 8 of
  // the directory's entry; bit 0 marks encryption.
  encrypted[6] = 1;  // the encryption flag, in the local header
  const std::size_t central = encrypted.find("PK\x01\x02");
  encrypted[central + 8] = 1;  // and in the directory
  EXPECT_EQ(refused(encrypted), "the file is encrypted: save it without a password");
  std::string bzip2 = ZipOf({{"content.xml", content}});
  // The method stands at offset 10 of the directory's entry, and 12 is bzip2. The local header
  // keeps the old method, so the message shows that the directory's is the one used.
  bzip2[bzip2.find("PK\x01\x02") + 10] = 12;
  EXPECT_EQ(refused(bzip2),
            "the part content.xml of the archive is compressed by method 12, which lists are not read in: save the "
            "file again");
  // 8 shifted left by 20 is 8388608 bytes, the 8 MB of the message. Spaces alone pack to a tiny
  // fraction of that, as in a zip bomb.
  EXPECT_EQ(refused(ZipOf({{"content.xml", std::string(8 << 20, ' '), true}})),
            "the part content.xml of the archive would unpack to 8 MB, more than a list can be (a zip bomb?)");
}

// An archive without entries starts with its end record, so that signature counts as a zip too.
// The letters PK alone do not: a CSV file's header may begin with them. An empty file is text.
TEST(ListFileKind, ByTheFirstBytes) {
  EXPECT_EQ(KindOf("PK\x03\x04rest"), ListFileKind::kZip);
  EXPECT_EQ(KindOf("PK\x05\x06"), ListFileKind::kZip);
  EXPECT_EQ(KindOf("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), ListFileKind::kCompound);
  EXPECT_EQ(KindOf("PK,first\n"), ListFileKind::kText);
  EXPECT_EQ(KindOf(""), ListFileKind::kText);
}

}  // namespace
}  // namespace zirvelon::cli
