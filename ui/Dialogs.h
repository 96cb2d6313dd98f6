// The program's modal questions and messages, and the desktop's URL opener,
// behind one seam: while a DialogScript exists, they take their answers from
// it and record what was asked instead of showing anything, so tests never
// block.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <optional>

class QWidget;

namespace zirvelon::ui {

// The application's default error display: a modal box captioned with the
// application title, the stop icon and one OK; the text is the message with
// a full stop added by the program's rule, and details, where there are
// any, stand beneath it (the box's informative text).
void ShowError(QWidget* parent, const QString& message, const QString& details = QString());

// A resizable save-file dialog with the given name filter, shown without its
// pattern part ("HTML file *.html (*.html)" shows as "HTML file *.html"),
// opened in the folder start, or in start's folder with its name filled in
// when start is no folder. It adds no extension, not even on Windows, where
// it is the system's own dialog with its own title, and asks nothing about
// existing files: the caller decides the final name and asks. Nothing when
// cancelled.
std::optional<QString> GetSaveFileName(QWidget* parent, const QString& filter, const QString& start = QString());

// Where a first save dialog opens: in the working folder, unless that is the
// program's own folder (as when the program was started from a menu
// shortcut) or a folder in which the user may not create files; then in the
// user's Documents folder, or the home folder where there is none.
QString FirstSaveFolder();

// Asks whether an existing file may be replaced, showing its path with the
// system's separators.
bool ConfirmOverwrite(QWidget* parent, const QString& path);

// Asks the desktop to open a web address; the outcome is not reported.
void OpenUrl(const QUrl& url);

struct DialogScript {
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Answers, taken from the front; an empty queue answers "cancel" / "no".
  std::deque<std::optional<QString>> nextSaveFileNames;
  std::deque<bool> nextOverwriteAnswers;

  // What was asked or shown.
  QStringList errors;              // error box texts, full stop included
  QStringList errorDetails;        // the line beneath each, empty where there is none
  QStringList saveFilters;         // filter of each save dialog
  QStringList saveStarts;          // where each save dialog opened
  QStringList overwriteQuestions;  // path of each question, as shown
  QList<QUrl> openedUrls;
};

}  // namespace zirvelon::ui
