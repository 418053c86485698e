/*
 * Shows, in a modal dialog, how far the timetable has got: each teacher's and each class's hours
 * to do next to the hours already placed, and in Label3 the sum still to enter. Every
 * non-spontaneous show calls FormShow, which counts all sums into the four vectors; the grids'
 * callbacks then only read those vectors. A press on a row reparents the availability window (left
 * button) or the summary (right button) to this dialog through Borrow. FormClose, Execute and the
 * destructor give borrowed windows back their parent, owner, flags and place through
 * ReturnBorrowed.
 */
#include "plan/fzaawans.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "data/notify.h"
#include "data/numtext.h"
#include "data/school.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "plan/fmprzyd.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/ownerwindow.h"
#include "platform/qtext.h"

TOwned<Tffzaawans> ffzaawans;

namespace {
// Only the four line options are set, so the grids get none of the others.
constexpr TGridOptions kLinesOnly = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
// PlaceGrids lays the panels and both grids out from these four values.
constexpr int kPanel1Height = 81, kPanel2Height = 40;
constexpr int kGridMargin = 8;   // above and below the grids
constexpr int kSideMargin = 17;  // left of the teachers and right of the classes

// Zero while a list does not exist, so row counts and bound checks need no separate null test.
uint32_t Teachers() { return Nauczle ? Nauczle->Count() : 0; }
uint32_t Classes() { return Oddzialy ? Oddzialy->Count() : 0; }

AnsiString IntText(uint32_t v) {
  AnsiString s;
  TNumberText(int(v)).IntText(s);
  return s;
}

// Both grids share this setup: two data columns, "Ile?" and "Wpisano", a 100-wide name column and
// 50-wide data columns.
void SetUpGrid(TCellEdi& grid, const char* name) {
  grid.setObjectName(QLatin1String(name));
  grid.SetOptions(kLinesOnly);
  grid.SetIlx(2);
  grid.SetSzerInfo(100);
  grid.SetDefaultSzerIo(50);
}
}  // namespace

Tffzaawans::Tffzaawans(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ffzaawans"));
  setWindowTitle(ToQ(PL("Zaawansowanie pracy")));
  setFont(FormFont());

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  // The panel's one button closes the dialog, which sends the hide to FormClose.
  const ToolButton<Tffzaawans> buttons[] = {
      {&Tffzaawans::SpeedButton1, QRect(8, 8, 32, 32), "Zamknij", "KONIEC", &Tffzaawans::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  Label4 = new QLabel(ToQ(PL("Do wpisania:")), Panel1);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->move(52, 18);
  Bevel2 = new QFrame(Panel1);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setFrameShape(QFrame::Panel);
  Bevel2->setFrameShadow(QFrame::Sunken);
  Bevel2->setGeometry(124, 8, 64, 32);
  Bevel2->setToolTip(ToQ(PL("Ile do końca?")));
  Label3 = new QLabel(QStringLiteral("1000"), Bevel2);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setGeometry(2, 2, 60, 28);
  {
    QFont f = Label3->font();
    f.setPixelSize(16);
    f.setBold(true);
    Label3->setFont(f);
  }

  ColorGrid1 = new TColorPicker(Panel1, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(200, 8, 136, 32);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  CheckBox1 = new QCheckBox(ToQ(PL("Redukuj godziny nauczyciela w zespołach")), Panel1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(8, 50, 320, 20);
  // Checked on creation, so the first teacher sums are counted with the reduction on;
  // CountTeachers passes this state to TeacherSums.
  CheckBox1->setChecked(true);
  // Clicked, not toggled: only the user's change counts as an edit.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { GuardEvent([this] { CheckBox1Click(); }); });

  CellEdi1 = new TCellEdi(this);
  SetUpGrid(*CellEdi1, "CellEdi1");
  // BindGrid routes each grid's requests to these methods; both grids take CellEdi1TopInfo because
  // their headers are the same.
  BindGrid(*CellEdi1, *this)
      .LeftInfo(&Tffzaawans::CellEdi1LeftInfo)
      .TopInfo(&Tffzaawans::CellEdi1TopInfo)
      .Oczko(&Tffzaawans::CellEdi1Oczko)
      .Akcja(&Tffzaawans::CellEdi1Akcja);
  CellEdi2 = new TCellEdi(this);
  SetUpGrid(*CellEdi2, "CellEdi2");
  BindGrid(*CellEdi2, *this)
      .LeftInfo(&Tffzaawans::CellEdi2LeftInfo)
      .TopInfo(&Tffzaawans::CellEdi1TopInfo)
      .Oczko(&Tffzaawans::CellEdi2Oczko)
      .Akcja(&Tffzaawans::CellEdi2Akcja);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Raised);
  Label1 = new QLabel(ToQ(PL("1. Lewym klawiszem myszki uzyskasz MIKROPLAN.")), Panel2);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(8, 5);
  Label2 = new QLabel(ToQ(PL("2. Prawym klawiszem myszki uzyskasz MIKROPRZYDZIAŁ.")), Panel2);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(8, 21);

  // The form's key preview.
  for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(CellEdi1),
                     static_cast<QObject*>(CellEdi2), static_cast<QObject*>(CheckBox1)})
    o->installEventFilter(this);
  // Laid out at once, before the first resize event of a hidden widget arrives.
  resize(500, 520);
  PlaceGrids();
}

Tffzaawans::~Tffzaawans() {
  // The windows it holds belong to their own owners, which destroy them.
  ReturnBorrowed();
}

// ------------------------------------------------------------ showing

int Tffzaawans::Execute() {
  // Hiding has already returned the windows through FormClose; this second call finds the list
  // empty.
  const int r = modal::Exec(*this);
  ReturnBorrowed();
  return r;
}

void Tffzaawans::CountTeachers() {
  // TeacherSums fills both teacher vectors. Without a program or a teacher list they are left
  // empty, which CellEdi1Oczko marks with dots.
  if (Prog && Nauczle)
    Prog->TeacherSums(CheckBox1->isChecked(), teacherHours_, teacherPlaced_);
  else
    teacherHours_.clear(), teacherPlaced_.clear();
}

void Tffzaawans::FormShow() {
  CountTeachers();
  // Sized to the class count and zeroed, so the grid finds a value for every class even when Prog
  // is null and the loop does not run.
  classHours_.assign(Classes(), 0);
  classPlaced_.assign(Classes(), 0);
  int64_t total = 0;
  for (uint32_t c = 0; c < Classes() && Prog; ++c) {
    classHours_[c] = Prog->ClassCurriculumHours(c);
    classPlaced_[c] = Prog->ClassPlacedHours(c);
    // Counted in int64_t so that more placed than asked for makes the sum smaller rather than
    // wrapping: 30 hours with 32 placed adds -2.
    total += int64_t(classHours_[c]) - int64_t(classPlaced_[c]);
  }
  // A plain number: 0 shows as 0, more placed than asked for as negative.
  Label3->setText(QString::number(total));
  // At least one row even for an empty list; PressOn ignores presses on that row.
  CellEdi1->SetIly(std::max<int>(1, int(Teachers())));
  CellEdi2->SetIly(std::max<int>(1, int(Classes())));
  // Reset on each showing so that FormClose closes only what this showing opened.
  openedDysp = openedMprzydz = 0;
  CellEdi1->RefreshAll();
  CellEdi2->RefreshAll();
  CellEdi1->setFocus();
}

void Tffzaawans::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the program's own show recounts, not a spontaneous one from the window system such as a
  // restore after minimizing.
  if (!event->spontaneous()) GuardEvent([this] { FormShow(); });
}

