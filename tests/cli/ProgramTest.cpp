// zirvelon-cli run end to end: its listings, JSON, reports and lists, and
// the message and exit code of every failure, in English and in Russian. The
// program runs under a fixed LC_ALL, so the regional formats and the
// language do not depend on the machine, and with data folders of its own,
// so that an installed Zirvelon changes nothing.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/Cp1251.h"
#include "output/Report.h"
#include "output/ResultListing.h"
#include "tests/TestText.h"
#include "texts/NumberTexts.h"

namespace zirvelon {
namespace {

using namespace std::chrono;
using testing::W;

constexpr char kRussian[] = "ru_RU.UTF-8";
constexpr char kEnglish[] = "C.UTF-8";
const QString kTexts = ZIRVELON_DELIVERED_TEXTS;
const QString kLists = ZIRVELON_CLI_LISTS;  // small lists as spreadsheets write them

struct Result {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

struct RunSettings {
  QString locale = kRussian;
  QString workingFolder{};
  QString stdoutFile{};
  QString dataFolder{};  // the XDG data folder; none without it
  QByteArray input{};    // standard input
};

// Data folders where no Zirvelon is installed.
const QTemporaryDir& NoData() {
  static const QTemporaryDir folder;
  return folder;
}

Result RunProgram(const QString& program, const QStringList& arguments, const RunSettings& settings = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", settings.locale);
  environment.remove("LANGUAGE");  // it would choose the language before LC_ALL
  environment.insert("XDG_DATA_HOME", NoData().filePath("home"));
  environment.insert("XDG_DATA_DIRS",
                     settings.dataFolder.isEmpty() ? NoData().filePath("system") : settings.dataFolder);
  process.setProcessEnvironment(environment);
  if (!settings.workingFolder.isEmpty()) process.setWorkingDirectory(settings.workingFolder);
  if (!settings.stdoutFile.isEmpty()) process.setStandardOutputFile(settings.stdoutFile);
  process.start(program, arguments);
  process.write(settings.input);
  process.closeWriteChannel();
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// On Windows a program takes its language and regional formats from the
// user's settings, not from LC_ALL, so the program runs in those of this
// test: under Wine, in the locale that the test itself runs in. A case in
// another locale is skipped here and runs with the tests' second run, in
// English (tests/cli/CMakeLists.txt).
bool RunsHere(const QString& locale) {
#ifdef _WIN32
  return qEnvironmentVariable("LC_ALL") == locale;
#else
  (void)locale;
  return true;
#endif
}

Result Cli(const QStringList& arguments, const RunSettings& settings = {}) {
  return RunProgram(ZIRVELON_CLI, arguments, settings);
}

// With the delivered interpretation texts.
Result CliWithTexts(const QStringList& arguments, const RunSettings& settings = {}) {
  return Cli(QStringList{"--texts", kTexts} + arguments, settings);
}

const NumberTextTable& DeliveredTexts() {
  static const NumberTextTable texts = [] {
    NumberTextTable table;
    LoadNumberTextsFile(kTexts.toStdString(), table);
    return table;
  }();
  return texts;
}

// A block of the listing in UTF-8: heading with the number, empty line,
// the number's text, empty line.
std::vector<std::string> Block(const std::string& heading, int number) {
  return {heading + std::to_string(number), "", Cp1251ToUtf8(DeliveredTexts().Entry(number)), ""};
}

QByteArray Lines(std::initializer_list<std::vector<std::string>> parts) {
  QByteArray text;
  for (const auto& part : parts) {
    for (const std::string& line : part) text += QByteArray::fromStdString(line) + '\n';
  }
  return text;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QJsonObject JsonOf(const QByteArray& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
  return document.object();
}

// Test cases print as their titles.
template <typename Case>
requires requires(const Case& c) { c.title; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.title; }

const QStringList kPetrov = {"--surname", "Петров",  "--first",    "Иван",    "--patronymic",
                             "Сергеевич", "--birth", "1980-03-15", "--today", "2026-12-22"};

// Listings

struct ListingCase {
  const char* title;
  QStringList arguments;
  QByteArray expected;
  QString locale = kRussian;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.title; }

class CliListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(CliListing, PrintsTheWindowsLines) {
  const ListingCase& c = GetParam();
  if (!RunsHere(c.locale)) GTEST_SKIP() << "runs in " << c.locale.toStdString();
  const Result result = CliWithTexts(c.arguments, {.locale = c.locale});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.toStdString(), c.expected.toStdString());
}

const std::vector<std::string> kIvanBlocks[] = {
    Block("Число вашего имени ", 2), Block("Число вашего внутреннего я ", 1), Block("Число вашей личности ", 9)};

INSTANTIATE_TEST_SUITE_P(
    Cli, CliListing,
    ::testing::Values(ListingCase{"first_name_only",
                                  {"--first", "Иван", "--today", "2026-12-22"},
                                  Lines({{"Иван"}, kIvanBlocks[0], kIvanBlocks[1], kIvanBlocks[2]})},
                      // A birth date that is given is listed, even when it is today.
                      ListingCase{"birth_equal_to_today_is_listed",
                                  {"--first", "Иван", "--birth", "2026-12-22", "--today", "2026-12-22"},
                                  Lines({{"Иван", "2026-12-22"},
                                         kIvanBlocks[0],
                                         Block("Число вашего дня рождения ", 8),
                                         kIvanBlocks[1],
                                         kIvanBlocks[2]})},
                      ListingCase{"petrov", kPetrov,
                                  Lines({{"Петров", "Иван", "Сергеевич", "1980-03-15"},
                                         Block("Число вашего имени ", 4),
                                         Block("Число вашего дня рождения ", 9),
                                         Block("Число вашего внутреннего я ", 6),
                                         Block("Число вашей личности ", 5)})},
                      ListingCase{"nothing", {"--today", "2026-12-22"}, ""},
                      // Dates as a Russian user types them, blanks around them aside.
                      ListingCase{"dotted_dates_with_blanks",
                                  {"--surname", "Петров", "--first", "Иван", "--patronymic", "Сергеевич", "--birth",
                                   " 15.03.1980 ", "--today", "22.12.2026\t"},
                                  Lines({{"Петров", "Иван", "Сергеевич", "1980-03-15"},
                                         Block("Число вашего имени ", 4),
                                         Block("Число вашего дня рождения ", 9),
                                         Block("Число вашего внутреннего я ", 6),
                                         Block("Число вашей личности ", 5)})},
                      ListingCase{"birth_date_only",
                                  {"--birth", "1926-12-22", "--today", "2026-12-22"},
                                  Lines({{"1926-12-22"}, Block("Число вашего дня рождения ", 7)})},
                      // en_US writes two-digit short dates on Linux: a century back
                      // is another date all the same.
                      ListingCase{"two_digit_years_keep_a_century_apart",
                                  {"--birth", "1926-12-22", "--today", "2026-12-22"},
                                  Lines({{"1926-12-22"}, Block("Число вашего дня рождения ", 7)}),
#ifndef _WIN32
                                  "en_US.UTF-8"}),
#else
                                  kEnglish}),
#endif
    [](const auto& info) { return std::string(info.param.title); });

// JSON

struct JsonCase {
  const char* title;
  QStringList arguments;
  QJsonValue name, birthDate, innerSelf, personality;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const JsonCase& c, std::ostream* out) { *out << c.title; }

class CliJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(CliJson, NumbersAndNullForAnAbsentBlock) {
  const JsonCase& c = GetParam();
  const Result result = CliWithTexts(c.arguments + QStringList{"--json"});
  ASSERT_EQ(result.code, 0) << result.err.toStdString();
  ASSERT_TRUE(result.out.endsWith('\n'));
  EXPECT_EQ(result.out.count('\n'), 1);
  const QJsonObject numbers = JsonOf(result.out)["numbers"].toObject();
  EXPECT_EQ(
      numbers,
      (QJsonObject{
          {"name", c.name}, {"birthDate", c.birthDate}, {"innerSelf", c.innerSelf}, {"personality", c.personality}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliJson,
    ::testing::Values(JsonCase{"petrov", kPetrov, 4, 9, 6, 5},
                      JsonCase{"first_name_only", {"--first", "Иван", "--today", "2026-12-22"}, 2, {}, 1, 9},
                      JsonCase{"nothing", {"--today", "2026-12-22"}, {}, {}, {}, {}},
                      JsonCase{"blanks_count_for_nothing",
                               {"--surname", "   ", "--birth", "2000-01-01", "--today", "2026-12-22"},
                               0,
                               4,
                               0,
                               0}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(CliJson, InputsAndTheListing) {
  const Result json = CliWithTexts(kPetrov + QStringList{"--json"});
  const Result plain = CliWithTexts(kPetrov);
  ASSERT_EQ(json.code, 0);
  QJsonObject object = JsonOf(json.out);
  QStringList listing;
  for (const QJsonValue& line : object.take("listing").toArray()) listing << line.toString() + '\n';
  EXPECT_EQ(listing.join("").toUtf8(), plain.out);
  object.remove("numbers");
  EXPECT_EQ(object, (QJsonObject{{"surname", "Петров"},
                                 {"first", "Иван"},
                                 {"patronymic", "Сергеевич"},
                                 {"nickname", ""},
                                 {"birth", "1980-03-15"},
                                 {"today", "2026-12-22"}}));

  const QJsonObject noBirth = JsonOf(CliWithTexts({"--first", "Иван", "--json"}).out);
  EXPECT_TRUE(noBirth["birth"].isNull());
  EXPECT_EQ(noBirth["listing"].toArray().size(), 13);
}

// Reports

// The report's analysis time, the one thing that the clock decides.
QByteArray TimeOf(const QByteArray& report) {
  const QByteArray mark = QByteArray::fromStdString(W(" года<br>Время: "));
  const qsizetype start = report.indexOf(mark) + mark.size();
  const qsizetype end = report.indexOf("<br><hr>", start);
  return start < mark.size() || end < 0 ? QByteArray() : report.mid(start, end - start);
}

struct ReportCase {
  const char* title;
  QStringList arguments;
  PersonalData person;        // the same inputs for the core writer
  std::string birthDateText;  // the picker's date as short date text
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.title; }

class CliReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(CliReport, HasTheCoreWritersBytes) {
  const ReportCase& c = GetParam();
  QTemporaryDir folder;
  const QString path = folder.filePath("отчёт.html");
  const Result result = CliWithTexts(c.arguments + QStringList{"--today", "2024-06-07", "--report", path});
  ASSERT_EQ(result.code, 0) << result.err.toStdString();
  EXPECT_EQ(result.out, "");  // the report takes the place of the listing
  const QByteArray report = ReadFile(path);
  const QByteArray time = TimeOf(report);
  ASSERT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(QString::fromLatin1(time)).hasMatch())
      << time.toStdString();

  const Date today = 2024y / June / 7;
  const ReportContent content{
      c.person.firstName,
      c.person.secondName,
      c.person.famelie,
      c.person.psevdo,
      c.birthDateText,
      W("пятница 7, июнь 2024"),
      time.toStdString(),
      "2024",
      BuildResultListing(c.person, BirthDateEntered(c.person.birthDate, today), DeliveredTexts()).lines};
  EXPECT_EQ(report.toStdString(), BuildReport(content));
}

INSTANTIATE_TEST_SUITE_P(Cli, CliReport,
                         ::testing::Values(ReportCase{"worked_example",
                                                      {"--first", "Иван", "--patronymic", "Петрович", "--surname",
                                                       "Сидоров", "--nickname", "Ваня", "--birth", "1985-03-15"},
                                                      {W("Иван"), W("Петрович"), W("Сидоров"), W("Ваня"),
                                                       1985y / March / 15},
                                                      "15.03.1985"},
                                           // Without a birth date the window's picker stands on today.
                                           ReportCase{"nothing", {}, {"", "", "", "", 2024y / June / 7}, "07.06.2024"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(CliReport, WithJsonPrintsTheObjectToo) {
  QTemporaryDir folder;
  const Result result = CliWithTexts(kPetrov + QStringList{"--json", "--report", folder.filePath("r.html")});
  ASSERT_EQ(result.code, 0);
  EXPECT_EQ(JsonOf(result.out)["numbers"].toObject()["name"], 4);
  EXPECT_TRUE(QFile::exists(folder.filePath("r.html")));
}

// Lists

// Quoted fields with commas, doubled quotes and line breaks (in a column
// that the program ignores), CR LF and LF, a byte-order mark, columns in
// another order and two columns missing.
const QByteArray kList =
    "\xEF\xBB\xBF"
    "Surname,first,note,birth\r\n"
    "Петров,Иван,\"a note, with a comma\r\nand a second line\",1980-03-15\r\n"
    "\"Иванова, урождённая Смирнова\",\"Анна \"\"Аня\"\"\",,\n"
    ",Олег,\"\"\"quoted\"\"\nline\",2001-02-03\n";

struct ListRow {
  int row;
  QStringList arguments;  // the same person as options
  QString reportName;
};

const std::vector<ListRow> kListRows = {
    {2, {"--surname", "Петров", "--first", "Иван", "--birth", "1980-03-15"}, "2-Петров.html"},
    {3,
     {"--surname", "Иванова, урождённая Смирнова", "--first", "Анна \"Аня\""},
     "3-Иванова, урождённая Смирнова.html"},
    {4, {"--first", "Олег", "--birth", "2001-02-03"}, "4.html"},
};

class CliList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    WriteFile(List(), kList);
  }
  QString List() const { return folder_.filePath("list.csv"); }
  QString Path(const QString& name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
};

TEST_F(CliList, OneJsonLinePerRowAsForOnePerson) {
  const Result result = CliWithTexts({"--csv", List(), "--today", "2026-12-22"});
  ASSERT_EQ(result.code, 0) << result.err.toStdString();
  EXPECT_EQ(result.err.toStdString(), "zirvelon-cli: " + List().toStdString() +
                                          ": столбец «note» пропущен\nzirvelon-cli: " + List().toStdString() +
                                          ": строк прочитано: 3, записано: 3, отклонено: 0\n");
  const QList<QByteArray> lines = result.out.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines.back(), "");
  for (std::size_t i = 0; i < kListRows.size(); ++i) {
    QJsonObject object = JsonOf(lines[static_cast<int>(i)]);
    EXPECT_EQ(object.take("row"), kListRows[i].row);
    const Result single = CliWithTexts(kListRows[i].arguments + QStringList{"--today", "2026-12-22", "--json"});
    EXPECT_EQ(object, JsonOf(single.out)) << "row " << kListRows[i].row;
  }
}

// The report's bytes without the time of day.
QByteArray WithoutTime(QByteArray report) { return report.replace(TimeOf(report), ""); }

TEST_F(CliList, OneReportPerRowAsForOnePerson) {
  const QString reports = Path("reports/june");  // made when missing
  const Result result = CliWithTexts({"--csv", List(), "--today", "2024-06-07", "--report-dir", reports});
  ASSERT_EQ(result.code, 0) << result.err.toStdString();
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(QDir(reports).entryList(QDir::Files).size(), 3);
  for (const ListRow& row : kListRows) {
    const QString single = Path("single.html");
    ASSERT_EQ(CliWithTexts(row.arguments + QStringList{"--today", "2024-06-07", "--report", single}).code, 0);
    EXPECT_EQ(WithoutTime(ReadFile(QDir(reports).filePath(row.reportName))), WithoutTime(ReadFile(single)))
        << row.reportName.toStdString();
  }
}

TEST_F(CliList, ReportsAndJsonTogether) {
  const Result result = CliWithTexts({"--csv", List(), "--report-dir", Path("out"), "--json"});
  ASSERT_EQ(result.code, 0);
  EXPECT_EQ(result.out.count('\n'), 3);
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files).size(), 3);
}

// A bad row is named, and the good rows before and after it are written.
TEST_F(CliList, BadRowIsNamedAndTheOthersWritten) {
  WriteFile(List(), QByteArray(kList).replace("1980-03-15", "1980-13-45"));
  const Result result = CliWithTexts({"--csv", List(), "--report-dir", Path("out"), "--json"});
  EXPECT_EQ(result.code, 3);
  EXPECT_EQ(result.err.toStdString(), "zirvelon-cli: " + List().toStdString() +
                                          ": столбец «note» пропущен\nzirvelon-cli: " + List().toStdString() +
                                          ": строка 2, столбец birth: «1980-13-45» — такого дня нет\nzirvelon-cli: " +
                                          List().toStdString() + ": строк прочитано: 3, записано: 2, отклонено: 1\n");
  EXPECT_EQ(result.out.count('\n'), 2);
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), (QStringList{kListRows[1].reportName, kListRows[2].reportName}));
}

TEST_F(CliList, StopsAtTheFirstRowThatFails) {
  const QString reports = Path("out");
  ASSERT_TRUE(QDir().mkpath(QDir(reports).filePath(kListRows[1].reportName)));  // a folder in the way
  const Result result = CliWithTexts({"--csv", List(), "--report-dir", reports, "--json"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err.toStdString(),
            "zirvelon-cli: " + List().toStdString() + ": столбец «note» пропущен\nzirvelon-cli: строка 3: " +
                QDir(reports).filePath(kListRows[1].reportName).toStdString() + ": это папка, а не файл\n");
  EXPECT_EQ(result.out.count('\n'), 1);  // row 2 only
  EXPECT_TRUE(QFile::exists(QDir(reports).filePath(kListRows[0].reportName)));
  EXPECT_FALSE(QFile::exists(QDir(reports).filePath(kListRows[2].reportName)));
}

// U+0098, the one character that Windows-1251 leaves unassigned, is taken
// alike in a name given as an argument and in a list, from the byte 0x98 of
// a Windows-1251 file as from UTF-8.
TEST_F(CliList, U0098AlikeInAnArgumentAndInAList) {
  const Result single = CliWithTexts({"--surname", "Ко\u0098ва", "--first", "Анна", "--today", "2026-12-22", "--json"});
  ASSERT_EQ(single.code, 0) << single.err.toStdString();
  WriteFile(List(), "surname,first\nКо\u0098ва,Анна\n");
  for (const QString& list : {List(), QDir(kLists).filePath("windows-1251-byte-98.csv")}) {
    const Result result = CliWithTexts({"--csv", list, "--today", "2026-12-22"});
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    QJsonObject row = JsonOf(result.out.split('\n').value(list == List() ? 0 : 1));
    EXPECT_EQ(row.take("row"), list == List() ? 2 : 3);
    row["birth"] = QJsonValue::Null;  // the Windows-1251 list's rows have no birth date
    EXPECT_EQ(row["surname"], "Ко\u0098ва") << list.toStdString();
    EXPECT_EQ(row, JsonOf(single.out)) << list.toStdString();
  }
}

TEST_F(CliList, HeaderOnlyGivesNothing) {
  WriteFile(List(), "surname,first\r\n");
  const Result result = CliWithTexts({"--csv", List()});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.toStdString(),
            "zirvelon-cli: " + List().toStdString() + ": строк прочитано: 0, записано: 0, отклонено: 0\n");
}

// What spreadsheets write: each form of the same list gives the readings of
// the plain UTF-8 file with commas.
const QByteArray kPlainList =
    "surname,first,patronymic,nickname,birth\n"
    "Петров,Иван,Сергеевич,,1980-03-15\n"
    "Ёжикова,Алёна,,Лёля,2001-02-03\n"
    "Сидоров,,,,\n";

QByteArray Cp1251(const char* utf8) { return QByteArray::fromStdString(W(utf8)); }

QByteArray Fixture(const char* name) { return ReadFile(QDir(kLists).filePath(name)); }

struct ListFormCase {
  const char* title;
  QByteArray csv;
  bool standardInput;  // given as "--csv -"
  std::string note;    // on standard error, after "zirvelon-cli: <file>: "
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ListFormCase& c, std::ostream* out) { *out << c.title; }

class CliListForm : public ::testing::TestWithParam<ListFormCase> {};

TEST_P(CliListForm, GivesThePlainFilesReadings) {
  const ListFormCase& c = GetParam();
  QTemporaryDir folder;
  WriteFile(folder.filePath("plain.csv"), kPlainList);
  const Result plain = CliWithTexts({"--csv", folder.filePath("plain.csv"), "--today", "2026-12-22"});
  ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
  ASSERT_EQ(plain.out.count('\n'), 3);

  const QString list = folder.filePath("list.csv");
  if (!c.standardInput) WriteFile(list, c.csv);
  RunSettings settings;
  if (c.standardInput) settings.input = c.csv;
  const Result result =
      CliWithTexts({"--csv", c.standardInput ? QString("-") : list, "--today", "2026-12-22"}, settings);
  ASSERT_EQ(result.code, 0) << result.err.toStdString();
  EXPECT_EQ(result.out.toStdString(), plain.out.toStdString());
  const std::string name = c.standardInput ? "стандартный ввод" : list.toStdString();
  EXPECT_EQ(result.err.toStdString(), (c.note.empty() ? "" : "zirvelon-cli: " + name + ": " + c.note + "\n") +
                                          "zirvelon-cli: " + name +
                                          ": строк прочитано: 3, записано: 3, отклонено: 0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliListForm,
    ::testing::Values(ListFormCase{"windows_1251_semicolons_russian_headers",
                                   Cp1251(" ФАМИЛИЯ ;Имя;Отчёство;ник;Дата Рождения\r\n"
                                          "Петров;Иван;Сергеевич;;15.03.1980\r\n"
                                          "Ёжикова;Алёна;;Лёля;03.02.2001\r\n"
                                          "Сидоров;;;;\r\n"),
                                   false, "не UTF-8, прочитан как Windows-1251 (другую кодировку называет --encoding)"},
                      ListFormCase{"utf8_byte_order_mark_and_tabs",
                                   "\xEF\xBB\xBF"
                                   "Surname\tFirst\tPatronymic\tNickname\tBirth\r\n"
                                   "Петров\tИван\tСергеевич\t\t1980-03-15\r\n"
                                   "Ёжикова\tАлёна\t\tЛёля\t2001-02-03\r\n"
                                   "Сидоров\t\t\t\t\r\n",
                                   false, ""},
                      ListFormCase{"dotted_dates",
                                   "surname,first,patronymic,nickname,birth\n"
                                   "Петров,Иван,Сергеевич,,15.03.1980\n"
                                   "Ёжикова,Алёна,,Лёля,03.02.2001\n"
                                   "Сидоров,,,,\n",
                                   false, ""},
                      ListFormCase{"standard_input", kPlainList, true, ""},
                      // Unicode text with tabs, as spreadsheets save it.
                      ListFormCase{"utf16le_tabs", Fixture("utf16le-tabs.csv"), false, ""},
                      ListFormCase{"utf16be_tabs", Fixture("utf16be-tabs.csv"), false, ""},
                      ListFormCase{"utf16le_standard_input", Fixture("utf16le-tabs.csv"), true, ""},
                      ListFormCase{"cr_line_ends", Fixture("cr-line-ends.csv"), false, ""},
                      ListFormCase{"windows_1251_standard_input", Fixture("windows-1251.csv"), true,
                                   "не UTF-8, прочитан как Windows-1251 (другую кодировку называет --encoding)"}),
    [](const auto& info) { return std::string(info.param.title); });

// Lists that are read in part or refused, each a file in tests/cli/lists:
// the rows written, each as "<row> <surname> <first>", and the messages.
struct ListFileCase {
  const char* title;
  const char* file;
  int code;
  QStringList rows;
  std::string messages;   // each after "zirvelon-cli: <file>: ", one per line
  QStringList options{};  // besides --csv and --today
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const ListFileCase& c, std::ostream* out) { *out << c.title; }

QStringList RowsOf(const QByteArray& out) {
  QStringList rows;
  for (const QByteArray& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject object = JsonOf(line);
    rows
        << QString("%1 %2 %3").arg(object["row"].toInt()).arg(object["surname"].toString(), object["first"].toString());
  }
  return rows;
}

class CliListFile : public ::testing::TestWithParam<ListFileCase> {};

// From the file and from standard input (a pipe), with the same rows.
TEST_P(CliListFile, RowsAndMessages) {
  const ListFileCase& c = GetParam();
  const QString path = QDir(kLists).filePath(c.file);
  for (const bool standardInput : {false, true}) {
    RunSettings settings;
    if (standardInput) settings.input = ReadFile(path);
    const Result result = CliWithTexts(
        QStringList{"--csv", standardInput ? QString("-") : path, "--today", "2026-12-22"} + c.options, settings);
    EXPECT_EQ(result.code, c.code) << "standard input: " << standardInput;
    EXPECT_EQ(RowsOf(result.out), c.rows) << "standard input: " << standardInput;
    std::string messages;
    QStringList lines = QString::fromStdString(c.messages).split('\n', Qt::SkipEmptyParts);
    if (c.code != 2) {
      // A list read to its end ends with its count: the rows written, and
      // the bad rows, each named in a message of its own.
      const qsizetype refused =
          std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"строка "); });
      lines << QString("строк прочитано: %1, записано: %2, отклонено: %3")
                   .arg(c.rows.size() + refused)
                   .arg(c.rows.size())
                   .arg(refused);
    }
    for (const QString& message : lines) {
      messages += "zirvelon-cli: " + (standardInput ? std::string("стандартный ввод") : path.toStdString()) + ": " +
                  message.toStdString() + "\n";
    }
    EXPECT_EQ(result.err.toStdString(), messages) << "standard input: " << standardInput;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliListFile,
    ::testing::Values(
        ListFileCase{"bad_row_in_the_middle",
                     "bad-row-in-the-middle.csv",
                     3,
                     {"2 Петров Иван", "4 Ёжикова Алёна"},
                     "строка 3, столбец birth: «1980-13-45» — такого дня нет"},
        // Rows whose cells are all empty are passed over, and counted.
        ListFileCase{"blank_rows", "blank-rows.csv", 0, {"3 Петров Иван", "6 Сидоров "}, ""},
        ListFileCase{"cr_line_ends", "cr-line-ends.csv", 0, {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "}, ""},
        // A 0x1A byte is text, and CR LF one line end, on every system.
        ListFileCase{"ctrl_z_and_cr_lf",
                     "ctrl-z-crlf.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "},
                     "столбец «note» пропущен"},
        ListFileCase{"utf16le", "utf16le-tabs.csv", 0, {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "}, ""},
        ListFileCase{"utf16be", "utf16be-tabs.csv", 0, {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "}, ""},
        // Read as UTF-8 from its first line, refused where Windows-1251
        // follows, never read again as Windows-1251.
        ListFileCase{"utf8_then_windows_1251",
                     "utf8-then-windows-1251.csv",
                     2,
                     {"2  Иван", "3  Анна"},
                     "строка 4: не в кодировке UTF-8, в которой начат файл"},
        ListFileCase{"binary", "binary.csv", 2, {}, "не текстовый файл (в нём есть символы NUL)"},
        ListFileCase{
            "escape_in_a_header", "escape-in-header.csv", 0, {"2  Иван"}, "столбец «\\x1B[31mnote\\x07» пропущен"},
        ListFileCase{"letters_that_windows_1251_lacks",
                     "non-1251-letters.csv",
                     3,
                     {"3 Петров Иван"},
                     "строка 2, столбец first: символа U+00E9 «é» нет в Windows-1251\n"
                     "строка 4, столбец first: символа U+00EB «ë» нет в Windows-1251"},
        // A quote left open takes the rest of the file into its field.
        ListFileCase{"rows_break_off",
                     "rows-break-off.csv",
                     3,
                     {"2  Иван", "3  Олег"},
                     "строка 4: поле в кавычках без закрывающей кавычки"},
        // As spreadsheets export them (tests/cli/lists/README.md says how
        // each was made). Dates saved as a Russian LibreOffice or Gnumeric
        // shows them, with two-digit years, are refused with what to do.
        ListFileCase{
            "libreoffice_two_digit_years",
            "libreoffice-two-digit-years.csv",
            3,
            {"4 Сидоров "},
            "строка 2, столбец Дата рождения: в «15.03.80» год из двух цифр, он может быть любого века: запишите его "
            "четырьмя (в электронной таблице перед сохранением списка задайте столбцу формат ДД.ММ.ГГГГ)\n"
            "строка 3, столбец Дата рождения: в «03.02.01» год из двух цифр, он может быть любого века: запишите его "
            "четырьмя (в электронной таблице перед сохранением списка задайте столбцу формат ДД.ММ.ГГГГ)"},
        ListFileCase{
            "gnumeric_two_digit_years",
            "gnumeric-two-digit-years.csv",
            3,
            {"4 Сидоров "},
            "строка 2, столбец Дата рождения: в «15.03.80» год из двух цифр, он может быть любого века: запишите его "
            "четырьмя (в электронной таблице перед сохранением списка задайте столбцу формат ДД.ММ.ГГГГ)\n"
            "строка 3, столбец Дата рождения: в «03.02.01» год из двух цифр, он может быть любого века: запишите его "
            "четырьмя (в электронной таблице перед сохранением списка задайте столбцу формат ДД.ММ.ГГГГ)"},
        // Gnumeric's UTF-16 puts a byte-order mark into the middle of the
        // file, here into a note and into the last row's birth date.
        ListFileCase{"gnumeric_utf16_marks_inside",
                     "gnumeric-utf16-mark-inside.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров Олег", "5 Смирнова Анна"},
                     "столбец «Заметки» пропущен"},
        ListFileCase{"gnumeric_utf16le_without_a_mark",
                     "gnumeric-utf16le-without-a-mark.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "},
                     ""},
        ListFileCase{"koi8_r",
                     "libreoffice-koi8-r.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "},
                     "",
                     {"--encoding", "koi8-r"}},
        ListFileCase{"cp866",
                     "libreoffice-cp866.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "},
                     "",
                     {"--encoding", "CP866"}},
        ListFileCase{"iso_8859_5",
                     "libreoffice-iso-8859-5.csv",
                     0,
                     {"2 Петров Иван", "3 Ёжикова Алёна", "4 Сидоров "},
                     "",
                     {"--encoding", "ISO_8859-5"}},
        // Without --encoding, read as Windows-1251, the header is other
        // letters.
        ListFileCase{"koi8_r_without_encoding",
                     "libreoffice-koi8-r.csv",
                     2,
                     {},
                     "строка 1: в заголовке нет ни одного из столбцов фамилия, имя, отчество, ник, дата рождения "
                     "(surname, first, patronymic, nickname, birth) в кодировке Windows-1251, в которой прочитан "
                     "файл; его собственную называет --encoding (UTF-8, Windows-1251, UTF-16LE, UTF-16BE, KOI8-R, "
                     "CP866, ISO-8859-5)"},
        // The byte that Windows-1251 leaves unassigned is U+0098, which a
        // name given as an argument may hold too.
        ListFileCase{"windows_1251_byte_0x98",
                     "windows-1251-byte-98.csv",
                     0,
                     {"2 Петров Иван", "3 Ко\u0098ва Анна", "4 Сидоров "},
                     "не UTF-8, прочитан как Windows-1251 (другую кодировку называет --encoding)"}),
    [](const auto& info) { return std::string(info.param.title); });

// Failures

struct FailureCase {
  const char* title;
  QStringList arguments;  // "@" stands for a fresh temporary folder
  QByteArray csv;         // written to @/list.csv when not empty
  int code;
  std::string message;  // "@" as above
  const char* locale = kEnglish;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.title; }

class CliFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliFailure, MessageAndExitCode) {
  const FailureCase& c = GetParam();
  if (!RunsHere(c.locale)) GTEST_SKIP() << "runs in " << c.locale;
  QTemporaryDir folder;
  const QString at = folder.path();
  if (!c.csv.isEmpty()) WriteFile(folder.filePath("list.csv"), c.csv);
  QStringList arguments;
  for (const QString& argument : c.arguments) arguments << QString(argument).replace("@", at);
  const RunSettings settings{.locale = c.locale, .workingFolder = at};
  const Result result = arguments.isEmpty() || arguments.contains("--texts") ? Cli(arguments, settings)
                                                                             : CliWithTexts(arguments, settings);
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.err.toStdString(), QString::fromStdString(c.message).replace("@", at).toStdString());
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliFailure,
    ::testing::Values(
        FailureCase{"nothing_to_read",
                    {},
                    "",
                    2,
                    "zirvelon-cli: nothing to read: give a name, a birth date or --list; --help lists the options\n"},
        FailureCase{"impossible_date",
                    {"--birth", "1980-13-45"},
                    "",
                    2,
                    "zirvelon-cli: --birth: \"1980-13-45\" is a day that does not exist\n"},
        FailureCase{"day_that_does_not_exist",
                    {"--birth", " 31.02.1990 "},
                    "",
                    2,
                    "zirvelon-cli: --birth: \"31.02.1990\" is a day that does not exist\n"},
        FailureCase{"word_for_a_date",
                    {"--today", "tomorrow"},
                    "",
                    2,
                    "zirvelon-cli: --today: \"tomorrow\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY\n"},
        FailureCase{"letter_that_windows_1251_lacks",
                    {"--first", "José"},
                    "",
                    2,
                    "zirvelon-cli: --first: U+00E9 \"é\" is not a character of Windows-1251\n"},
        FailureCase{"control_characters_escaped",
                    {"\x1B]0;title\x07"},
                    "",
                    2,
                    "zirvelon-cli: \"\\x1B]0;title\\x07\": unexpected argument\n"},
        FailureCase{"unknown_option", {"--colour", "red"}, "", 2, "zirvelon-cli: --colour: unknown option\n"},
        FailureCase{"unknown_short_option", {"-x"}, "", 2, "zirvelon-cli: -x: unknown option\n"},
        FailureCase{"missing_value", {"--birth"}, "", 2, "zirvelon-cli: --birth: missing value\n"},
        FailureCase{"value_for_a_switch", {"--json=yes"}, "", 2, "zirvelon-cli: --json: takes no value\n"},
        FailureCase{"stray_argument", {"Иван"}, "", 2, "zirvelon-cli: \"Иван\": unexpected argument\n"},
        FailureCase{"option_twice", {"--first", "А", "--first", "Б"}, "", 2, "zirvelon-cli: --first: given twice\n"},
        FailureCase{"line_break_in_a_name",
                    {"--first", "Иван\nПетрович"},
                    "",
                    2,
                    "zirvelon-cli: --first: a name cannot hold a line break\n"},
        FailureCase{"csv_with_a_person",
                    {"--csv", "@/list.csv", "--first", "Иван"},
                    "first\n",
                    2,
                    "zirvelon-cli: --first: cannot be used with --list\n"},
        FailureCase{"report_with_csv",
                    {"--csv", "@/list.csv", "--report", "@/r.html"},
                    "first\n",
                    2,
                    "zirvelon-cli: --report: cannot be used with --list\n"},
        FailureCase{
            "report_dir_without_csv", {"--report-dir", "@"}, "", 2, "zirvelon-cli: --report-dir: needs --list\n"},
        FailureCase{"encoding_without_csv",
                    {"--first", "Иван", "--encoding", "KOI8-R"},
                    "",
                    2,
                    "zirvelon-cli: --encoding: needs --list\n"},
        FailureCase{"encoding_unknown",
                    {"--csv", "@/list.csv", "--encoding", "latin1"},
                    "first\n",
                    2,
                    "zirvelon-cli: --encoding: \"latin1\" is none of the encodings that lists are read in: UTF-8, "
                    "Windows-1251, UTF-16LE, UTF-16BE, KOI8-R, CP866, ISO-8859-5\n"},
        FailureCase{"encoding_twice",
                    {"--csv", "@/list.csv", "--encoding", "CP866", "--encoding", "CP866"},
                    "first\n",
                    2,
                    "zirvelon-cli: --encoding: given twice\n"},
        FailureCase{"two_digit_year",
                    {"--birth", "15.03.80"},
                    "",
                    2,
                    "zirvelon-cli: --birth: \"15.03.80\" has a year of two digits, which could be of any century: "
                    "write it with four (in a spreadsheet, format the column as DD.MM.YYYY before saving the list)\n"},
        // A list whose only row is bad.
        FailureCase{"csv_open_quote",
                    {"--csv", "@/list.csv"},
                    "first\n\n\"Олег\n",
                    3,
                    "zirvelon-cli: @/list.csv: row 3: a quoted field without its closing quote\n"
                    "zirvelon-cli: @/list.csv: rows read: 1, written: 0, refused: 1\n"},
        FailureCase{"csv_short_row",
                    {"--csv", "@/list.csv"},
                    "surname,first\nПетров\n",
                    3,
                    "zirvelon-cli: @/list.csv: row 2: the number of fields differs from the header's (1, not 2)\n"
                    "zirvelon-cli: @/list.csv: rows read: 1, written: 0, refused: 1\n"},
        FailureCase{"csv_line_break_in_a_name",
                    {"--csv", "@/list.csv"},
                    "surname\n\"Петров\r\nИванов\"\n",
                    3,
                    "zirvelon-cli: @/list.csv: row 2, column surname: a name cannot hold a line break\n"
                    "zirvelon-cli: @/list.csv: rows read: 1, written: 0, refused: 1\n"},
        FailureCase{"csv_header_only_blank_rows",
                    {"--csv", "@/list.csv"},
                    "first\n\n\"\"\n",
                    0,
                    "zirvelon-cli: @/list.csv: rows read: 0, written: 0, refused: 0\n"},
        FailureCase{
            "csv_empty", {"--csv", "@/list.csv"}, "\xEF\xBB\xBF", 2, "zirvelon-cli: @/list.csv: no header row\n"},
        FailureCase{"csv_empty_standard_input", {"--csv", "-"}, "", 2, "zirvelon-cli: standard input: no header row\n"},
        FailureCase{"texts_missing", {"--texts", "@/shifr.dat"}, "", 1, "zirvelon-cli: @/shifr.dat: no such file\n"},
        FailureCase{"texts_folder_missing",
                    {"--texts", "@/no/shifr.dat"},
                    "",
                    1,
                    "zirvelon-cli: @/no/shifr.dat: no such folder\n"},
        FailureCase{"texts_a_folder", {"--texts", "@"}, "", 1, "zirvelon-cli: @: a folder, not a file\n"},
        FailureCase{"csv_missing", {"--csv", "@/none.csv"}, "", 1, "zirvelon-cli: @/none.csv: no such file\n"},
        FailureCase{"csv_a_folder", {"--csv", "@"}, "", 1, "zirvelon-cli: @: a folder, not a file\n"},
#ifndef _WIN32
        FailureCase{"csv_a_device", {"--csv", "/dev/zero"}, "", 1, "zirvelon-cli: /dev/zero: not a regular file\n"},
        FailureCase{"csv_dev_stdin", {"--csv", "/dev/stdin"}, "", 1, "zirvelon-cli: /dev/stdin: not a regular file\n"},
        FailureCase{"texts_a_device", {"--texts", "/dev/zero"}, "", 1, "zirvelon-cli: /dev/zero: not a regular file\n"},
#endif
        FailureCase{"report_folder_missing",
                    {"--first", "Иван", "--report", "@/no/r.html"},
                    "",
                    1,
                    "zirvelon-cli: @/no/r.html: no such folder\n"},
        FailureCase{"report_onto_a_folder",
                    {"--first", "Иван", "--report", "@"},
                    "",
                    1,
                    "zirvelon-cli: @: a folder, not a file\n"},
        FailureCase{"report_dir_is_a_file",
                    {"--csv", "@/list.csv", "--report-dir", "@/list.csv"},
                    "first\nИван\n",
                    1,
                    "zirvelon-cli: @/list.csv: not a folder\n"},
        // The same messages under a Russian locale, the file errors' reasons
        // included.
        FailureCase{"russian_nothing_to_read",
                    {},
                    "",
                    2,
                    "zirvelon-cli: нечего читать: укажите имя, дату рождения или --list; все параметры перечисляет "
                    "--help\n",
                    kRussian},
        FailureCase{"russian_unknown_option",
                    {"--colour", "red"},
                    "",
                    2,
                    "zirvelon-cli: --colour: неизвестный параметр\n",
                    kRussian},
        FailureCase{"russian_encoding_unknown",
                    {"--csv", "@/list.csv", "--encoding", "КОИ8"},
                    "first\n",
                    2,
                    "zirvelon-cli: --encoding: «КОИ8» — не одна из кодировок, в которых читаются списки: UTF-8, "
                    "Windows-1251, UTF-16LE, UTF-16BE, KOI8-R, CP866, ISO-8859-5\n",
                    kRussian},
        FailureCase{"russian_missing_value", {"--birth"}, "", 2, "zirvelon-cli: --birth: нет значения\n", kRussian},
        FailureCase{"russian_stray_argument", {"Иван"}, "", 2, "zirvelon-cli: «Иван»: лишний аргумент\n", kRussian},
        FailureCase{"russian_csv_short_row",
                    {"--csv", "@/list.csv"},
                    "surname,first\nПетров\n",
                    3,
                    "zirvelon-cli: @/list.csv: строка 2: число полей не как в заголовке (1, а не 2)\n"
                    "zirvelon-cli: @/list.csv: строк прочитано: 1, записано: 0, отклонено: 1\n",
                    kRussian},
        FailureCase{"russian_day_that_does_not_exist",
                    {"--birth", "31.02.1990"},
                    "",
                    2,
                    "zirvelon-cli: --birth: «31.02.1990» — такого дня нет\n",
                    kRussian},
        FailureCase{"russian_letter_that_windows_1251_lacks",
                    {"--first", "José"},
                    "",
                    2,
                    "zirvelon-cli: --first: символа U+00E9 «é» нет в Windows-1251\n",
                    kRussian},
        FailureCase{"russian_texts_missing",
                    {"--texts", "@/shifr.dat"},
                    "",
                    1,
                    "zirvelon-cli: @/shifr.dat: нет такого файла\n",
                    kRussian},
        FailureCase{"russian_csv_folder_missing",
                    {"--csv", "@/нет/list.csv"},
                    "",
                    1,
                    "zirvelon-cli: @/нет/list.csv: нет такой папки\n",
                    kRussian},
        FailureCase{"russian_csv_a_folder", {"--csv", "@"}, "", 1, "zirvelon-cli: @: это папка, а не файл\n", kRussian},
#ifndef _WIN32
        FailureCase{"russian_csv_a_device",
                    {"--csv", "/dev/null"},
                    "",
                    1,
                    "zirvelon-cli: /dev/null: это не обычный файл\n",
                    kRussian},
#endif
        FailureCase{"russian_report_dir_is_a_file",
                    {"--csv", "@/list.csv", "--report-dir", "@/list.csv"},
                    "first\nИван\n",
                    1,
                    "zirvelon-cli: @/list.csv: это не папка\n",
                    kRussian}),
    [](const auto& info) { return std::string(info.param.title); });

// Without --texts, shifr.dat comes from the working folder, else from the
// user's own data folder (Linux: XDG_DATA_HOME; Windows: %APPDATA%), else
// from the installed one (Linux: XDG_DATA_DIRS; Windows: the program's
// folder); with none, the message names the places. On Windows the working
// folder comes first only when it is not the program's own.
struct TextsCase {
  const char* title;
  bool inWorkingFolder;  // the delivered texts
  bool own;              // each of the nine texts "Из своей папки"
  bool installed;        // each of the nine texts "Из установленной папки"
  int code;
  const char* shown;  // the first text of the reading
  bool startedInProgramFolder = false;
};

// Test names in listings show the case's title, not its bytes.
void PrintTo(const TextsCase& c, std::ostream* out) { *out << c.title; }

class CliTexts : public ::testing::TestWithParam<TextsCase> {};

constexpr char kOwn[] = " Из своей папки", kInstalled[] = " Из установленной папки", kDelivered[] = "delivered";

TEST_P(CliTexts, FromTheWorkingFolderElseTheUsersElseTheInstalledOne) {
  const TextsCase& c = GetParam();
  if (!RunsHere(kEnglish)) GTEST_SKIP() << "runs in " << kEnglish;
  QTemporaryDir folder;
  const QString work = folder.filePath("work"), data = folder.filePath("data");
#ifdef _WIN32
  // On Windows the installed folder is the program's own: here a copy of
  // the program in a folder of its own, which finds its DLLs on the PATH.
  // The user's own folder is the Wine prefix's %APPDATA%\Zirvelon; these
  // cases run one after another (tests/cli/CMakeLists.txt).
  const QString installed = data;
  const QString own = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) + "/Zirvelon";
  const QString program = QDir(data).filePath("zirvelon-cli.exe");
  const QString dlls = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
  if (!qEnvironmentVariable("PATH").startsWith(dlls + ";"))
    qputenv("PATH", (dlls + ";" + qEnvironmentVariable("PATH")).toLocal8Bit());
  const std::string looked = QDir::toNativeSeparators(own + ", " + installed).toStdString();
#else
  if (c.startedInProgramFolder) GTEST_SKIP() << "the working folder always comes first on Linux";
  const QString installed = data + "/zirvelon";
  const QString own = NoData().filePath("home") + "/zirvelon";
  const QString program = ZIRVELON_CLI;
  const std::string looked = own.toStdString() + ", " + installed.toStdString();
#endif
  // The user's own folder is no test's own: a file found there is left alone.
  const QString ownFile = own + "/shifr.dat";
  if (QFile::exists(ownFile)) GTEST_SKIP() << ownFile.toStdString() << " is there already";
  ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(installed));
