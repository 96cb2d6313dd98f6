// The parts of the Windows search (DataFilesWindows.cpp) that its tests
// reach: the call that asks the system for a known folder, and the folders
// made of the answers.
#pragma once

#include <windows.h>
// windows.h first: the shell's header builds on it.
#include <shlobj.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace zirvelon::qt {

// SHGetKnownFolderPath's form, for a stand-in that fails.
using KnownFolderPathCall = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

// The user's roaming application data folder, %APPDATA%; nothing when the
// system names none, as for an account without a profile.
std::optional<QString> RoamingAppData(KnownFolderPathCall call = SHGetKnownFolderPath);

// The installed folders, in order: "Zirvelon" in the roaming folder when
// there is one, then the program's folder; native separators.
QStringList WindowsDataFolders(const std::optional<QString>& roamingAppData, const QString& programFolder);

}  // namespace zirvelon::qt
