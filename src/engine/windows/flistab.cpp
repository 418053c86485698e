/*
 * Builds and drives the modal variant list: a grid of candidate rows read from list_, and a bottom
 * panel with the choose and cancel buttons and a legend of clickable colour panels. It also
 * creates the rooms window that stands beside it. Execute sizes, sorts and refreshes the grid,
 * then runs the window modally; Choose reads the cursor rows once it returns. Every show, header
 * sort and cursor-row change reloads the rooms window for the cursor row. While rooms are wanted,
 * the cursor row's validity (its colour, its dots, whether the window may close) follows the rooms
 * window's cursor. All closing passes through done, which refuses until the choice is valid or
 * cancelled.
 */
#include "engine/windows/flistab.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "data/numtext.h"
#include "data/school.h"
#include "engine/plan.h"
#include "engine/windows/flistac.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "grid/windows/fopcje.h"
#include "grid/windows/windowrecord.h"
#include "platform/controls.h"
#include "platform/gridbase.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {
// The bottom panel's fixed height; the grid takes whatever height is left above it.
constexpr int kPanelHeight = 74;
// Initial window height; after the panel's 74 pixels the grid starts 139 pixels tall.
constexpr int kHeight = 213;
// One width per grid column, in kHeaders order; SetUpChoiceGrid turns them into the client width:
// 505 plus one per column plus 51 gives 565.
constexpr int kWidths[Tfflistab::kColumns] = {25, 30, 80, 55, 55, 25, 180, 25, 30};
constexpr const char* kHeaders[Tfflistab::kColumns] = {
    "Dz", "Godz", "Oddział", "Przedmiot", "Nauczyciel", "Blok", "Komunikat", "Moc", "W/K"};
// The "Komunikat" column: the text of a rejected or unusable candidate, and on valid rows the
// coloured flag dots that CellEdi1GrafOczko draws.
constexpr int kMessageColumn = 6;
// Mask of the low seven flag bits; a valid row with any of them set is painted fuchsia instead of
// aqua.
constexpr uint8_t kAllFlags = 0x7F;

// Where one flag's legend entry sits on the bottom panel: the colour panel and its caption label,
// each with its object name and position.
struct LegendPlace {
  uint8_t flag;
  const char* panel;
  QPoint panelAt;
  const char* label;
  const char* caption;
  QPoint labelAt;
};
// Indexed like legendColour and legendPanels, so entry i's flag bit is drawn in colour
// legendColour[i], both on its panel and as a dot in the message column.
const LegendPlace kLegend[kVariantFlagCount] = {
    {vfPrzebudowa, "Panel2", {72, 24}, "Label1", "Przebudowa w innym oddziale", {104, 24}},
    {vfPrzedmWDniu, "Panel3", {72, 40}, "Label2", "Przedmiot już jest w tym dniu", {104, 40}},
    {vfNieLaczyc, "Panel4", {72, 56}, "Label3", "Przedmiotów nie należy łączyć", {104, 56}},
    {vfDopchnij, "Panel5", {272, 8}, "Label4", "Dopchnij do przedmiotu dzielonego", {304, 8}},
    {vfDuzoLekcjiOddz, "Panel6", {272, 24}, "Label5", "Za dużo lekcji w dniu oddziału", {304, 24}},
    {vfDuzoGodzinNaucz, "Panel7", {272, 40}, "Label6", "Za dużo godzin w dniu nauczyciela", {304, 40}},
    {vfOkienkoOddz, "Panel8", {272, 56}, "Label8", "Okienko oddziału", {304, 56}},
};

// Used for the block and score columns.
AnsiString IntText(int v) {
  TNumberText t(v);
  AnsiString s;
  t.IntText(s);
  return s;
}

// These guard against absent school data and out-of-range indices; when one fails, the cell shows
// dots instead of a lookup.
bool ValidSlot(uint32_t slot) { return Dni && slot < Dni->totalSlots; }
bool ValidClass(uint8_t c) { return Oddzialy && c < Oddzialy->Count(); }
bool ValidSubject(uint8_t s) { return Przedmioty && s < Przedmioty->Count(); }

