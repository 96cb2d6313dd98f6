// The page's entry into the core (embind). Texts cross as UTF-8 JavaScript
// strings, which the entry converts to and from Windows-1251 as the window
// does; Windows-1251 bytes (a texts file, the report) cross only as
// Uint8Array.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/Cp1251.h"
#include "engine/DateTyping.h"
#include "engine/Numerology.h"
#include "output/Report.h"
#include "output/ResultListing.h"
#include "texts/NumberTexts.h"
#include "texts/TextFileCheck.h"
#include "web/DeliveredTexts.h"
#include "web/RussianRegion.h"

namespace zirvelon::web {
namespace {

using emscripten::val;

Date MakeDate(int year, int month, int day) {
  return Date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
              std::chrono::day{static_cast<unsigned>(day)}};
}

// The page's fields and picker, as the window's PersonalDataInFields reads
// them.
PersonalData Person(const std::string& first, const std::string& patronymic, const std::string& surname,
                    const std::string& nickname, int year, int month, int day) {
  return {Utf8ToCp1251(first), Utf8ToCp1251(patronymic), Utf8ToCp1251(surname), Utf8ToCp1251(nickname),
          MakeDate(year, month, day)};
}

val NumberValue(const std::optional<int>& number) { return number ? val(*number) : val::null(); }

// Start-up as the window's FormCreate does it, with the delivered texts.
void Start() {
  SetUpAlphabet();
  NumberTexts.Clear();
  ReadNumberTexts(kDeliveredTexts, NumberTexts);
}

// The birth-date field: typing into it is the window's picker's
// (engine/DateTyping.h), in the order DD.MM.YYYY that the page shows
// whatever the browser's language. Its text is ASCII; the reason for no
// date crosses in UTF-8.
class DateField {
 public:
  DateField(int year, int month, int day) : typing_(DateOrder::FromPattern("dd.MM.yyyy"), MakeDate(year, month, day)) {}

  // Typed characters: each one a digit, a separator, or nothing.
  void Type(const std::string& text) {
    for (char ch : Utf8ToCp1251(text)) typing_.Key(ch);
  }
  void Backspace() { typing_.Backspace(); }
  void Delete() { typing_.Delete(); }
  void Up() { typing_.Up(); }
  void Down() { typing_.Down(); }
  void Left() { typing_.Left(); }
  void Right() { typing_.Right(); }
  void Home() { typing_.Home(); }
  void End() { typing_.End(); }
  void EnterByTab() { typing_.EnterByTab(); }
  // A click that put the caret at position.
  void Click(int position) { typing_.Click(typing_.PartAt(position)); }
  bool Paste(const std::string& text) { return typing_.Paste(Utf8ToCp1251(text)); }
  void Leave() { typing_.Leave(); }
  void SetDate(int year, int month, int day) { typing_.SetDate(MakeDate(year, month, day)); }

  std::string Text() const { return Cp1251ToUtf8(typing_.Text()); }
  // The characters to select, or the caret's place (start == end) while
  // the part is being typed.
  val Selection() const {
    const auto [first, last] = typing_.PartSpan(typing_.Selected());
    val selection = val::object();
    selection.set("start", typing_.PartSelected() ? first : last);
    selection.set("end", last);
    return selection;
  }
  // {date: {year, month, day} or null, reason: "" or why there is none}.
  val Reading() const {
    const DateReading reading = typing_.Reading();
    val out = val::object();
    if (reading.date) {
      val date = val::object();
      date.set("year", static_cast<int>(reading.date->year()));
      date.set("month", static_cast<unsigned>(reading.date->month()));
      date.set("day", static_cast<unsigned>(reading.date->day()));
      out.set("date", date);
    } else {
      out.set("date", val::null());
    }
    out.set("reason", Cp1251ToUtf8(reading.reason));
    return out;
  }

