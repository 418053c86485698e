/*
 * The options dialog edits one grid's header and cell sizes, its font, its default justification
 * and whether its margins are frozen. ShowForGrid binds the grid, fills the boxes with their
 * signals blocked and runs the dialog modally. During that run, every spin, radio and font Apply
 * change goes straight to the bound grid through the handlers. The freeze box is applied only when
 * the dialog closes. After that the grid is unbound. In proportional mode the column widths and
 * row heights are saved when the dialog opens, and the cell boxes scale them by percentage;
 * otherwise the boxes set the default cell sizes in pixels. showing_ keeps a second call from
 * rebinding while the dialog is open.
 */
#include "grid/windows/fopcje.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "grid/windows/celledi.h"
#include "grid/windows/fontdialog.h"
#include "platform/gridbase.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffopcje> ffopcje;

namespace {
constexpr int kHelpContext = 60;

QSpinBox* SizeBox(QWidget* parent) {
  auto* s = new QSpinBox(parent);
  // The same range holds for pixels and for percentages, so proportional scaling runs from 10 % to
  // 300 %.
  s->setRange(10, 300);  // three digits at most
  return s;
}
}  // namespace

// The product is taken in 64 bits so that a large size times a percentage cannot overflow int;
// division truncates. Example: 53 % of 75 is 3975 / 100, which gives 39.
int Tffopcje::Percent(int saved, int percent) { return int(int64_t(saved) * percent / 100); }

Tffopcje::Tffopcje(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(ToQ(PL("Kelto")));
  resize(310, 223);
  Panel_gorny = new QLabel(ToQ(PL("Rozmiary, ... ")), this);
  Panel_gorny->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont big = Panel_gorny->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  Panel_gorny->setFont(big);
  Panel_gorny->setStyleSheet(QStringLiteral("color: navy;"));

  Label1 = new QLabel(ToQ(PL("Szerokość marginesu")), this);
  Label2 = new QLabel(ToQ(PL("Wysokość marginesu")), this);
  Label3 = new QLabel(ToQ(PL("Szerokość oczek")), this);
  Label4 = new QLabel(ToQ(PL("Wysokość oczek")), this);
  SpinEdit1 = SizeBox(this);
  SpinEdit2 = SizeBox(this);
  SpinEdit3 = SizeBox(this);
  SpinEdit4 = SizeBox(this);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  Button1 = new QPushButton(ToQ(PL("Czcionka...")), this);
  Button1->setToolTip(ToQ(PL("Czcionka w tabelach")));
  Button2 = new QPushButton(ToQ(PL("Zamknij")), this);
  GroupBox1 = new QGroupBox(ToQ(PL("Wyrównanie")), this);
  RadioButton1 = new QRadioButton(ToQ(PL("Do lewej")), GroupBox1);
  RadioButton2 = new QRadioButton(ToQ(PL("Centralnie")), GroupBox1);
  RadioButton3 = new QRadioButton(ToQ(PL("Do prawej")), GroupBox1);
  RadioButton1->setChecked(true);
  auto* radios = new QVBoxLayout(GroupBox1);
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) radios->addWidget(b);
  CheckBox1 = new QCheckBox(ToQ(PL("Unieruchom marginesy tabeli")), this);
  FontDialog1 = new TGridFontDialog(this);

  auto* g = new QGridLayout(this);
  g->addWidget(Panel_gorny, 0, 0, 1, 3);
  QLabel* labels[] = {Label1, Label2, Label3, Label4};
  QSpinBox* spins[] = {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4};
  for (int i = 0; i < 4; ++i) {
    g->addWidget(labels[i], 1 + i, 0);
    g->addWidget(spins[i], 1 + i, 1);
  }
  g->addWidget(GroupBox1, 1, 2, 4, 1);
  g->addWidget(bevel, 5, 0, 1, 3);
  g->addWidget(CheckBox1, 6, 0, 1, 3);
  g->addWidget(Button1, 7, 0);
  g->addWidget(Button2, 7, 2);

  connect(SpinEdit1, &QSpinBox::valueChanged, this, &Tffopcje::SpinEdit1Change);
  connect(SpinEdit2, &QSpinBox::valueChanged, this, &Tffopcje::SpinEdit2Change);
  connect(SpinEdit3, &QSpinBox::valueChanged, this, &Tffopcje::SpinEdit3Change);
  connect(SpinEdit4, &QSpinBox::valueChanged, this, &Tffopcje::SpinEdit4Change);
  connect(Button1, &QPushButton::clicked, this, &Tffopcje::Button1Click);
  // Closing accepts: changes have already reached the grid, so there is nothing to undo.
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RadioClick();
    });
  // A font applied from inside the font dialog reaches the grid straight away; the null check
  // covers the time when no grid is bound.
  FontDialog1->OnApply = [this](const TGridFont& f) {
    if (Grid) Grid->SetFont(f);
  };
  // A dialog border: not sizeable.
  setFixedSize(QSize(310, 223).expandedTo(minimumSizeHint()));
}

