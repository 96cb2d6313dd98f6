// The window's side of the HTML report: the result box's display lines, and
// the extension rule for the chosen file name.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace zirvelon::ui {

// The lines of a text box as it shows them, one for each line of its word
// wrap at its present width and font. The last display line is not counted
// when it is empty, as it is after a text that ends in a line break.
QStringList DisplayLines(QPlainTextEdit& box);

// The chosen path with ".html" appended when it has no extension.
QString WithReportExtension(const QString& path);

}  // namespace zirvelon::ui
