/*
 * Lists every room at one slot with the class, teacher and subject it holds, so free rooms can be
 * seen and counted. ShowForSlot sets slot, then the caption, BuildList, Sort, FitGrid and
 * ShowCount in that order: sorting and counting read the rows BuildList makes, and the grid's row
 * count follows them. A header press re-sorts by its column, and a press or key on a room, class
 * or teacher cell goes to onShowAvailability. Change notices rebuild the list at its slot; a
 * replaced school empties it until the next ShowForSlot.
 */
#include "plan/fwolsale.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "data/dysp.h"
#include "data/numtext.h"
#include "data/school.h"
#include "engine/iterator.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/windowrecord.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/qtext.h"

namespace {
// Room, class, teacher, subject, in that column order.
constexpr int kColumns = 4;
// These options replace the grid's own, leaving only grid lines: no range selection or sizing.
constexpr TGridOptions kLinesOnly = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;

uint32_t Rooms() { return Sale ? Sale->Count() : 0; }

// A one-item slot record makes the cell read exactly like a timetable cell holding that one index.
void FillOne(TTekstOczka& cell, uint8_t index, IndexKind kind) {
  TPozycjaDysp one;
  one.items.data = {index};
  one.FillCellText(cell, kind);
}

// The index that column x sorts by; 251 (none) sorts before every index.
int SortKey(const TPozycja& p, int column) {
  uint8_t v;
  switch (column) {
    case 0:
      v = p.room;
      break;
    case 1:
      v = p.cls;
      break;
    case 2:
      v = p.teacher;
      break;
    case 3:
      v = p.subject;
      break;
    // Any other column gives every row the same key, so Before falls back to room order.
    default:
      return 0;
  }
  return v == kNone ? -1 : int(v);
}

constexpr int kCaptionLeft = 212, kCaptionRight = 8;  // the caption's place right of the picker
constexpr int kCaptionPixels = 19, kCaptionSmallest = 11;

// The caption keeps its designed height while it fits beside the buttons;
// a longer day and hour label gets a smaller font rather than losing its day.
void FitCaption(QLabel& caption, int panelWidth) {
  // A panel 400 px wide leaves 400 − 212 − 8 = 180 px for the caption.
  const int room = panelWidth - kCaptionLeft - kCaptionRight;
  QFont f = caption.font();
  int pixels = kCaptionPixels;
  // Sizes from 19 down to 12 px are tried and the first that fits is kept; when none fits, 11 px
  // is used without being measured.
  for (; pixels > kCaptionSmallest; --pixels) {
    f.setPixelSize(pixels);
    if (QFontMetrics(f).horizontalAdvance(caption.text()) <= room) break;
  }
  f.setPixelSize(pixels);
  caption.setFont(f);
}

void SetTextColour(QWidget& w, TColor colour) {
  QPalette p = w.palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  w.setPalette(p);
}
}  // namespace

// Ties go to the lower room index, and room indices differ between rows, so the order is total:
// sorting by class puts all free rooms first, in room order.
bool TPozycja::Before(const TPozycja& a, const TPozycja& b, int sortColumn) {
  const int ka = SortKey(a, sortColumn), kb = SortKey(b, sortColumn);
  if (ka != kb) return ka < kb;
  return a.room < b.room;
}

TOwned<Tffwolnesale> ffwolnesale;

