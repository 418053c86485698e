/*
 * A small timetable window for one teacher, class or room. It shows a column for each day that has
 * hours and a row for each hour of the longest day. ShowForResource sets the resource, the slot
 * marks and the caption subject; Aim then rebuilds the day columns, the grid size and the title.
 * The grid callbacks read the resource's slot records through Records, with SlotOf mapping each
 * cell to a slot index. Change notices from elsewhere re-aim and repaint the window, except while
 * this window is the one making the edit. The ban button toggles bans on empty selected slots.
 * Enter or a left click moves the plan's cursor to the slot while the plan is shown.
 */
#include "plan/fdysp.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <string>

#include "data/numtext.h"
#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/windowrecord.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/planlink.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffdysp> ffdysp;
TOwned<Tffdysp> ffdyspOddz;
TOwned<Tffdysp> ffdyspNaucz;
TOwned<Tffdysp> ffdyspGdzie;

namespace {
constexpr int kSignRadius = 6;
constexpr TColor kChangingMark = 0xFF00FF;  // a placement that moves lessons
constexpr TColor kFreeMark = 0x00FF00;      // a free placement

bool PlanShown() {
  const IPlanLink* plan = PlanLink();
  return plan && plan->Shown();
}

std::string Count(uint32_t n) { return std::to_string(n); }
}  // namespace

Tffdysp::Tffdysp(QWidget* parent)
    // No system menu, so no close box: "Zamknij", Esc or the opener hide it.
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint) {
  setObjectName(QStringLiteral("ffdysp"));
  setWindowTitle(QStringLiteral("Mikroplan"));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 49, "P_gorny");
  const ToolButton<Tffdysp> buttons[] = {
      {&Tffdysp::SpeedButton1, QRect(8, 8, 32, 32), "Zakaz wpisu", "ZAKAZ", &Tffdysp::SpeedButton1Click},
      {&Tffdysp::SpeedButton2, QRect(48, 8, 32, 32), "Wydrukuj", "DRUKUJ", &Tffdysp::SpeedButton2Click},
      {&Tffdysp::SpeedButton4, QRect(80, 8, 32, 32), "Publikuj w Internecie", "WWW",
       &Tffdysp::SpeedButton4Click},
      {&Tffdysp::SpeedButton3, QRect(120, 8, 32, 32), "Zamknij", "KONIEC", &Tffdysp::SpeedButton3Click},
  };
  MakeToolButtons(*this, P_gorny, buttons);

  ColorGrid1 = new TColorPicker(P_gorny, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(170, 8, 136, 32);
  // Picker clicks run inside GuardEvent, like the tool buttons.
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  // Range selection lets the ban button act on many slots at once.
  CellEdi1->SetOptions(CellEdi1->Options() | goRangeSelect | goRowSizing | goColSizing);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetWysInfo(26);
  CellEdi1->SetDefaultSzerIo(70);
  CellEdi1->SetDefaultWysIo(14);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffdysp::CellEdi1TopInfo)
      .LeftInfo(&Tffdysp::CellEdi1LeftInfo)
      .Oczko(&Tffdysp::CellEdi1Oczko)
      .GrafOczko(&Tffdysp::CellEdi1GrafOczko)
      .OczkoToClipboard(&Tffdysp::CellEdi1OczkoToClipboard)
      .OptionsOnCorner(false, false)
      .Akcja(&Tffdysp::CellEdi1Akcja);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  // The filter sits on both the window and the grid, so the close and help keys work wherever the
  // focus is.
  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(140, 142);
  resize(428, 323);
  // Aim runs once here, so the grid size, title and buttons match the data before any resource is
  // shown.
  Aim();
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffdysp::~Tffdysp() = default;

// ------------------------------------------------------------ the resource

TDysp* Tffdysp::MutableRecords() const {
  switch (resourceKind) {
    case IndexKind::Teacher:
      // Teachers and rooms supply their dysp, while a class supplies its subjects record; an index
      // outside the list gives null, and the window then shows no slots.
      if (Nauczle && resourceIndex < Nauczle->Count()) return &(*Nauczle)[resourceIndex].dysp;
      break;
    case IndexKind::Class:
      if (Oddzialy && resourceIndex < Oddzialy->Count()) return &(*Oddzialy)[resourceIndex].subjects;
      break;
    case IndexKind::Room:
      if (Sale && resourceIndex < Sale->Count()) return &(*Sale)[resourceIndex].dysp;
      break;
    default:
      break;
  }
  return nullptr;
}

