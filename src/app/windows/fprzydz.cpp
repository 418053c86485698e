/*
 * Shows the curriculum grid, with classes across and subjects down, in the mode ShowForMode
 * chooses. Mode 0 edits the weekly hours of a class in a subject. Mode 1 assigns a teacher, or
 * with the check box a room, to cells that have hours. Edits go through Prog inside a TEditScope
 * while TOwnEdit holds editing_, so change notices received meanwhile do not redraw the grid
 * mid-edit. RefreshAfterEdit then redraws the column, or the whole grid for a cell in a group, and
 * closing reports the curriculum window closed to the program shell.
 */
#include "app/windows/fprzydz.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "app/windows/flistaa.h"
#include "app/windows/progcells.h"
#include "data/fpl_err.h"
#include "data/numtext.h"
#include "data/school.h"
#include "grid/keys.h"
#include "grid/miniedi.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/windowrecord.h"
#include "plan/fzaawans.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
constexpr int kCurriculumHelp = 170, kAssignmentHelp = 190;
constexpr double kMostHours = 100;
constexpr int kSignRadius = 6;
constexpr int kRefusedTeacher = 15;  // " Nowy nauczyciel nie może zamienić starego"

// A message shown at once, nothing thrown: the command ends normally.
void Show(int code) {
  EKeltoError shown(code);
  (void)shown;
}
}  // namespace

TOwned<Tffprzydz> ffprzydz;

Tffprzydz::Tffprzydz(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ffprzydz"));
  setWindowTitle(ToQ(PL("Przydział")));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 73, "P_gorny");
  const ToolButton<Tffprzydz> buttons[] = {
      {&Tffprzydz::SpeedButton1, QRect(8, 8, 32, 32), "Przenieś z poprzedniej kolumny", "KOPIUJ",
       &Tffprzydz::SpeedButton1Click},
      {&Tffprzydz::SpeedButton2, QRect(48, 8, 32, 32), "Informacja", "INFO",
       [](Tffprzydz&) {
         if (ffzaawans) ffzaawans->Execute();
       }},
      {&Tffprzydz::SpeedButton3, QRect(80, 8, 32, 32), "Wydrukuj", "DRUKUJ",
       [](Tffprzydz& w) {
         PrintGrid(*w.CellEdi1, "Kelto");
         w.CellEdi1->setFocus();
       }},
      {&Tffprzydz::SpeedButton4, QRect(120, 8, 32, 32), "Zamknij", "KONIEC", &Tffprzydz::SpeedButton4Click},
  };
  MakeToolButtons(*this, P_gorny, buttons);
  ColorGrid1 = new TColorPicker(P_gorny, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(184, 8, 136, 32);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };
  Bevel1 = new QFrame(P_gorny);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  // At 2000 pixels wide, the line crosses the panel at any window width.
  Bevel1->setGeometry(0, 44, 2000, 2);
  CheckBox1 = new QCheckBox(ToQ(PL("Wpisuj sugerowane izby lekcyjne")), P_gorny);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->move(8, 50);
  CheckBox1->adjustSize();

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetSzerInfo(100);
  CellEdi1->SetWysInfo(26);
  CellEdi1->SetDefaultWysIo(13);
  BindGrid(*CellEdi1, *this)
      .LeftInfo(&Tffprzydz::CellEdi1LeftInfo)
      .TopInfo(&Tffprzydz::CellEdi1TopInfo)
      .Oczko(&Tffprzydz::CellEdi1Oczko)
      .GrafOczko(&Tffprzydz::CellEdi1GrafOczko)
      .OczkoToClipboard(&Tffprzydz::CellEdi1OczkoToClipboard)
      .AkcjaEdit(&Tffprzydz::CellEdi1AkcjaEdit)
      .OptionsOnCorner(false, false);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  // The form's key preview: Esc closes, F1 asks for the window's topic.
  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(113, 226);
  resize(503, 335);
  FitGrid();
  // Changes made in other windows reach DataChangedElsewhere through this subscription, kept in
  // changes_.
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffprzydz::~Tffprzydz() = default;

// ------------------------------------------------------------ showing and closing

