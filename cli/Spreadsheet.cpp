#include "cli/Spreadsheet.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/Input.h"
#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kEmptyZipMagic = "PK\x05\x06";
constexpr std::string_view kCompoundMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

constexpr const char* kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Elements nest no deeper than this in any sheet that a spreadsheet writes.
constexpr int kMaxDepth = 64;

[[noreturn]] void Refuse(const QString& reason) { throw InputError(reason.toStdString()); }

[[noreturn]] void TooManyRows() {
  Refuse(Texts::tr("the sheet has more than %1 rows: save the list as CSV").arg(kMaxRows));
}

QString SaveAsHint() { return Texts::tr("save the list as .ods, .xlsx or CSV"); }

// One part of the workbook as XML tokens, read from the archive a piece at
// a time.
class XmlStream {
 public:
  XmlStream(const ZipArchive& archive, const ZipArchive::Entry& entry)
      : name_(FromUtf8(entry.name)), stream_(std::make_unique<ZipArchive::EntryStream>(archive, entry)) {}

  QXmlStreamReader::TokenType Next() {
    for (;;) {
      const QXmlStreamReader::TokenType token = reader_.readNext();
      if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !finished_) {
        const std::size_t count = stream_->Read(buffer_.data(), buffer_.size());
        if (count == 0) {
          finished_ = true;
        } else {
          reader_.addData(QByteArray(buffer_.data(), static_cast<qsizetype>(count)));
        }
        continue;
      }
      if (reader_.hasError()) {
        Refuse(
            Texts::tr("a damaged workbook: its part %1 is no well-formed XML (%2)").arg(name_, reader_.errorString()));
      }
      if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxDepth) {
        Refuse(Texts::tr("a damaged workbook: its part %1 nests deeper than %2 elements").arg(name_).arg(kMaxDepth));
      }
      if (token == QXmlStreamReader::EndElement) --depth_;
      return token;
    }
  }

  // Reads on to the end of the element just started.
  void Skip() {
    const int depth = depth_;
    while (depth_ >= depth) {
      if (Next() == QXmlStreamReader::EndDocument) return;
    }
  }

  bool IsStart(const char* name) const { return reader_.isStartElement() && reader_.name() == QLatin1StringView(name); }
  bool IsStart(const char* ns, const char* name) const {
    return IsStart(name) && reader_.namespaceUri() == QLatin1StringView(ns);
  }
  QStringView Attribute(const char* name) const { return reader_.attributes().value(QLatin1StringView(name)); }
  QStringView Attribute(const char* ns, const char* name) const {
    return reader_.attributes().value(QLatin1StringView(ns), QLatin1StringView(name));
  }
  // An attribute in any namespace but none (Office Open XML's r:id).
  QStringView PrefixedAttribute(const char* name) const {
    for (const QXmlStreamAttribute& attribute : reader_.attributes()) {
      if (attribute.name() == QLatin1StringView(name) && !attribute.namespaceUri().isEmpty()) return attribute.value();
    }
    return {};
  }
  int Depth() const { return depth_; }
  const QXmlStreamReader& Reader() const { return reader_; }

 private:
  QString name_;
  std::unique_ptr<ZipArchive::EntryStream> stream_;
  QXmlStreamReader reader_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  bool finished_ = false;
  int depth_ = 0;
};

int Count(QStringView text, int fallback) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value > 0 ? value : fallback;
}

