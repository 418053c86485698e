/*
 * Builds and drives the Mikroprzydział window for one teacher or class. ShowForResource copies the
 * curriculum cells of the chosen resource from Prog into rows, sorts them by sortColumn and puts
 * the cursor on a requested row. The grid callbacks paint from rows, but each paint checks
 * RowMatches and rereads the hours and placed counts from Prog. A header click changes sortColumn
 * and sorts again. Change notices keep the rows, except that a replaced school clears them.
 */
#include "plan/fmprzyd.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "data/numtext.h"
#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/windowrecord.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/qtext.h"

TOwned<Tffmprzydz> ffmprzydz;

namespace {
constexpr int kColumns = 4;
// Oczko applies this colour when a row's hours equal its placed lessons, for example 3 and 3.
constexpr TColor kDone = 0x008000;  // every hour of the row is placed

// A null list counts as zero, so every index check against a missing list fails.
uint32_t Count(const auto* list) { return list ? list->Count() : 0; }

// The curriculum cell exists in the current lists (Prog's accessors do not check).
bool CellExists(uint32_t cls, uint32_t subject) {
  return Prog && subject < Count(Przedmioty) && cls < Count(Oddzialy) &&
         cls < (*Przedmioty)[subject].row.cells.size();
}

// The row's bytes; a count that no byte holds reads as 255.
uint8_t Byte(uint32_t v) { return uint8_t(std::min<uint32_t>(255, v)); }

// Formats the number through TNumberText into a fresh AnsiString.
AnsiString IntText(uint32_t v) {
  AnsiString s;
  TNumberText(int(v)).IntText(s);
  return s;
}
}  // namespace

// A column outside 0 to 3 gives every row the key 0, so the stable sort leaves the order
// unchanged.
uint8_t TPozycjaMikroP::Key(int column) const {
  switch (column) {
    case 0:
      return subject;
    case 1:
      return partner;
    case 2:
      return hours;
    case 3:
      return entered;
    default:
      return 0;
  }
}

Tffmprzydz::Tffmprzydz(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ffmprzydz"));
  setWindowTitle(ToQ(PL("Mikroprzydział")));
  setFont(FormFont());

  Panel1 = MakeToolPanel(this, 49, "Panel1");
  const ToolButton<Tffmprzydz> buttons[] = {
      {&Tffmprzydz::SpeedButton1, QRect(8, 8, 32, 32), "Drukuj", "DRUKUJ", &Tffmprzydz::SpeedButton1Click},
      {&Tffmprzydz::SpeedButton2, QRect(48, 8, 32, 32), "Zamknij", "KONIEC", &Tffmprzydz::SpeedButton2Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  Panel1Caption = MakePanelCaption(Panel1, QStringLiteral("Kto"), "Panel1Caption", 16, true);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(90, 0, 8, 0);
  panelLayout->addWidget(Panel1Caption, 1);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetIlx(kColumns);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetDefaultSzerIo(100);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffmprzydz::CellEdi1TopInfo)
      .Oczko(&Tffmprzydz::CellEdi1Oczko)
      .OptionsOnCorner(false, false)
      .TopInfoAkcja(&Tffmprzydz::CellEdi1TopInfoAkcja)
      .Akcja(&Tffmprzydz::CellEdi1Akcja);

  StackPanelAndGrid(*this, Panel1, CellEdi1);

  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  setFocusProxy(CellEdi1);
  move(200, 160);
  resize(460, 300);
  // Notices reach DataChangedElsewhere while changes_ holds this subscription.
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffmprzydz::~Tffmprzydz() = default;

// ------------------------------------------------------------ the rows

bool Tffmprzydz::IndexValid() const {
  // Any kind other than Teacher or Class is never valid, and an index at or past its list's count
  // is not valid either.
  return kind == IndexKind::Teacher ? index < Count(Nauczle)
                                    : kind == IndexKind::Class && index < Count(Oddzialy);
}

// In a teacher's list the partner is the class, so the cell is (partner, subject). In a class's
// list the partner is the expected teacher of the cell (index, subject).
bool Tffmprzydz::RowMatches(const TPozycjaMikroP& row) const {
  if (!IndexValid()) return false;
  if (kind == IndexKind::Teacher)
    return CellExists(row.partner, row.subject) && Prog->Teacher(row.partner, row.subject) == index;
  // 251 is no teacher, and stays a match while the cell has none.
  if (row.partner != kNone && row.partner >= Count(Nauczle)) return false;
  return CellExists(index, row.subject) && Prog->Teacher(index, row.subject) == row.partner;
}

void Tffmprzydz::Sort() {
  // Stable: equal keys keep the order the rows had, so ties come out alike
  // on every run.
  const int column = sortColumn;
  std::stable_sort(rows.begin(), rows.end(), [column](const TPozycjaMikroP& a, const TPozycjaMikroP& b) {
    return a.Key(column) < b.Key(column);
  });
}

void Tffmprzydz::ShowCaption() {
  AnsiString name;
  // The name gets a trailing space; an invalid index leaves the caption empty.
  if (IndexValid())
    name = (kind == IndexKind::Teacher ? (*Nauczle)[index].surname : (*Oddzialy)[index].name) + " ";
  Panel1Caption->setText(ToQ(name));
}

void Tffmprzydz::ShowForResource(IndexKind k, uint8_t i, uint8_t subject, uint8_t partner) {
  kind = k;
  index = i;
  // Rows are cleared first, so an invalid index or a missing Prog shows an empty list.
  rows.clear();
  if (IndexValid() && Prog) {
    if (kind == IndexKind::Teacher) {
      // For a teacher, every curriculum cell is walked and those taught by index are kept. For a
      // class, its subjects are walked and cells with zero hours are skipped.
      Prog->StartCellIteration();
      for (uint32_t t, c, s; Prog->NextCell(t, c, s);)
        if (t == index)
          rows.push_back({uint8_t(s), uint8_t(c), Byte(Prog->Hours(c, s)), Byte(Prog->PlacedCount(c, s))});
    } else {
      for (uint32_t s = 0; s < Przedmioty->Count(); ++s) {
        if (!CellExists(index, s) || Prog->Hours(index, s) == 0) continue;
        rows.push_back({uint8_t(s), Byte(Prog->Teacher(index, s)), Byte(Prog->Hours(index, s)),
                        Byte(Prog->PlacedCount(index, s))});
      }
    }
  }
  ShowCaption();
  // The grid keeps at least one row, so an empty list still has the row that Oczko fills with
  // dots.
  CellEdi1->SetIly(std::max<int>(1, int(rows.size())));
  // Sorting comes before FindRow, so the row found is its position after sorting.
  Sort();
  if (subject != kNone && partner != kNone) {
    const int y = FindRow(subject, partner);
    // When no row matches, FindRow returns rows.size() and the cursor stays where it was.
    if (size_t(y) < rows.size()) CellEdi1->SetCurY(y);
  } else {
    CellEdi1->SetCurY(0);
  }
  // A window that is already visible only repaints; a hidden one is shown.
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    show();
}

int Tffmprzydz::FindRow(uint8_t subject, uint8_t partner) const {
  for (size_t y = 0; y < rows.size(); ++y)
    if (rows[y].subject == subject && rows[y].partner == partner) return int(y);
  // With 3 rows and no match the result is 3, one past the last row.
  return int(rows.size());
}

// ------------------------------------------------------------ cells

void Tffmprzydz::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  static const char* const headers[] = {"Przedmiot", "Nauczyciel", "Ile godzin", "Ile wpisano"};
  if (x < 0 || x >= kColumns) return;
  // In a teacher's list the partner column holds classes, so its header reads "Oddział".
  cell.Text[0] = PL(x == 1 && kind == IndexKind::Teacher ? "Oddział" : headers[x]);
}

void Tffmprzydz::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (x < 0 || x >= kColumns || y < 0) return;
  // An empty list paints dots in the first row, because the grid keeps one row.
  if (rows.empty()) {
    SetCellDots(cell, 0);
    return;
  }
  if (size_t(y) >= rows.size()) return;
  const TPozycjaMikroP& row = rows[size_t(y)];
  // A row the lists no longer hold (a record deleted meanwhile) shows nothing.
  if (!RowMatches(row)) return;
  // The class of the curriculum cell is the partner in a teacher's list and index in a class's
  // list.
  const uint32_t cls = kind == IndexKind::Teacher ? row.partner : index;
  const uint32_t hours = Prog->Hours(cls, row.subject);
  const uint32_t entered = Prog->PlacedCount(cls, row.subject);
  // Only exact equality colours the row; more placed lessons than hours leaves the default colour.
  if (hours == entered) cell.Color = kDone;
  switch (x) {
    case 0:
      cell.Text[0] = (*Przedmioty)[row.subject].name;
      break;
    case 1:
      // In a class's list a partner of kNone (no teacher) leaves the cell blank.
      if (kind == IndexKind::Teacher)
        cell.Text[0] = (*Oddzialy)[row.partner].name;
      else if (row.partner != kNone)
        cell.Text[0] = (*Nauczle)[row.partner].surname;
      break;
    case 2:
      cell.Text[0] = IntText(hours);
      break;
    default:
      cell.Text[0] = IntText(entered);
      break;
  }
}

