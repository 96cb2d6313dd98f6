// Where the program finds the files it ships, "shifr.dat" among them. The
// working folder comes first, so that a file of the user's own wins; then
// the folders that an installation puts them in. This is the one place
// where Linux and Windows differ on that: on Linux (and other XDG desktops)
// the data folders, XDG_DATA_HOME and then XDG_DATA_DIRS, each with a folder
// "zirvelon"; on Windows the program's own folder.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zirvelon::qt {

// The interpretation texts' file name.
inline const QString kNumberTextsFileName = QStringLiteral("shifr.dat");

// The installation's folders searched after the working folder, in order.
QStringList InstalledDataFolders();

// The file of that name: the bare name when the working folder has it, else
// the path in the first installed folder that has it; nothing when none has.
// Anything of that name counts, a folder too: reading it then fails with
// its own error instead of falling through to another file.
std::optional<QString> FindDataFile(const QString& name);

}  // namespace zirvelon::qt
