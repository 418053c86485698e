#include "data/windows/fpl_err.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <memory>
#include <string>

#include "data/limits.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffpl_err> ffpl_err;

Tffpl_err::~Tffpl_err() {
  if (GetErrorReporter() == this) SetErrorReporter(nullptr);
}

Tffpl_err::Tffpl_err(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(ToQ(PL("Błąd w programie")));
  setFixedSize(567, 48);
  setFont(FormFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(kRed));
  setPalette(pal);
  setAutoFillBackground(true);

  tekst = new QLabel(this);
  tekst->move(8, 8);
  tekst->setTextFormat(Qt::PlainText);
  QFont bold = font();
  bold.setBold(true);
  bold.setPixelSize(16);
  tekst->setFont(bold);
  QPalette lp = tekst->palette();
  lp.setColor(QPalette::WindowText, ToQColor(kWhite));
  tekst->setPalette(lp);
  tekst->installEventFilter(this);

  // The system's reason behind a file's message, on a line of its own under
  // it; the window grows to show it only when there is one.
  detail = new QLabel(this);
  detail->setGeometry(8, 44, 551, 16);
  detail->setTextFormat(Qt::PlainText);
  detail->setPalette(lp);
  detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  detail->hide();

  const ToolButton<Tffpl_err> buttons[] = {
      {&Tffpl_err::SpeedButton1, QRect(488, 8, 32, 32), "Skomentuj", "INFO", &Tffpl_err::SpeedButton1Click},
      {&Tffpl_err::SpeedButton2, QRect(528, 8, 32, 32), "Zamknij", "KONIEC", &Tffpl_err::FormClick},
  };
  MakeToolButtons(*this, this, buttons);
}

void Tffpl_err::SetDetail(const std::string& reason) {
  // The reason comes from the system in its own encoding, not CP1250.
  detail->setText(QString::fromLocal8Bit(reason.c_str()));
  detail->setToolTip(detail->text());
  detail->setVisible(!reason.empty());
  setFixedSize(567, reason.empty() ? 48 : 66);
}

void Tffpl_err::ShowError(int code, const AnsiString& text, int helpTopic) {
  errorHelpContext = helpTopic;
  HelpContext = helpTopic;
  // No raiser passes a code without a text; should one come, the user still
  // sees which error it was.
  tekst->setText(ToQ(text.empty() ? PL(" Błąd nr ") + std::to_string(code) : text));
  tekst->adjustSize();
  if (!isVisible()) modal::Exec(*this);
}

void Tffpl_err::FormClick() { reject(); }

void Tffpl_err::SpeedButton1Click() { help::ShowContext(errorHelpContext); }

bool Tffpl_err::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tekst && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton && tekst->rect().contains(me->position().toPoint())) FormClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void Tffpl_err::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    FormClick();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

void Tffpl_err::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    help::ShowContext(HelpContext);
    return;
  }
  // Any key that types a character closes (Esc, Enter and Space included);
  // keys that type nothing (Shift, arrows, F-keys) do not.
  if (!event->text().isEmpty()) {
    FormClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Tffpl_err::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}