#ifdef _WIN32
  ASSERT_TRUE(QFile::copy(ZIRVELON_CLI, program));
#endif
  if (c.inWorkingFolder) {
    ASSERT_TRUE(QFile::copy(kTexts, work + "/shifr.dat"));
  }
  if (c.installed) WriteFile(installed + "/shifr.dat", Cp1251("Из установленной папки\n@\n").repeated(9));
  struct Removed {
    QString file, folder;  // folder: made for the file
    ~Removed() {
      if (!file.isEmpty()) QFile::remove(file);
      if (!folder.isEmpty()) QDir().rmdir(folder);
    }
  } removed;
  if (c.own) {
    if (!QFileInfo::exists(own)) removed.folder = own;
    ASSERT_TRUE(QDir().mkpath(own));
    removed.file = ownFile;
    // As an editor of today saves it.
    WriteFile(ownFile, QByteArray("\xEF\xBB\xBF") + QByteArray("Из своей папки\r\n@\r\n").repeated(9));
  }
  const RunSettings settings{
      .locale = kEnglish, .workingFolder = c.startedInProgramFolder ? installed : work, .dataFolder = data};
  const Result result = RunProgram(program, {"--first", "Иван", "--json"}, settings);
  EXPECT_EQ(result.code, c.code);
  if (c.code != 0) {
    EXPECT_EQ(result.err.toStdString(), "zirvelon-cli: shifr.dat: no such file. Looked in the working folder and in " +
                                            looked + "; --texts gives the file's path.\n");
    return;
  }
  const QJsonArray listing = JsonOf(result.out)["listing"].toArray();
  ASSERT_GE(listing.size(), 4);
  const std::string shown = listing[3].toString().toStdString();
  EXPECT_EQ(shown == kOwn ? kOwn : shown == kInstalled ? kInstalled : kDelivered, std::string(c.shown)) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliTexts,
    ::testing::Values(TextsCase{"working_folder", true, false, false, 0, kDelivered},
                      TextsCase{"installed_data_folder", false, false, true, 0, kInstalled},
                      TextsCase{"own_data_folder", false, true, false, 0, kOwn},
                      TextsCase{"working_over_own_over_installed", true, true, true, 0, kDelivered},
                      TextsCase{"own_over_installed", false, true, true, 0, kOwn},
                      TextsCase{"neither", false, false, false, 1, kDelivered},
                      // Windows: the Start menu's shortcut starts the program in its own folder.
                      TextsCase{"in_the_program_folder_own_first", false, true, true, 0, kOwn, true},
                      TextsCase{"in_the_program_folder_installed_last", false, false, true, 0, kInstalled, true},
                      TextsCase{"in_the_program_folder_neither", false, false, false, 1, kDelivered, true}),
    [](const auto& info) { return std::string(info.param.title); });

