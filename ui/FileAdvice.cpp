/*
 * Turns a failed save of the report, or a failed read of the texts file, into a Russian sentence
 * or two of advice. Both functions pass the error and its path to ReasonFor and pick the text by
 * the reason it returns; reasons with no text of their own leave the switch for a general one that
 * carries the error's code. Nothing is shown here and no state is kept: TForm1 catches the
 * FileError and wraps the returned text in an ExplainedError, which RunHandler then shows.
 */
#include "ui/FileAdvice.h"

#include <QDir>
#include <QFileInfo>

#include "files/FileReason.h"
#include "qt/NativePath.h"

namespace zirvelon::ui {
namespace {

QString Quoted(const QString& path) { return u'"' + QDir::toNativeSeparators(path) + u'"'; }

// Works on the path's text, so the folder need not exist: "/home/a/r.html" gives "/home/a". A bare
// name gives the working folder.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

QString SaveAdvice(const FileError& error, const QString& path) {
  const QString file = Quoted(path);
  // Tested before any reason, because here the report has been written and only its folder did not
  // reach the disk; the texts below all speak of a report that was not saved.
  if (dynamic_cast<const UnflushedSaveError*>(&error)) {
    return QStringLiteral(
               "Отчёт %1 записан, но может пропасть, если сейчас отключится питание: папку не удалось записать "
               "на диск. Сохраните отчёт ещё раз, а если ошибка повторится — в другую папку.")
        .arg(file);
  }
  switch (ReasonFor(error, qt::ToPath(path))) {
    case FileReason::kPermissionDenied:
      // An existing file is itself what refuses the writing, so another name may be enough; for a
      // new file the folder refuses, and only another folder helps.
      if (QFileInfo::exists(path)) {
        return QStringLiteral("Нет прав на запись в %1. Сохраните отчёт под другим именем или в другую папку.")
            .arg(file);
      }
      return QStringLiteral("Нет прав на запись в папку %1. Сохраните отчёт в другую папку.")
          .arg(Quoted(FolderOf(path)));
    case FileReason::kIsFolder:
      return QStringLiteral("%1 — папка, а не файл. Сохраните отчёт под другим именем.").arg(file);
    case FileReason::kNotRegularFile:
      return QStringLiteral("%1 — не обычный файл. Сохраните отчёт под другим именем.").arg(file);
    case FileReason::kNoSuchFolder:
      return QStringLiteral("Папки %1 нет. Сохраните отчёт в существующую папку.").arg(Quoted(FolderOf(path)));
    case FileReason::kPathPartIsFile:
      return QStringLiteral("В пути %1 вместо папки стоит файл. Сохраните отчёт в другую папку.").arg(file);
    case FileReason::kNotAFolder:
    case FileReason::kInvalidName:
    case FileReason::kNoSuchFile:
      return QStringLiteral("Имя %1 не подходит для файла. Сохраните отчёт под другим именем.").arg(file);
    case FileReason::kDiskFull:
      return QStringLiteral(
                 "На диске не хватает места для %1. Освободите место на диске или сохраните отчёт на другой диск.")
          .arg(file);
    case FileReason::kTooManyOpenFiles:
      return QStringLiteral(
                 "Открыто слишком много файлов, и %1 не записан. Закройте другие программы и сохраните "
                 "отчёт ещё раз.")
          .arg(file);
    // Listed rather than left to a default, so that a compiler can warn when a new reason is not
    // handled.
    case FileReason::kEndsEarly:
    case FileReason::kNotANumber:
    case FileReason::kSystem: break;
  }
  return QStringLiteral(
             "Не удалось записать %1 (ошибка ввода-вывода %2). Проверьте диск или сохраните отчёт в другую папку.")
      .arg(file)
      .arg(error.Code());
}

QString TextsAdvice(const FileError& error, const QString& path, bool found, const QStringList& searched) {
  const QString file = Quoted(path);
  // The common ending of every text below. Each text stops after a space, so that this joins on as
  // the rest of its last sentence.
  const QString again = QStringLiteral("и запустите программу снова.");
  switch (ReasonFor(error, qt::ToPath(path))) {
    case FileReason::kNoSuchFile:
    case FileReason::kNoSuchFolder:
      // The same reason has two meanings. If the search found no file, the advice lists each
      // searched folder in quotes, as in "/a", "/b"; if it did, the file went away between the
      // search and the opening, and its own path is named.
      if (!found) {
        QStringList folders;
        for (const QString& folder : searched) folders << Quoted(folder);
        return QStringLiteral(
                   "Файла с текстами shifr.dat нет ни в одной из папок, где программа его ищет: %1. "
                   "Положите его в одну из них ")
                   .arg(folders.join(QStringLiteral(", "))) +
               again;
      }
      return QStringLiteral("Файла %1 больше нет. Положите shifr.dat на его место ").arg(file) + again;
    case FileReason::kPermissionDenied:
      return QStringLiteral("Нет прав на чтение %1. Разрешите чтение этого файла ").arg(file) + again;
    case FileReason::kIsFolder:
      return QStringLiteral("%1 — папка, а не файл с текстами. Положите на её место файл shifr.dat ").arg(file) + again;
    case FileReason::kNotRegularFile:
      return QStringLiteral("%1 — не обычный файл. Положите на его место файл shifr.dat ").arg(file) + again;
    case FileReason::kTooManyOpenFiles:
      return QStringLiteral("Открыто слишком много файлов, и %1 не прочитан. Закройте другие программы ").arg(file) +
             again;
    case FileReason::kPathPartIsFile:
    case FileReason::kNotAFolder:
    case FileReason::kInvalidName:
    case FileReason::kDiskFull:
    case FileReason::kEndsEarly:
    case FileReason::kNotANumber:
    case FileReason::kSystem: break;
  }
  return QStringLiteral(
             "Не удалось прочитать %1 (ошибка ввода-вывода %2). Проверьте диск или положите копию "
             "shifr.dat в рабочую папку ")
             .arg(file)
             .arg(error.Code()) +
         again;
}

}  // namespace zirvelon::ui
