/*
 * Builds the rooms window, which shows the room candidates of the variant row held in variantRow,
 * and the grid setup that both choice windows share. The variant list drives it: ShowForVariant
 * reloads it for the list's cursor row. It hands every choice and cancel back to the variant list
 * through Button1Click and Button2Click and returns the focus to the variant grid. The variant
 * list's validity check reads this window's cursor row, so a room move or a room sort repaints the
 * variant grid too.
 */
#include "engine/windows/flistac.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "data/numtext.h"
#include "data/school.h"
#include "engine/windows/flistab.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "grid/windows/fopcje.h"
#include "grid/windows/windowrecord.h"
#include "platform/controls.h"
#include "platform/gridbase.h"
#include "platform/help.h"
#include "platform/ownerwindow.h"
#include "platform/qtext.h"

namespace {
constexpr int kWidths[Tfflistac::kColumns] = {45, 180, 25};
constexpr const char* kHeaders[Tfflistac::kColumns] = {"Sala", "Komunikat", "Moc"};
}  // namespace

Tfflistac* fflistac = nullptr;

// Sets the column count, the header sizes and the default cell colour, then sums the client width:
// 51 plus each width plus one, so 45, 180 and 25 give 51 + 253 = 304.
int SetUpChoiceGrid(TCellEdi& grid, const int* widths, int columns) {
  grid.SetIlx(columns);
  grid.SetSzerInfo(30);
  grid.SetWysInfo(25);
  grid.SetOczkoKolor(kAqua);
  int clientWidth = 51;
  for (int x = 0; x < columns; ++x) {
    grid.SetColWidth(x, widths[x]);
    clientWidth += widths[x] + 1;
  }
  return clientWidth;
}

Tfflistac::Tfflistac(Tfflistab& variants)
    : QWidget(&variants, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), variants_(variants) {
  setObjectName(QStringLiteral("fflistac"));
  setWindowTitle(ToQ(PL("Sale do wariantu")));
  setFont(FormFont());
  // Shown beside the modal variant list, which keeps the focus.
  setAttribute(Qt::WA_ShowWithoutActivating);

  CellEdi1 = new TCellEdi(this);
  const int clientWidth = SetUpChoiceGrid(*CellEdi1, kWidths, kColumns);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tfflistac::CellEdi1TopInfo)
      .Oczko(&Tfflistac::CellEdi1Oczko)
      .GrafOczko(&Tfflistac::CellEdi1GrafOczko)
      .OptionsOnCorner(true, false)
      .TopInfoAkcja(&Tfflistac::CellEdi1TopInfoAkcja)
      .Akcja(&Tfflistac::CellEdi1Akcja)
      .ZmianaKomorki(&Tfflistac::CellEdi1ZmianaKomorki);
  // The filter on the grid sends typed characters to KeyPress before the grid handles them.
  CellEdi1->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CellEdi1);
  setGeometry(530, 6, clientWidth, 150);
}

bool Tfflistac::HasRooms() const {
  // True only when variantRow names a candidate of the list and that candidate has at least one
  // room.
  const TListaWariantow& list = variants_.List();
  return variantRow >= 0 && uint32_t(variantRow) < list.Count() &&
         list.variants[size_t(variantRow)].RoomCount() > 0;
}

void Tfflistac::ShowForVariant(int row) {
  TListaWariantow& list = variants_.List();
  // Returns before variantRow changes, so the field keeps its last value while rooms are off.
  if (!variants_.Settings().options.wpisujSale) return;
  variantRow = row;
  const uint32_t n = row >= 0 && uint32_t(row) < list.Count() ? list.variants[size_t(row)].RoomCount() : 0;
  // Always at least one row: the placeholder that CellEdi1Oczko paints red with dots when there
  // are no rooms.
  CellEdi1->SetIly(std::max<int>(1, int(n)));
  CellEdi1->SetCurY(0);
  // Rooms are sorted by the score column, index 2 ("Moc").
  list.SortRooms(2, true);
  // A visible window is only repainted; a hidden one is shown through ShowOwnedWindow.
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    ShowOwnedWindow(*this);
}

