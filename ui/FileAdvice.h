// The line beneath a file error's message in the window's error box: in
// Russian, which file, why it failed and what the user can do, from the
// reason that zirvelon-cli names too (files/FileReason.h). The box's own
// text stays the file error's message.
#pragma once

#include <QString>
#include <QStringList>

#include "files/FileError.h"

namespace zirvelon::ui {

// For a report that could not be saved under path.
QString SaveAdvice(const FileError& error, const QString& path);

// For the texts file that could not be read: path as it was opened, found
// whether a folder had it (else the bare name failed in the working
// folder), searched the folders looked in, in order.
QString TextsAdvice(const FileError& error, const QString& path, bool found, const QStringList& searched);

}  // namespace zirvelon::ui