// /dev/full and a POSIX shell.
#ifndef _WIN32
TEST(CliOutput, FullDiskIsAFailure) {
  const Result result = CliWithTexts({"--first", "Иван"}, {.locale = kRussian, .stdoutFile = "/dev/full"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "zirvelon-cli: стандартный вывод: диск заполнен\n");
}

// Malformed UTF-8 reaches the program only through a shell: Qt would encode
// any QString argument properly. In an argument Qt reads it as U+FFFD, which
// Windows-1251 cannot hold; in a list it breaks the file's encoding.
TEST(CliInput, MalformedUtf8IsRefused) {
  const Result argument = RunProgram(
      "/bin/sh", {"-c", "exec \"$0\" --texts \"$1\" --json --first \"$(printf 'a\\377b')\"", ZIRVELON_CLI, kTexts},
      {.locale = kEnglish});
  EXPECT_EQ(argument.code, 2);
  EXPECT_EQ(argument.err, "zirvelon-cli: --first: U+FFFD \"\xEF\xBF\xBD\" is not a character of Windows-1251\n");

  QTemporaryDir folder;
  const QString list = folder.filePath("list.csv");
  const struct {
    QByteArray csv;
    int code;
    int rows;
    std::string message;  // after "zirvelon-cli: <list>: "
  } cases[] = {
      // Not UTF-8 from its first line with such bytes on: Windows-1251,
      // where the second row's birth date is no date.
      {"first,birth\na\xFF\xFE"
       "b,\n\xC0,\xE2\x82\n",
       3, 1,
       "not UTF-8, read as Windows-1251 (--encoding names another encoding)\nzirvelon-cli: @: row 3, column birth: "
       "\"\xD0\xB2\xE2\x80\x9A\" is not a date "
       "of the form YYYY-MM-DD or DD.MM.YYYY\nzirvelon-cli: @: rows read: 2, written: 1, refused: 1"},
      // UTF-8 by its byte-order mark.
      {"\xEF\xBB\xBF"
       "first,birth\nab,\na\xFF\xFE"
       "b,\n",
       2, 1, "row 3: not in UTF-8, the encoding that the file begins in"},
  };
  for (const auto& c : cases) {
    WriteFile(list, c.csv);
    const Result result = CliWithTexts({"--csv", list}, {.locale = kEnglish});
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.out.count('\n'), c.rows);
    EXPECT_EQ(result.err.toStdString(), "zirvelon-cli: " + list.toStdString() + ": " +
                                            QString::fromStdString(c.message).replace("@", list).toStdString() + "\n");
  }
}