// Sets the Window role, which the legend panels fill because they have setAutoFillBackground.
void Paint(QFrame* panel, int paletteIndex) {
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, ToQColor(TPaletteColor(paletteIndex).Color));
  panel->setPalette(p);
}

// The class with the classes it is taught the subject with; the class alone
// when the subject is not one of the list.
TUCharWektor GroupOf(uint8_t cls, uint8_t subject) {
  // Stays empty when the subject check fails, Plan is null or JointClasses answers nothing; the
  // class alone then forms the group, so the result is never empty.
  TUCharWektor group;
  if (ValidSubject(subject) && Plan) group = Plan->JointClasses(cls, subject);
  if (group.Size() == 0) group.Append(cls);
  return group;
}
}  // namespace

TOwned<Tfflistab> fflistab;

Tfflistab::Tfflistab(TListaWariantow& list, TPlanSettings& settings, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      list_(list),
      settings_(settings) {
  setObjectName(QStringLiteral("fflistab"));
  setWindowTitle(ToQ(PL("Lista wariantów dozwolonych i zabronionych.")));
  setFont(FormFont());

  CellEdi1 = new TCellEdi(this);
  const int clientWidth = SetUpChoiceGrid(*CellEdi1, kWidths, kColumns);
  // Range selection is switched off so the cursor names a single candidate row; thumb tracking
  // scrolls while the bar is dragged.
  CellEdi1->SetOptions((CellEdi1->Options() & ~goRangeSelect) | goThumbTracking);
  // The grid asks this window for header texts, cell texts and extra painting, and reports header
  // clicks, cell actions and cursor moves back through these members.
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tfflistab::CellEdi1TopInfo)
      .Oczko(&Tfflistab::CellEdi1Oczko)
      .GrafOczko(&Tfflistab::CellEdi1GrafOczko)
      .OptionsOnCorner(true, false)
      .TopInfoAkcja(&Tfflistab::CellEdi1TopInfoAkcja)
      .Akcja(&Tfflistab::CellEdi1Akcja)
      .ZmianaKomorki(&Tfflistab::CellEdi1ZmianaKomorki);

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  Button2 = new QPushButton(ToQ(PL("Anuluj")), Panel1);
  Button2->setGeometry(8, 8, 49, 25);
  Button1 = new QPushButton(ToQ(PL("Wpisz")), Panel1);
  Button1->setGeometry(8, 40, 49, 25);
  // Neither button becomes the default on focus; keys are left to the key filter installed below.
  Button1->setAutoDefault(false);
  Button2->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { GuardEvent([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { GuardEvent([this] { Button2Click(); }); });
  Label7 = new QLabel(ToQ(PL("Uwagi na temat wariantu poprawnego")), Panel1);
  Label7->move(72, 4);
  // One colour panel and caption per legend entry, placed as kLegend says.
  for (int i = 0; i < kVariantFlagCount; ++i) {
    const LegendPlace& l = kLegend[i];
    auto* panel = new QFrame(Panel1);
    panel->setObjectName(QLatin1String(l.panel));
    panel->setGeometry(QRect(l.panelAt, QSize(25, 12)));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    // Each panel starts in the colour its marks start with.
    Paint(panel, legendColour[size_t(i)]);
    // The filter sends mouse presses on the panel to LegendPress.
    panel->installEventFilter(this);
    legendPanels[size_t(i)] = panel;
    auto* label = new QLabel(ToQ(PL(l.caption)), Panel1);
    label->setObjectName(QLatin1String(l.label));
    label->move(l.labelAt);
    legendLabels[size_t(i)] = label;
  }

  // The grid fills the top and Panel1 the bottom 74 pixels; resizeEvent keeps this split.
  resize(clientWidth, kHeight);
  CellEdi1->setGeometry(0, 0, clientWidth, kHeight - kPanelHeight);
  Panel1->setGeometry(0, kHeight - kPanelHeight, clientWidth, kPanelHeight);
  // The filter on the grid and on both buttons is the form's key preview: F1 and typed characters
  // are taken before the focused widget sees them.
  for (QWidget* w :
       {static_cast<QWidget*>(CellEdi1), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
    w->installEventFilter(this);

  // Created with this window as its Qt parent, so it is destroyed with it; it stays hidden until
  // RefreshRooms shows it.
  rooms = new Tfflistac(*this);
}

Tfflistab::~Tfflistab() {
  // The list keeps a pointer to its chooser; clearing it stops the list from calling into a
  // destroyed window.
  if (list_.Chooser() == this) list_.SetChooser(nullptr);
  // The rooms window is deleted as this window's child, so the global must not go on pointing at
  // it.
  if (fflistac == rooms) fflistac = nullptr;
}

void Tfflistab::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // std::max keeps the grid height and the panel's top at zero or more when the window is shorter
  // than the panel.
  CellEdi1->setGeometry(0, 0, width(), std::max(0, height() - kPanelHeight));
  Panel1->setGeometry(0, std::max(0, height() - kPanelHeight), width(), kPanelHeight);
}

// ------------------------------------------------------------ the choice

TVariantChoice Tfflistab::Choose(TListaWariantow&) {
  // Execute returns only after done let the window close; the rows read below are the cursor rows
  // at that moment.
  Execute();
  TVariantChoice c;
  c.cancelled = list_.cancelled != 0;
  c.row = CursorRow();
  // Example: with rooms wanted and the rooms window still on row 3 while the cursor sits on row 5,
  // roomRow is 0 rather than the rooms cursor.
  c.roomRow = !RoomsWanted() ? -1 : rooms->variantRow == c.row ? RoomCursorRow() : 0;
  return c;
}

int Tfflistab::Execute() {
  // An empty list still gets one grid row, which CellEdi1Oczko leaves blank because y is not below
  // Count.
  CellEdi1->SetIly(std::max<int>(1, int(list_.Count())));
  CellEdi1->SetCurY(0);
  // Sorted by the score column, index 7 ("Moc"), so the cursor set to row 0 lands on the first
  // candidate of the score order.
  list_.SortVariants(7, true);
  CellEdi1->RefreshAll();
  return modal::Exec(*this);
}

int Tfflistab::CursorRow() const { return CellEdi1->CurY(); }

// -1 when rooms are not wanted, which IsChoiceValid receives as the room of a choice without
// rooms.
int Tfflistab::RoomCursorRow() const { return RoomsWanted() ? rooms->CellEdi1->CurY() : -1; }

bool Tfflistab::ChoiceValid() const { return list_.IsChoiceValid(CursorRow(), RoomCursorRow()); }

bool Tfflistab::RowValid(int y) const {
  if (y < 0 || uint32_t(y) >= list_.Count()) return false;
  // Without rooms, only the candidate itself is checked.
  if (!RoomsWanted()) return list_.IsChoiceValid(y, -1);
  // Only the cursor row uses the rooms window's cursor, and only while that window shows this very
  // row.
  if (y == CursorRow() && rooms->variantRow == y) return list_.IsChoiceValid(y, RoomCursorRow());
  // Any other row is valid when at least one of its rooms is; with rooms wanted, a row with no
  // rooms is never valid.
  const uint32_t n = list_.variants[size_t(y)].RoomCount();
  for (uint32_t r = 0; r < n; ++r)
    if (list_.IsChoiceValid(y, int(r))) return true;
  return false;
}

// A cancel always lets the window close; otherwise the cursor choice must be one that may be
// applied.
bool Tfflistab::MayClose() const { return list_.cancelled != 0 || ChoiceValid(); }

void Tfflistab::Button1Click() {
  // The rooms follow the cursor row from the event loop; a choice made before
  // they caught up takes the new row's rooms.
  if (RoomsWanted() && rooms->variantRow != CursorRow()) RefreshRooms();
  // An invalid choice simply leaves the window open.
  if (ChoiceValid()) done(QDialog::Accepted);
}

void Tfflistab::Button2Click() {
  // Set before done, so MayClose lets the window close even when the cursor row is invalid.
  list_.cancelled = 1;
  done(QDialog::Rejected);
}

void Tfflistab::done(int r) {
  // Neither a button nor the window's own closing ends the choice on a
  // candidate that cannot be applied.
  if (!MayClose()) return;
  // The rooms window is hidden only when the closing really goes ahead.
  rooms->hide();
  QDialog::done(r);
}

void Tfflistab::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each time the list appears, the rooms window is loaded for the current cursor row; the focus
  // then goes back to the variant grid.
  RefreshRooms();
  CellEdi1->setFocus();
}

void Tfflistab::hideEvent(QHideEvent* event) {
  // The rooms window is a top-level tool window of its own, so it has to be hidden together with
  // this one.
  rooms->hide();
  QDialog::hideEvent(event);
}

// Also sets rooms->variantRow and puts the rooms cursor on its first row; does nothing while rooms
// are not wanted.
void Tfflistab::RefreshRooms() { rooms->ShowForVariant(CursorRow()); }

// The form's key preview: every typed character chooses, Esc cancels.
bool Tfflistab::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
    if (const std::optional<char> c = gridkeys::TypedChar(*k)) {
      GuardEvent([&] {
        // Esc (27) cancels; every other typed character tries to choose, and closes only on a
        // valid choice.
        if (*c == 27)
          Button2Click();
        else
          Button1Click();
      });
      return true;
    }
  }
  // Presses on the legend panels are consumed; presses on the grid and the buttons pass on.
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < kVariantFlagCount; ++i)
      if (watched == legendPanels[size_t(i)]) {
        LegendPress(i, gridkeys::Button(static_cast<QMouseEvent*>(event)->button()));
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void Tfflistab::LegendPress(int flag, int button) {
  // Indices outside the legend are ignored.
  if (flag < 0 || flag >= kVariantFlagCount) return;
  TPaletteColor c(int(legendColour[size_t(flag)]));
  // The left button moves to the next palette index, any other button to the previous one.
  if (button == kButtonLeft)
    c.Next();
  else
    c.Previous();
  legendColour[size_t(flag)] = c.Index;
  Paint(legendPanels[size_t(flag)], c.Index);
  // The whole grid is repainted because the message-column dots are drawn in these colours.
  CellEdi1->RefreshAll();
}

void Tfflistab::CellEdi1Akcja(int, int, unsigned&, int button, TShiftState) {
  // Button 0 means a key, which the key preview already handled; a mouse press tries to choose the
  // cursor row.
  if (button != 0) Button1Click();
}

void Tfflistab::CellEdi1TopInfoAkcja(int poz, int, TShiftState) {
  // A false answer means nothing was sorted, so nothing is refreshed.
  if (!list_.SortVariants(poz, false)) return;
  CellEdi1->RefreshAll();
  // The cursor row now holds another candidate, and the rooms window must follow it.
  RefreshRooms();
}

void Tfflistab::CellEdi1ZmianaKomorki(int, int oldy) {
  // A move within the same row keeps the rooms as they are.
  if (CursorRow() != oldy) RefreshRooms();
}

// ------------------------------------------------------------ the cells

void Tfflistab::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x >= 0 && x < kColumns) cell.Text[0] = PL(kHeaders[x]);
}