std::string Iso(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

struct SheetCell {
  std::string text;
  CellKind kind = CellKind::kText;
};

// The records of a sheet, from the rows that its reader finds.
class SheetRecords : public RecordReader {
 public:
  bool Next(CsvRecord& record) final {
    if (left_ == 0) {
      if (!NextRow(cells_, row_, left_)) return false;
    } else {
      ++row_;
    }
    --left_;
    if (width_ < 0) {
      width_ = static_cast<int>(cells_.size());
      while (width_ > 0 && cells_[width_ - 1].text.empty()) --width_;
    }
    record.fields.assign(width_, {});
    record.kinds.assign(width_, CellKind::kText);
    for (int column = 0; column < width_ && column < static_cast<int>(cells_.size()); ++column) {
      record.fields[column] = cells_[column].text;
      record.kinds[column] = cells_[column].kind;
    }
    record.row = row_;
    record.problem.clear();
    if (rowTooLong_) record.problem = Texts::tr("the row is longer than %1 bytes").arg(kMaxRecordBytes);
    return true;
  }
  TextEncoding Encoding() const final { return TextEncoding::kUtf8; }

 protected:
  // The next row that holds anything: its cells from column A on, its row
  // number and how many times it stands; false at the end of the sheet.
  virtual bool NextRow(std::vector<SheetCell>& cells, int& row, int& times) = 0;

  static bool AllEmpty(const std::vector<SheetCell>& cells) {
    for (const SheetCell& cell : cells) {
      if (!cell.text.empty()) return false;
    }
    return true;
  }

  // Before the cells of each row.
  void StartRow(std::vector<SheetCell>& cells) {
    cells.clear();
    rowBytes_ = 0;
    rowTooLong_ = false;
  }

  // A cell of the row; a row of more than kMaxRecordBytes of text keeps no
  // more, and is refused as too long, as a CSV file's is.
  void Put(std::vector<SheetCell>& cells, int column, const SheetCell& cell) {
    if (column >= kMaxColumns || cell.text.empty()) return;
    rowBytes_ += cell.text.size();
    if (rowBytes_ > kMaxRecordBytes) {
      rowTooLong_ = true;
      return;
    }
    if (static_cast<int>(cells.size()) <= column) cells.resize(column + 1);
    cells[column] = cell;
  }

  // Text read into a cell, up to the longest that a row can hold.
  static void AppendText(QString& text, QStringView more) {
    if (static_cast<std::size_t>(text.size() + more.size()) <= kMaxRecordBytes) text += more;
  }

  [[noreturn]] static void NoSuchSheet(const QString& sheet, const QStringList& names) {
    Refuse(Texts::tr("the workbook has no sheet named \"%1\"; its sheets: %2").arg(sheet, names.join(u", ")));
  }

 private:
  std::vector<SheetCell> cells_;
  std::size_t rowBytes_ = 0;
  bool rowTooLong_ = false;
  int row_ = 0;
  int left_ = 0;
  int width_ = -1;
};

// --- OpenDocument -------------------------------------------------------------

class OdsSheet final : public SheetRecords {
 public:
  OdsSheet(const ZipArchive& archive, const ZipArchive::Entry& content, const std::optional<QString>& sheet)
      : xml_(archive, content) {
    QStringList names;
    for (;;) {
      const QXmlStreamReader::TokenType token = xml_.Next();
      if (token == QXmlStreamReader::EndDocument) {
        if (sheet) NoSuchSheet(*sheet, names);
        Refuse(Texts::tr("the workbook holds no sheet"));
      }
      if (!xml_.IsStart(kTableNs, "table")) continue;
      const QString name = xml_.Attribute(kTableNs, "name").toString();
      if (!sheet || name == *sheet) break;
      names += name;
      xml_.Skip();
    }
    tableDepth_ = xml_.Depth();
  }

 private:
  bool NextRow(std::vector<SheetCell>& cells, int& row, int& times) override {
    while (!ended_) {
      const QXmlStreamReader::TokenType token = xml_.Next();
      if (token == QXmlStreamReader::EndDocument ||
          (token == QXmlStreamReader::EndElement && xml_.Depth() < tableDepth_)) {
        ended_ = true;
        break;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml_.IsStart(kTableNs, "table-row")) {
        times = Count(xml_.Attribute(kTableNs, "number-rows-repeated"), 1);
        ReadRow(cells);
        if (times > kMaxRows - next_ + 1) {
          if (!AllEmpty(cells)) TooManyRows();
          times = kMaxRows - next_ + 1;  // the empty rows that fill a sheet to its end
        }
        row = next_;
        next_ += times;
        if (!AllEmpty(cells)) return true;
      } else if (!xml_.IsStart(kTableNs, "table-row-group") && !xml_.IsStart(kTableNs, "table-rows") &&
                 !xml_.IsStart(kTableNs, "table-header-rows")) {
        xml_.Skip();  // columns, shapes, and what else a sheet holds beside its rows
      }
    }
    return false;
  }

  void ReadRow(std::vector<SheetCell>& cells) {
    StartRow(cells);
    int column = 0;
    const int depth = xml_.Depth();
    while (xml_.Next() != QXmlStreamReader::EndDocument && xml_.Depth() >= depth) {
      if (!xml_.Reader().isStartElement()) continue;
      if (!xml_.IsStart(kTableNs, "table-cell") && !xml_.IsStart(kTableNs, "covered-table-cell")) {
        xml_.Skip();
        continue;
      }
      const int repeated = Count(xml_.Attribute(kTableNs, "number-columns-repeated"), 1);
      const SheetCell cell = ReadCell();
      if (cell.text.empty()) {
        column = static_cast<int>(std::min<long long>(kMaxColumns, static_cast<long long>(column) + repeated));
        continue;
      }
      for (int copy = 0; copy < repeated && column < kMaxColumns; ++copy) Put(cells, column++, cell);
    }
  }

  // The cell just started, read to its end.
  SheetCell ReadCell() {
    SheetCell cell;
    const QString type = xml_.Attribute(kOfficeNs, "value-type").toString();
    const QString value = xml_.Attribute(kOfficeNs, "value").toString();
    QString date;
    if (type == u"date") {
      date = xml_.Attribute(kOfficeNs, "date-value").toString();
      date.truncate(date.indexOf(u'T') < 0 ? date.size() : date.indexOf(u'T'));
    }
    QString text;
    bool firstParagraph = true;
    const int depth = xml_.Depth();
    while (xml_.Next() != QXmlStreamReader::EndDocument && xml_.Depth() >= depth) {
      if (!xml_.Reader().isStartElement()) continue;
      if (xml_.IsStart(kTextNs, "p")) {
        if (!firstParagraph) text += u'\n';
        firstParagraph = false;
        ReadParagraph(text);
      } else {
        xml_.Skip();  // a comment, a picture
      }
    }
    if (!date.isEmpty()) {
      cell.text = date.toStdString();
      cell.kind = CellKind::kDate;
      return cell;
    }
    cell.text = text.toStdString();
    if (type == u"float" || type == u"percentage" || type == u"currency" || type == u"time") {
      cell.kind = CellKind::kNumber;
      if (cell.text.empty()) cell.text = value.toStdString();
    }
    return cell;
  }

  // The text of the paragraph just started, with its blanks, tabs and line
  // breaks, read to its end.
  void ReadParagraph(QString& text) {
    const int depth = xml_.Depth();
    for (;;) {
      const QXmlStreamReader::TokenType token = xml_.Next();
      if (token == QXmlStreamReader::EndDocument || xml_.Depth() < depth) return;
      if (token == QXmlStreamReader::Characters) {
        AppendText(text, xml_.Reader().text());
      } else if (xml_.IsStart(kTextNs, "s")) {
        AppendText(text, QString(std::min(Count(xml_.Attribute(kTextNs, "c"), 1), 1 << 16), u' '));
      } else if (xml_.IsStart(kTextNs, "tab")) {
        text += u'\t';
      } else if (xml_.IsStart(kTextNs, "line-break")) {
        text += u'\n';
      } else if (xml_.IsStart(kOfficeNs, "annotation") || xml_.IsStart(kTextNs, "note")) {
        xml_.Skip();
      }
    }
  }

  XmlStream xml_;
  int tableDepth_ = 0;
  int next_ = 1;
  bool ended_ = false;
};

// --- Office Open XML ----------------------------------------------------------

// A part's path from a relation's target, beside the part that names it or
// from the archive's root, its "." and ".." folded.
std::string PartPath(std::string_view from, QStringView target) {
  QString path = target.toString();
  if (!path.startsWith(u'/')) {
    const std::size_t slash = from.rfind('/');
    path.prepend(FromUtf8(slash == std::string_view::npos ? std::string_view() : from.substr(0, slash + 1)));
  }
  QStringList parts;
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u"..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (part != u".") {
      parts += part;
    }
  }
  return parts.join(u'/').toStdString();
}

