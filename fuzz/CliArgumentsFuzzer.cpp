// Fuzzes the arguments of zirvelon-cli: the input, cut at NUL bytes, is the
// argument list after the program's name, any bytes, valid UTF-8 or not.
// Every list must end in a request (a reading, help or the version) or in
// the InputError that exits with 2; a reading must then be worked out.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CliCheck.h"
#include "cli/CommandLine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zirvelon::fuzz::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zirvelon;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QStringList arguments{"zirvelon-cli"};
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    // As the program gets its arguments from the system.
    arguments << QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  cli::Options options;
  try {
    options = cli::ParseCommandLine(arguments);
  } catch (const cli::InputError&) {
    return 0;  // exit code 2
  }
  if (options.request != cli::Options::Request::kReading) {
    FUZZ_CHECK(!options.text.isEmpty());
    return 0;
  }
  for (const std::string* text :
       {&options.person.surname, &options.person.first, &options.person.patronymic, &options.person.nickname}) {
    FUZZ_CHECK(text->find_first_of("\r\n") == std::string::npos);
  }
  FUZZ_CHECK(!options.person.birth || options.person.birth->ok());
  FUZZ_CHECK(!options.today || options.today->ok());
  if (!options.list) {
    using namespace std::chrono;
    fuzz::CheckReading(options.person, options.today.value_or(2026y / December / 22));
  }
  return 0;
}