void Tffzaawans::hideEvent(QHideEvent* event) {
  // Likewise a spontaneous hide, such as minimizing, neither closes the opened windows nor returns
  // them.
  if (!event->spontaneous()) GuardEvent([this] { FormClose(); });
  QDialog::hideEvent(event);
}

void Tffzaawans::FormClose() {
  // The flag and the window's existence are both needed: a window opened by someone else stays
  // open.
  if (openedDysp && ffdysp) ffdysp->close();
  if (openedMprzydz && ffmprzydz) ffmprzydz->close();
  ReturnBorrowed();
}

// ------------------------------------------------------------ the windows it opens

void Tffzaawans::Borrow(QWidget& window) {
  // Already borrowed: recording it again would save this dialog as its parent and lose its real
  // one.
  if (window.parentWidget() == this) return;
  // Saved before reparenting: parent, owner window, flags and place, which ReturnBorrowed
  // restores.
  borrowed_.push_back(
      {&window, window.parentWidget(), OwnerWindow(window), window.windowFlags(), window.geometry()});
  // Keeping its flags keeps it a window of its own, only now above this one.
  window.setParent(this, window.windowFlags());
  SetOwnerWindow(window, this);
  // Puts the window back at its recorded place after the reparenting.
  window.setGeometry(borrowed_.back().geometry);
}

void Tffzaawans::ReturnBorrowed() {
  for (const TBorrowed& b : borrowed_) {
    // A window its owner destroyed has a null QPointer; one that has since got another parent is
    // left alone.
    if (!b.window || b.window->parentWidget() != this) continue;
    // Read before setParent, which hides a widget, so the window keeps the place the user moved it
    // to and shows again if it was visible.
    const QRect now = b.window->geometry();
    const bool shown = b.window->isVisible();
    b.window->setParent(b.parent, b.flags);
    SetOwnerWindow(*b.window, b.owner);
    b.window->setGeometry(now);
    if (shown) b.window->show();
  }
  // Emptied so that a later call, from Execute, FormClose or the destructor, does nothing.
  borrowed_.clear();
}