struct Relation {
  QString type;
  std::string path;
};

// The relations of a part: by their ids.
QHash<QString, Relation> RelationsOf(const ZipArchive& archive, std::string_view part) {
  QHash<QString, Relation> relations;
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
  const std::string file = slash == std::string_view::npos ? std::string(part) : std::string(part.substr(slash + 1));
  const ZipArchive::Entry* entry = archive.Find(folder + "_rels/" + file + ".rels");
  if (!entry) return relations;
  XmlStream xml(archive, *entry);
  while (xml.Next() != QXmlStreamReader::EndDocument) {
    if (!xml.IsStart("Relationship")) continue;
    relations.insert(xml.Attribute("Id").toString(),
                     {xml.Attribute("Type").toString(), PartPath(part, xml.Attribute("Target"))});
  }
  return relations;
}

std::optional<std::string> RelationOfType(const QHash<QString, Relation>& relations, QStringView type) {
  for (const Relation& relation : relations) {
    if (relation.type.endsWith(type)) return relation.path;
  }
  return std::nullopt;
}

// Whether a number format shows dates: one of Excel's own date formats, or
// a format of one's own with days, months of a date or years in it (what
// stands in quotes, after a backslash and in brackets aside).
bool IsDateFormat(int id, QStringView code) {
  if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return true;
  if (code.isEmpty()) return false;
  bool quoted = false, bracket = false;
  for (qsizetype pos = 0; pos < code.size(); ++pos) {
    const QChar ch = code[pos].toLower();
    if (quoted) {
      quoted = ch != u'"';
    } else if (bracket) {
      bracket = ch != u']';
    } else if (ch == u'"') {
      quoted = true;
    } else if (ch == u'[') {
      bracket = true;
    } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
      ++pos;
    } else if (code.mid(pos).startsWith(u"general", Qt::CaseInsensitive)) {
      pos += 6;
    } else if (ch == u'd' || ch == u'y') {
      return true;
    }
  }
  return false;
}

