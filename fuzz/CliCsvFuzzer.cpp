// Fuzzes zirvelon-cli's list of people: any bytes as the CSV file, read as
// the program reads it, in the encoding that it finds and in each one that
// --encoding names, a piece at a time. Every file must end in its rows,
// each a reading or a bad row with its problem, or in the InputError that
// exits with 2; read whole or in pieces of a few bytes it must give the
// same rows and the same error; each good row must give a reading and a
// safe report file name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "CliCheck.h"
#include "cli/PeopleList.h"

namespace {

struct Outcome {
  std::vector<zirvelon::cli::ListEntry> entries;
  std::string error;  // the InputError that ended the list, if any
};

Outcome Read(std::string_view bytes, std::size_t pieceSize, std::optional<zirvelon::cli::TextEncoding> encoding) {
  using namespace zirvelon;
  Outcome outcome;
  try {
    cli::PeopleListReader reader(cli::StringSource(std::string(bytes), pieceSize), encoding);
    for (cli::ListEntry entry; reader.Next(entry);) outcome.entries.push_back(entry);
  } catch (const cli::InputError& error) {
    outcome.error = error.what();
  }
  return outcome;
}

bool Same(const zirvelon::cli::ListEntry& a, const zirvelon::cli::ListEntry& b) {
  return a.row == b.row && a.problem == b.problem && a.person.surname == b.person.surname &&
         a.person.first == b.person.first && a.person.patronymic == b.person.patronymic &&
         a.person.nickname == b.person.nickname && a.person.birth == b.person.birth;
}

// The list read in the encoding given, or in the one found.
void CheckList(std::string_view bytes, std::optional<zirvelon::cli::TextEncoding> encoding) {
  using namespace zirvelon;
  using namespace std::chrono;
  const Outcome whole = Read(bytes, 1 << 16, encoding);
  const Outcome pieces = Read(bytes, 1 + bytes.size() % 7, encoding);
  FUZZ_CHECK(whole.error == pieces.error);
  FUZZ_CHECK(whole.entries.size() == pieces.entries.size());
  for (std::size_t i = 0; i < whole.entries.size() && i < pieces.entries.size(); ++i) {
    FUZZ_CHECK(Same(whole.entries[i], pieces.entries[i]));
  }
  int previousRow = 1;  // the header's, at the least
  const int lastRow = whole.entries.empty() ? 0 : whole.entries.back().row;
  for (const cli::ListEntry& entry : whole.entries) {
    FUZZ_CHECK(entry.row > previousRow);
    previousRow = entry.row;
    if (!entry.problem.isEmpty()) continue;
    const cli::PersonInput& person = entry.person;
    for (const std::string* text : {&person.surname, &person.first, &person.patronymic, &person.nickname}) {
      FUZZ_CHECK(text->find_first_of("\r\n") == std::string::npos);
    }
    FUZZ_CHECK(!person.birth ||
               (person.birth->ok() && person.birth->year() >= year{1} && person.birth->year() <= year{9999}));
    fuzz::CheckReading(person, 2026y / December / 22);
    const QString file = cli::ReportFileName(entry.row, lastRow, person.surname);
    FUZZ_CHECK(file.endsWith(".html"));
    for (QChar ch : file) FUZZ_CHECK(ch >= u' ' && !QStringView(u"/\\:*?\"<>|").contains(ch));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zirvelon::fuzz::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using zirvelon::cli::TextEncoding;
  for (std::optional<TextEncoding> encoding :
       {std::optional<TextEncoding>(), std::optional(TextEncoding::kUtf8), std::optional(TextEncoding::kCp1251),
        std::optional(TextEncoding::kUtf16Le), std::optional(TextEncoding::kUtf16Be),
        std::optional(TextEncoding::kKoi8R), std::optional(TextEncoding::kCp866),
        std::optional(TextEncoding::kIso8859_5)}) {
    CheckList(bytes, encoding);
  }
  return 0;
}