void Tfflistab::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // Rows past the list's end, such as the single row of an empty list, stay blank.
  if (y < 0 || uint32_t(y) >= list_.Count()) return;
  const TPozycjaMenuPrzedm& v = list_.variants[size_t(y)];
  const bool valid = RowValid(y);
  // Red takes precedence: an invalid row is red even with flags set; a valid row is fuchsia when
  // any flag bit is set, otherwise aqua.
  cell.Color = !valid ? kRed : (v.flags & kAllFlags) ? kFuchsia : kAqua;
  switch (x) {
    case 0:
    case 1: {
      if (!ValidSlot(v.slot)) {
        SetCellDots(cell, 0);
        break;
      }
      uint32_t d, h;
      // Both columns split the slot into day and hour; the hour label is read only when both fall
      // inside the day table, otherwise the cell stays blank.
      Dni->SlotDayHour(v.slot, d, h);
      if (x == 0)
        cell.Text[0] = Dni->DayName(d, 3);
      else if (d < Dni->DayCount() && h < Dni->days[d].HourCount())
        cell.Text[0] = Dni->days[d].hours[h].label;
      break;
    }
    case 2: {
      if (!ValidClass(v.cls)) {
        SetCellDots(cell, 0);
        break;
      }
      TPozycjaDysp names;
      // The class together with the classes it shares the subject with, as one cell text.
      names.items = GroupOf(v.cls, v.subject);
      names.FillCellText(cell, IndexKind::Class);
      break;
    }
    case 3:
      if (ValidSubject(v.subject))
        cell.Text[0] = (*Przedmioty)[v.subject].name;
      else
        SetCellDots(cell, 0);
      break;
    case 4: {
      if (!ValidClass(v.cls) || !ValidSubject(v.subject) || !Plan) {
        SetCellDots(cell, 0);
        break;
      }
      TPozycjaDysp teachers;
      // The teachers of the subject across the whole group.
      Plan->CollectTeachers(v.subject, GroupOf(v.cls, v.subject), teachers.items, false);
      teachers.FillCellText(cell, IndexKind::Teacher);
      break;
    }
    case 5:
      // Block numbers 0 to 9 show as the number; 10 and above show as dots.
      if (v.block >= 10)
        SetCellDots(cell, 0);
      else
        cell.Text[0] = IntText(v.block);
      break;
    case kMessageColumn:
      // A rejected candidate shows its code's caption. An accepted one shows a text only when it
      // is invalid: the options text when vfPrzebudowa is set and bezKasu is on, otherwise "Nie ma
      // sali".
      if (v.code != vcAccepted)
        cell.Text[0] = VariantCodeCaption(v.code);
      else if (!valid)
        cell.Text[0] = (v.flags & vfPrzebudowa) && settings_.options.bezKasu
                           ? PL("Opcje: nie wolno zmieniać wpisów")
                           : PL("Nie ma sali");
      break;
    case 7:
      cell.Text[0] = IntText(v.score);
      break;
    case 8:
      // Example: written 2 and removed 1 show as "2/1".
      cell.Text[0] = std::to_string(int(v.written)) + "/" + std::to_string(int(v.removed));
      break;
    default:
      break;
  }
}

