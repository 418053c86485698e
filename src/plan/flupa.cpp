/*
 * Edits the lessons of one class at one plan slot. Each row is one lesson there, with its subject,
 * teacher, room and any joint classes. Every grid query reads the cell again through CellLessons
 * and the plan, so only slot, classIndex and lessonCount are kept between calls. Insert and Delete
 * run the plan's batch commands after narrowing the batch scope to this single cell. A click on a
 * data cell asks the owner, through onShowAvailability, to open an availability window, and
 * closing this window asks it, through onCloseAvailability, to close that window again.
 */
#include "plan/flupa.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "data/dysp.h"
#include "data/numtext.h"
#include "data/school.h"
#include "engine/iterator.h"
#include "engine/plan.h"
#include "engine/wsad.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/windowrecord.h"
#include "plan/planlink.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/qtext.h"

namespace {
constexpr TGridOptions kLinesOnly = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;

bool ValidRoom(uint8_t r) { return Sale && r < Sale->Count(); }

// Gives null when the school has no classes or days, when c or m is out of range, or when the
// class's record is shorter than m. For example, slot 5 against a record of size 3 gives null, and
// the cell then counts as empty.
const TUCharWektor* CellLessons(uint32_t m, uint8_t c) {
  if (!Oddzialy || !Dni || c >= Oddzialy->Count() || m >= Dni->totalSlots) return nullptr;
  const TDysp& rec = (*Oddzialy)[c].subjects;
  return m < rec.Size() ? &rec[m].items : nullptr;
}

// One index shown as its name through a one-entry list: 251 reads "---", an
// index beyond its list " ? ".
void FillOne(TTekstOczka& cell, uint8_t index, IndexKind kind) {
  TPozycjaDysp one;
  one.items.data = {index};
  one.FillCellText(cell, kind);
}

// The batch scope of exactly this cell, whatever "Z pozycji kursora w
// Planie" says, so that neither command reaches another cell; the teachers,
// subjects and rooms stay as they are.
void ScopeToCell(uint8_t c, uint32_t m) {
  // The batch scope is set from the plan range first, then both selections are cleared and only c
  // and m are set, so anything the range or an earlier scope left behind is dropped.
  Wsad.SetFromPlanRange(c, m, c, m);
  TScopeBits& classes = Wsad.Selection(WsadDimension::Classes);
  classes.Fill(false);
  classes.Set(c, true);
  TScopeBits& slots = Wsad.Selection(WsadDimension::Slots);
  slots.Fill(false);
  slots.Set(m, true);
}
}  // namespace

TOwned<Tfflupa> fflupa;

Tfflupa::Tfflupa(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint) {
  setObjectName(QStringLiteral("fflupa"));
  setWindowTitle(ToQ(PL("Edycja jednego oczka")));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 49, "P_gorny");
  const ToolButton<Tfflupa> buttons[] = {
      {&Tfflupa::SpeedButton1, QRect(8, 8, 32, 32), "Dodaj wpis", "DODAJ", &Tfflupa::SpeedButton1Click},
      {&Tfflupa::SpeedButton2, QRect(40, 8, 32, 32), "Skasuj", "SKASUJ", &Tfflupa::SpeedButton2Click},
      {&Tfflupa::SpeedButton3, QRect(80, 8, 32, 32), "Zamknij", "KONIEC", [](Tfflupa& w) { w.close(); }},
  };
  MakeToolButtons(*this, P_gorny, buttons);
  P_gornyCaption = MakePanelCaption(P_gorny, ToQ(PL("Lupa")), "P_gornyCaption");
  auto* panelLayout = new QHBoxLayout(P_gorny);
  // The left margin of 120 keeps the caption clear of the last button, which ends at 80 + 32 =
  // 112.
  panelLayout->setContentsMargins(120, 0, 8, 0);
  panelLayout->addWidget(P_gornyCaption, 1);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetOptions(kLinesOnly);
  // One column for each of the four headers in CellEdi1TopInfo.
  CellEdi1->SetIlx(4);
  CellEdi1->SetSzerInfo(50);
  CellEdi1->SetDefaultSzerIo(100);
  CellEdi1->SetWysInfo(14);
  CellEdi1->SetDefaultWysIo(14);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tfflupa::CellEdi1TopInfo)
      .Oczko(&Tfflupa::CellEdi1Oczko)
      .OptionsOnCorner(false, false)
      .Akcja(&Tfflupa::CellEdi1Akcja);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  // Insert and Delete act in this window wherever its focus is, and only
  // here: the plan window keeps its own for its selection.
  auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  insert->setContext(Qt::WindowShortcut);
  connect(insert, &QShortcut::activated, this, [this] { GuardEvent([this] { SpeedButton1Click(); }); });
  auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), this);
  remove->setContext(Qt::WindowShortcut);
  connect(remove, &QShortcut::activated, this, [this] { GuardEvent([this] { SpeedButton2Click(); }); });

  installEventFilter(this);
  // The grid gets the filter too, so that CloseOrHelpKey also sees keys that reach the grid.
  CellEdi1->installEventFilter(this);
  setFocusProxy(CellEdi1);
  move(256, 175);
  resize(467, 139);
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tfflupa::~Tfflupa() = default;

