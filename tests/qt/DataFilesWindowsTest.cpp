// The Windows search for "shifr.dat": the known folder that the system
// names, a failing system call in its place, the folders in their order
// and when the working folder comes first. Runs under Wine (GoogleTest, as
// Qt Test is not built for Windows).
#include "qt/DataFilesWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <cwchar>

#include "qt/DataFiles.h"

namespace zirvelon::qt {
namespace {

// Stand-ins for SHGetKnownFolderPath. The system hands out its answer, even
// with a failure, in memory that the caller frees with CoTaskMemFree.
PWSTR Allocated(const wchar_t* text) {
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text, bytes);
  return copy;
}
HRESULT WINAPI Fails(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR* path) {
  *path = nullptr;
  return E_FAIL;
}
HRESULT WINAPI FailsWithMemory(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR* path) {
  *path = Allocated(L"");
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
HRESULT WINAPI EmptyPath(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR* path) {
  *path = Allocated(L"");
  return S_OK;
}
HRESULT WINAPI CyrillicPath(REFKNOWNFOLDERID folder, DWORD, HANDLE, PWSTR* path) {
  *path = Allocated(IsEqualGUID(folder, FOLDERID_RoamingAppData) ? L"C:\\Users\\Имя\\AppData\\Roaming" : L"C:\\wrong");
  return S_OK;
}

TEST(DataFilesWindows, RoamingAppDataAsTheSystemNamesIt) {
  EXPECT_EQ(RoamingAppData(), QDir::toNativeSeparators(qEnvironmentVariable("APPDATA")));
  EXPECT_EQ(RoamingAppData(CyrillicPath), QString("C:\\Users\\Имя\\AppData\\Roaming"));
  EXPECT_EQ(RoamingAppData(Fails), std::nullopt);
  EXPECT_EQ(RoamingAppData(FailsWithMemory), std::nullopt);
  EXPECT_EQ(RoamingAppData(EmptyPath), std::nullopt);
}

TEST(DataFilesWindows, OnesOwnFolderBeforeTheProgramsFolder) {
  EXPECT_EQ(WindowsDataFolders(QString("C:\\Users\\Имя\\AppData\\Roaming"), "C:/Program Files/Zirvelon"),
            QStringList({"C:\\Users\\Имя\\AppData\\Roaming\\Zirvelon", "C:\\Program Files\\Zirvelon"}));
  // Without a roaming folder only the program's folder is left.
  EXPECT_EQ(WindowsDataFolders(std::nullopt, "C:/Program Files/Zirvelon"),
            QStringList({"C:\\Program Files\\Zirvelon"}));
  EXPECT_EQ(InstalledDataFolders(),
            QStringList({QDir::toNativeSeparators(qEnvironmentVariable("APPDATA") + "/Zirvelon"),
                         QDir::toNativeSeparators(QCoreApplication::applicationDirPath())}));
}

// The Start menu starts the program in its own folder, which then comes
// last, not first; any other working folder comes first.
TEST(DataFilesWindows, WorkingFolderFirstUnlessItIsTheProgramsOwn) {
  const QString before = QDir::currentPath();
  const QTemporaryDir other;
  const QString program = QCoreApplication::applicationDirPath();
  const struct {
    QString folder;
    bool first;
  } cases[] = {
      {program, false},
      {program.toUpper(), false},  // the same folder, the letters' case aside
      {QDir::toNativeSeparators(program) + "\\.", false},
      {other.path(), true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(QDir::setCurrent(c.folder)) << c.folder.toStdString();
    EXPECT_EQ(WorkingFolderSearchedFirst(), c.first) << c.folder.toStdString();
  }
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace zirvelon::qt

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
