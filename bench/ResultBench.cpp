// The Result and Save-as commands of the main window (offscreen), the result
// listing and the report writing with nine interpretation texts of 1 KB,
// 100 KB and 10 MB each, beside showing the same text in a plain text box,
// copying it and writing it, and how their time grows with the texts.
//   result_bench [--smoke] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "engine/Cp1251.h"
#include "files/SafeFile.h"
#include "output/Report.h"
#include "output/ResultListing.h"
#include "qt/Win1251.h"
#include "texts/NumberTexts.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

namespace zirvelon::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Nine texts of the given size, as the loader makes them: a leading blank and
// lines of ordinary prose joined by blanks.
NumberTextTable TextsOfSize(std::size_t size) {
  const std::string sentence = Utf8ToCp1251(" Вы умеете привлечь к себе внимание и удержать его надолго.");
  NumberTextTable texts;
  for (int n = 1; n <= NumberTextTable::kCount; ++n) {
    std::string& text = texts.Entry(n);
    while (text.size() < size) text += sentence;
    text.resize(size);
  }
  return texts;
}

PersonalData Person() {
  PersonalData person;
  person.firstName = Utf8ToCp1251("Иван");
  person.secondName = Utf8ToCp1251("Сергеевич");
  person.famelie = Utf8ToCp1251("Петров");
  person.birthDate = 1980y / March / 15;
  return person;
}

const Date kToday = 2024y / June / 7;

std::string ShortDate(Date date) { return FormatDate("dd.mm.yyyy", date); }

std::size_t TotalSize(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size();
  return size;
}

ReportContent ContentOf(const PersonalData& person, const ResultListing& listing) {
  return {person.firstName,
          person.secondName,
          person.famelie,
          person.psevdo,
          ShortDate(person.birthDate),
          Utf8ToCp1251("пятница 7, Июнь 2024"),
          "12:00:00",
          "2024",
          listing.lines};
}

// The floor of the listing: copying the texts that it shows.
std::vector<std::string> CopyTexts(const ResultListing& listing) { return listing.lines; }

// The floor of the report: writing the same number of bytes to a file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  std::fclose(file);
}

// The main window, shown offscreen with the personal data of Person() typed
// in, and beside it the floor of its Result command: a plain text box of the
// result box's size, font and wrapping, to show the same text in.
struct Windows {
  Windows() {
    form.show();
    const PersonalData person = Person();
    form.FirstName->setText(qt::FromCp1251(person.firstName));
    form.SecondName->setText(qt::FromCp1251(person.secondName));
    form.Famelie->setText(qt::FromCp1251(person.famelie));
    form.DateTimePicker1->setDate(QDate(1980, 3, 15));
    plain.setFont(form.Memo1->font());
    plain.setLineWrapMode(form.Memo1->lineWrapMode());
    plain.setWordWrapMode(form.Memo1->wordWrapMode());
    plain.resize(form.Memo1->size());
    plain.show();
    QApplication::processEvents();
  }

  ui::DialogScript dialogs;  // a missing "shifr.dat" is recorded, not shown
  ui::TForm1 form;
  QPlainTextEdit plain;
};

// The listing as the result box holds it: every line ends in a line break.
QString BoxText(const ResultListing& listing) {
  QString text;
  for (const std::string& line : listing.lines) text += qt::FromCp1251(line) + u'\n';
  return text;
}

}  // namespace
}  // namespace zirvelon::bench