const TDysp* Tffdysp::Records() const { return MutableRecords(); }

uint32_t Tffdysp::SlotOf(int x, int y) const {
  // Column x stands for day dayColumns[x], because days with no hours have no column. Example:
  // with columns {0, 1, 3}, x = 2 is day 3; if day 3 has 5 hours, y = 6 gives kNoHour.
  if (!Dni || x < 0 || y < 0 || uint32_t(x) >= dayColumns.Size()) return kNoHour;
  const uint32_t d = uint32_t(dayColumns[uint32_t(x)]);
  if (d >= Dni->DayCount() || uint32_t(y) >= Dni->HourCountOfDay(d)) return kNoHour;
  return Dni->SlotIndex(d, uint32_t(y));
}

int32_t Tffdysp::CursorDay() const {
  const int x = CellEdi1->CurX();
  // A cursor outside the columns counts as day 0.
  return x >= 0 && uint32_t(x) < dayColumns.Size() ? dayColumns[uint32_t(x)] : 0;
}

void Tffdysp::Aim() {
  // The columns are rebuilt from scratch, and each day with zero hours is skipped.
  dayColumns.data.clear();
  uint32_t rows = 0;
  if (Dni) {
    for (uint32_t d = 0; d < Dni->DayCount(); ++d)
      if (Dni->HourCountOfDay(d) > 0) dayColumns.data.push_back(int32_t(d));
    // The row count is the longest day's hours, or 0 when longestDay is not a valid day.
    if (Dni->longestDay < Dni->DayCount()) rows = Dni->HourCountOfDay(Dni->longestDay);
  }
  // The grid keeps one data column and row at least; SlotOf answers kNoHour there.
  CellEdi1->SetIlx(int(dayColumns.Size()));
  CellEdi1->SetIly(int(rows));

  // While the plan is shown its tables count the hours; else the curriculum.
  const bool fromPlan = PlanShown() && Plan;
  // The plan's tables are refreshed before any hour count is read from them.
  if (fromPlan) Plan->EnsureFresh();
  AnsiString caption = "Mikroplan";
  switch (resourceKind) {
    case IndexKind::Teacher:
      if (Nauczle && resourceIndex < Nauczle->Count()) {
        const TNaucz& t = (*Nauczle)[resourceIndex];
        const uint32_t required = fromPlan ? Plan->teacherHoursRequired[resourceIndex]
                                  : Prog   ? Prog->TeacherHours(resourceIndex, false)
                                           : 0;
        const uint32_t placed = fromPlan ? Plan->teacherHoursPlaced[resourceIndex]
                                : Prog   ? Prog->TeacherPlaced(resourceIndex, false)
                                         : 0;
        // The caption reads the name followed by "(required : placed)", for example "(18 : 12)".
        caption = t.firstName + " " + t.surname + " (" + Count(required) + " : " + Count(placed) + ")";
      } else {
        caption = "Bez nauczyciela";
      }
      break;
    case IndexKind::Class:
      if (Oddzialy && resourceIndex < Oddzialy->Count()) {
        // When a subject was given, its name is the whole caption; a subject index out of range
        // leaves "Mikroplan".
        if (captionSubject_ != kNone) {
          if (Przedmioty && captionSubject_ < Przedmioty->Count())
            caption = (*Przedmioty)[captionSubject_].name;
        } else {
          const uint32_t required = fromPlan ? Plan->classHoursRequired[resourceIndex]
                                    : Prog   ? Prog->ClassCurriculumHours(resourceIndex)
                                             : 0;
          const uint32_t placed = fromPlan ? Plan->classHoursPlaced[resourceIndex]
                                  : Prog   ? Prog->ClassPlacedHours(resourceIndex)
                                           : 0;
          caption = (*Oddzialy)[resourceIndex].name + " (" + Count(required) + " : " + Count(placed) + ")";
        }
      }
      break;
    case IndexKind::Room:
      caption = Sale && resourceIndex < Sale->Count() ? (*Sale)[resourceIndex].name : AnsiString("Bez sali");
      break;
    default:
      break;
  }
  setWindowTitle(ToQ(caption));
  // Ban and print are enabled only when the resource has a record.
  const bool any = Records() != nullptr;
  SpeedButton1->setEnabled(any);
  SpeedButton2->setEnabled(any);
}