// A file that this user may not read.
TEST(CliInput, PermissionDenied) {
  QTemporaryDir folder;
  const QString list = folder.filePath("list.csv");
  WriteFile(list, "first\nИван\n");
  ASSERT_TRUE(QFile::setPermissions(list, QFileDevice::WriteOwner));
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                       QFileDevice::ExeOther));
  // As root, which may read anything, the program runs as nobody.
  const bool root = geteuid() == 0;
  if (root && QProcess::execute("runuser", {"-u", "nobody", "--", "true"}) != 0) GTEST_SKIP() << "no runuser";
  // Copies that nobody may run and read: the build may lie in a folder that
  // only its owner may enter.
  const QString program = folder.filePath("zirvelon-cli"), texts = folder.filePath("shifr.dat");
  ASSERT_TRUE(QFile::copy(ZIRVELON_CLI, program) && QFile::copy(kTexts, texts));
  const auto everyone =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(program,
                                    everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther) &&
              QFile::setPermissions(texts, everyone));
  const QStringList arguments = {"--texts", texts, "--csv", list};
  const Result result =
      root ? RunProgram("runuser", QStringList{"-u", "nobody", "--", program} + arguments) : Cli(arguments);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err.toStdString(), "zirvelon-cli: " + list.toStdString() + ": нет прав доступа\n");
}