void Tfflistab::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  if (!canvas) return;
  // y == -1 is the header row, where only the column the list is sorted by gets a down triangle.
  if (y == -1) {
    if (x >= 0 && x == list_.variantSort)
      TCellPainter(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->WysInfo())
          .DrawDownTriangle(1, 2, 0x000000);
    return;
  }
  // Dots go only into the message column of valid rows; invalid rows carry text there instead.
  if (x != kMessageColumn || y < 0 || uint32_t(y) >= list_.Count() || !RowValid(y)) return;
  const uint8_t flags = list_.variants[size_t(y)].flags;
  TCellPainter p(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y));
  canvas->SetPenColor(Qt::black);
  // Dots follow legend order from left to right; dx starts at 10 and grows by 17 (2 * 6 + 5), so
  // flags of the first and third entry put dots at 10 and 27.
  int dx = 10;
  for (int i = 0; i < kVariantFlagCount; ++i) {
    if (!(flags & kLegend[i].flag)) continue;
    p.DrawDot(dx, CellEdi1->RowHeight(y) / 2, 6, TPaletteColor(int(legendColour[size_t(i)])).Color);
    dx += 2 * 6 + 5;
  }
}

// ------------------------------------------------------------ the record

void Tfflistab::LoadLayout(const TWindowLayout& layout) {
  // A record that cannot be applied leaves the window as it is.
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  CellEdi1->SetIlx(kColumns);  // the columns are the window's, whatever the file says
}

void Tfflistab::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