// ------------------------------------------------------------ presses and buttons

void Tffmprzydz::CellEdi1TopInfoAkcja(int poz, int, TShiftState) {
  // A click on the current sort column, or outside the four columns, does nothing; there is no
  // reversed order.
  if (poz < 0 || poz >= kColumns || poz == sortColumn) return;
  sortColumn = poz;
  Sort();
  CellEdi1->RefreshAll();
}

void Tffmprzydz::CellEdi1Akcja(int, int, unsigned& key, int button, TShiftState) {
  // Only Escape pressed with no mouse button closes the window.
  if (button == kButtonNone && key == vk::Escape) close();
}

AnsiString Tffmprzydz::Title() const {
  // The print title uses the same validity check as the caption.
  if (!IndexValid()) return "Kelto";
  if (kind == IndexKind::Teacher) return (*Nauczle)[index].firstName + " " + (*Nauczle)[index].surname;
  return (*Oddzialy)[index].name;
}

void Tffmprzydz::SpeedButton1Click() {
  PrintGrid(*CellEdi1, Title());
  CellEdi1->setFocus();
}

void Tffmprzydz::SpeedButton2Click() { close(); }

// ------------------------------------------------------------ notices

void Tffmprzydz::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (change == TChange::WindowRecord) return;
  if (change == TChange::SchoolReplaced) {
    // Nothing of the old school stays: no rows, no resource. The grid's rows
    // stay as the file's record may have just set them, until the window is
    // aimed again.
    rows.clear();
    // With no rows and index reset, the next paints show dots until ShowForResource is called
    // again.
    index = kNone;
  }
  // Names may have changed; the rows are kept and checked at every paint.
  ShowCaption();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ keys and the record

bool Tffmprzydz::eventFilter(QObject* watched, QEvent* event) {
  // Close and help keys are consumed here and go no further.
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void Tffmprzydz::LoadLayout(const TWindowLayout& layout) {
  // If the record is not applied, the grid is left untouched.
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The columns are the window's; the rows follow the next resource shown.
  CellEdi1->SetIlx(kColumns);
  CellEdi1->RefreshAll();
}

void Tffmprzydz::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
