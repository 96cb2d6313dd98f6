#include "cli/Csv.h"

namespace zirvelon::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvParser {
 public:
  explicit CsvParser(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
  }

  std::vector<CsvRecord> Records() {
    std::vector<CsvRecord> records;
    while (pos_ < text_.size()) {
      if (AtLineBreak()) {  // an empty line
        SkipLineBreak();
        continue;
      }
      records.push_back(Record());
    }
    return records;
  }

 private:
  bool AtLineBreak() const { return text_[pos_] == '\n' || text_.substr(pos_).starts_with("\r\n"); }

  void SkipLineBreak() {
    pos_ += text_[pos_] == '\r' ? 2 : 1;
    ++line_;
  }

  CsvRecord Record() {
    CsvRecord record;
    record.line = line_;
    for (;;) {
      record.fields.push_back(pos_ < text_.size() && text_[pos_] == '"' ? QuotedField() : PlainField());
      if (pos_ == text_.size()) break;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      SkipLineBreak();  // the only other way a field ends
      break;
    }
    return record;
  }

  // Runs to the next comma or line break.
  std::string PlainField() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) {
      if (text_[pos_] == '"') throw CsvSyntaxError(line_, "a quote inside a field that does not begin with one");
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string QuotedField() {
    const int startLine = line_;
    std::string field;
    ++pos_;  // the opening quote
    for (;;) {
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) throw CsvSyntaxError(startLine, "a quoted field without its closing quote");
      const std::string_view piece = text_.substr(pos_, quote - pos_);
      for (char ch : piece) line_ += ch == '\n';
      field += piece;
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {  // a doubled quote
        field += '"';
        ++pos_;
        continue;
      }
      break;
    }
    if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) {
      throw CsvSyntaxError(line_, "text after the closing quote of a field");
    }
    return field;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<CsvRecord> ParseCsv(std::string_view text) { return CsvParser(text).Records(); }

}  // namespace zirvelon::cli
