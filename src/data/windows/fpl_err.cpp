#include "data/windows/fpl_err.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "data/limits.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffpl_err> ffpl_err;

namespace {
// The detail's place under the message line, as wide as the design allows.
constexpr int kDetailLeft = 8, kDetailTop = 44, kDetailBottomMargin = 6;
constexpr int kDetailWidth = 567 - 2 * kDetailLeft;
}  // namespace

Tffpl_err::~Tffpl_err() {
  if (GetErrorReporter() == this) SetErrorReporter(nullptr);
}

Tffpl_err::Tffpl_err(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(ToQ(PL("Błąd w programie")));
  setFixedSize(kDesigned);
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

  // What happened to a file, under the message: shown whole, wrapped at
  // spaces and after the slashes of a path (anywhere in a word longer than a
  // line), and selectable, so a path copied from it is the real one. The
  // window grows downwards to its lines only when there is a detail. It
  // takes no focus, so that a typed key still closes the window; the window
  // passes it the keys that copy.
  detail = new QTextEdit(this);
  detail->setReadOnly(true);
  detail->setAcceptRichText(false);
  detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  detail->setFocusPolicy(Qt::NoFocus);
  detail->setFrameShape(QFrame::NoFrame);
  detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detail->setLineWrapMode(QTextEdit::WidgetWidth);
  detail->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  detail->document()->setDocumentMargin(0);
  QPalette dp = detail->palette();
  dp.setColor(QPalette::Base, ToQColor(kRed));
  dp.setColor(QPalette::Text, ToQColor(kWhite));
  detail->setPalette(dp);
  detail->setGeometry(kDetailLeft, kDetailTop, kDetailWidth, 16);
  detail->hide();

  const ToolButton<Tffpl_err> buttons[] = {
      {&Tffpl_err::SpeedButton1, QRect(488, 8, 32, 32), "Skomentuj", "INFO", &Tffpl_err::SpeedButton1Click},
      {&Tffpl_err::SpeedButton2, QRect(528, 8, 32, 32), "Zamknij", "KONIEC", &Tffpl_err::FormClick},
  };
  MakeToolButtons(*this, this, buttons);
}

void Tffpl_err::SetDetail(const std::string& reason) {
  // The detail is UTF-8, not CP1250.
  detail->setPlainText(QString::fromUtf8(reason.data(), qsizetype(reason.size())));
  detail->setVisible(!reason.empty());
  FitToDetail();
}

void Tffpl_err::FitToDetail() {
  if (detail->isHidden()) {
    setFixedSize(kDesigned);
  } else {
    QTextDocument& doc = *detail->document();
    doc.setTextWidth(kDetailWidth);
    const int needed = int(std::ceil(doc.size().height()));
    // No detail a file gives comes near a screen's height; should one, it
    // scrolls within the screen rather than run off it.
    int room = needed;
    if (const QScreen* s = screen()) {
      const int frame = FrameOnScreen(*this).height() - height();
      room = s->availableGeometry().height() - frame - kDetailTop - kDetailBottomMargin;
    }
    const int shown = std::max(1, std::min(needed, room));
    detail->setVerticalScrollBarPolicy(needed > shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    detail->setGeometry(kDetailLeft, kDetailTop, kDetailWidth, shown);
    setFixedSize(kDesigned.width(), kDetailTop + shown + kDetailBottomMargin);
  }
  // A window open when the next message comes stays in the screen's middle.
  if (isVisible()) CentreOnScreen(*this);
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
  // The keys that copy the detail, which takes no focus of its own.
  if (detail->isVisible() && event->matches(QKeySequence::SelectAll)) {
    detail->selectAll();
    return;
  }
  if (detail->isVisible() && event->matches(QKeySequence::Copy)) {
    detail->copy();
    return;
  }
  // Any other key that types a character closes (Esc, Enter and Space
  // included); keys that type nothing (Shift, arrows, F-keys) do not.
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
