/*
 * Reads separated text one record at a time without holding the whole file. Bytes go from the
 * source through the decoder into text_, where pos_ marks how far reading has come; Peek() fetches
 * more through Fill() when the text runs out. The constructor must first gather enough text to
 * choose the separator, because the table ends_ that splits fields depends on it. Next() then
 * reads a record, and a malformed one is reported in its problem field while reading can go on.
 * Bytes that cannot be decoded raise an InputError instead.
 */
#include "cli/Csv.h"

#include <bit>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "cli/Input.h"
#include "cli/Texts.h"

namespace zirvelon::cli {
namespace {

// The comma must stay first: SeparatorOf() starts from index 0 and returns it when no separator is
// found.
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// The separator by the first record of text, whose line ends are all there
// or which is cut at the end of text.
char SeparatorOf(std::string_view text) {
  std::array<std::size_t, 3> counts{}, firsts{};
  firsts.fill(std::string_view::npos);
  std::size_t pos = text.find_first_not_of("\r\n");
  for (bool quoted = false; pos < text.size() && (quoted || !IsLineEnd(text[pos])); ++pos) {
    if (text[pos] == '"') quoted = !quoted;  // a doubled quote turns it back at once
    for (std::size_t i = 0; i < kSeparators.size(); ++i) {
      if (quoted || text[pos] != kSeparators[i]) continue;
      ++counts[i];
      if (firsts[i] == std::string_view::npos) firsts[i] = pos;
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < kSeparators.size(); ++i) {
    // In \"a;b,c\" both occur once and the semicolon, at index 1, wins over the comma at index 3.
    // In \"a;b,c;d\" the semicolon wins by two to one.
    if (counts[i] > counts[best] || (counts[i] == counts[best] && counts[i] > 0 && firsts[i] < firsts[best])) best = i;
  }
  return kSeparators[best];
}

// Whether text holds the end of its first record, blank lines before it
// aside.
bool HoldsFirstRecord(std::string_view text) {
  // Line ends inside quotes do not count, so a header with a line break in a quoted name is held
  // to its real end.
  std::size_t pos = text.find_first_not_of("\r\n");
  for (bool quoted = false; pos < text.size(); ++pos) {
    if (text[pos] == '"') quoted = !quoted;
    if (!quoted && IsLineEnd(text[pos])) return true;
  }
  return false;
}

QString NotTextReason() { return Texts::tr("not a text file (it holds NUL characters)"); }

}  // namespace

ByteSource StringSource(std::string bytes, std::size_t pieceSize) {
  // A std::function can be copied; through the shared pointers its copies use one text and one
  // offset, so each reads on where another stopped.
  auto text = std::make_shared<const std::string>(std::move(bytes));
  auto offset = std::make_shared<std::size_t>(0);
  return [text, offset, pieceSize](char* buffer, std::size_t size) {
    // At the end of the text the count is 0, which is how a ByteSource signals its end.
    const std::size_t count = std::min({size, pieceSize, text->size() - *offset});
    text->copy(buffer, count, *offset);
    *offset += count;
    return count;
  };
}

// The first loop gathers 64 KiB of text unless the file ends or a fault comes earlier. The second
// goes on until the first record is complete or the text reaches the limit for a record.
CsvReader::CsvReader(ByteSource source, std::optional<TextEncoding> encoding)
    : source_(std::move(source)), decoder_(encoding), buffer_(1 << 16) {
  // A file whose first piece holds a NUL is no text, whatever its first
  // lines look like.
  while (text_.size() < (1 << 16) && Fill()) {
  }
  // A fault in the encoding is not raised here: the text before it is still read, and More()
  // raises it at the row it belongs to.
  if (decoder_.FaultFound() == TextDecoder::Fault::kNotText) throw InputError(NotTextReason().toStdString());
  while (!HoldsFirstRecord(text_) && text_.size() < kMaxRecordBytes && Fill()) {
  }
  separator_ = SeparatorOf(text_);
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (char ch : {separator_, '\r', '\n', '"'}) ends_[static_cast<unsigned char>(ch)] = true;
}

bool CsvReader::Fill() {
  // Text is dropped only once all of it is used, so nothing unread is lost; otherwise new text is
  // added behind it.
  if (pos_ == text_.size()) {
    text_.clear();
    pos_ = 0;
  }
  const std::size_t before = text_.size();
  // A piece may decode to no text at all, so reading goes on until some arrives. The last call
  // passes no bytes but tells the decoder that the end is reached.
  while (text_.size() == before && !end_ && decoder_.FaultFound() == TextDecoder::Fault::kNone) {
    const std::size_t count = source_(buffer_.data(), buffer_.size());
    end_ = count == 0;
    decoder_.Decode(std::string_view(buffer_.data(), count), end_, text_);
  }
  return text_.size() > before;
}

int CsvReader::More() {
  if (Fill()) return static_cast<unsigned char>(text_[pos_]);
  if (decoder_.FaultFound() != TextDecoder::Fault::kNone) Refuse();
  return -1;
}

void CsvReader::Refuse() {
  const QString reason = decoder_.FaultFound() == TextDecoder::Fault::kNotText
                             ? NotTextReason()
                             : Texts::tr("not in %1, the encoding that the file begins in")
                                   .arg(FromUtf8(EncodingName(decoder_.Encoding())));
  // Next() raises row_ only after a record is read, so this is the row being read.
  throw InputError(Message(RowName(row_), reason));
}

void CsvReader::SkipLineEnd() {
  const char ch = text_[pos_++];
  // CR LF is one line end; the LF may come with the next piece.
  if (ch == '\r' && (pos_ < text_.size() || Fill()) && text_[pos_] == '\n') ++pos_;
}

void CsvReader::SkipRestOfLine() {
  // Quotes have no meaning here, so the first line end stops the skipping even if it was meant to
  // be inside a quoted field.
  for (int ch = Peek(); ch >= 0; ch = Peek()) {
    if (IsLineEnd(static_cast<char>(ch))) {
      SkipLineEnd();
      return;
    }
    ++pos_;
  }
}

void CsvReader::Append(std::string& field, std::string_view text) {
  // Counting goes on past the limit while storing stops, which bounds the memory and lets
  // ReadRecord() see that the record was too long.
  recordBytes_ += text.size();
  if (recordBytes_ <= kMaxRecordBytes) field.append(text);
}

bool CsvReader::Next(CsvRecord& record) {
  record.problem.clear();
  if (Peek() < 0) {
    record.fields.clear();
    return false;
  }
  record.row = row_;
  recordBytes_ = 0;
  fieldsRead_ = 0;
  ReadRecord(record);
  // The fields of the record before stay only for their room.
  record.fields.resize(fieldsRead_);
  // Rows with a problem count too, and a quoted field with line breaks stays within one row.
  ++row_;
  return true;
}

std::string& CsvReader::NextField(CsvRecord& record) {
  // Past the limit, the fields of a record too long are read into its last
  // one, which keeps nothing more.
  if (recordBytes_ > kMaxRecordBytes) return record.fields[fieldsRead_ - 1];
  if (fieldsRead_ == record.fields.size()) record.fields.emplace_back();
  std::string& field = record.fields[fieldsRead_++];
  field.clear();
  return field;
}

std::size_t CsvReader::FieldEnd(std::size_t pos) const {
#ifdef __SSE2__
  // Sixteen bytes at a time: the first that is the separator, a line end or a
  // quote.
  const __m128i separator = _mm_set1_epi8(separator_), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                quote = _mm_set1_epi8('"');
  // These four bytes must match those in ends_, which the loop below uses for the last bytes,
  // fewer than 16.
  for (; pos + 16 <= text_.size(); pos += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + pos));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, separator), _mm_cmpeq_epi8(block, cr)),
                                      _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, quote)));
    // The mask has one bit per byte, the lowest for the first: if the block begins \"abc;\", bit 3
    // is the lowest set and the result is pos + 3.
    if (const int found = _mm_movemask_epi8(ends))
      return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
  }
