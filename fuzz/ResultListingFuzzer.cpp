// Fuzzes the numerology engine and the result listing: four fields of any
// bytes, any valid birth date and today's date, any interpretation texts and
// one of a few short date formats. The numbers must be in range and equal
// the plain way of working them out, and the listing must have its shape:
// the non-empty fields, the date line, then whole blocks, 21 lines at most.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Cp1251.h"
#include "engine/Numerology.h"
#include "output/ResultListing.h"

namespace {

using namespace zirvelon;

Date ConsumeDate(FuzzedDataProvider& input) {
  const int year = input.ConsumeIntegralInRange<int>(-32767, 32767);
  const unsigned month = input.ConsumeIntegralInRange<unsigned>(1, 12);
  const std::chrono::year_month_day_last last{std::chrono::year{year},
                                              std::chrono::month_day_last{std::chrono::month{month}}};
  const unsigned day = input.ConsumeIntegralInRange<unsigned>(1, static_cast<unsigned>(last.day()));
  return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// Repeated sums of the decimal digits, down to one digit.
int DigitSumsDown(std::int64_t n) {
  while (n > 9) {
    std::int64_t sum = 0;
    for (; n > 0; n /= 10) sum += n % 10;
    n = sum;
  }
  return static_cast<int>(n);
}

// The sum over the bytes that equal one of the alphabet entries at indexes.
template <std::size_t N>
std::int64_t IndexedSum(const std::string& text, const std::array<int, N>& indexes) {
  std::int64_t sum = 0;
  for (char byte : text) {
    for (int index : indexes) {
      if (static_cast<unsigned char>(byte) == Alphabet[index]) sum += LetterValue(Alphabet[index]);
    }
  }
  return sum;
}

void CheckNumbers(const std::string& name) {
  std::int64_t letters = 0;
  for (char byte : name) {
    const auto lowered = CharLower(static_cast<unsigned char>(byte));
    const int value = LetterValue(static_cast<unsigned char>(byte));
    FUZZ_CHECK(value >= 1 && value <= 8);
    if (IsCharAlpha(lowered)) letters += LetterValue(lowered);
  }
  FUZZ_CHECK(LettersSum(name) >= 0);
  FUZZ_CHECK(NameNumber(name) == DigitSumsDown(letters));
  FUZZ_CHECK(InnerSelfNumber(name) == DigitSumsDown(IndexedSum(name, VowelIndexes)));
  FUZZ_CHECK(PersonalityNumber(name) == DigitSumsDown(IndexedSum(name, ConsonantIndexes)));
}

// Every byte survives the way to UTF-8 and back; any UTF-8 comes back as at
// most one byte for each of its bytes.
void CheckConversion(const std::string& bytes) {
  FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == bytes);
  FUZZ_CHECK(Utf8ToCp1251(bytes).size() <= bytes.size());
}

void CheckBlock(const ResultListing& listing, std::size_t& line, const std::string& heading, std::optional<int> number,
                bool present, const NumberTextTable& texts) {
  FUZZ_CHECK(number.has_value() == present);
  if (!present) return;
  FUZZ_CHECK(*number >= 0 && *number <= 9);
  FUZZ_CHECK(line + 4 <= listing.lines.size());
  FUZZ_CHECK(listing.lines[line] == heading + std::to_string(*number));
  FUZZ_CHECK(listing.lines[line + 1].empty());
  FUZZ_CHECK(listing.lines[line + 2] == (*number == 0 ? std::string() : texts.Entry(*number)));
  FUZZ_CHECK(listing.lines[line + 3].empty());
  line += 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  PersonalData person;
  person.famelie = input.ConsumeRandomLengthString();
  person.firstName = input.ConsumeRandomLengthString();
  person.secondName = input.ConsumeRandomLengthString();
  person.psevdo = input.ConsumeRandomLengthString();
  person.birthDate = ConsumeDate(input);
  const Date today = ConsumeDate(input);
  NumberTextTable texts;
  ReadNumberTexts(input.ConsumeRemainingBytesAsString(), texts);

  const std::string name = NameText(person);
  CheckNumbers(name);
  for (const std::string* field : {&person.famelie, &person.firstName, &person.secondName, &person.psevdo}) {
    CheckConversion(*field);
  }
  const int birthDateNumber = BirthDateNumber(person.birthDate);
  FUZZ_CHECK(birthDateNumber >= 1 && birthDateNumber <= 9);

  const ResultListing listing = BuildResultListing(person, BirthDateEntered(person.birthDate, today), texts);
  FUZZ_CHECK(listing.lines.size() <= 21);
  std::size_t line = 0;
  for (const std::string* field : {&person.famelie, &person.firstName, &person.secondName, &person.psevdo}) {
    if (field->empty()) continue;
    FUZZ_CHECK(line < listing.lines.size() && listing.lines[line] == *field);
    ++line;
  }
  const bool dateEntered = person.birthDate != today;  // the picker's day is not today
  if (dateEntered) {
    FUZZ_CHECK(line < listing.lines.size() && listing.lines[line] == FormatDate("yyyy-mm-dd", person.birthDate));
    ++line;
  }
  const bool named = !name.empty();
  CheckBlock(listing, line, kNameHeading, listing.nameNumber, named, texts);
  CheckBlock(listing, line, kBirthDateHeading, listing.birthDateNumber, dateEntered, texts);
  CheckBlock(listing, line, kInnerSelfHeading, listing.innerSelfNumber, named, texts);
  CheckBlock(listing, line, kPersonalityHeading, listing.personalityNumber, named, texts);
  FUZZ_CHECK(line == listing.lines.size());
  if (named) {
    FUZZ_CHECK(*listing.nameNumber == NameNumber(name));
    FUZZ_CHECK(*listing.innerSelfNumber == InnerSelfNumber(name));
    FUZZ_CHECK(*listing.personalityNumber == PersonalityNumber(name));
  }
  if (dateEntered) FUZZ_CHECK(*listing.birthDateNumber == birthDateNumber);
  return 0;
}
