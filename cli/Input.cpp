#include "cli/Input.h"

#include <array>
#include <cstdint>

#include "cli/Texts.h"
#include "engine/Cp1251.h"

namespace zirvelon::cli {
namespace {

std::optional<unsigned> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
  }
  return value;
}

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

// The first year that the window's date picker takes; four digits end at 9999.
constexpr unsigned kFirstYear = 100;

// The day of the three digit runs, when each is one and it is a real day of
// the years 100 to 9999, those that the window's date picker takes.
std::optional<Date> RealDay(std::string_view year, std::string_view month, std::string_view day) {
  const std::optional<unsigned> y = Digits(year), m = Digits(month), d = Digits(day);
  if (!y || !m || !d || *y < kFirstYear) return std::nullopt;
  const Date date{std::chrono::year{static_cast<int>(*y)}, std::chrono::month{*m}, std::chrono::day{*d}};
  if (!date.ok()) return std::nullopt;
  return date;
}

bool IsoForm(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && Digits(text.substr(0, 4)) &&
         Digits(text.substr(5, 2)) && Digits(text.substr(8, 2));
}

bool DottedForm(std::string_view text) {
  return text.size() == 10 && text[2] == '.' && text[5] == '.' && Digits(text.substr(0, 2)) &&
         Digits(text.substr(3, 2)) && Digits(text.substr(6, 4));
}

// A date as a spreadsheet shows it with a two-digit year, 15.03.80 or
// 1.3.80, as Russian settings show dates by default.
bool TwoDigitYearForm(std::string_view text) {
  const std::size_t first = text.find('.'), second = text.rfind('.');
  if (first == std::string_view::npos || first == second || text.size() - second != 3) return false;
  const std::string_view day = text.substr(0, first), month = text.substr(first + 1, second - first - 1);
  return day.size() <= 2 && month.size() <= 2 && Digits(day) && Digits(month) && Digits(text.substr(second + 1));
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return RealDay(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
}

std::optional<Date> ParseDottedDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  return RealDay(text.substr(6, 4), text.substr(3, 2), text.substr(0, 2));
}

Date DateArgument(std::string_view utf8, const Where& where) {
  const std::string_view text = Trimmed(utf8);
  if (const std::optional<Date> date = ParseIsoDate(text)) return *date;
  if (const std::optional<Date> date = ParseDottedDate(text)) return *date;
  if (IsoForm(text) || DottedForm(text)) {
    const std::string_view year = IsoForm(text) ? text.substr(0, 4) : text.substr(6, 4);
    if (Digits(year).value_or(0) < kFirstYear) {
      throw InputError(Message(
          where(), Texts::tr("\"%1\" is before the year 100, the first one a reading takes").arg(FromUtf8(text))));
    }
    throw InputError(Message(where(), Texts::tr("\"%1\" is a day that does not exist").arg(FromUtf8(text))));
  }
  if (TwoDigitYearForm(text)) {
    throw InputError(Message(where(), Texts::tr("\"%1\" has a year of two digits, which could be of any century: "
                                                "write it with four (in a spreadsheet, format the column as "
                                                "DD.MM.YYYY before saving the list)")
                                          .arg(FromUtf8(text))));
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