// The day of an Excel day number, YYYY-MM-DD.
std::string ExcelDay(long long day, bool system1904) {
  using namespace std::chrono;
  if (system1904) return Iso(year_month_day{sys_days{1904y / January / 1} + days{day}});
  // Excel counts a 29 February 1900, day 60, as Lotus 1-2-3 did: the days
  // before it are one off.
  if (day == 60) return "1900-02-29";
  if (day == 0) return "1900-01-00";
  return Iso(year_month_day{sys_days{1899y / December / 30} + days{day < 60 ? day + 1 : day}});
}

constexpr long long kLastExcelDay = 2958465;  // 31 December 9999

class XlsxSheet final : public SheetRecords {
 public:
  XlsxSheet(const ZipArchive& archive, const std::optional<QString>& sheet) : archive_(archive) {
    const std::string workbook =
        RelationOfType(RelationsOf(archive, ""), u"/officeDocument").value_or("xl/workbook.xml");
    const ZipArchive::Entry* workbookEntry = archive.Find(workbook);
    if (!workbookEntry) Refuse(Texts::tr("a damaged workbook: it has no %1").arg(FromUtf8(workbook)));
    const QHash<QString, Relation> relations = RelationsOf(archive, workbook);
    std::optional<std::string> sheetPath;
    QStringList names;
    {
      XmlStream xml(archive, *workbookEntry);
      while (xml.Next() != QXmlStreamReader::EndDocument) {
        if (xml.IsStart("workbookPr")) {
          const QStringView value = xml.Attribute("date1904");
          system1904_ = value == u"1" || value == u"true";
        } else if (xml.IsStart("sheet") && !sheetPath) {
          const QString name = xml.Attribute("name").toString();
          if (sheet && name != *sheet) {
            names += name;
            continue;
          }
          const auto relation = relations.constFind(xml.PrefixedAttribute("id").toString());
          if (relation == relations.cend()) Refuse(Texts::tr("a damaged workbook: the sheet %1 is missing").arg(name));
          sheetPath = relation->path;
        }
      }
    }
    if (!sheetPath) {
      if (sheet) NoSuchSheet(*sheet, names);
      Refuse(Texts::tr("the workbook holds no sheet"));
    }
    const std::string folder = workbook.substr(0, workbook.rfind('/') + 1);
    ReadStyles(RelationOfType(relations, u"/styles").value_or(folder + "styles.xml"));
    ReadSharedTexts(RelationOfType(relations, u"/sharedStrings").value_or(folder + "sharedStrings.xml"));
    const ZipArchive::Entry* sheetEntry = archive.Find(*sheetPath);
    if (!sheetEntry) Refuse(Texts::tr("a damaged workbook: it has no %1").arg(FromUtf8(*sheetPath)));
    xml_ = std::make_unique<XmlStream>(archive, *sheetEntry);
  }