 private:
  DateTyping typing_;
};

// The listing of Result: its lines in UTF-8 and the four numbers (null for a
// block that is not listed).
val Reading(const std::string& first, const std::string& patronymic, const std::string& surname,
            const std::string& nickname, int birthYear, int birthMonth, int birthDay, int todayYear, int todayMonth,
            int todayDay) {
  const PersonalData person = Person(first, patronymic, surname, nickname, birthYear, birthMonth, birthDay);
  const ResultListing listing = BuildResultListing(
      person, BirthDateEntered(person.birthDate, MakeDate(todayYear, todayMonth, todayDay)), NumberTexts);
  val lines = val::array();
  for (std::size_t i = 0; i < listing.lines.size(); ++i) lines.set(i, Cp1251ToUtf8(listing.lines[i]));
  val reading = val::object();
  reading.set("lines", lines);
  reading.set("name", NumberValue(listing.nameNumber));
  reading.set("birthDate", NumberValue(listing.birthDateNumber));
  reading.set("innerSelf", NumberValue(listing.innerSelfNumber));
  reading.set("personality", NumberValue(listing.personalityNumber));
  return reading;
}

// The report's bytes for the fields as they are now, the lines of the result
// box and the moment of saving, read once from the page's clock. The view
// stays valid until the next call; the page copies it at once.
val Report(const std::string& first, const std::string& patronymic, const std::string& surname,
           const std::string& nickname, int birthYear, int birthMonth, int birthDay, const val& lines, int year,
           int month, int day, int hours, int minutes, int seconds) {
  static std::string bytes;
  const PersonalData person = Person(first, patronymic, surname, nickname, birthYear, birthMonth, birthDay);
  const Date today = MakeDate(year, month, day);
  ReportContent content;
  content.firstName = person.firstName;
  content.secondName = person.secondName;
  content.famelie = person.famelie;
  content.psevdo = person.psevdo;
  content.birthDate = RussianShortDate(person.birthDate);
  content.analysisDate = AnalysisDateText(today, RussianNames());
  content.analysisTime = RussianLongTime(hours, minutes, seconds);
  content.year = ReportYearText(today);
  for (const std::string& line : emscripten::vecFromJSArray<std::string>(lines)) {
    content.lines.push_back(Utf8ToCp1251(line));
  }
  bytes = BuildReport(content);
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

// What a field's text is read as: a character that Windows-1251 cannot hold
// becomes "?".
std::string ReadAs(const std::string& text) { return Cp1251ToUtf8(Utf8ToCp1251(text)); }

// The letter test of Windows-1251 for a character: 1 a letter, 0 not, -1
// outside the set (the page asks Unicode then, as the window does).
int LetterTest(unsigned codePoint) {
  const std::optional<unsigned char> byte = UnicodeToCp1251(static_cast<char32_t>(codePoint));
  return byte ? IsCharAlpha(*byte) : -1;
}

// The largest texts file of the user's own that the page takes: far more
// than nine texts need, and little enough for a phone's memory.
constexpr std::size_t kTextsLimit = 16 * 1024 * 1024;
std::size_t TextsLimit() { return kTextsLimit; }

// Why a texts file was not taken, for the page's message.
enum class TextsRefusal { kNone, kEmpty, kTooLarge, kNotText, kNoTexts, kNoMemory };

// A file of the user's own in place of the delivered texts, for the session,
// read by the rules of shifr.dat. The page reads the file whole first; the
// texts change only when the whole file gave a table of texts, and then all
// at once (nine strings moved, which cannot fail part way).
int LoadTexts(const std::string& bytes) {
  if (bytes.empty()) return static_cast<int>(TextsRefusal::kEmpty);
  if (bytes.size() > kTextsLimit) return static_cast<int>(TextsRefusal::kTooLarge);
  try {
    if (FirstForeignControl(bytes)) return static_cast<int>(TextsRefusal::kNotText);
    NumberTextTable table;
    ReadNumberTexts(bytes, table);
    if (!HoldsRussianText(table)) return static_cast<int>(TextsRefusal::kNoTexts);
    NumberTexts = std::move(table);
  } catch (const std::bad_alloc&) {
    return static_cast<int>(TextsRefusal::kNoMemory);
  }
  return static_cast<int>(TextsRefusal::kNone);
}

// The delivered texts back in place of a file of the user's own.
void RestoreTexts() {
  NumberTextTable table;
  ReadNumberTexts(kDeliveredTexts, table);
  NumberTexts = std::move(table);
}

}  // namespace
}  // namespace zirvelon::web

EMSCRIPTEN_BINDINGS(zirvelon) {
  using namespace zirvelon::web;
  emscripten::function("start", &Start);
  emscripten::class_<DateField>("DateField")
      .constructor<int, int, int>()
      .function("type", &DateField::Type)
      .function("backspace", &DateField::Backspace)
      .function("deletePart", &DateField::Delete)  // delete() is embind's own: it frees the object
      .function("up", &DateField::Up)
      .function("down", &DateField::Down)
      .function("left", &DateField::Left)
      .function("right", &DateField::Right)
      .function("home", &DateField::Home)
      .function("end", &DateField::End)
      .function("enterByTab", &DateField::EnterByTab)
      .function("click", &DateField::Click)
      .function("paste", &DateField::Paste)
      .function("leave", &DateField::Leave)
      .function("setDate", &DateField::SetDate)
      .function("text", &DateField::Text)
      .function("selection", &DateField::Selection)
      .function("reading", &DateField::Reading);
  emscripten::function("reading", &Reading);
  emscripten::function("report", &Report);
  emscripten::function("readAs", &ReadAs);
  emscripten::function("letterTest", &LetterTest);
  emscripten::function("loadTexts", &LoadTexts);
  emscripten::function("textsLimit", &TextsLimit);
  emscripten::function("restoreTexts", &RestoreTexts);
}
