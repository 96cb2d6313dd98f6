// Drives Save as in the real main window: the dialog's filter, the
// extension rule, the overwrite question, the report's lines as the result
// box shows them, the clock, and failures that leave the earlier file and the
// window as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "files/UnixCalls.h"
#include "qt/Clock.h"
#include "qt/Win1251.h"
#include "tests/ui/WindowFixture.h"
#include "texts/NumberTexts.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

using zirvelon::Calls;
using zirvelon::ReplacedUnixCalls;
using zirvelon::UnixCalls;
using zirvelon::qt::FromCp1251;
using zirvelon::testing::Interpretation;
using zirvelon::ui::DialogScript;
using zirvelon::ui::TForm1;

namespace {

const QDateTime kSaved(QDate(2024, 6, 7), QTime(14, 5, 9));  // a Friday

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void PutBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The report's lines, each of which must end in CR LF.
QStringList ReportLines(const QString& path) {
  const QByteArray bytes = ReadBytes(path);
  if (!bytes.endsWith("\r\n")) return {QStringLiteral("(no CR LF at the end)")};
  QStringList lines;
  QList<QByteArray> parts = bytes.split('\n');
  parts.removeLast();  // what follows the last LF: nothing
  for (const QByteArray& line : parts) {
    if (!line.endsWith('\r')) return {QStringLiteral("(a line without CR): ") + FromCp1251(line.toStdString())};
    lines << FromCp1251(line.chopped(1).toStdString());
  }
  return lines;
}

// What a failed save must leave alone.
struct WindowState {
  QStringList texts;
  QDate birthDate;
  QList<bool> enabled;

  explicit WindowState(const TForm1& form)
      : texts{form.FirstName->text(), form.SecondName->text(), form.Famelie->text(), form.Psevdo->text(),
              form.Memo1->toPlainText()},
        birthDate(form.DateTimePicker1->date()),
        enabled{form.SpeedButton1->isEnabled(), form.Button3->isEnabled(), form.Button1->isEnabled()} {}
  bool operator==(const WindowState&) const = default;
};

// An environment variable set to a value while the object lives, then as
// it was (unset where it was unset).
class ReplacedVariable {
 public:
  ReplacedVariable(const char* name, const QString& value)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), earlier_(qgetenv(name)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ReplacedVariable() {
    if (wasSet_) {
      qputenv(name_, earlier_);
    } else {
      qunsetenv(name_);
    }
  }
  ReplacedVariable(const ReplacedVariable&) = delete;
  ReplacedVariable& operator=(const ReplacedVariable&) = delete;

 private:
  const char* name_;
  bool wasSet_;
  QByteArray earlier_;
};

}  // namespace

class SaveReportTest : public QObject, zirvelon::testing::WindowFixture {
  Q_OBJECT

  // The clock stands at kSaved unless a test gives it readings of its own.
  int clockReadings_ = 0;
  QList<QDateTime> clockReadingsToGive_;
  std::unique_ptr<zirvelon::qt::TestClock> clock_;

  QString Path(const QString& name) const { return folder_->filePath(name); }

