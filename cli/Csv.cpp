#include "cli/Csv.h"

#include <array>

#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t TextStart(std::string_view text) { return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; }

class CsvParser {
 public:
  explicit CsvParser(std::string_view text) : text_(text), separator_(CsvSeparator(text)), pos_(TextStart(text)) {}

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
      if (text_[pos_] == separator_) {
        ++pos_;
        continue;
      }
      SkipLineBreak();  // the only other way a field ends
      break;
    }
    return record;
  }

  // Runs to the next separator or line break.
  std::string PlainField() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineBreak()) {
      if (text_[pos_] == '"') {
        throw CsvSyntaxError(line_, Texts::tr("a quote inside a field that does not begin with one").toStdString());
      }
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
      if (quote == std::string_view::npos) {
        throw CsvSyntaxError(startLine, Texts::tr("a quoted field without its closing quote").toStdString());
      }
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
    if (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineBreak()) {
      throw CsvSyntaxError(line_, Texts::tr("text after the closing quote of a field").toStdString());
    }
    return field;
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_;
  int line_ = 1;
};

}  // namespace

char CsvSeparator(std::string_view text) {
  constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
  std::array<std::size_t, 3> counts{}, firsts{};
  firsts.fill(std::string_view::npos);
  std::size_t pos = TextStart(text);
  while (pos < text.size() && (text[pos] == '\n' || text.substr(pos).starts_with("\r\n"))) ++pos;
  for (bool quoted = false; pos < text.size() && (quoted || text[pos] != '\n'); ++pos) {
    if (text[pos] == '"') quoted = !quoted;  // a doubled quote turns it back at once
    for (std::size_t i = 0; i < kSeparators.size(); ++i) {
      if (quoted || text[pos] != kSeparators[i]) continue;
      ++counts[i];
      if (firsts[i] == std::string_view::npos) firsts[i] = pos;
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < kSeparators.size(); ++i) {
    if (counts[i] > counts[best] || (counts[i] == counts[best] && counts[i] > 0 && firsts[i] < firsts[best])) best = i;
  }
  return kSeparators[best];
}

std::vector<CsvRecord> ParseCsv(std::string_view text) { return CsvParser(text).Records(); }

}  // namespace zirvelon::cli
