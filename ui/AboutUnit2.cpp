#include "ui/AboutUnit2.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "resources/Product.h"
#include "ui/Dialogs.h"
#include "ui/WindowFont.h"

namespace zirvelon::ui {

TForm2* Form2 = nullptr;

namespace {

// The about text, 21 lines; trailing blanks belong to the lines.
QString AboutText() {
  QStringList lines = {
      QStringLiteral("Программа гадания по нумерологии."),
      QStringLiteral("Алгоритм взят в книге Орвено "),
      QStringLiteral("«ЧЕРНАЯ МАГИЯ». "),
      QString(),
      QStringLiteral("Введите имя, фамилию и имя которым вы "),
      QStringLiteral("представляетесь во время знакомства (ник)"),
      QStringLiteral("В поле даты введите дату своего рождения."),
      QStringLiteral("Нажмите кнопку «Результат»"),
      QString(),
      QStringLiteral("В текстовом поле вы можете видеть расшифровку "),
      QStringLiteral("своего имени и даты. Все поля в программе не являются "),
      QStringLiteral("обязательными вы можете гадать по одному или более "),
      QStringLiteral("показателю, например, только по имени и имени которым вы "),
      QStringLiteral("представляетесь."),
      QString(),
  };
  for (const char* line : product::kAboutDevelopersLines) lines << QString::fromUtf8(line);
  lines << QString() << QString::fromUtf8(product::kAboutDownloadLine) << QString::fromUtf8(product::kWebAddress);
  return lines.join(QLatin1Char('\n'));
}

// Centres the dialog on the screen that holds the active window, or on the
// primary screen when there is none; it never starts above or left of it.
void CentreOnScreen(QWidget& dialog, const QWidget* activeWindow) {
  const QScreen* screen = activeWindow ? activeWindow->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  dialog.winId();  // the native window, so that the size includes its frame
  const QSize size = dialog.frameGeometry().size();
  dialog.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
              area.top() + std::max(0, (area.height() - size.height()) / 2));
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setupUi(this);
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  setFont(WindowFont(14));  // the dialog's font, which the OK button takes

  Label1->setFont(WindowFont(11, true));
  Label1->setText(QString::fromUtf8(product::kCopyrightNotice));
  Label1->adjustSize();

  Label2->setFont(WindowFont(13, true));
  QPalette navy = Label2->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Label2->setPalette(navy);
  Label2->setText(QString::fromUtf8(product::kWebAddressCaption));
  Label2->adjustSize();
  Label2->installEventFilter(this);

  Memo1->setFont(WindowFont(11));
  Memo1->setPlainText(AboutText());

  Button1->setFocus();
}

void TForm2::Label2Click() { OpenUrl(QUrl(QString::fromUtf8(product::kWebAddress))); }

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  // A click is a left-button release over the label that was pressed on it.
  if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && Label2->rect().contains(mouse->position().toPoint())) Label2Click();
  }
  return QDialog::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel button, so Escape does not close it; the close
  // box and Alt+F4 do.
  if (event->matches(QKeySequence::Cancel)) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowAboutDialog(QWidget* activeWindow) {
  // Destroys the dialog and empties Form2 however the showing ends.
  struct Closing {
    ~Closing() { delete std::exchange(Form2, nullptr); }
  } closing;
  Form2 = new TForm2(activeWindow);
  CentreOnScreen(*Form2, activeWindow);
  Form2->exec();
}

}  // namespace zirvelon::ui