Tffwolnesale::Tffwolnesale(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ffwolnesale"));
  setWindowTitle(ToQ(PL("Wolne sale")));
  setFont(FormFont());

  Panel1 = MakeToolPanel(this, 49, "Panel1");
  const ToolButton<Tffwolnesale> buttons[] = {
      {&Tffwolnesale::SpeedButton1, QRect(6, 8, 32, 32), "Zamknij", "KONIEC",
       [](Tffwolnesale& w) { w.close(); }},
  };
  MakeToolButtons(*this, Panel1, buttons);

  // The read-only box shows the free-room count, and its starting text until a slot is shown.
  Memo1 = new QLineEdit(QStringLiteral("Me"), Panel1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(52, 11, 41, 25);
  Memo1->setReadOnly(true);
  Memo1->setAlignment(Qt::AlignCenter);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setMaxLength(5);
  {
    QFont f = Memo1->font();
    f.setPixelSize(16);
    Memo1->setFont(f);
    QPalette p = Memo1->palette();
    // The box takes the button colour as its background so it sits flat on the panel.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    Memo1->setPalette(p);
  }
  // The default text colour is kept so the count can go back to it after being shown in red.
  memoColour = FromQColor(Memo1->palette().color(QPalette::Text));

  ColorGrid1 = new TColorPicker(Panel1, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(102, 10, 104, 28);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  Panel1Caption =
      MakePanelCaption(Panel1, ToQ(PL("Kto")), "Panel1Caption", kCaptionPixels, false, ToQColor(kBlue));
  auto* panelLayout = new QHBoxLayout(Panel1);
  // The left margin puts the caption right of the picker, at the same kCaptionLeft FitCaption
  // subtracts.
  panelLayout->setContentsMargins(kCaptionLeft, 0, kCaptionRight, 0);
  panelLayout->addWidget(Panel1Caption, 1);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(29);
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Raised);
  Label2 = new QLabel(ToQ(PL("1. Sortuj listę klikając myszką nagłówki kolumn.")), Panel2);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(8, 8);
  Label2->setMinimumWidth(249);
  Label2->adjustSize();

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetOptions(kLinesOnly);
  CellEdi1->SetIlx(kColumns);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetDefaultSzerIo(80);
  CellEdi1->SetWysInfo(14);
  CellEdi1->SetDefaultWysIo(14);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffwolnesale::CellEdi1TopInfo)
      .Oczko(&Tffwolnesale::CellEdi1Oczko)
      .OptionsOnCorner(false, false)
      .TopInfoAkcja(&Tffwolnesale::CellEdi1TopInfoAkcja)
      .Akcja(&Tffwolnesale::CellEdi1Akcja);

  StackPanelAndGrid(*this, Panel1, CellEdi1, Panel2);

  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  setFocusProxy(CellEdi1);
  move(461, 0);
  resize(370, 288);
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffwolnesale::~Tffwolnesale() = default;

// ------------------------------------------------------------ the list

void Tffwolnesale::RoomOccupant(uint8_t room, uint8_t& teacher, uint8_t& cls, uint8_t& subject) const {
  // All three none and no class means the room is free.
  teacher = cls = subject = kNone;
  if (room >= Rooms()) return;
  const TDysp& used = (*Sale)[room].dysp;
  // A slot past the room's record, or one naming no class, leaves the room free.
  if (slot >= used.Size() || used[slot].items.Size() == 0) return;
  // Only the first class the room lists at the slot is shown.
  cls = used[slot].items[0];
  // A class the room names but the school no longer has: occupied, by no one known.
  if (!Oddzialy || cls >= Oddzialy->Count()) return;
  const TOddz& k = (*Oddzialy)[cls];
  // A class whose records end before the slot keeps teacher and subject as none.
  if (slot >= k.rooms.Size() || slot >= k.subjects.Size()) return;
  const TUCharWektor& roomsHere = k.rooms[slot].items;
  const TUCharWektor& subjectsHere = k.subjects[slot].items;
  // The room list may be longer than the lessons beside it (a file may hold
  // one so): a position without a lesson names no subject.
  for (uint32_t j = 0; j < roomsHere.Size(); ++j) {
    // The j-th room pairs with the j-th subject; the first position naming this room decides.
    if (roomsHere[j] != room) continue;
    if (j < subjectsHere.Size()) {
      subject = subjectsHere[j];
      teacher = TPlanIterator::TeacherOf(cls, subject);
    }
    return;
  }
}

void Tffwolnesale::BuildList() {
  freeCount = 0;
  // Rows are built in room order, one per room, before sorting.
  rows.assign(Rooms(), TPozycja());
  for (uint32_t i = 0; i < rows.size(); ++i) {
    TPozycja& row = rows[i];
    row.room = uint8_t(i);
    RoomOccupant(row.room, row.teacher, row.cls, row.subject);
    // A room counts as free only when it names no class.
    if (row.cls == kNone) ++freeCount;
  }
}

void Tffwolnesale::Sort() {
  const int column = sortColumn;
  std::sort(rows.begin(), rows.end(),
            [column](const TPozycja& a, const TPozycja& b) { return TPozycja::Before(a, b, column); });
}

// The grid keeps at least one row; with no rooms it shows one blank row, since CellEdi1Oczko
// leaves rows past the list empty.
void Tffwolnesale::FitGrid() { CellEdi1->SetIly(std::max<int>(1, int(rows.size()))); }

void Tffwolnesale::ShowCount() {
  Memo1->setText(QString::number(freeCount));
  // The count turns red when no room is free.
  SetTextColour(*Memo1, freeCount == 0 ? kRed : memoColour);
}

void Tffwolnesale::SetCaption() {
  // Without a period, or with a slot outside it, the caption goes back to its starting text.
  if (!Dni || slot >= Dni->totalSlots) {
    Panel1Caption->setText(ToQ(PL("Kto")));
    return;
  }
  uint32_t d, h;
  Dni->SlotDayHour(slot, d, h);
  AnsiString hour;
  // A day or hour outside the period leaves the hour label empty.
  if (d < Dni->DayCount() && h < Dni->days[d].HourCount()) hour = Dni->days[d].hours[h].label;
  Panel1Caption->setText(ToQ(Dni->DayName(d, 0) + ", " + hour + " "));
  FitCaption(*Panel1Caption, width());
}

void Tffwolnesale::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The caption's room depends on the window's width, so it is fitted again on every resize.
  FitCaption(*Panel1Caption, width());
}

