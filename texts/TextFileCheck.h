// Whether a file of the user's own is a texts file at all, before its texts
// take the place of others. A text file holds no control character but tab,
// line feed and carriage return, and at most a Ctrl-Z (0x1A) as its very
// last character, as old editors end a file; anything else is a program, a
// picture or the like, wherever in the file the character stands, also
// after the Ctrl-Z where the reader stops. A file in UTF-16, with its mark
// or recognised without one by its zero bytes as the reader of texts
// recognises it, is looked at character by character, any other byte by
// byte (no byte of a UTF-8 sequence is below 0x80). And it holds texts only when one of them
// has a letter of the Russian alphabet (a letter of Windows-1251 beyond
// the Latin ones): blanks, or a word of Latin letters, are no texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "texts/NumberTexts.h"

namespace zirvelon {

// The offset of the first control character that no text file holds, or
// nothing when there is none.
std::optional<std::uint64_t> FirstForeignControl(std::string_view bytes);

// Whether one of the table's texts has a Russian letter.
bool HoldsRussianText(const NumberTextTable& table);

}  // namespace zirvelon