// ------------------------------------------------------------ showing

bool Tfflupa::CellValid() const { return CellLessons(slot, classIndex) != nullptr; }

// Gives 0 for an invalid cell, so callers can compare a row with this count without checking
// validity first.
uint32_t Tfflupa::CountLessons(uint32_t m, uint8_t c) {
  const TUCharWektor* lessons = CellLessons(m, c);
  // A position within a cell is a byte, with 251 and 252 as markers.
  return lessons ? std::min<uint32_t>(lessons->Size(), kNone - 1) : 0;
}

void Tfflupa::UpdateRowCount() {
  lessonCount = CountLessons(slot, classIndex);
  // An empty cell still gets one row, which Oczko fills with dots because lessonCount stays 0.
  CellEdi1->SetIly(int(std::max<uint32_t>(lessonCount, 1)));
}

void Tfflupa::SetCaption() {
  if (!CellValid()) {
    P_gornyCaption->setText(ToQ(PL("Lupa")));
    return;
  }
  uint32_t d, h;
  // The slot is split into day and hour; a hour out of range leaves the hour label empty instead
  // of indexing past the list.
  Dni->SlotDayHour(slot, d, h);
  AnsiString hour;
  if (d < Dni->DayCount() && h < Dni->days[d].HourCount()) hour = Dni->days[d].hours[h].label;
  const AnsiString text = Dni->DayName(d, 3) + ", " + hour + ", " + (*Oddzialy)[classIndex].name + " ";
  P_gornyCaption->setText(ToQ(text));
}

void Tfflupa::ShowForCell(uint32_t m, uint8_t c) {
  slot = m;
  classIndex = c;
  // Aiming the window at another cell forgets any availability window it opened, so a later close
  // does not call onCloseAvailability for it.
  openedDysp = 0;
  SetCaption();
  UpdateRowCount();
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    show();
}

// ------------------------------------------------------------ cells

void Tfflupa::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  static const char* const headers[] = {"Przedmiot", "Nauczyciel", "Sala", "Zespół"};
  if (x >= 0 && x < 4) cell.Text[0] = PL(headers[x]);
}

void Tfflupa::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // Every cell shows dots when there is no lesson, no valid cell or no plan.
  if (lessonCount == 0 || !CellValid() || !Plan) {
    SetCellDots(cell, 0);
    return;
  }
  // The count is read again rather than trusting lessonCount, so rows past the current lessons
  // stay blank.
  if (y < 0 || uint32_t(y) >= CountLessons(slot, classIndex)) return;
  uint8_t p, r;
  Plan->GetLessonAt(slot, classIndex, uint8_t(y), p, r);
  switch (x) {
    case 0:
      FillOne(cell, p, IndexKind::Subject);
      break;
    case 1:
      FillOne(cell, TPlanIterator::TeacherOf(classIndex, p), IndexKind::Teacher);
      break;
    case 2:
      // A lesson with no valid room shows dots in the room column.
      if (ValidRoom(r))
        FillOne(cell, r, IndexKind::Room);
      else
        SetCellDots(cell, 0);
      break;
    case 3: {
      // The plan is brought up to date before its joint-class lists are read. Only a group of two
      // or more classes is shown, because the class alone is no joint lesson.
      Plan->EnsureFresh();
      const TUCharWektor& joint = Plan->JointClasses(classIndex, p);
      if (joint.Size() > 1) {
        TPozycjaDysp classes;
        classes.items = joint;
        classes.FillCellText(cell, IndexKind::Class);
      }
      break;
    }
    default:
      break;
  }
}