 private:
  void ReadStyles(const std::string& path) {
    const ZipArchive::Entry* entry = archive_.Find(path);
    if (!entry) return;
    QHash<int, QString> formats;
    XmlStream xml(archive_, *entry);
    bool cellFormats = false;
    for (QXmlStreamReader::TokenType token; (token = xml.Next()) != QXmlStreamReader::EndDocument;) {
      if (xml.IsStart("numFmt")) {
        formats.insert(xml.Attribute("numFmtId").toInt(), xml.Attribute("formatCode").toString());
      } else if (xml.IsStart("cellXfs")) {
        cellFormats = true;
      } else if (token == QXmlStreamReader::EndElement && xml.Reader().name() == u"cellXfs") {
        cellFormats = false;
      } else if (cellFormats && xml.IsStart("xf")) {
        const int id = xml.Attribute("numFmtId").toInt();
        dateStyles_.push_back(IsDateFormat(id, formats.value(id)));
      }
    }
  }

  // The texts of the item just started (a shared text, an inline one), its
  // phonetic readings aside.
  static void ReadItemText(XmlStream& xml, std::string& text) {
    const int depth = xml.Depth();
    QString item;
    bool inText = false;
    for (;;) {
      const QXmlStreamReader::TokenType token = xml.Next();
      if (token == QXmlStreamReader::EndDocument || xml.Depth() < depth) break;
      if (xml.IsStart("rPh")) {
        xml.Skip();
      } else if (token == QXmlStreamReader::StartElement) {
        inText = xml.Reader().name() == u"t";
      } else if (token == QXmlStreamReader::EndElement) {
        inText = false;
      } else if (inText && token == QXmlStreamReader::Characters) {
        AppendText(item, xml.Reader().text());
      }
    }
    text = item.toStdString();
  }

  void ReadSharedTexts(const std::string& path) {
    const ZipArchive::Entry* entry = archive_.Find(path);
    if (!entry) return;
    XmlStream xml(archive_, *entry);
    std::size_t held = 0;
    while (xml.Next() != QXmlStreamReader::EndDocument) {
      if (!xml.IsStart("si")) continue;
      ReadItemText(xml, shared_.emplace_back());
      held += shared_.back().size() + sizeof(std::string);
      if (held > kMaxSharedTexts) {
        Refuse(Texts::tr("the workbook's texts take more than %1 MB: save the list as CSV").arg(kMaxSharedTexts >> 20));
      }
    }
  }