// Malformed UTF-8 anywhere in the arguments, option names and file names
// included: a reading, a file error or a bad argument, never a crash.
TEST(CliInput, MalformedUtf8AnywhereEndsCleanly) {
  const struct {
    const char* arguments;  // for the shell; "$1" is the delivered texts
    int code;
  } cases[] = {
      {"--texts \"$1\" --first \"$(printf '\\300\\200')\" --surname \"$(printf '\\355\\240\\200')\"", 2},
      {"--texts \"$1\" --first=\"$(printf 'a\\377')\" --json", 2},
      {"--texts \"$1\" --first=\"$(printf 'a\\033[2J')\" --json", 0},
      {"--texts \"$1\" \"--$(printf '\\377')\"", 2},
      {"--texts \"$1\" \"$(printf '\\377')\"", 2},
      {"--texts \"$1\" --birth \"$(printf '1980-0\\3773-15')\"", 2},
      {"--texts \"$1\" --today \"$(printf '\\377')\"", 2},
      {"--texts \"$1\" --csv \"$(printf '\\377.csv')\"", 1},
      {"--texts \"$(printf '\\377.dat')\" --first x", 1},
  };
  for (const auto& c : cases) {
    const Result result = RunProgram("/bin/sh", {"-c", QString("exec \"$0\" ") + c.arguments, ZIRVELON_CLI, kTexts});
    EXPECT_EQ(result.code, c.code) << c.arguments << "\n" << result.err.toStdString();
    EXPECT_EQ(result.err.isEmpty(), c.code == 0) << c.arguments;
    EXPECT_FALSE(result.err.contains('\x1B')) << c.arguments;
  }
}
#endif