void Tffzaawans::PressOn(IndexKind kind, int y, int button) {
  // Nothing to open while the list is empty: its one row is no resource.
  const uint32_t count = kind == IndexKind::Teacher ? Teachers() : Classes();
  // Rows outside the list, including the single row of an empty one, open nothing.
  if (y < 0 || uint32_t(y) >= count) return;
  // The left button opens the availability window and the right one the summary, as the two labels
  // of Panel2 say.
  if (button == kButtonLeft && ffdysp) {
    Borrow(*ffdysp);
    ffdysp->ShowForResource(kind, uint8_t(y), 0, nullptr, kNone);
    openedDysp = 1;
  } else if (button == kButtonRight && ffmprzydz) {
    Borrow(*ffmprzydz);
    ffmprzydz->ShowForResource(kind, uint8_t(y), kNone, kNone);
    openedMprzydz = 1;
  }
}

// Column, key and shift are ignored: any cell of a row opens that row's teacher.
void Tffzaawans::CellEdi1Akcja(int, int y, unsigned&, int button, TShiftState) {
  PressOn(IndexKind::Teacher, y, button);
}

void Tffzaawans::CellEdi2Akcja(int, int y, unsigned&, int button, TShiftState) {
  PressOn(IndexKind::Class, y, button);
}

// ------------------------------------------------------------ cells

void Tffzaawans::CellEdi1LeftInfo(int poz, TTekstOczka& cell) const {
  // Checked against the list because the grid keeps one row even when there are no teachers.
  if (poz >= 0 && uint32_t(poz) < Teachers()) cell.Text[0] = (*Nauczle)[uint32_t(poz)].surname;
}

void Tffzaawans::CellEdi2LeftInfo(int poz, TTekstOczka& cell) const {
  if (poz >= 0 && uint32_t(poz) < Classes()) cell.Text[0] = (*Oddzialy)[uint32_t(poz)].name;
}

void Tffzaawans::CellEdi1TopInfo(int poz, TTekstOczka& cell) const {
  // The two data columns: hours to do, then hours placed.
  if (poz == 0) cell.Text[0] = "Ile?";
  if (poz == 1) cell.Text[0] = "Wpisano";
}

void Tffzaawans::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // Only the two data columns and non-negative rows get text.
  if (x < 0 || x > 1 || y < 0) return;
  // No sums at all: every cell gets the dots of SetCellDots rather than a number.
  if (teacherHours_.empty()) {
    SetCellDots(cell, 0);
    return;
  }
  if (size_t(y) >= teacherHours_.size()) return;
  // Column 0 shows the hours to do and column 1 the hours placed.
  cell.Text[0] = IntText(x == 0 ? teacherHours_[size_t(y)] : teacherPlaced_[size_t(y)]);
}

void Tffzaawans::CellEdi2Oczko(int x, int y, TTekstOczka& cell) const {
  if (x < 0 || x > 1 || y < 0) return;
  if (classHours_.empty()) {
    SetCellDots(cell, 0);
    return;
  }
  if (size_t(y) >= classHours_.size()) return;
  cell.Text[0] = IntText(x == 0 ? classHours_[size_t(y)] : classPlaced_[size_t(y)]);
}

// ------------------------------------------------------------ the other handlers

void Tffzaawans::ColorGrid1Click() {
  // The picker's foreground palette entry becomes the cell colour of both grids, which repaint at
  // once.
  const TColor colour = TPaletteColor(ColorGrid1->ForegroundIndex()).Color;
  for (TCellEdi* g : {CellEdi1, CellEdi2}) {
    g->SetOczkoKolor(colour);
    g->RefreshAll();
  }
}

void Tffzaawans::CheckBox1Click() {
  // Only the teacher sums depend on the check box, so the class grid is not recounted.
  CountTeachers();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
  // A view option, but one the data file's state is marked changed for.
  TEditScope edit(TChange::Plan, TEditScope::Counted);
}

// close hides the dialog, which goes through hideEvent to FormClose.
void Tffzaawans::SpeedButton1Click() { close(); }

void Tffzaawans::PlaceGrids() {
  // The two grids split the width less 50. At 500 by 520: w is 225, the teachers start at 17, the
  // classes at 500 - 17 - 225 = 258, top is 89 and h is 520 - 81 - 40 - 16 = 383.
  const int w = (width() - 50) / 2;
  const int top = kPanel1Height + kGridMargin;
  // Clamped to 0 when the dialog is shorter than both panels and the margins.
  const int h = std::max(0, height() - kPanel1Height - kPanel2Height - 2 * kGridMargin);
  Panel1->setGeometry(0, 0, width(), kPanel1Height);
  Panel2->setGeometry(0, height() - kPanel2Height, width(), kPanel2Height);
  CellEdi1->setGeometry(kSideMargin, top, std::max(0, w), h);
  CellEdi2->setGeometry(std::max(0, width() - kSideMargin - w), top, std::max(0, w), h);
}

void Tffzaawans::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceGrids();
}

bool Tffzaawans::eventFilter(QObject* watched, QEvent* event) {
  // This filter is installed on the dialog, both grids and the check box, so these keys act
  // whichever of them has focus.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape, Return and Enter all close the dialog; returning true stops the key there.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      close();
      return true;
    }
    if (key == Qt::Key_F1) {
      // F1 shows the help topic of HelpContext.
      help::ShowContext(HelpContext);
      return true;
    }
  }
  // Every other event goes on as usual.
  return QDialog::eventFilter(watched, event);
}