  bool NextRow(std::vector<SheetCell>& cells, int& row, int& times) override {
    times = 1;
    for (QXmlStreamReader::TokenType token; (token = xml_->Next()) != QXmlStreamReader::EndDocument;) {
      if (!xml_->IsStart("row")) continue;
      row = Count(xml_->Attribute("r"), last_ + 1);
      if (row <= last_) {
        Refuse(Texts::tr("a damaged workbook: its row %1 comes after row %2").arg(row).arg(last_));
      }
      if (row > kMaxRows) TooManyRows();
      last_ = row;
      ReadRow(cells);
      if (!AllEmpty(cells)) return true;
    }
    return false;
  }

  static int ColumnOf(QStringView reference, int fallback) {
    int column = 0;
    qsizetype pos = 0;
    for (; pos < reference.size() && reference[pos] >= u'A' && reference[pos] <= u'Z' && column <= kMaxColumns; ++pos) {
      column = column * 26 + (reference[pos].unicode() - u'A' + 1);
    }
    return pos == 0 ? fallback : column - 1;
  }

  void ReadRow(std::vector<SheetCell>& cells) {
    StartRow(cells);
    int column = -1;
    const int depth = xml_->Depth();
    while (xml_->Next() != QXmlStreamReader::EndDocument && xml_->Depth() >= depth) {
      if (!xml_->Reader().isStartElement()) continue;
      if (!xml_->IsStart("c")) {
        xml_->Skip();
        continue;
      }
      column = ColumnOf(xml_->Attribute("r"), column + 1);
      const int style = xml_->Attribute("s").toInt();
      const QString type = xml_->Attribute("t").toString();
      std::string value, inline_;
      const int cellDepth = xml_->Depth();
      while (xml_->Next() != QXmlStreamReader::EndDocument && xml_->Depth() >= cellDepth) {
        if (xml_->IsStart("v")) {
          value = ReadElementText();
        } else if (xml_->IsStart("is")) {
          ReadItemText(*xml_, inline_);
        } else if (xml_->Reader().isStartElement()) {
          xml_->Skip();  // the formula: its cached value is the cell's
        }
      }
      Put(cells, column, CellOf(type, style, value, inline_));
    }
  }

  std::string ReadElementText() {
    QString text;
    const int depth = xml_->Depth();
    for (;;) {
      const QXmlStreamReader::TokenType token = xml_->Next();
      if (token == QXmlStreamReader::EndDocument || xml_->Depth() < depth) break;
      if (token == QXmlStreamReader::Characters) AppendText(text, xml_->Reader().text());
    }
    return text.toStdString();
  }

  SheetCell CellOf(const QString& type, int style, const std::string& value, const std::string& inlineText) const {
    SheetCell cell;
    if (type == u"s") {
      bool ok = false;
      const qulonglong index = QByteArray::fromStdString(value).toULongLong(&ok);
      if (ok && index < shared_.size()) cell.text = shared_[index];
    } else if (type == u"inlineStr") {
      cell.text = inlineText;
    } else if (type == u"d") {
      cell.text = value.substr(0, value.find('T'));
      cell.kind = CellKind::kDate;
    } else if (type.isEmpty() || type == u"n") {
      if (value.empty()) return cell;
      bool ok = false;
      const double number = QByteArray::fromStdString(value).toDouble(&ok);
      const bool date = style >= 0 && static_cast<std::size_t>(style) < dateStyles_.size() && dateStyles_[style];
      if (ok && date && number >= 0 && number < kLastExcelDay + 1) {
        cell.text = ExcelDay(static_cast<long long>(std::floor(number)), system1904_);
        cell.kind = CellKind::kDate;
      } else {
        cell.text = ok ? QString::number(number, 'g', 15).toStdString() : value;
        cell.kind = CellKind::kNumber;
      }
    } else {
      cell.text = value;  // a formula's text, a truth value, an error
    }
    return cell;
  }

  const ZipArchive& archive_;
  bool system1904_ = false;
  std::vector<bool> dateStyles_;
  std::vector<std::string> shared_;
  std::unique_ptr<XmlStream> xml_;
  int last_ = 0;
};