// ------------------------------------------------------------ keys and presses

void Tfflupa::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  // Keyboard path: key is set to 0 so the grid does not handle Escape, Insert or Delete a second
  // time after this window has acted on them.
  if (button == kButtonNone) {
    if (key == vk::Escape) {
      key = 0;
      close();
    } else if (key == vk::Insert) {
      key = 0;
      SpeedButton1Click();
    } else if (key == vk::Delete) {
      key = 0;
      SpeedButton2Click();
    }
    return;
  }
  if (lessonCount == 0 || !Plan || y < 0 || uint32_t(y) >= CountLessons(slot, classIndex)) return;
  uint8_t p, r;
  Plan->GetLessonAt(slot, classIndex, uint8_t(y), p, r);
  IndexKind kind;
  uint8_t index;
  switch (x) {
    // The subject and joint-class columns both open the class's own availability; the room column
    // opens nothing for an invalid room.
    case 0:
    case 3:
      kind = IndexKind::Class;
      index = classIndex;
      break;
    case 1:
      kind = IndexKind::Teacher;
      index = TPlanIterator::TeacherOf(classIndex, p);
      break;
    case 2:
      if (!ValidRoom(r)) return;
      kind = IndexKind::Room;
      index = r;
      break;
    default:
      return;
  }
  // openedDysp is set only when a callback actually ran, so FormClose asks for a close only after
  // an open.
  if (!onShowAvailability) return;
  onShowAvailability(kind, index, slot);
  openedDysp = 1;
}

// ------------------------------------------------------------ commands

void Tfflupa::SpeedButton1Click() {
  // Refuses a re-entrant call, a missing plan, an invalid cell and a plan that is busy with its
  // own command.
  if (editing_ || !Plan || !CellValid() || PlanBusy()) return;
  {
    // With editing_ set, DataChangedElsewhere ignores the notice of this edit, so the rows are
    // recounted by hand after the block.
    TOwnEdit own(editing_);
    // The plan and the other windows repaint on this scope's notice.
    TEditScope edit(TChange::Timetable, TEditScope::Counted);
    TWsad::Saved scope(Wsad);
    ScopeToCell(classIndex, slot);
    // Inserts through the batch, whose scope ScopeToCell has just narrowed to this class and slot.
    Plan->InsertBatch(kNone);
  }
  UpdateRowCount();
  CellEdi1->RefreshAll();
}

void Tfflupa::SpeedButton2Click() {
  if (editing_ || !Plan || !CellValid() || PlanBusy()) return;
  const int row = CellEdi1->CurY();
  // Only an existing lesson row can be removed. The cap in CountLessons keeps the row within a
  // byte for the cast below.
  if (lessonCount == 0 || row < 0 || uint32_t(row) >= CountLessons(slot, classIndex)) return;
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Timetable, TEditScope::Counted);
    TWsad::Saved scope(Wsad);
    ScopeToCell(classIndex, slot);
    Plan->RemoveBatch(uint8_t(row));
  }
  UpdateRowCount();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ notices

void Tfflupa::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (editing_ || change == TChange::WindowRecord) return;
  // A new school resets the aimed cell completely and moves the cursor back to row 0.
  if (change == TChange::SchoolReplaced) {
    // Nothing of the old school's cell stays aimed at the new one. The rows
    // stay as the file's record may have just set them, all dots, until the
    // plan aims the window again.
    slot = 0;
    classIndex = kNone;
    openedDysp = 0;
    lessonCount = 0;
    CellEdi1->SetCurY(0);
  } else {
    // Any other notice recounts the lessons, because they may have changed elsewhere. The caption
    // is rebuilt in both branches.
    UpdateRowCount();
  }
  SetCaption();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ closing and the record

bool Tfflupa::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void Tfflupa::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void Tfflupa::FormClose() {
  // The callback runs only if this window opened an availability window since it was last aimed.
  if (openedDysp && onCloseAvailability) onCloseAvailability();
  openedDysp = 0;
}

void Tfflupa::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The columns are the window's; the rows follow the next cell shown.
  CellEdi1->SetIlx(4);
  CellEdi1->RefreshAll();
}

void Tfflupa::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