void Tffprzydz::FitGrid() {
  // The grid keeps at least one column and one row, even with no classes or no subjects.
  CellEdi1->SetIlx(std::max<int>(1, Oddzialy ? int(Oddzialy->Count()) : 0));
  CellEdi1->SetIly(std::max<int>(1, Przedmioty ? int(Przedmioty->Count()) : 0));
}

void Tffprzydz::ShowForMode(int m) {
  mode = m;
  FitGrid();
  // Any other mode keeps the previous title and help topic, and the cells show nothing.
  if (m == 0) {
    setWindowTitle(ToQ(PL("Program nauczania ")));
    HelpContext = kCurriculumHelp;
    SpeedButton1->setToolTip(ToQ(PL("Przenieś z poprzedniej kolumny")));
  } else if (m == 1) {
    setWindowTitle(ToQ(PL("Przydział czynności ")));
    HelpContext = kAssignmentHelp;
    SpeedButton1->setToolTip(ToQ(PL("Powtórz to samo nazwisko")));
  }
  // The grid takes the first key, also in a window shown for the first time.
  CellEdi1->setFocus();
  // A window already on screen is only redrawn; a hidden one is shown.
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    show();
}

void Tffprzydz::closeEvent(QCloseEvent* event) {
  // The grid options dialog is modal and cannot be open now.
  GuardEvent([] {
    if (IProgramShell* shell = ProgramShell()) shell->DataWindowClosed(TChange::Curriculum);
  });
  QWidget::closeEvent(event);
}

void Tffprzydz::SpeedButton4Click() { close(); }

bool Tffprzydz::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

// A notice that arrives while editing_ is held comes from this window's own edit and is not
// redrawn here; RefreshAfterEdit follows.
void Tffprzydz::DataChangedElsewhere(TChange) {
  // The grid's size stays until the main window shows it again; what no
  // longer exists shows empty meanwhile.
  if (!editing_) CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ cells

void Tffprzydz::CellEdi1LeftInfo(int y, TTekstOczka& cell) const { SubjectHeader(y, cell); }
void Tffprzydz::CellEdi1TopInfo(int x, TTekstOczka& cell) const { ClassHeader(x, cell); }

void Tffprzydz::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (!IsProgCell(x, y)) return;
  const uint32_t h = Prog->Hours(uint32_t(x), uint32_t(y));
  // A cell without hours is empty in both modes; in mode 1, CellEdi1GrafOczko draws a no-entry
  // sign there instead.
  if (h == 0) return;
  if (mode == 0) {
    cell.Text[0] = std::to_string(h);
    return;
  }
  if (mode != 1) return;
  const uint32_t t = Prog->Teacher(uint32_t(x), uint32_t(y));
  // A teacher beyond the list (a damaged file) shows as none.
  if (!IsProgTeacher(t)) {
    SetCellUnknown(cell, 0);
    return;
  }
  const TNaucz& teacher = (*Nauczle)[t];
  cell.Text[0] = teacher.surname;
  const uint32_t r = Prog->Room(uint32_t(x), uint32_t(y));
  // A valid room goes on a second line after "\r"; the cell takes the teacher's colour.
  if (IsProgRoom(r)) {
    cell.Text[0] += "\r";
    cell.Text[0] += (*Sale)[r].name;
  }
  cell.Color = teacher.colour;
}

void Tffprzydz::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  if (!canvas || mode != 1 || !IsProgCell(x, y)) return;
  if (Prog->Hours(uint32_t(x), uint32_t(y)) != 0) return;
  TCellPainter(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y)).DrawNoEntry(1, 1, kSignRadius);
}

void Tffprzydz::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  TTekstOczka cell(kWhite, Lewo);
  // The clipboard gets the cell's text as it is drawn, including the room line in mode 1.
  CellEdi1Oczko(x, y, cell);
  text = cell.Text[0];
}

// ------------------------------------------------------------ keys and presses

void Tffprzydz::CellEdi1AkcjaEdit(int x, int y, char& key, int button) {
  if (!IsProgCell(x, y)) return;
  {
    // The inner block releases editing_ before RefreshAfterEdit draws.
    TOwnEdit own(editing_);
    if (mode == 0)
      EditHours(x, y, key, button);
    else if (mode == 1)
      EditAssignment(x, y, key, button);
  }
  RefreshAfterEdit(x, y);
}

