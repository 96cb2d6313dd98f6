// A reader of comma-separated values as RFC 4180 describes them, with the
// separator that the file uses: fields separated by commas, semicolons or
// tabs, records ending in CR LF or LF, and quoted fields that may hold
// separators, line breaks and doubled quotes standing for one quote.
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

// The separator of a file: of comma, semicolon and tab, the one that its
// first record (the header of a list) holds most often outside quotes; on a
// tie the one that comes first there; a comma when there is none. A UTF-8
// byte-order mark and empty lines at the start are passed over.
char CsvSeparator(std::string_view text);

// Splits a whole file into records, with the separator that CsvSeparator
// finds. A UTF-8 byte-order mark at the start is skipped, empty lines are
// skipped, and a line break at the very end of the file begins no further
// record. A quote inside an unquoted field, anything but a separator or a
// line break after a closing quote, and a quoted field left open at the end
// of the file are errors.
std::vector<CsvRecord> ParseCsv(std::string_view text);

}  // namespace zirvelon::cli