  // The window, shown, in a fresh working folder with a shifr.dat of the
  // nine interpretations above; Russian regional settings and a clock that
  // stands at kSaved.
  void Open() {
    EnterFreshFolder();
    WriteTexts();
    clock_ = std::make_unique<zirvelon::qt::TestClock>([this] {
      const int reading = clockReadings_++;
      return clockReadingsToGive_.isEmpty() ? kSaved : clockReadingsToGive_.value(reading);
    });
    CreateForm();
    form_->Regional = zirvelon::qt::RegionalSettings(QLocale(QLocale::Russian, QLocale::Russia));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Иван Петрович Сидоров Ваня, born 15 March 1985, and Result.
  void EnterWorkedExample() {
    form_->FirstName->setText(QStringLiteral("Иван"));
    form_->SecondName->setText(QStringLiteral("Петрович"));
    form_->Famelie->setText(QStringLiteral("Сидоров"));
    form_->Psevdo->setText(QStringLiteral("Ваня"));
    form_->DateTimePicker1->setDate(QDate(1985, 3, 15));
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    clockReadings_ = 0;  // the tests count the readings of the save alone
  }

  // Save as, answering the dialog with path (nothing: cancel) and the
  // overwrite questions with answers.
  void SaveAs(const std::optional<QString>& path, std::deque<bool> answers = {}) {
    dialogs_->nextSaveFileNames = {path};
    dialogs_->nextOverwriteAnswers = std::move(answers);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
  }

  QStringList FilesInFolder() const {
    return QDir(folder_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

 private slots:
  void cleanup() {
    CloseWindow();
    clock_.reset();
    clockReadings_ = 0;
    clockReadingsToGive_.clear();
  }

  // Result with nothing entered and the picker on today: an empty box.
  void emptyBoxShowsNoDialog() {
    Open();
    form_->FirstName->setText(QStringLiteral("а"));  // enables Result
    form_->FirstName->clear();
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    QVERIFY(form_->Button3->isEnabled());
    SaveAs(Path(QStringLiteral("отчет")));
    QVERIFY(dialogs_->saveFilters.isEmpty());
    QCOMPARE(FilesInFolder(), QStringList{"shifr.dat"});
  }

  void cancelWritesNothing() {
    Open();
    EnterWorkedExample();
    SaveAs(std::nullopt);
    QCOMPARE(dialogs_->saveFilters, QStringList{"HTML file *.html (*.html)"});
    QCOMPARE(FilesInFolder(), QStringList{"shifr.dat"});
    QVERIFY(dialogs_->errors.isEmpty());
    QCOMPARE(clockReadings_, 0);
  }

  // The report of the worked example, line by line; the interpretation texts
  // come as the box wraps them, one report line for each display line.
  void workedExample() {
    Open();
    EnterWorkedExample();
    SaveAs(Path(QStringLiteral("отчет")));
    QVERIFY(dialogs_->errors.isEmpty());
    QVERIFY(dialogs_->overwriteQuestions.isEmpty());
    QCOMPARE(clockReadings_, 1);

    const QStringList lines = ReportLines(Path(QStringLiteral("отчет.html")));
    QStringList expected{
        "<html> <head><meta charset=\"windows-1251\"> </head><body>",
        "<p><b>Иван",
        " Петрович ",
        " Сидоров ",
        "(Ваня)</b>",
        "<br>Дата рождения: 15.03.1985</b>",
        "<p><b>Гадание по нумерологическому алгоритму Орвено</b><br> ",
        "Дата анализа: пятница 7, июнь 2024 года<br>Время: 14:05:09<br><hr>",
        "Сидоров",
        "Иван",
        "Петрович",
        "Ваня",
        "1985-03-15",
    };
    qsizetype at = expected.size();
    QCOMPARE(lines.mid(0, at), expected);
    const std::pair<const char*, int> blocks[] = {{"Число вашего имени ", 2},
                                                  {"Число вашего дня рождения ", 5},
                                                  {"Число вашего внутреннего я ", 3},
                                                  {"Число вашей личности ", 3}};
    for (const auto& [heading, number] : blocks) {
      QCOMPARE(lines.value(at++), QStringLiteral("<p>%1%2").arg(heading).arg(number));
      QCOMPARE(lines.value(at++), QString());
      // The text's display lines, none of them a paragraph of its own.
      const qsizetype end = lines.indexOf(QString(), at);
      QVERIFY2(end - at > 1, "the text should wrap over several display lines");
      for (qsizetype i = at; i < end; ++i) QVERIFY(!lines[i].startsWith(QStringLiteral("<p>")));
      QCOMPARE(lines.mid(at, end - at).join(QString()), u' ' + Interpretation(number));
      at = end + 1;
    }
    QCOMPARE(lines.mid(at), (QStringList{"</p>",
                                         "<b>Отчёт подготовлен программой Zirvelon, 2024. "
                                         "<a href=\"https://zirvelon.example.org\" target=\"_blank\">Проект "
                                         "Zirvelon</a>. Все права защищены<br></b>",
                                         "</body></html>"}));
    QCOMPARE(FilesInFolder(), (QStringList{"shifr.dat", "отчет.html"}));
  }

  // The display lines are the box's own: a narrower box gives more of them.
  void displayLinesFollowTheBoxWidth() {
    Open();
    EnterWorkedExample();
    SaveAs(Path(QStringLiteral("wide.html")));
    form_->Memo1->setFixedWidth(150);
    QApplication::processEvents();
    SaveAs(Path(QStringLiteral("narrow.html")));
    const QStringList wide = ReportLines(Path(QStringLiteral("wide.html")));
    const QStringList narrow = ReportLines(Path(QStringLiteral("narrow.html")));
    QVERIFY(narrow.size() > wide.size());
    QCOMPARE(narrow.join(QString()), wide.join(QString()));
  }

  void extensionRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "отчет"
                                  << "отчет.html";
    QTest::newRow("capitals") << "отчет.HTML"
                              << "отчет.HTML";
    QTest::newRow("another extension") << "a.txt"
                                       << "a.txt";
    QTest::newRow("a lone dot") << "name."
                                << "name.";
    QTest::newRow("a dot in the folder") << "dir.d/отчет"
                                         << "dir.d/отчет.html";
  }
  void extensionRule() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    Open();
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("dir.d")));
    EnterWorkedExample();
    SaveAs(Path(chosen));
    QVERIFY(dialogs_->errors.isEmpty());
    QVERIFY(ReadBytes(Path(saved)).startsWith("<html> <head><meta charset=\"windows-1251\"> </head><body>\r\n"));
    QStringList files;
    for (QDirIterator it(folder_->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
      files << QDir(folder_->path()).relativeFilePath(it.next());
    }
    QStringList expected{saved, "shifr.dat"};
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
  }

