// The main window: the personal data (four text fields and the birth-date
// picker), the result box, the Result, Clear and Save-as buttons and the menu
// bar with About and Exit. The controls, built from Unit1.ui, keep their form
// names and are the only state of the window: the personal data and the
// listing are read from them where they are needed.
#pragma once

#include <QMainWindow>

#include "output/ResultListing.h"
#include "qt/RegionalSettings.h"
#include "ui_Unit1.h"

namespace zirvelon::ui {

class TForm1 : public QMainWindow, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window from its form and runs FormCreate; an error there is
  // shown at once, before the window appears.
  explicit TForm1(QWidget* parent = nullptr);

  // Start-up: the alphabet, the nine texts emptied and loaded, the picker on
  // today. A load error ends it at once and leaves the picker on its design
  // date, 21 July 2005.
  void FormCreate();

  // Reads "shifr.dat" into NumberTexts, appending to what the table holds:
  // the first of the places that qt/DataFiles.h searches that has it (the
  // working folder, the user's own folder, the installed one).
  void LoadNumberTexts();

  // The key filter of the four text fields, one rule for all: a typed letter
  // that is not one of А to я is discarded by setting Key to 0. Digits,
  // blanks, punctuation and control keys such as Backspace pass. Key is a
  // character of Windows-1251: the window gives the filter a character that
  // Windows-1251 lacks as the "?" that it becomes.
  static void FirstNameKeyPress(char32_t& Key);

  void FirstNameChange();  // a change of FirstName enables Result
  void Button2Click();     // Result
  void Button1Click();     // Clear
  void Button3Click();     // Save as: the dialog, the extension rule, the overwrite question

  // Writes the HTML report of the reading to FileName: the fields and the
  // picker as they stand now, today's date and the time, and the lines of
  // Memo1 as it displays them. A failure is thrown as a FileError and leaves
  // an earlier file of that name as it was.
  void WriteReport(const QString& FileName);

  void N6Click();  // About
  void N5Click();  // Exit

  // The regional settings of the picker, the listing and the report; tests
  // put fixed ones here. The time comes from qt::Now().
  qt::RegionalSettings Regional;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The four fields and the picker as they stand, in Windows-1251.
  PersonalData PersonalDataInFields() const;
  bool DateTimePicker1Settled();
  void SetFonts();
  void CentreOnDesktop();

  // The folder of this run's last save, where the next save dialog opens.
  QString lastSaveFolder_;
};

}  // namespace zirvelon::ui
