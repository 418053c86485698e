/*
 * Runs the plan's data checks in a modal window and shows one grid row per check: its name, its
 * result text, aqua when passed and red when not. Execute clears the results and arms a run. The
 * first window activation after that runs RunChecks on the window's own plan, or on the global one
 * when none was given, with this window as the report. Each finished row then repaints, and
 * painting gets through while input stays blocked. Esc, Enter and Return close only when no run is
 * going on; F1 opens the help topic.
 */
#include "engine/windows/fkontrol.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/colours.h"
#include "engine/plan.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/inputguard.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffkontrola> ffkontrola;

Tffkontrola::Tffkontrola(TPlan* plan, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      plan_(plan) {
  setObjectName(QStringLiteral("ffkontrola"));
  setWindowTitle(QStringLiteral("Korvex 2001"));
  setFont(FormFont());
  resize(570, 458);

  Panel1 = new QFrame(this);
  Panel1->setFixedHeight(49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  auto* caption = new QLabel(ToQ(PL("Kontrola danych ")), Panel1);
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(48, 0, 4, 0);
  panelLayout->addWidget(caption);
  const ToolButton<Tffkontrola> buttons[] = {
      {&Tffkontrola::SpeedButton1, QRect(8, 8, 32, 32), "Zamknij", "KONIEC", &Tffkontrola::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->SetIlx(2);
  CellEdi1->SetIly(kCheckRows);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetDefaultSzerIo(300);
  CellEdi1->SetColWidth(1, 200);
  BindGrid(*CellEdi1, *this).Oczko(&Tffkontrola::CellEdi1Oczko);
  // The form sees the keys first: Esc and Enter close from the grid too.
  CellEdi1->installEventFilter(this);

  StackPanelAndGrid(*this, Panel1, CellEdi1);
  CellEdi1->setFocus();
  CentreOnScreen(*this);
}

Tffkontrola::~Tffkontrola() = default;

// The checks do not run here: arming runOnActivate_ leaves them to the first activation of the
// shown window, and the reset keeps the last run's rows from showing.
int Tffkontrola::Execute() {
  results_.Reset();
  runOnActivate_ = true;
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
  return modal::Exec(*this);
}

void Tffkontrola::FormActivate() {
  // Activation can come again, even from the processEvents inside a run, so only the first one
  // after Execute runs the checks and running_ keeps a second run from starting.
  if (!runOnActivate_ || running_) return;
  TPlan* plan = plan_ ? plan_ : Plan;
  if (!plan) return;
  running_ = true;
  // Clears both flags however the run ends, an exception included, so a later activation does not
  // rerun and the closing keys work again.
  struct Done {
    Tffkontrola& w;
    ~Done() {
      w.running_ = false;
      w.runOnActivate_ = false;
    }
  } done{*this};
  // The repairs mark the data modified themselves, row by row (edit scopes).
  RunChecks(*plan, results_, this);
  CellEdi1->RefreshAll();
}

void Tffkontrola::LetPaintingThrough() {
  InputGuard guard;  // the window is modal: no input at all while the checks run
  // Called by the run between rows, so repaints such as RowDone's reach the screen before the
  // checks finish.
  QCoreApplication::processEvents();
}

void Tffkontrola::RowDone(int row) { CellEdi1->RefreshRow(row); }

void Tffkontrola::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (y < 0 || y >= kCheckRows) return;
  cell.Color = results_.passed[size_t(y)] ? kAqua : kRed;
  if (x == 0)
    cell.Text[0] = CheckRowName(y);
  else if (x == 1)
    cell.Text[0] = results_.results[size_t(y)];
}

void Tffkontrola::SpeedButton1Click() { accept(); }

bool Tffkontrola::FormKeyPress(int key) {
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // During a run the closing keys are swallowed without closing.
      if (!running_) accept();
      return true;
    case Qt::Key_F1:
      help::ShowContext(HelpContext);
      return true;
    default:
      return false;
  }
}

bool Tffkontrola::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) GuardEvent([this] { FormActivate(); });
  return QDialog::event(e);
}

bool Tffkontrola::eventFilter(QObject* watched, QEvent* e) {
  // Keys reaching the grid go through the same handling as the form's own, so Esc and Enter close
  // from there too.
  if (e->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(e)->key())) return true;
  return QDialog::eventFilter(watched, e);
}

void Tffkontrola::keyPressEvent(QKeyEvent* e) {
  if (!FormKeyPress(e->key())) QDialog::keyPressEvent(e);
}