TEST(CliHelp, HelpAndVersionInTheUsersLanguage) {
  const Result version = Cli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "zirvelon-cli 1.0.0.0\n");
  const struct {
    const char* locale;
    const char* usage;
    const char* reportDir;
  } languages[] = {{kEnglish, "Usage: ", "--report-dir <folder>"},
                   {kRussian, "Использование: ", "--report-dir <папка>"}};
  for (const auto& language : languages) {
    for (const char* option : {"--help", "-h"}) {
      if (!RunsHere(language.locale)) continue;
      const Result help = Cli({option}, {.locale = language.locale});
      EXPECT_EQ(help.code, 0);
      EXPECT_TRUE(help.out.startsWith(language.usage)) << help.out.toStdString();
      EXPECT_TRUE(help.out.contains(language.reportDir)) << help.out.toStdString();
    }
  }
}

// Workbooks as LibreOffice saves them (tests/cli/lists/README.md): the
// same readings as the CSV file of the same rows, from the file and from
// standard input, whatever the file is called.
TEST(CliWorkbook, SameReadingsAsTheCsvOfTheSameRows) {
  const QString csv = QDir(kLists).filePath("workbook.csv");
  const Result plain = CliWithTexts({"--list", csv, "--today", "2026-12-22"});
  ASSERT_EQ(plain.code, 3) << plain.err.toStdString();
  ASSERT_EQ(plain.out.count('\n'), 6);
  QTemporaryDir folder;
  for (const char* file : {"libreoffice.ods", "libreoffice.xlsx", "libreoffice-1904.xlsx"}) {
    SCOPED_TRACE(file);
    const QString path = QDir(kLists).filePath(file);
    const QString renamed = folder.filePath("clients.txt");
    QFile::remove(renamed);
    ASSERT_TRUE(QFile::copy(path, renamed));
    for (const QString& given : {path, renamed, QString("-")}) {
      RunSettings settings;
      if (given == u"-") settings.input = ReadFile(path);
      const Result result = CliWithTexts({"--list", given, "--today", "2026-12-22"}, settings);
      EXPECT_EQ(result.code, 3);
      EXPECT_EQ(result.out.toStdString(), plain.out.toStdString());
      const std::string name = given == u"-" ? "стандартный ввод" : given.toStdString();
      EXPECT_EQ(result.err.toStdString(),
                "zirvelon-cli: " + name + ": столбец «заметка» пропущен\n" + "zirvelon-cli: " + name +
                    ": строка 8, столбец дата рождения: в ячейке число 12345, а не дата: задайте столбцу формат даты "
                    "(ДД.ММ.ГГГГ)\n" +
                    "zirvelon-cli: " + name + ": строк прочитано: 7, записано: 6, отклонено: 1\n");
    }
  }
}