  // The question concerns the name that is written, after ".html" was
  // appended; "No" opens the dialog again on the name that was chosen, and
  // cancelling it there ends the save without a word.
  void existingFileIsReplacedOnlyAfterYes() {
    Open();
    PutBytes(Path(QStringLiteral("отчет.html")), "earlier");
    EnterWorkedExample();
    SaveAs(Path(QStringLiteral("отчет")), {false});
    QCOMPARE(dialogs_->overwriteQuestions, QStringList{Path(QStringLiteral("отчет.html"))});
    QCOMPARE(dialogs_->saveStarts, (QStringList{folder_->path(), Path(QStringLiteral("отчет"))}));
    QCOMPARE(ReadBytes(Path(QStringLiteral("отчет.html"))), QByteArray("earlier"));
    QVERIFY(dialogs_->errors.isEmpty());
    QCOMPARE(clockReadings_, 0);

    // "No", then another name in the dialog that opened again.
    dialogs_->nextSaveFileNames = {Path(QStringLiteral("отчет")), Path(QStringLiteral("другой"))};
    dialogs_->nextOverwriteAnswers = {false};
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(ReadBytes(Path(QStringLiteral("отчет.html"))), QByteArray("earlier"));
    QVERIFY(ReadBytes(Path(QStringLiteral("другой.html"))).startsWith("<html>"));
    QCOMPARE(dialogs_->overwriteQuestions.size(), 2);
    QFile::remove(Path(QStringLiteral("другой.html")));

    SaveAs(Path(QStringLiteral("отчет")), {true});
    QCOMPARE(dialogs_->overwriteQuestions.size(), 3);
    QVERIFY(ReadBytes(Path(QStringLiteral("отчет.html"))).startsWith("<html>"));
    QCOMPARE(FilesInFolder(), (QStringList{"shifr.dat", "отчет.html"}));
  }

