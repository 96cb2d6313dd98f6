// Fuzzes zirvelon-cli's list of people: any bytes as the CSV file. Every
// file must end in its rows or in the InputError that exits with 2, and each
// row must give a reading and a report file name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CliCheck.h"
#include "cli/PeopleList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zirvelon::fuzz::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zirvelon;
  using namespace std::chrono;
  cli::PeopleList list;
  try {
    list = cli::ReadPeopleList(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const cli::InputError&) {
    return 0;  // exit code 2
  }
  int previousRow = 1;  // the header's
  const int lastRow = list.entries.empty() ? 0 : list.entries.back().row;
  for (const cli::ListEntry& entry : list.entries) {
    FUZZ_CHECK(entry.row > previousRow);
    previousRow = entry.row;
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
  return 0;
}