void Tffdysp::ShowForResource(IndexKind kind, uint8_t index, uint32_t slot, const TUCharWektor* slotMarks,
                              uint8_t subject) {
  resourceIndex = index;
  resourceKind = kind;
  uint32_t d = 0, h = 0;
  // The slot is split into a day and an hour; without Dni both stay 0.
  if (Dni) Dni->SlotDayHour(slot, d, h);
  marks = slotMarks;
  captionSubject_ = subject;
  Aim();
  int column = 0;
  // A day that has no column, because it has no hours, leaves the cursor in column 0.
  for (uint32_t x = 0; x < dayColumns.Size(); ++x)
    if (uint32_t(dayColumns[x]) == d) column = int(x);
  CellEdi1->SetCurX(column);
  CellEdi1->SetCurY(int(h));
  // A visible window is repainted in place; a hidden one is shown.
  if (isVisible()) {
    CellEdi1->RefreshAll();
  } else {
    show();
  }
}

void Tffdysp::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (editing_ || change == TChange::WindowRecord) return;
  if (change == TChange::SchoolReplaced) {
    // Nothing of the old school stays: no resource, and the marks were the
    // missing-lessons window's of that school.
    resourceIndex = kNone;
    // marks points into another window's data, so it must not outlive that school.
    marks = nullptr;
    captionSubject_ = kNone;
  }
  // A deleted resource shows nothing; days and hours may have changed.
  Aim();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ cells

void Tffdysp::CellEdi1TopInfo(int poz, TTekstOczka& cell) const {
  if (!Dni || poz < 0 || uint32_t(poz) >= dayColumns.Size()) return;
  const uint32_t d = uint32_t(dayColumns[uint32_t(poz)]);
  if (d >= Dni->DayCount()) return;
  // With dates shown, the header holds the date and the day name on two lines separated by "\r".
  cell.Text[0] = Dni->showDates ? Dni->DateText(d) + "\r" + Dni->DayName(d, 0) : Dni->DayName(d, 0);
  cell.Color = Dni->days[d].colour;
}

void Tffdysp::CellEdi1LeftInfo(int poz, TTekstOczka& cell) const {
  // Hours are numbered from 1.
  if (poz >= 0) cell.Text[0] = std::to_string(poz + 1);
}

void Tffdysp::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  const TDysp* records = Records();
  if (!records || x < 0 || y < 0 || uint32_t(x) >= dayColumns.Size()) return;
  const uint32_t s = SlotOf(x, y);
  if (s == kNoHour) {
    // A cell past the end of its day's hours is filled with dots.
    SetCellDots(cell, 0);
    return;
  }
  // An empty slot, or one beyond the record, leaves the cell blank.
  if (s >= records->Size() || (*records)[s].items.Size() == 0) return;
  switch (resourceKind) {
    case IndexKind::Teacher:
      Tffplannaucz::TeacherCellText(cell, resourceIndex, s);
      break;
    case IndexKind::Class:
      // A class cell uses the plan's view and colours when a plan link exists; otherwise it uses
      // the record's own text listing subjects.
      if (const IPlanLink* plan = PlanLink())
        ClassCellText(cell, resourceIndex, s, plan->View(), DataWindowColour);
      else
        (*records)[s].FillCellText(cell, IndexKind::Subject);
      break;
    case IndexKind::Room:
      Tffplansal::RoomCellText(cell, resourceIndex, s);
      break;
    default:
      break;
  }
}

void Tffdysp::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  const TDysp* records = Records();
  if (!canvas || !records || x < 0 || y < 0) return;
  const uint32_t s = SlotOf(x, y);
  if (s == kNoHour || s >= records->Size()) return;
  TCellPainter p(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y));
  // A forbidden slot gets the no-entry sign in its top-left corner.
  if ((*records)[s].forbidden) p.DrawNoEntry(1, 1, kSignRadius);
  if (marks && s < marks->Size()) {
    const uint8_t m = (*marks)[s];
    // Mark 1 draws the moving-placement dot and mark 2 the free-placement dot, at the right edge
    // and centred vertically; any other value draws nothing.
    if (m == 1 || m == 2)
      p.DrawDot(p.Width - 10, p.Height / 2, kSignRadius, m == 1 ? kChangingMark : kFreeMark);
  }
}

void Tffdysp::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  // Only the first text line of the cell goes to the clipboard.
  TTekstOczka cell(kWhite, Lewo);
  CellEdi1Oczko(x, y, cell);
  text = cell.Text[0];
}

// ------------------------------------------------------------ commands

