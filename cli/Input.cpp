#include "cli/Input.h"

#include <array>
#include <cstdint>

#include "cli/Texts.h"
#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

// Dates as the listing writes them, YYYY-MM-DD, and as Russian settings
// and spreadsheets do, day first with dots: the forms that a paste into the
// picker takes where they meet these.
const DateOrder kWrittenOrder = DateOrder::FromPattern("dd.MM.yyyy");
constexpr WrittenDateForms kWrittenForms{.anySeparators = false, .digitsAlone = false, .threeDigitYears = false};

// The Windows-1251 byte of each character below U+0800, or -1 for one that
// the set lacks.
const std::array<std::int16_t, 0x800>& Cp1251BelowU0800() {
  static const std::array<std::int16_t, 0x800> table = [] {
    std::array<std::int16_t, 0x800> bytes{};
    for (char32_t ch = 0; ch < bytes.size(); ++ch) {
      const std::optional<unsigned char> byte = UnicodeToCp1251(ch);
      bytes[ch] = byte ? static_cast<std::int16_t>(*byte) : std::int16_t{-1};
    }
    return bytes;
  }();
  return table;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

Date DateArgument(std::string_view utf8, const Where& where) {
  const std::string_view text = Trimmed(utf8);
  const DateReading reading = ReadWrittenDate(text, kWrittenOrder, kWrittenForms);
  switch (reading.problem) {
    case DateProblem::None: return *reading.date;
    case DateProblem::YearOutOfRange:
      throw InputError(Message(
          where(), Texts::tr("\"%1\" is before the year 100, the first one a reading takes").arg(FromUtf8(text))));
    case DateProblem::MonthOutOfRange:
    case DateProblem::DayOutOfRange:
    case DateProblem::DayNotInMonth:
      throw InputError(Message(where(), Texts::tr("\"%1\" is a day that does not exist").arg(FromUtf8(text))));
    case DateProblem::ShortYear:
      throw InputError(Message(where(), Texts::tr("\"%1\" has a year of two digits, which could be of any century: "
                                                  "write it with four (in a spreadsheet, format the column as "
                                                  "DD.MM.YYYY before saving the list)")
                                            .arg(FromUtf8(text))));
    case DateProblem::NotADate:
    case DateProblem::PartMissing: break;
  }
  throw InputError(
      Message(where(), Texts::tr("\"%1\" is not a date of the form YYYY-MM-DD or DD.MM.YYYY").arg(FromUtf8(text))));
}

std::string NameArgument(std::string_view utf8, const Where& where) {
  const std::array<std::int16_t, 0x800>& below0x800 = Cp1251BelowU0800();
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    // ASCII and the well-formed two-byte characters, Cyrillic among them,
    // by the table; the rest, and what is refused, the general way.
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead < 0x80 && lead != '\r' && lead != '\n') {
      text += static_cast<char>(lead);
      ++pos;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[pos + 1]);
      const std::int16_t byte = (next & 0xC0) == 0x80 ? below0x800[(lead & 0x1F) << 6 | (next & 0x3F)] : -1;
      if (byte >= 0) {
        text += static_cast<char>(byte);
        pos += 2;
        continue;
      }
    }
    const std::size_t start = pos;
    // The arguments and the lists reach here as well-formed UTF-8; a stray
    // byte is taken as the character of its value.
    const char32_t ch = NextUtf8(utf8, pos).value_or(static_cast<unsigned char>(utf8[start]));
    const std::optional<unsigned char> byte = UnicodeToCp1251(ch);
    if (!byte) {
      const QString code = QString::number(static_cast<uint>(ch), 16).toUpper().rightJustified(4, u'0');
      throw InputError(Message(where(), Texts::tr("U+%1 \"%2\" is not a character of Windows-1251")
                                            .arg(code, FromUtf8(utf8.substr(start, pos - start)))));
    }
    if (*byte == '\r' || *byte == '\n')
      throw InputError(Message(where(), Texts::tr("a name cannot hold a line break")));
    text += static_cast<char>(*byte);
  }
  return text;
}

QString RowName(int row) { return Texts::tr("row %1").arg(row); }

}  // namespace zirvelon::cli
