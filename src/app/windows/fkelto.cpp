/*
 * Builds the contact window as a fixed 248 by 110 dialog with white text on black, a logo and
 * three plain-text labels, centred on the screen, and runs it modally through Execute. The
 * web-address label is tinted cyan and watched by the dialog's own event filter. That filter turns
 * a left-button release inside the label into Label1Click, which asks the desktop to open the same
 * address the label shows.
 */
#include "app/windows/fkelto.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include "data/weblink.h"
#include "platform/controls.h"
#include "platform/glyphs.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffkelto> ffkelto;

namespace {
// Invented details that belong to nobody.
constexpr const char* kStreet = "ul. Zmyślona 0, Nibyłów";
constexpr const char* kPhone = "tel. 000 000 000";

QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps the street, telephone and address strings from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  label->adjustSize();
  return label;
}
}  // namespace

Tffkelto::Tffkelto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ffkelto"));
  setWindowTitle(QStringLiteral(" "));
  setFont(FormFont());
  setFixedSize(248, 110);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);

  Image1 = new QLabel(this);
  const QPixmap logo = glyphs::Glyph(QStringLiteral("LOGO"));
  Image1->setPixmap(logo);
  // When the glyph named "LOGO" gives no pixmap, the label still takes a 69 by 70 area at the same
  // place, so the space at the right stays reserved.
  Image1->setGeometry(QRect(QPoint(160, 8), logo.isNull() ? QSize(69, 70) : logo.size()));

  Label2 = MakeLabel(this, 8, 56, ToQ(PL(kStreet)));
  Label3 = MakeLabel(this, 8, 72, ToQ(PL(kPhone)));
  Label1 = MakeLabel(this, 8, 88, QString::fromLatin1(kKeltoAddress));
  QPalette link = Label1->palette();
  link.setColor(QPalette::WindowText, QColor(0, 255, 255));
  Label1->setPalette(link);
  Label1->setCursor(Qt::DragMoveCursor);
  Label1->installEventFilter(this);

  CentreOnScreen(*this);
}

Tffkelto::~Tffkelto() = default;

int Tffkelto::Execute() { return modal::Exec(*this); }

void Tffkelto::Label1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kKeltoAddress))); }

bool Tffkelto::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Label1 && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
      Label1->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
    GuardEvent([this] { Label1Click(); });
    return true;
  }
  return QDialog::eventFilter(watched, e);
}
