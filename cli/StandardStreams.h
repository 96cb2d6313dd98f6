// Standard output and standard error as zirvelon-cli writes them: bytes,
// UTF-8 text with LF line ends, the same on every system.
#pragma once

namespace zirvelon::cli {

// On Windows, switches both streams from text mode (which would write every
// LF as CR LF) to binary, and while the program runs shows UTF-8 in a
// console window that it writes to. Elsewhere it does nothing.
void PrepareStandardStreams();

}  // namespace zirvelon::cli
