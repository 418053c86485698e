/*
 * Shows the five selection counts of a TWsad, one button and count label per dimension in columns,
 * with the "Z pozycji kursora w Planie" box bound to the settings' scopeFromCursor state. Execute
 * fits the selections to the school, refreshes the box and counts and runs the window modally; a
 * dimension button binds the owned Picker to that selection, runs it modally and refreshes the
 * counts. The box writes into the settings when toggled, and a subscription brings every settings
 * change back into the box and enables or disables the class and slot columns. The destructor
 * drops that subscription.
 */
#include "engine/windows/fwsad.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <memory>

#include "engine/windows/fpodwsad.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
// Indexed by WsadDimension, so the order must stay that of the enum.
constexpr const char* kButtonCaptions[kWsadDimensions] = {"Oddziały", "Godziny", "Nauczyciele", "Przedmioty",
                                                          "Sale"};
// Column d starts at 8 + 84·d; the fifth (d = 4) spans 344 to 422, and the window width 2·8 + 4·84
// + 78 = 430 leaves an 8-pixel margin on the right.
constexpr int kColumnLeft = 8, kColumnStep = 84, kColumnWidth = 78;

// Takes effect only on labels with autoFillBackground, as set for the count labels.
void SetBackground(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::Window, colour);
  label->setPalette(p);
}
}  // namespace

TOwned<Tffwsad> ffwsad;

Tffwsad::Tffwsad(TWsad& scope, TPlanSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      scope_(scope),
      settings_(settings) {
  setObjectName(QStringLiteral("ffwsad"));
  setWindowTitle(ToQ(PL("Wsad")));
  setFont(FormFont());
  setFixedSize(2 * kColumnLeft + 4 * kColumnStep + kColumnWidth, 160);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, width(), 49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  const ToolButton<Tffwsad> panelButtons[] = {
      {&Tffwsad::SpeedButton1, QRect(8, 8, 32, 32), "Zaznacz wszystko", "WSZYSTKO",
       &Tffwsad::SpeedButton1Click},
      {&Tffwsad::SpeedButton2, QRect(40, 8, 32, 32), "Nie zaznaczaj niczego", "NIC",
       &Tffwsad::SpeedButton2Click},
      {&Tffwsad::SpeedButton3, QRect(80, 8, 32, 32), "Informacja o zaawansowaniu", "INFO",
       &Tffwsad::SpeedButton3Click},
      {&Tffwsad::SpeedButton4, QRect(120, 8, 32, 32), "Zamknij", "KONIEC", &Tffwsad::SpeedButton4Click},
  };
  MakeToolButtons(*this, Panel1, panelButtons);

  for (int d = 0; d < kWsadDimensions; ++d) {
    const int left = kColumnLeft + d * kColumnStep;
    auto* b = new QPushButton(ToQ(PL(kButtonCaptions[d])), this);
    b->setGeometry(left, 60, kColumnWidth, 25);
    // d is captured by value, so each button reports its own dimension.
    connect(b, &QPushButton::clicked, this, [this, d] { ButtonClick(WsadDimension(d)); });
    buttons[size_t(d)] = b;
    auto* bevel = new QFrame(this);
    bevel->setGeometry(left, 90, kColumnWidth, 22);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* l = new QLabel(QStringLiteral("100"), this);
    l->setGeometry(left + 2, 92, kColumnWidth - 4, 18);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    labels[size_t(d)] = l;
  }
  // The numbered fields point at the same widgets as the arrays.
  Button1 = buttons[0], Button2 = buttons[1], Button3 = buttons[2], Button4 = buttons[3],
  Button5 = buttons[4];
  Label1 = labels[0], Label2 = labels[1], Label3 = labels[2], Label4 = labels[3], Label5 = labels[4];

  CheckBox1 = new QCheckBox(ToQ(PL("Z pozycji kursora w Planie")), this);
  CheckBox1->setGeometry(kColumnLeft, 124, 250, 20);
  // Toggled, not clicked: the box is the settings' state however it is set.
  connect(CheckBox1, &QCheckBox::toggled, this,
          [this](bool on) { settings_.scopeFromCursor.SetChecked(on); });
  // The subscription holds this; the destructor must unsubscribe, since the settings outlive the
  // window.
  subscription_ = settings_.scopeFromCursor.Subscribe([this](bool) { ShowFromCursorState(); });
  ShowFromCursorState();
  Button3->setFocus();
  // The picker opens over the scope window and lives with it.
  Picker = new Tffpodwsad(this);
}

Tffwsad::~Tffwsad() {
  settings_.scopeFromCursor.Unsubscribe(subscription_);
  // The picker is a Qt child of this window and goes with it, so the global must not keep pointing
  // at it.
  if (ffpodwsad == Picker) ffpodwsad = nullptr;
}

void Tffwsad::ShowFromCursorState() {
  const TCheckState& box = settings_.scopeFromCursor;
  {
    // Blocked so that copying the settings into the box does not fire toggled and write the same
    // state back into the settings.
    const QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(box.Checked());
  }
  CheckBox1->setEnabled(box.Enabled());
  // While the box is checked, classes (0) and slots (1) follow the plan's cursor, so their buttons
  // and counts are disabled.
  const bool editable = !box.Checked();
  for (int d : {0, 1}) {
    buttons[size_t(d)]->setEnabled(editable);
    labels[size_t(d)]->setEnabled(editable);
  }
}

int Tffwsad::Execute() {
  // Fitting first makes the counts match the school's current lists.
  scope_.FitToData();
  ShowFromCursorState();
  UpdateCounts();
  Button3->setFocus();
  return modal::Exec(*this);
}

void Tffwsad::UpdateCounts() {
  for (int d = 0; d < kWsadDimensions; ++d) {
    const uint32_t n = scope_.CountOf(WsadDimension(d));
    QLabel* l = labels[size_t(d)];
    l->setText(QString::number(n));
    // A nonzero count takes the button colour back, undoing an earlier red.
    SetBackground(l, n == 0 ? ToQColor(kRed) : palette().color(QPalette::Button));
  }
}

void Tffwsad::SpeedButton1Click() {
  scope_.SelectAll();
  UpdateCounts();
}

void Tffwsad::SpeedButton2Click() {
  scope_.SelectNone();
  UpdateCounts();
}

void Tffwsad::SpeedButton3Click() {
  if (IProgramShell* shell = ProgramShell()) shell->ShowProgress();
}

void Tffwsad::SpeedButton4Click() { accept(); }

void Tffwsad::ButtonClick(WsadDimension d) {
  // Calls that bypass a disabled button still cannot edit a cursor-driven selection.
  if (!buttons[size_t(d)]->isEnabled()) return;
  scope_.FitToData();
  // The picker edits the scope's selection in place; its modal result is not needed.
  Picker->BindDimension(scope_.Selection(d), d);
  modal::Exec(*Picker);
  UpdateCounts();
}

void Tffwsad::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Edits are already in the scope, so rejecting here undoes nothing.
      reject();
      return;
    case Qt::Key_F1:
      help::ShowContext(HelpContext);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
