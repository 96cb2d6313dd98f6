// zirvelon-cli's texts for people: its help, messages and notes. They are
// written in English here and translated through Qt's translation system
// (translations/zirvelon-cli_ru.ts, built into the program), which the
// program installs for the user's language at start.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

namespace zirvelon::cli {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Texts)
};

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A message in the program's one style, "<what>: <why>", in UTF-8 for an
// error's text.
inline std::string Message(const QString& what, const QString& why) {
  return (what + QLatin1String(": ") + why).toStdString();
}

// A message line as zirvelon-cli prints it on standard error:
// "zirvelon-cli: " and the text, with each control character (C0, DEL, C1)
// shown as \xHH so that no text from a file or an argument can move the
// cursor or recolour the terminal, then a line feed.
std::string MessageLine(std::string_view utf8);

}  // namespace zirvelon::cli
