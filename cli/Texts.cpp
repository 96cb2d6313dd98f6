/*
 * Builds standard error's message lines, with control characters made visible.
 */
#include "cli/Texts.h"

namespace zirvelon::cli {

std::string MessageLine(std::string_view utf8) {
  QString shown;
  for (const QChar ch : FromUtf8(utf8)) {
    const char16_t code = ch.unicode();
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      // toUpper also raises the x, so it is put back: 0x1B becomes \x1B.
      shown += QString("\\x%1").arg(static_cast<int>(code), 2, 16, QChar(u'0')).toUpper().replace("\\X", "\\x");
    } else {
      shown += ch;
    }
  }
  return "zirvelon-cli: " + shown.toStdString() + '\n';
}

}  // namespace zirvelon::cli
