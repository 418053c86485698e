// The how-many dialog: a number typed into a three-character edit, clamped to
// the room left in the list; Esc adds nothing, the close box the default.
#include "app/dialogs/fdodaj.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "data/numtext.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffdodaj> ffdodaj;

namespace {
void Fill(Tffdodaj& d, int countSoFar, int maximum, int def) {
  d.countSoFar = countSoFar;
  d.maximum = maximum;
  d.result = def;
  d.Label2->setText(QString::number(countSoFar));
  d.Edit1->setText(QString::number(def));
}
}  // namespace

Tffdodaj::Tffdodaj(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ffdodaj"));
  setWindowTitle(ToQ(PL("Dodaj")));
  setFont(FormFont());
  setFixedSize(185, 99);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, 185, 49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  const ToolButton<Tffdodaj> buttons[] = {
      {&Tffdodaj::SpeedButton1, QRect(8, 8, 32, 32), "Zamknij", "KONIEC", &Tffdodaj::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);
  Label1 = new QLabel(ToQ(PL("Dotychczas:")), Panel1);
  Label1->setGeometry(48, 16, 72, 16);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Bevel1 = new QFrame(Panel1);
  Bevel1->setGeometry(126, 12, 50, 24);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Label2 = new QLabel(Bevel1);
  Label2->setGeometry(2, 2, 46, 20);
  Label2->setAlignment(Qt::AlignCenter);

  Label3 = new QLabel(ToQ(PL("Ile dodać?")), this);
  Label3->setGeometry(16, 66, 80, 16);
  Edit1 = new QLineEdit(QStringLiteral("1"), this);
  Edit1->setGeometry(104, 62, 48, 21);
  Edit1->setMaxLength(3);
  Edit1->setFocus();
}

int Tffdodaj::AskHowMany(int countSoFar, int maximum, int def) {
  Fill(*this, countSoFar, maximum, def);
  // Showing focuses the edit as a Tab would, so the default is typed over.
  Edit1->setFocus();
  // Over the window that asks, not where the last one was.
  if (const QWidget* asker = modal::OpenerOf(*this)) CentreOver(*this, *asker);
  modal::Exec(*this);
  return result;
}

void Tffdodaj::SetValues(int countSoFar, int maximum, int def) { Fill(*this, countSoFar, maximum, def); }

void Tffdodaj::SpeedButton1Click() {
  // A list already at (or over) its limit takes nothing, never a negative count.
  result = TNumberText(FromQ(Edit1->text())).ToInt(0, std::max(0, maximum - countSoFar));
  accept();
}

void Tffdodaj::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      GuardEvent([this] { SpeedButton1Click(); });
      return;
    case Qt::Key_Escape:
      event->accept();
      result = 0;
      reject();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
