// Where the program finds the files it ships, "shifr.dat" among them. A file
// of the user's own wins over the installed one, wherever the program is
// started from: first the working folder, then the installation's folders,
// the user's own before the system's.
//
// What differs between the systems is in a file of its own for each:
// - Linux (and other XDG desktops), DataFilesUnix.cpp: the working folder,
//   then the data folders, XDG_DATA_HOME and then XDG_DATA_DIRS, each with a
//   folder "zirvelon".
// - Windows, DataFilesWindows.cpp: the working folder, unless it is the
//   program's own; then "Zirvelon" in the user's roaming application data
//   (%APPDATA%), which a normal user may write to; then the program's own
//   folder, which only an administrator may change.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zirvelon::qt {

// The interpretation texts' file name.
inline const QString kNumberTextsFileName = QStringLiteral("shifr.dat");

// The installation's folders searched after the working folder, in order.
QStringList InstalledDataFolders();

// Whether the working folder is searched before them. Not on Windows when
// it is the program's own folder, the last of the installed folders: the
// Start menu starts the program there.
bool WorkingFolderSearchedFirst();

// The file of that name: the bare name when the working folder is searched
// first and has it, else the path in the first installed folder that has
// it; nothing when none has. Anything of that name counts, a folder too:
// reading it then fails with its own error instead of falling through to
// another file.
std::optional<QString> FindDataFile(const QString& name);

}  // namespace zirvelon::qt