#endif
  while (pos < text_.size() && !ends_[static_cast<unsigned char>(text_[pos])]) ++pos;
  return pos;
}

void CsvReader::ReadRecord(CsvRecord& record) {
  for (;;) {
    std::string& field = NextField(record);
    int ch = Peek();
    if (ch == '"') {
      ++pos_;
      for (;;) {
        if (Peek() < 0) {
          record.problem = Texts::tr("a quoted field without its closing quote");
          return;
        }
        const std::size_t quote = text_.find('"', pos_);
        const std::size_t end = quote == std::string::npos ? text_.size() : quote;
        Append(field, std::string_view(text_).substr(pos_, end - pos_));
        pos_ = end;
        // No quote in the text held: the field goes on, and Peek() at the top of the loop fetches
        // the next piece.
        if (quote == std::string::npos) continue;
        ++pos_;
        // Peek() also finds the second quote of a pair when it comes with the next piece. Any
        // other character means that the field was closed.
        if (Peek() != '"') break;
        Append(field, "\"");  // a doubled quote
        ++pos_;
      }
      ch = Peek();
      if (ch >= 0 && ch != separator_ && !IsLineEnd(static_cast<char>(ch))) {
        record.problem = Texts::tr("text after the closing quote of a field");
        SkipRestOfLine();
        return;
      }
    } else {
      for (;;) {
        const std::size_t end = FieldEnd(pos_);
        Append(field, std::string_view(text_).substr(pos_, end - pos_));
        pos_ = end;
        ch = Peek();
        // FieldEnd() may have stopped only because the text ran out; if the next piece does not
        // begin with an ending byte, the same field goes on.
        if (ch < 0 || ends_[static_cast<unsigned char>(ch)]) break;
      }
      if (ch == '"') {
        record.problem = Texts::tr("a quote inside a field that does not begin with one");
        SkipRestOfLine();
        return;
      }
    }
    if (ch == separator_) {
      ++pos_;
      // Separators count towards the limit, so a row of nothing but separators cannot grow without
      // bound. Another field always follows one: \"a,\" has two, the second empty.
      ++recordBytes_;
      continue;
    }
    if (ch >= 0) SkipLineEnd();
    // Checked after the line end is passed, so the next call starts at the following row.
    if (recordBytes_ > kMaxRecordBytes) {
      record.problem = Texts::tr("the row is longer than %1 bytes").arg(kMaxRecordBytes);
    }
    return;
  }
}

}  // namespace zirvelon::cli
