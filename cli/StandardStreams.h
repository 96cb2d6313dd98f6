// Standard input, output and error as zirvelon-cli uses them: bytes in,
// UTF-8 text with LF line ends out, the same on every system. On Windows a
// console window is written to as text (UTF-16), so that it shows the
// characters whatever its code page; pipes and files get the UTF-8 bytes.
#pragma once

#include <string_view>

namespace zirvelon::cli {

// On Windows, switches the three streams from text mode (which would end
// standard input at a 0x1A byte, drop the CR of CR LF and write every LF as
// CR LF) to binary, and notes which streams are consoles. Elsewhere it does
// nothing.
void PrepareStandardStreams();

// Writes the text to standard output. False, with errno set, when that
// fails; a failure may also show only in FlushStandardOutput.
bool WriteStandardOutput(std::string_view utf8);
bool FlushStandardOutput();

// Writes the text to standard error, ignoring a failure: there is no other
// place left to report it.
void WriteStandardError(std::string_view utf8);

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace zirvelon::cli
