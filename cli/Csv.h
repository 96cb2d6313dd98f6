// A reader of comma-separated values as RFC 4180 describes them: fields
// separated by commas, records ending in CR LF or LF, and quoted fields that
// may hold commas, line breaks and doubled quotes standing for one quote.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zirvelon::cli {

struct CsvRecord {
  std::vector<std::string> fields;  // the bytes of each field, quotes removed
  int line = 0;                     // the file line on which the record begins, from 1
};

class CsvSyntaxError : public std::runtime_error {
 public:
  CsvSyntaxError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Splits a whole file into records. A UTF-8 byte-order mark at the start is
// skipped, empty lines are skipped, and a line break at the very end of the
// file begins no further record. A quote inside an unquoted field, anything
// but a comma or a line break after a closing quote, and a quoted field left
// open at the end of the file are errors.
std::vector<CsvRecord> ParseCsv(std::string_view text);

}  // namespace zirvelon::cli