TEST(CliWorkbook, ASheetByItsName) {
  for (const char* file : {"libreoffice.ods", "libreoffice.xlsx"}) {
    const QString path = QDir(kLists).filePath(file);
    const Result second = CliWithTexts({"--list", path, "--sheet", "Второй", "--today", "2026-12-22"});
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(RowsOf(second.out), QStringList{"2 Волков "});
    EXPECT_EQ(JsonOf(second.out)["birth"].toString(), "1969-12-31");
    const Result none = CliWithTexts({"--list", path, "--sheet", "Третий"});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err.toStdString(),
              "zirvelon-cli: " + path.toStdString() + ": в книге нет листа «Третий»; её листы: Клиенты, Второй\n");
  }
  const Result text = CliWithTexts({"--list", QDir(kLists).filePath("workbook.csv"), "--sheet", "Второй"});
  EXPECT_EQ(text.code, 2);
  EXPECT_TRUE(text.err.contains("--sheet: список — текстовый файл, в нём нет листов")) << text.err.toStdString();
}

// Excel counts a 29 February 1900, its day 60: the days before it are one
// off, and the day itself is none.
TEST(CliWorkbook, ExcelsTwentyNinthOfFebruary1900) {
  const Result result =
      CliWithTexts({"--list", QDir(kLists).filePath("excel-29-february-1900.xlsx"), "--today", "2026-12-22"});
  EXPECT_EQ(result.code, 3);
  QStringList births;
  for (const QByteArray& line : result.out.split('\n')) {
    if (!line.isEmpty())
      births << QString("%1 %2").arg(JsonOf(line)["row"].toInt()).arg(JsonOf(line)["birth"].toString());
  }
  EXPECT_EQ(births, (QStringList{"2 1900-02-28", "3 2001-02-03", "5 ", "7 1900-03-01", "9 1985-03-15"}));
  EXPECT_TRUE(result.err.contains("строка 6, столбец дата рождения: «1900-02-29» — такого дня нет"))
      << result.err.toStdString();
}