void Tffwolnesale::ShowForSlot(uint32_t m) {
  slot = m;
  SetCaption();
  BuildList();
  Sort();
  FitGrid();
  ShowCount();
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    show();
}

// ------------------------------------------------------------ cells

void Tffwolnesale::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  static const char* const headers[] = {"Sala", "Oddział", "Nauczyciel", "Przedmiot"};
  if (x >= 0 && x < kColumns) cell.Text[0] = PL(headers[x]);
}

void Tffwolnesale::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (y < 0 || size_t(y) >= rows.size()) return;
  const TPozycja& row = rows[size_t(y)];
  // Occupied rooms are painted red across the whole row.
  if (row.cls != kNone) cell.Color = kRed;
  const struct {
    uint8_t index;
    IndexKind kind;
  } columns[kColumns] = {{row.room, IndexKind::Room},
                         {row.cls, IndexKind::Class},
                         {row.teacher, IndexKind::Teacher},
                         {row.subject, IndexKind::Subject}};
  if (x < 0 || x >= kColumns) return;
  // A none index is shown as dots rather than text.
  if (columns[x].index == kNone)
    SetCellDots(cell, 0);
  else
    FillOne(cell, columns[x].index, columns[x].kind);
}

// ------------------------------------------------------------ presses

void Tffwolnesale::CellEdi1TopInfoAkcja(int poz, int, TShiftState) {
  // A header press sorts by that column and repaints; the rows themselves are not rebuilt.
  if (poz < 0 || poz >= kColumns) return;
  sortColumn = poz;
  Sort();
  CellEdi1->RefreshAll();
}

void Tffwolnesale::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  // A modifier pressed alone is no key yet, and Esc closes the window.
  if (button == kButtonNone &&
      (key == 0 || key == vk::Shift || key == vk::Control || key == vk::Menu || key == vk::Escape))
    return;
  // Without a handler, presses on cells do nothing.
  if (y < 0 || size_t(y) >= rows.size() || !onShowAvailability) return;
  const TPozycja& row = rows[size_t(y)];
  IndexKind kind;
  uint8_t index;
  switch (x) {
    case 0:
      kind = IndexKind::Room;
      index = row.room;
      break;
    case 1:
      kind = IndexKind::Class;
      index = row.cls;
      break;
    case 2:
      kind = IndexKind::Teacher;
      index = row.teacher;
      break;
    // The subject column and columns past it are not passed on.
    default:
      return;
  }
  // A free room's class and teacher cells have nothing to show.
  if (index == kNone) return;
  onShowAvailability(kind, index, slot);
}

void Tffwolnesale::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

// ------------------------------------------------------------ notices

void Tffwolnesale::DataChangedElsewhere(TChange change) {
  // Another window's grid colour changes nothing of the list.
  if (editing_ || change == TChange::WindowRecord) return;
  if (change == TChange::SchoolReplaced) {
    // The slot goes back to 0 and the count, cursor and caption to their starting state.
    slot = 0;
    // The rows stay as the file's record may have just set them, empty,
    // until the plan aims the window again.
    rows.clear();
    freeCount = 0;
    CellEdi1->SetCurY(0);
    Memo1->setText(QStringLiteral("Me"));
    SetTextColour(*Memo1, memoColour);
    Panel1Caption->setText(ToQ(PL("Kto")));
    return;
  }
  // Rooms, lessons or names changed: the list is rebuilt at its slot.
  if (rows.empty() && !isVisible()) return;
  SetCaption();
  BuildList();
  Sort();
  FitGrid();
  ShowCount();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ keys and the record

bool Tffwolnesale::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void Tffwolnesale::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The columns are the window's; the rows follow the next slot shown.
  CellEdi1->SetIlx(kColumns);
  CellEdi1->RefreshAll();
}

void Tffwolnesale::SaveLayout(TWindowLayout& layout) const {
  // The record holds the window's place and the grid's layout as they are now.
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