void Tffprzydz::EditHours(int x, int y, char& key, int button) {
  double value = Prog->Hours(uint32_t(x), uint32_t(y));
  // Steps of 1 between LeastGroupHours for the cell and 100; if EditNumber gives nothing, nothing
  // is stored.
  if (!MiniEdi.EditNumber(value, key, button, 1, double(LeastGroupHours(x, y)), kMostHours, 0,
                          kEditCurriculumHours, x, y))
    return;
  TEditScope edit;
  // SetHours still refuses for the group; then nothing was stored.
  if (Prog->SetHours(uint32_t(x), uint32_t(y), uint32_t(value)))
    edit.Changed(TChange::Curriculum, TEditScope::Counted);
}

void Tffprzydz::EditAssignment(int x, int y, char& key, int button) {
  const char typed = button == kButtonNone ? key : 0;
  // Only typed keys clear: '.', '~' or Backspace (8). With the room box checked, they clear the
  // room of every selected cell. Otherwise they remove this cell's teacher, and only when
  // CanChangeTeacher allows none.
  if (button == kButtonNone && (typed == '.' || typed == '~' || typed == 8)) {
    key = 0;
    if (CheckBox1->isChecked()) {
      TEditScope edit;
      CellEdi1->BeginSelected(0);  // every cell, column by column
      int cx, cy;
      while (CellEdi1->NextSelected(cx, cy)) {
        if (!IsProgCell(cx, cy)) continue;
        Prog->SetRoom(uint32_t(cx), uint32_t(cy), kNone);
        edit.Changed(TChange::Curriculum, TEditScope::Counted);
      }
      CellEdi1->RefreshAll();
    } else if (Prog->CanChangeTeacher(kNone, uint32_t(x), uint32_t(y))) {
      TEditScope edit(TChange::Curriculum, TEditScope::Counted);
      Prog->SetTeacher(uint32_t(x), uint32_t(y), kNone);
    }
    return;
  }
  // A right press or '+' puts the last chosen teacher into the cursor cell.
  if (button == kButtonRight || typed == '+') {
    key = 0;
    RepeatTeacher();
    return;
  }
  key = 0;
  // A cell without hours takes neither a teacher nor a room; the key is already cleared.
  if (Prog->Hours(uint32_t(x), uint32_t(y)) == 0) return;
  if (CheckBox1->isChecked()) {
    // ChooseRoom returns how many cells it set; with more than one the whole grid is redrawn,
    // while a single cell is left to RefreshAfterEdit.
    if (ChooseRoom(typed) > 1) CellEdi1->RefreshAll();
  } else {
    ChooseTeacher(x, y, typed);
  }
}

void Tffprzydz::RefreshAfterEdit(int x, int y) {
  // A cell in a group redraws the whole grid, since other cells of the group may have changed with
  // it.
  if (IsProgCell(x, y) && Prog->InGroup(uint32_t(x), uint32_t(y)))
    CellEdi1->RefreshAll();
  else
    CellEdi1->RefreshCol(x);
}

void Tffprzydz::ChooseTeacher(int x, int y, char first) {
  if (!fflistaa || !IsProgCell(x, y) || !Nauczle) return;
  const uint32_t current = Prog->Teacher(uint32_t(x), uint32_t(y));
  fflistaa->Begin(IndexKind::Teacher, first);
  const uint32_t n = Nauczle->Count();
  // Only teachers that CanChangeTeacher accepts are offered, the current one excluded, in list
  // order.
  for (uint32_t t = 0; t < n; ++t)
    if (t != current && Prog->CanChangeTeacher(t, uint32_t(x), uint32_t(y)))
      fflistaa->AddItem(int(t), int(t), uint8_t(t));
  const int chosen = fflistaa->Execute();
  if (chosen < 0 || !IsProgTeacher(uint32_t(chosen))) return;
  // Remembered for RepeatTeacher, reached by a right press, '+' or the first button in mode 1.
  lastTeacher = uint8_t(chosen);
  TOwnEdit own(editing_);
  TEditScope edit(TChange::Curriculum, TEditScope::Counted);
  Prog->SetTeacher(uint32_t(x), uint32_t(y), uint32_t(chosen));
}