// Files that are no list, or no list that can be read, each named for what
// it is, with what to save it as; nothing is written.
TEST(CliWorkbook, FilesThatAreRefused) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"libreoffice.xls",
       "книга Excel 97–2003 (.xls), а в этом формате списки не читаются: сохраните её как .xlsx (Книга Excel) или "
       ".ods"},
      {"encrypted.xlsx", "книга зашифрована: сохраните её без пароля"},
      {"libreoffice-encrypted.ods", "книга зашифрована: сохраните её без пароля"},
      {"cut-short.ods", "повреждённый архив zip (файл обрезан или испорчен)"},
      {"damaged-sheet.xlsx", "повреждённый архив zip (файл обрезан или испорчен)"},
      {"zip-bomb.ods", "часть content.xml архива распаковалась бы в 64 МБ — больше, чем бывает список (zip-бомба?)"},
      {"list-in-a-zip.zip",
       "архив zip, но не книга: извлеките из него список или сохраните список как .ods, .xlsx или CSV"},
  };
  for (const auto& c : cases) {
    const QString path = QDir(kLists).filePath(c.file);
    for (const bool standardInput : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (standardInput ? " on standard input" : ""));
      RunSettings settings;
      if (standardInput) settings.input = ReadFile(path);
      const Result result = CliWithTexts({"--list", standardInput ? QString("-") : path}, settings);
      EXPECT_EQ(result.code, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err.toStdString(),
                "zirvelon-cli: " + (standardInput ? std::string("стандартный ввод") : path.toStdString()) + ": " +
                    c.message + "\n");
    }
  }
}

// A list with a bad row every 301 rows.
QString ListWithBadRows(const QTemporaryDir& folder) {
  QByteArray list = "surname;first;birth\n";
  for (int row = 0; row < 5000; ++row) {
    list += row % 301 == 7 ? "Петров;Иван;31.02.1990\n" : "Петров;Иван;15.03.1980\n";
  }
  const QString path = folder.filePath("list.csv");
  WriteFile(path, list);
  return path;
}

// On one core and on eight, the same bytes on standard output and on
// standard error.
TEST(CliListOutput, TheSameOnOneCoreAndOnEight) {
  QTemporaryDir folder;
  const QString path = ListWithBadRows(folder);
  for (const char* format : {"json", "csv"}) {
    SCOPED_TRACE(format);
    const Result one = CliWithTexts({"--list", path, "--jobs", "1", "--format", format, "--today", "2026-12-22"});
    const Result eight = CliWithTexts({"--list", path, "--jobs", "8", "--format", format, "--today", "2026-12-22"});
    EXPECT_EQ(one.code, 3);
    EXPECT_EQ(eight.code, 3);
    EXPECT_TRUE(one.out == eight.out);
    EXPECT_EQ(one.err.toStdString(), eight.err.toStdString());
    EXPECT_EQ(one.err.count('\n'), 18);
  }
}

#ifndef _WIN32
// Both streams into one file, as a terminal shows them (a POSIX shell): each
// bad row's message stands after the readings of the rows before it, the
// same on one core and on eight.
TEST(CliListOutput, EachMessageInItsPlace) {
  QTemporaryDir folder;
  const QString path = ListWithBadRows(folder);
  const QString both = folder.filePath("both.txt");
  std::vector<QByteArray> together;
  for (const char* jobs : {"1", "8"}) {
    for (const char* format : {"json", "csv"}) {
      RunProgram("/bin/sh", {"-c",
                             "exec \"$0\" --texts \"$1\" --list \"$2\" --jobs \"$3\" --format \"$4\" --today "
                             "2026-12-22 >\"$5\" 2>&1",
                             ZIRVELON_CLI, kTexts, path, jobs, format, both});
      together.push_back(ReadFile(both));
    }
  }
  EXPECT_TRUE(together[0] == together[2]);
  EXPECT_TRUE(together[1] == together[3]);
  // The message on row 9 right after the reading of row 8, row 10's after it.
  const QByteArray& json = together[0];
  const qsizetype message = json.indexOf("zirvelon-cli: " + path.toUtf8() + ": строка 9,");
  ASSERT_GE(message, 0);
  EXPECT_TRUE(json.left(message).endsWith("\"row\":8,\"surname\":\"Петров\",\"today\":\"2026-12-22\"}\n"));
  EXPECT_TRUE(json.mid(message).contains("\"row\":10,"));
  const QByteArray& table = together[1];
  const qsizetype tableMessage = table.indexOf("zirvelon-cli: " + path.toUtf8() + ": строка 9,");
  ASSERT_GE(tableMessage, 0);
  EXPECT_TRUE(table.mid(tableMessage).contains("\n10,"));
  EXPECT_TRUE(table.left(tableMessage).contains("\n8,"));
}

// The table of --format csv as Python's csv module reads it, and as
// LibreOffice opens it (tests/cli/table_check.py), where both are.
TEST(CliListOutput, TheTableAsSpreadsheetsOpenIt) {
  if (!QFile::exists("/usr/bin/soffice") || !QFile::exists("/usr/bin/python3")) GTEST_SKIP() << "no LibreOffice";
  QTemporaryDir folder;
  const QString table = folder.filePath("readings.csv");
  const Result result =
      CliWithTexts({"--list", QDir(kLists).filePath("libreoffice.ods"), "--format", "csv", "--today", "2026-12-22"},
                   {.stdoutFile = table});
  ASSERT_EQ(result.code, 3);
  const Result json = CliWithTexts({"--list", QDir(kLists).filePath("libreoffice.ods"), "--today", "2026-12-22"});
  WriteFile(folder.filePath("readings.json"), json.out);
  const Result check =
      RunProgram("/usr/bin/python3", {ZIRVELON_TABLE_CHECK, table, folder.filePath("readings.json"), folder.path()});
  EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
}
#endif

}  // namespace
}  // namespace zirvelon

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
