/*
 * Tries two folders in turn and installs the first translation that loads.
 */
#include "qt/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace zirvelon::qt {

bool InstallQtTranslation(const QLocale& locale) {
  const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
  for (const QString& folder : folders) {
    // installTranslator() takes no ownership, so after release() the parent, the application,
    // deletes the translator; one that fails to load goes at the end of its turn.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      return QCoreApplication::installTranslator(translator.release());
    }
  }
  return false;
}

}  // namespace zirvelon::qt