void Tffopcje::ShowForGrid(TCellEdi* grid, bool proportional, bool showFreeze) {
  // A second press on the corner (a double click) may arrive while the
  // dialog shows: it must not rebind it nor save the sizes again.
  if (showing_ || !grid) {
    // Re-entry only brings the open dialog forward; a null grid is ignored.
    if (showing_ && isVisible()) activateWindow();
    return;
  }
  showing_ = true;
  Grid = grid;
  Proportional = proportional;
  {
    // Filling the boxes is not a change: no handler runs.
    const QSignalBlocker b1(SpinEdit1), b2(SpinEdit2), b3(SpinEdit3), b4(SpinEdit4);
    const QSignalBlocker r1(RadioButton1), r2(RadioButton2), r3(RadioButton3), c1(CheckBox1);
    SpinEdit1->setValue(grid->SzerInfo());
    SpinEdit2->setValue(grid->WysInfo());
    // Both vectors are cleared first, so sizes saved for an earlier grid never scale this one.
    SavedColWidths.clear();
    SavedRowHeights.clear();
    if (proportional) {
      for (int x = 0; x < grid->Ilx(); ++x) SavedColWidths.push_back(grid->ColWidth(x));
      for (int y = 0; y < grid->Ily(); ++y) SavedRowHeights.push_back(grid->RowHeight(y));
      // 100 % means the saved sizes are unchanged.
      SpinEdit3->setValue(100);
      SpinEdit4->setValue(100);
    } else {
      SpinEdit3->setValue(grid->DefaultSzerIo());
      SpinEdit4->setValue(grid->DefaultWysIo());
    }
    switch (grid->DefaultJust()) {
      case Centralnie:
        RadioButton2->setChecked(true);
        break;
      case Prawo:
        RadioButton3->setChecked(true);
        break;
      default:
        RadioButton1->setChecked(true);
        break;
    }
    CheckBox1->setChecked(grid->FreezeMargins != 0);
    CheckBox1->setVisible(showFreeze);
  }
  QCoreApplication::processEvents();
  SpinEdit1->setFocus();
  // Every change happens inside this modal run, through the connected handlers.
  modal::Exec(*this);
  SavedColWidths.clear();
  SavedRowHeights.clear();
  // The freeze flag is written back only if the box differs from the grid, and the grid is then
  // repainted in full.
  if (showFreeze && CheckBox1->isChecked() != (Grid->FreezeMargins != 0)) {
    Grid->FreezeMargins = CheckBox1->isChecked() ? 1 : 0;
    Grid->RefreshAll();
  }
  // Once Grid is null, a late Apply or spin signal finds no grid and does nothing.
  Grid = nullptr;
  showing_ = false;
}

void Tffopcje::SpinEdit1Change(int v) {
  if (Grid) Grid->SetSzerInfo(v);
}

void Tffopcje::SpinEdit2Change(int v) {
  if (Grid) Grid->SetWysInfo(v);
}

void Tffopcje::SpinEdit3Change(int v) {
  if (!Grid) return;
  if (!Proportional) {
    Grid->SetDefaultSzerIo(v);
    return;
  }
  // The loop is bounded by both the saved count and the grid's current count, so a grid that lost
  // columns in the meantime is not indexed past its end. Example: a saved width of 80 at 150 %
  // becomes 120.
  for (int x = 0; x < int(SavedColWidths.size()) && x < Grid->Ilx(); ++x)
    Grid->SetColWidth(x, Percent(SavedColWidths[size_t(x)], v));
}

void Tffopcje::SpinEdit4Change(int v) {
  if (!Grid) return;
  if (!Proportional) {
    Grid->SetDefaultWysIo(v);
    return;
  }
  for (int y = 0; y < int(SavedRowHeights.size()) && y < Grid->Ily(); ++y)
    Grid->SetRowHeight(y, Percent(SavedRowHeights[size_t(y)], v));
}

void Tffopcje::Button1Click() {
  if (!Grid) return;
  FontDialog1->SetGridFont(Grid->Font());
  // Grid is checked again after the nested modal run, before the chosen font is set.
  if (FontDialog1->Execute() && Grid) Grid->SetFont(FontDialog1->GridFont());
}

void Tffopcje::RadioClick() {
  if (!Grid) return;
  if (RadioButton1->isChecked()) Grid->SetDefaultJust(Lewo);
  if (RadioButton2->isChecked()) Grid->SetDefaultJust(Centralnie);
  if (RadioButton3->isChecked()) Grid->SetDefaultJust(Prawo);
}

void Tffopcje::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  CentreOnScreen(*this);
}

// Esc accepts just like Enter, because the dialog has no cancel; F1 opens this dialog's help
// context.
void Tffopcje::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      accept();
      return;
    case Qt::Key_F1:
      help::ShowContext(kHelpContext);
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}