int Tffprzydz::ChooseRoom(char first) {
  if (!fflistaa || !Sale || !Prog) return 0;
  fflistaa->Begin(IndexKind::Room, first);
  const uint32_t n = Sale->Count();
  // Every room is offered, with no check against the cell.
  for (uint32_t r = 0; r < n; ++r) fflistaa->AddItem(int(r), int(r), uint8_t(r));
  const int chosen = fflistaa->Execute();
  // Cancelling or an index outside the list sets nothing and returns 0.
  if (chosen < 0 || !IsProgRoom(uint32_t(chosen))) return 0;
  TOwnEdit own(editing_);
  TEditScope edit;
  int set = 0;
  // Every selected cell, with hours or without.
  CellEdi1->BeginSelected(0);  // every cell, column by column
  int cx, cy;
  while (CellEdi1->NextSelected(cx, cy)) {
    if (!IsProgCell(cx, cy)) continue;
    Prog->SetRoom(uint32_t(cx), uint32_t(cy), uint32_t(chosen));
    edit.Changed(TChange::Curriculum, TEditScope::Counted);
    ++set;
  }
  return set;
}

void Tffprzydz::RepeatTeacher() {
  const int x = CellEdi1->CurX(), y = CellEdi1->CurY();
  // The remembered index is not renumbered: beyond the list it names no one.
  if (!IsProgTeacher(lastTeacher) || !IsProgCell(x, y)) return;
  if (!Prog->CanChangeTeacher(lastTeacher, uint32_t(x), uint32_t(y))) {
    // The refusal shows message 15 and the cell keeps its teacher.
    Show(kRefusedTeacher);
    return;
  }
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Curriculum, TEditScope::Counted);
    Prog->SetTeacher(uint32_t(x), uint32_t(y), lastTeacher);
  }
  // Redrawn after editing_ is released, so the redraw is not held back.
  RefreshAfterEdit(x, y);
}

// ------------------------------------------------------------ buttons

void Tffprzydz::SpeedButton1Click() {
  // An EKeltoError thrown by Prog ends the command quietly; the grid gets the focus back either
  // way.
  try {
    if (mode == 0)
      CarryHoursOver();
    else if (mode == 1)
      RepeatTeacher();
  } catch (const EKeltoError&) {
    // Shown already; what was changed before stays.
  }
  CellEdi1->setFocus();
}

void Tffprzydz::CarryHoursOver() {
  const int x = CellEdi1->CurX();
  // The hours are copied from the column to the left, so the first column has nothing to copy.
  if (x < 1 || !IsProgClass(x) || !Prog || !Przedmioty) return;
  {
    TOwnEdit own(editing_);
    TEditScope edit(TEditScope::Unmarked);
    const uint32_t subjects = Przedmioty->Count();
    for (uint32_t s = 0; s < subjects; ++s) {
      const uint32_t v = Prog->Hours(uint32_t(x - 1), s);
      // A subject is copied only when the left column's hours exceed this cell's PlacedCount: with
      // 5 on the left and 3 placed, the cell is set to 5; with 4 on the left and 4 placed, it is
      // skipped.
      if (v <= Prog->PlacedCount(uint32_t(x), s)) continue;
      // SetHours may refuse, and only stored values count as changes in the unmarked scope.
      if (Prog->SetHours(uint32_t(x), s, v)) edit.Changed(TChange::Curriculum, TEditScope::Counted);
    }
  }
  CellEdi1->RefreshAll();
}

void Tffprzydz::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

// ------------------------------------------------------------ the record

void Tffprzydz::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  FitGrid();  // the grid's size is the school's, whatever the file says
  CellEdi1->RefreshAll();
}

void Tffprzydz::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
  // The saved record's grid part is trimmed to the current lists by FitLayoutToLists.
  FitLayoutToLists(layout.grid);
}

// The colour of the grid's current cell, as the grid itself reports it.
TColor Tffprzydz::CellColour() const { return CellEdi1->OczkoKolor(); }