bool IsEncryptedOpenDocument(const ZipArchive& archive) {
  const ZipArchive::Entry* manifest = archive.Find("META-INF/manifest.xml");
  if (!manifest) return false;
  XmlStream xml(archive, *manifest);
  while (xml.Next() != QXmlStreamReader::EndDocument) {
    if (xml.IsStart("encryption-data")) return true;
  }
  return false;
}

}  // namespace

ListFileKind KindOf(std::string_view firstBytes) {
  if (firstBytes.starts_with(kZipMagic) || firstBytes.starts_with(kEmptyZipMagic)) return ListFileKind::kZip;
  if (firstBytes.starts_with(kCompoundMagic)) return ListFileKind::kCompound;
  return ListFileKind::kText;
}

void RefuseCompoundDocument(const ByteSource& source) {
  // The names of the document's streams, in UTF-16 in its directory: an
  // encrypted Office Open XML workbook is such a document with a stream
  // "EncryptedPackage", a legacy Excel workbook one with "Workbook" (Excel
  // 97 and later) or "Book" (Excel 5).
  const auto utf16 = [](std::string_view name) {
    std::string bytes;
    for (char ch : name) bytes += {ch, '\0'};
    return bytes + std::string(2, '\0');
  };
  const std::string encrypted = utf16("EncryptedPackage"), workbook = utf16("Workbook"), book = utf16("Book");
  bool excel = false;
  std::string window;
  std::vector<char> buffer(1 << 16);
  while (const std::size_t count = source(buffer.data(), buffer.size())) {
    window.append(buffer.data(), count);
    if (window.find(encrypted) != std::string::npos) {
      Refuse(Texts::tr("an encrypted workbook: save it without a password"));
    }
    excel = excel || window.find(workbook) != std::string::npos || window.find(book) != std::string::npos;
    window.erase(0, window.size() - std::min<std::size_t>(window.size(), encrypted.size()));
  }
  if (excel) {
    Refuse(
        Texts::tr("a workbook of Excel 97-2003 (.xls), a format that lists are not read in: save it as .xlsx "
                  "(Excel Workbook) or .ods"));
  }
  Refuse(Texts::tr("an OLE compound document (such as an old Word file), not a list: %1").arg(SaveAsHint()));
}

std::unique_ptr<RecordReader> OpenWorkbook(const ZipArchive& archive, const std::optional<QString>& sheet) {
  if (const ZipArchive::Entry* mimetype = archive.Find("mimetype")) {
    const QString type = FromUtf8(archive.ReadWhole(*mimetype, 256)).trimmed();
    if (!type.startsWith(u"application/vnd.oasis.opendocument.spreadsheet")) {
      Refuse(Texts::tr("an OpenDocument file of the type %1, not a spreadsheet: %2").arg(type, SaveAsHint()));
    }
    if (IsEncryptedOpenDocument(archive)) Refuse(Texts::tr("an encrypted workbook: save it without a password"));
    const ZipArchive::Entry* content = archive.Find("content.xml");
    if (!content) Refuse(Texts::tr("a damaged workbook: it has no content.xml"));
    return std::make_unique<OdsSheet>(archive, *content, sheet);
  }
  if (archive.Find("[Content_Types].xml")) {
    if (archive.Find("xl/workbook.bin")) {
      Refuse(
          Texts::tr("an Excel binary workbook (.xlsb), a format that lists are not read in: save it as .xlsx "
                    "(Excel Workbook)"));
    }
    if (archive.Find("xl/workbook.xml") || !archive.Find("word/document.xml")) {
      return std::make_unique<XlsxSheet>(archive, sheet);
    }
    Refuse(Texts::tr("an Office document that is no workbook: %1").arg(SaveAsHint()));
  }
  Refuse(Texts::tr("a zip archive that is no workbook: unpack the list from it, or %1").arg(SaveAsHint()));
}

}  // namespace zirvelon::cli