int main(int argc, char** argv) {
  using namespace zirvelon;
  using namespace zirvelon::bench;
  const bool smoke = TakeFlag(argc, argv, "--smoke");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Windows windows;
  static const TempFolder folder;
  static const PersonalData person = Person();
  const struct {
    std::string name;
    std::size_t size;
  } sizes[] = {{"1KB", 1000}, {"100KB", 100'000}, {"10MB", smoke ? std::size_t{200'000} : std::size_t{10'000'000}}};

  std::vector<Comparison> comparisons;
  for (const auto& [name, size] : sizes) {
    const NumberTextTable texts = TextsOfSize(size);
    const ResultListing listing = BuildResultListing(person, BirthDateEntered(person.birthDate, kToday), texts);
    const std::size_t listingBytes = TotalSize(listing.lines);
    const std::string report = BuildReport(ContentOf(person, listing));
    const fs::path path = folder.path / ("report-" + name + ".html");

    const auto add = [smoke](const std::string& benchmark, std::size_t bytes, auto work) {
      auto* b = benchmark::RegisterBenchmark(benchmark.c_str(), [bytes, work](benchmark::State& state) {
        for (auto _ : state) work();
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
      });
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      if (smoke) b->Iterations(1);
    };
    // The window reads the program-wide table, filled for each benchmark
    // before its timing starts. A prepare step, if any, runs before each
    // iteration with the timing paused. A benchmark of no fixed size counts
    // the bytes of the file it wrote.
    using Step = std::function<void()>;
    const auto addWindow = [smoke](const std::string& benchmark, std::size_t bytes, const NumberTextTable& texts,
                                   Step prepare, Step work, fs::path written = {}) {
      auto* b = benchmark::RegisterBenchmark(
          benchmark.c_str(), [bytes, texts, prepare, work, written](benchmark::State& state) {
            NumberTexts = texts;
            for (auto _ : state) {
              if (prepare) {
                state.PauseTiming();
                prepare();
                state.ResumeTiming();
              }
              work();
              QApplication::processEvents();  // the window drawn
            }
            const std::size_t size = written.empty() ? bytes : fs::file_size(written);
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
          });
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      if (smoke) b->Iterations(1);
    };
    const Step result = [&windows] { windows.form.Button2Click(); };
    addWindow("ResultCommand" + name, listingBytes, texts, nullptr, result);
    addWindow("ShowText" + name, listingBytes, texts, nullptr, [&windows, boxText = BoxText(listing)] {
      windows.plain.setPlainText(boxText);
      QTextCursor cursor = windows.plain.textCursor();
      cursor.movePosition(QTextCursor::Start);
      windows.plain.setTextCursor(cursor);
    });
    // Save as, each time right after a Result with these texts, drawn: the
    // dialog answers with the file's name, and yes when asked to replace it.
    const fs::path saved = folder.path / ("saved-" + name + ".html");
    const Step resultDrawn = [result] {
      result();
      QApplication::processEvents();
    };
    addWindow(
        "SaveCommand" + name, 0, texts, resultDrawn,
        [&windows, saved] {
          windows.dialogs.nextSaveFileNames.push_back(QString::fromStdString(saved.string()));
          if (fs::exists(saved)) windows.dialogs.nextOverwriteAnswers.push_back(true);
          windows.form.Button3Click();
        },
        saved);
    add("ResultListing" + name, listingBytes, [texts] {
      benchmark::DoNotOptimize(BuildResultListing(person, BirthDateEntered(person.birthDate, kToday), texts));
    });
    add("CopyTexts" + name, listingBytes, [listing] { benchmark::DoNotOptimize(CopyTexts(listing)); });
    add("Report" + name, report.size(),
        [listing, path] { WriteFileSafely(path, BuildReport(ContentOf(person, listing))); });
    add("WriteBytes" + name, report.size(), [report, path] { WriteBytes(path, report); });
    comparisons.push_back({"ResultCommand" + name, "ShowText" + name});
    comparisons.push_back({"SaveCommand" + name, "WriteBytes" + name});
    comparisons.push_back({"ResultListing" + name, "CopyTexts" + name});
    comparisons.push_back({"Report" + name, "WriteBytes" + name});
  }
  const auto throughputs = RunBenchmarks(argc, argv, smoke);
  if (!throughputs) return 2;
  PrintComparisons(*throughputs, comparisons, smoke);

  // Growth from one size to the next, 100 times larger: the time per byte at
  // the larger size over that at the smaller, so 1 is linear and the goal is
  // at most 2. Where that is missed, the floor's own growth shows whether the
  // memory hierarchy slows the plain copy or write of the bytes just as much.
  std::printf("\n%-30s %9s %9s %s\n", "growth (goal <= 2.00)", "raw", "floor's", "raw / floor's");
  const auto rate = [&](const std::string& name) {
    const auto found = throughputs->find(name);
    return found == throughputs->end() ? 0.0 : found->second;  // 0 when filtered out
  };
  const std::pair<std::string, std::string> growths[] = {{"ResultCommand", "ShowText"},
                                                         {"SaveCommand", "WriteBytes"},
                                                         {"ResultListing", "CopyTexts"},
                                                         {"Report", "WriteBytes"}};
  for (const auto& [subject, floor] : growths) {
    for (std::size_t i = 0; i + 1 < std::size(sizes); ++i) {
      const auto growth = [&](const std::string& name) {
        return rate(name + sizes[i].name) / rate(name + sizes[i + 1].name);
      };
      const double raw = growth(subject);
      const double beside = raw / growth(floor);
      if (!(raw > 0 && beside > 0)) continue;
      const char* verdict = smoke ? "" : raw <= 2 ? "met" : beside <= 2 ? "met beside the floor" : "missed";
      const std::string label = subject + " " + sizes[i].name + " to " + sizes[i + 1].name;
      std::printf("%-30s %9.2f %9.2f %.2f %s\n", label.c_str(), raw, growth(floor), beside, verdict);
    }
  }
  return 0;
}