void Tfflistac::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x >= 0 && x < kColumns) cell.Text[0] = PL(kHeaders[x]);
}

void Tfflistac::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (!HasRooms()) {
    SetCellDots(cell, 0);
    cell.Color = kRed;
    return;
  }
  const TPozycjaMenuPrzedm& v = variants_.List().variants[size_t(variantRow)];
  // Rows past the room count stay blank.
  if (y < 0 || uint32_t(y) >= v.RoomCount()) return;
  const TPozycjaMenuSal& r = v.rooms[size_t(y)];
  // A room with a negative score is red.
  cell.Color = r.score >= 0 ? kAqua : kRed;
  switch (x) {
    case 0:
      if (Sale && r.room < Sale->Count())
        cell.Text[0] = (*Sale)[r.room].name;
      else
        SetCellDots(cell, 0);
      break;
    case 1:
      // An accepted room leaves the message cell empty.
      if (r.code != vcAccepted) cell.Text[0] = VariantCodeCaption(r.code);
      break;
    case 2: {
      TNumberText t(int(r.score));
      t.IntText(cell.Text[0]);
      break;
    }
    default:
      break;
  }
}

void Tfflistac::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  // Only the header row, and only while the shown variant has rooms, gets the triangle on the
  // column the rooms are sorted by.
  if (!canvas || y != -1 || !HasRooms() || x < 0 || x != variants_.List().roomSort) return;
  TCellPainter(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->WysInfo()).DrawDownTriangle(1, 2, 0x000000);
}

void Tfflistac::CellEdi1Akcja(int, int, unsigned&, int button, TShiftState) {
  if (button == 0) return;  // keys come through the key filter
  // A valid choice hides this window first and lets the variant list close; an invalid one keeps
  // both open. Either way the focus returns to the variant grid.
  if (variants_.ChoiceValid()) {
    hide();
    variants_.Button1Click();
  }
  variants_.CellEdi1->setFocus();
}

void Tfflistac::CellEdi1ZmianaKomorki(int, int oldy) {
  // A move within the same row changes nothing.
  if (CellEdi1->CurY() == oldy) return;
  // The variant row's validity and colour depend on the chosen room.
  variants_.CellEdi1->RefreshRow(variants_.CursorRow());
  // The focus goes back so that typed keys reach the variant list's key preview.
  variants_.activateWindow();
  variants_.CellEdi1->setFocus();
}

void Tfflistac::CellEdi1TopInfoAkcja(int poz, int, TShiftState) {
  if (HasRooms() && variants_.List().SortRooms(poz, false)) {
    CellEdi1->RefreshAll();
    // The sort changes which room the cursor row names, so the variant rows' validity and colours
    // are redrawn as well.
    variants_.CellEdi1->RefreshAll();
  }
  variants_.CellEdi1->setFocus();
}

void Tfflistac::KeyPress(char key) {
  // Esc hides this window and cancels the choice; any other character closes both windows only on
  // a valid choice.
  if (key == 27) {
    hide();
    variants_.Button2Click();
    return;
  }
  if (variants_.ChoiceValid()) {
    hide();
    variants_.Button1Click();
  }
}

bool Tfflistac::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
    // The filter catches keys on the grid; keyPressEvent catches those that reach the window
    // itself.
    if (const std::optional<char> c = gridkeys::TypedChar(*k)) {
      GuardEvent([&] { KeyPress(*c); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Tfflistac::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<char> c = gridkeys::TypedChar(*event)) {
    GuardEvent([&] { KeyPress(*c); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void Tfflistac::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The column count always stays the window's own, whatever the record holds.
  CellEdi1->SetIlx(kColumns);
}

void Tfflistac::SaveLayout(TWindowLayout& layout) const { layout = ProduceWindowRecord(*this, *CellEdi1); }
