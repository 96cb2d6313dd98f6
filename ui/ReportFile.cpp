#include "ui/ReportFile.h"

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
    // Taken once: block.text() copies the whole paragraph each time, which
    // for a long text and its many display lines would be quadratic.
    const QString blockText = block.text();
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      lines << blockText.mid(line.textStart(), line.textLength());
    }
  }
  if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  return lines;
}

QString WithReportExtension(const QString& path) {
  // The rule looks only at ASCII characters, which UTF-8 keeps as they are.
  return QString::fromStdString(zirvelon::WithReportExtension(path.toStdString()));
}

}  // namespace zirvelon::ui