void Tffdysp::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  // Pressing Z on the grid toggles bans exactly like the button.
  if (button == 0 && key == 'Z') {
    SpeedButton1Click();
    return;
  }
  // Only Enter or a left click counts as aiming at a slot.
  const bool aimed = (button == 0 && key == vk::Return) || button == kButtonLeft;
  const uint32_t s = SlotOf(x, y);
  const TDysp* records = Records();
  if (!aimed || !PlanShown() || s == kNoHour || resourceIndex == kNone || !records || s >= records->Size())
    return;
  uint8_t k = kNone;
  if (resourceKind == IndexKind::Class) {
    // A class moves the cursor for itself; a teacher or room uses the slot's first item, which is
    // checked against the class count below.
    k = resourceIndex;
    // Where the missing subject goes: the plan inserts at its cursor.
    if (this == ffdyspGdzie.get()) PlanSettings.scopeFromCursor.SetChecked(true);
  } else if ((*records)[s].items.Size() > 0) {
    k = (*records)[s].items[0];
  }
  // PlanShown has already confirmed that a plan link exists.
  if (Oddzialy && k < Oddzialy->Count()) PlanLink()->MoveCursorFor(k, s, false);
}

void Tffdysp::SpeedButton1Click() {
  TDysp* records = MutableRecords();
  if (!records) return;
  // The plan and the teacher timetable repaint their cells from the notice.
  TOwnEdit own(editing_);
  TEditScope edit;
  // Every selected cell is visited; cells with no slot are skipped.
  CellEdi1->BeginSelected(0);
  int x, y;
  while (CellEdi1->NextSelected(x, y)) {
    const uint32_t s = SlotOf(x, y);
    if (s == kNoHour || s >= records->Size()) continue;
    TPozycjaDysp& p = (*records)[s];
    if (p.items.Size() > 0) continue;  // a slot with lessons keeps its ban
    // The ban flips: 0 becomes 1, and any other value becomes 0.
    p.forbidden = p.forbidden == 0 ? 1 : 0;
    // Only slots that actually flipped are reported to the edit scope.
    edit.Changed(TChange::Bans, TEditScope::Direct);
    CellEdi1->RefreshCell(x, y);
  }
}

void Tffdysp::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

void Tffdysp::SpeedButton2Click() {
  // "Kelto" is the title when no valid resource is shown.
  AnsiString title = "Kelto";
  switch (resourceKind) {
    case IndexKind::Teacher:
      if (Nauczle && resourceIndex < Nauczle->Count())
        title = (*Nauczle)[resourceIndex].firstName + " " + (*Nauczle)[resourceIndex].surname;
      break;
    case IndexKind::Class:
      if (Oddzialy && resourceIndex < Oddzialy->Count()) title = (*Oddzialy)[resourceIndex].name;
      break;
    case IndexKind::Room:
      if (Sale && resourceIndex < Sale->Count()) title = (*Sale)[resourceIndex].name;
      break;
    default:
      break;
  }
  PrintGrid(*CellEdi1, title);
}

void Tffdysp::SpeedButton4Click() {
  // The page title is "Mikroplan" and its text is this window's caption; if no HTML window exists,
  // nothing happens.
  if (ffhtml) ffhtml->ShowForGrid(CellEdi1, ToQ(PL("Mikroplan")), windowTitle());
}

void Tffdysp::SpeedButton3Click() { close(); }

bool Tffdysp::eventFilter(QObject* watched, QEvent* event) {
  // When the key is handled as close or help, the event is consumed.
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ the layout record

void Tffdysp::LoadLayout(const TWindowLayout& layout) {
  if (!FromAWindow(layout)) return;
  // Each edge is kept on the screen on its own; a rectangle that this leaves
  // empty keeps the designed size (ApplyBounds takes no empty one).
  TBoundsRect b = layout.bounds;
  // Before the window is placed it may have no screen, so the primary screen stands in.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QSize size = screen->geometry().size();
    // Each edge is clamped on its own. Example: on a 1920×1080 screen, a left edge of 2000 becomes
    // 0 and a right edge of 2500 becomes 1920.
    if (b.left < 0 || b.left > size.width()) b.left = 0;
    if (b.top < 0 || b.top > size.height()) b.top = 0;
    if (b.right > size.width()) b.right = size.width();
    if (b.bottom > size.height()) b.bottom = size.height();
  }
  ApplyBounds(*this, b);
  CellEdi1->ApplyLayout(layout.grid);
  // Aim runs after the layout, so the grid's column and row counts follow the current days and
  // hours.
  Aim();
  CellEdi1->RefreshAll();
}

void Tffdysp::SaveLayout(TWindowLayout& layout) const {
  // Saving uses the shared producer, while loading clamps the bounds itself instead of calling
  // ApplyWindowRecord.
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
