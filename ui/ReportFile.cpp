#include "ui/ReportFile.h"

#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "output/Report.h"

namespace zirvelon::ui {

QStringList DisplayLines(QPlainTextEdit& box) {
  QTextDocument* document = box.document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
  QStringList lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // The box lays out only the blocks in view; the others on demand.
    if (layout) layout->ensureBlockLayout(block);
    const QTextLayout* text = block.layout();
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
  }
  if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  return lines;
}

QString WithReportExtension(const QString& path) {
  // The rule looks only at ASCII characters, which UTF-8 keeps as they are.
  return QString::fromStdString(zirvelon::WithReportExtension(path.toStdString()));
}

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
  return std::filesystem::path(fileName.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

}  // namespace zirvelon::ui