  // The first dialog opens in the working folder, each later one where the
  // last save went; a save that failed or was cancelled moves nothing.
  void dialogOpensInTheFolderOfTheLastSave() {
    Open();
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("dir.d")));
    EnterWorkedExample();
    SaveAs(std::nullopt);
    SaveAs(Path(QStringLiteral("dir.d/first")));
    SaveAs(Path(QStringLiteral("missing/second")));
    SaveAs(Path(QStringLiteral("third")));
    SaveAs(std::nullopt);
    QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("Invalid filename.")});
    QCOMPARE(dialogs_->saveStarts, (QStringList{folder_->path(), folder_->path(), Path(QStringLiteral("dir.d")),
                                                Path(QStringLiteral("dir.d")), folder_->path()}));
  }

  // Started in its own folder, as from a menu shortcut, the program opens
  // its first save dialog in the user's Documents folder, or at home where
  // there is none: a home folder of the test's own, with no user-dirs.dirs
  // that would name another Documents folder.
  void firstDialogAvoidsTheProgramsFolder_data() {
    QTest::addColumn<bool>("documents");
    QTest::addColumn<QString>("start");  // below the home folder
    QTest::newRow("with ~/Documents") << true << QStringLiteral("/Documents");
    QTest::newRow("without ~/Documents") << false << QString();
  }
  void firstDialogAvoidsTheProgramsFolder() {
    QFETCH(bool, documents);
    QFETCH(QString, start);
    const QTemporaryDir home;
    QVERIFY(home.isValid());
    if (documents) QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const ReplacedVariable homeVariable("HOME", home.path());
    const ReplacedVariable configVariable("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")));
    Open();
    EnterWorkedExample();
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    SaveAs(std::nullopt);
    QCOMPARE(dialogs_->saveStarts, QStringList{home.path() + start});
  }

  // The header shows the fields as they are now, the listing the reading
  // shown in the box; inserted texts are escaped.
  void fieldsEditedAfterResult() {
    Open();
    EnterWorkedExample();
    form_->FirstName->setText(QStringLiteral("<b>Петр & Ко"));
    form_->SecondName->clear();
    form_->Psevdo->clear();
    form_->DateTimePicker1->setDate(QDate(2024, 6, 7));  // today: still written
    SaveAs(Path(QStringLiteral("r.html")));
    const QStringList lines = ReportLines(Path(QStringLiteral("r.html")));
    QCOMPARE(lines.mid(1, 5), (QStringList{"<p><b>&lt;b&gt;Петр &amp; Ко", "  ", " Сидоров ", "()</b>",
                                           "<br>Дата рождения: 07.06.2024</b>"}));
    QCOMPARE(lines.mid(8, 6),
             (QStringList{"Сидоров", "Иван", "Петрович", "Ваня", "1985-03-15", "<p>Число вашего имени 2"}));
  }

  // A name pasted with a line break is saved as the field holds it: up to
  // the break, with every report line where it belongs.
  void pastedNameWithALineBreak() {
    Open();
    EnterWorkedExample();
    QApplication::clipboard()->setText(QStringLiteral("Пётр\r\n<p>second line"));
    form_->FirstName->clear();
    form_->FirstName->paste();
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    SaveAs(Path(QStringLiteral("r.html")));
    const QStringList lines = ReportLines(Path(QStringLiteral("r.html")));
    QCOMPARE(lines.mid(1, 2), (QStringList{"<p><b>Пётр", " Петрович "}));
    QCOMPARE(lines.mid(8, 5), (QStringList{"Сидоров", "Пётр", "Петрович", "Ваня", "1985-03-15"}));
    QVERIFY(!ReadBytes(Path(QStringLiteral("r.html"))).contains("second line"));
  }

  // The date, the time and the footer's year come from one reading of the
  // clock: the last millisecond of a year shows that year throughout, even
  // where a later reading would already be in the next.
  void clockIsReadOnceForDateTimeAndYear() {
    Open();
    EnterWorkedExample();
    clockReadingsToGive_ = {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
                            QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1))};
    SaveAs(Path(QStringLiteral("r.html")));
    QCOMPARE(clockReadings_, 1);
    const QStringList lines = ReportLines(Path(QStringLiteral("r.html")));
    QCOMPARE(lines.value(7), QStringLiteral("Дата анализа: вторник 31, декабрь 2024 года<br>Время: 23:59:59<br><hr>"));
    QVERIFY(
        lines.value(lines.size() - 2).startsWith(QStringLiteral("<b>Отчёт подготовлен программой Zirvelon, 2024. ")));
  }

  // Regional settings that write the year in two digits give a date a
  // hundred years before today the short date text of today; it still
  // counts as entered, in the window's listing and so in the report, whose
  // birth-date line writes the picker's date whatever it is.
  void twoDigitYears_data() {
    QTest::addColumn<QDate>("birthDate");
    QTest::addColumn<bool>("entered");
    QTest::newRow("a hundred years before today") << QDate(1924, 6, 7) << true;
    QTest::newRow("today") << QDate(2024, 6, 7) << false;
    QTest::newRow("the day before") << QDate(2024, 6, 6) << true;
  }
  void twoDigitYears() {
    QFETCH(QDate, birthDate);
    QFETCH(bool, entered);
    Open();
    form_->Regional = zirvelon::qt::RegionalSettings(QLocale(QLocale::English, QLocale::UnitedStates));
    form_->DateTimePicker1->setDisplayFormat(form_->Regional.ShortDateFormat());
    form_->FirstName->setText(QStringLiteral("Иван"));
    form_->DateTimePicker1->setDate(birthDate);
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    QCOMPARE(form_->DateTimePicker1->date(), birthDate);
    const QString dateLine = birthDate.toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(form_->Memo1->toPlainText().split(u'\n').contains(dateLine), entered);
    QCOMPARE(form_->Memo1->toPlainText().contains(QStringLiteral("Число вашего дня рождения ")), entered);

    SaveAs(Path(QStringLiteral("r.html")));
    const QStringList lines = ReportLines(Path(QStringLiteral("r.html")));
    QCOMPARE(lines.value(5),
             QStringLiteral("<br>Дата рождения: %1</b>").arg(birthDate.toString(QStringLiteral("M/d/yy"))));
    QCOMPARE(lines.mid(8, 2),
             entered ? (QStringList{"Иван", dateLine}) : (QStringList{"Иван", "<p>Число вашего имени 2"}));
  }

  void savingChangesNothingAndCanBeRepeated() {
    Open();
    EnterWorkedExample();
    const WindowState before(*form_);
    SaveAs(Path(QStringLiteral("one.html")));
    SaveAs(Path(QStringLiteral("two.html")));
    QVERIFY(WindowState(*form_) == before);
    QCOMPARE(ReadBytes(Path(QStringLiteral("two.html"))), ReadBytes(Path(QStringLiteral("one.html"))));
  }

  // A save that fails shows the file error in the box and leaves the window
  // and the earlier file as they were. The causes of file errors are the
  // safe writer's own tests.
  void failureShowsTheErrorAndChangesNothing() {
    Open();
    PutBytes(Path(QStringLiteral("readonly.html")), "earlier");
    QVERIFY(QFile::setPermissions(Path(QStringLiteral("readonly.html")), QFile::ReadOwner | QFile::ReadGroup));
    EnterWorkedExample();
    const WindowState before(*form_);
    const QStringList files = FilesInFolder();

    SaveAs(Path(QStringLiteral("readonly.html")), {true});
    QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("File access denied.")});
    QVERIFY(WindowState(*form_) == before);
    QCOMPARE(FilesInFolder(), files);
    QCOMPARE(ReadBytes(Path(QStringLiteral("readonly.html"))), QByteArray("earlier"));
  }

  // Beneath the file error's message the box names the file and says what
  // to do, in Russian. The system's failures come from a replaced call.
  void fileErrorsSayWhichFileAndWhatToDo_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");  // %1 the report's path, %2 its folder
    QTest::addColumn<QByteArray>("left");  // what the name holds afterwards
    QTest::newRow("read-only report")
        << QStringLiteral("read-only") << QStringLiteral("File access denied.")
        << QStringLiteral("Нет прав на запись в \"%1\". Сохраните отчёт под другим именем или в другую папку.")
        << QByteArray("earlier");
    QTest::newRow("folder not writable") << QStringLiteral("folder") << QStringLiteral("File access denied.")
                                         << QStringLiteral(
                                                "Нет прав на запись в папку \"%2\". Сохраните отчёт в другую папку.")
                                         << QByteArray();
    QTest::newRow("disk full") << QStringLiteral("disk full") << QStringLiteral("Disk full.")
                               << QStringLiteral(
                                      "На диске не хватает места для \"%1\". Освободите место на диске "
                                      "или сохраните отчёт на другой диск.")
                               << QByteArray();
    QTest::newRow("no such folder") << QStringLiteral("missing folder") << QStringLiteral("Invalid filename.")
                                    << QStringLiteral("Папки \"%2\" нет. Сохраните отчёт в существующую папку.")
                                    << QByteArray();
    QTest::newRow("folder not flushed")
        << QStringLiteral("folder flush") << QStringLiteral("I/O error 5.")
        << QStringLiteral(
               "Отчёт \"%1\" записан, но может пропасть, если сейчас отключится питание: папку не "
               "удалось записать на диск. Сохраните отчёт ещё раз, а если ошибка повторится — в другую "
               "папку.")
        << QByteArray("<html>");
  }
  void fileErrorsSayWhichFileAndWhatToDo() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, details);
    QFETCH(QByteArray, left);
    Open();
    const QString folder = fault == QLatin1String("missing folder") ? Path(QStringLiteral("missing")) : Path({});
    const QString path = QDir(folder).filePath(QStringLiteral("отчёт.html"));
    if (fault == QLatin1String("read-only")) {
      PutBytes(path, "earlier");
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    }
    EnterWorkedExample();
    UnixCalls calls = Calls();
    if (fault == QLatin1String("folder")) {
      calls.open = [](const char* name, int flags, mode_t mode) {
        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
          errno = EACCES;
          return -1;
        }
        return ::open(name, flags, mode);
      };
    } else if (fault == QLatin1String("disk full")) {
      calls.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      };
    } else if (fault == QLatin1String("folder flush")) {
      calls.fsync = [](int descriptor) {
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
          errno = EIO;
          return -1;
        }
        return ::fsync(descriptor);
      };
    }
    {
      const ReplacedUnixCalls replaced(calls);
      SaveAs(path, {true});
    }
    QCOMPARE(dialogs_->errors, QStringList{message});
    QCOMPARE(dialogs_->errorDetails,
             QStringList{details.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), folder)});
    QCOMPARE(ReadBytes(path).left(left.size()), left);
    QCOMPARE(QFileInfo::exists(path), !left.isEmpty());
  }
};

QTEST_MAIN(SaveReportTest)
#include "SaveReportTest.moc"
