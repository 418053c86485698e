/*
 * Implements the block-split grid, classes across (x) and subjects down (y), drawn by TCellEdi
 * through the callbacks BindGrid attaches. A curriculum cell with at least 2 weekly hours shows
 * six entries, the block lengths read from Prog->Block, while a cell with fewer hours gets a
 * no-entry sign instead. A mouse press picks an entry by its horizontal position in the cell and
 * raises or lowers it through Prog->SetBlock, with editing_ held so the change subscription skips
 * its full refresh and the handler repaints only what it touched. SpeedButton1 copies the previous
 * class column's blocks, and LoadLayout clamps a saved record to the screen before re-sizing the
 * grid from the school's lists.
 */
#include "app/windows/fspos.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "app/windows/progcells.h"
#include "data/school.h"
#include "grid/keys.h"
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
#include "platform/placement.h"
#include "platform/qtext.h"

namespace {
// Each data cell is split into this many equal-width zones, one per entry.
constexpr int kEntries = 6;  // block entries of a cell
constexpr int kSignRadius = 6;
constexpr QSize kDesignSize(435, 300);
// The same rectangle the constructor's move and resize give: left 117, top 315, right 552, bottom
// 615.
constexpr TBoundsRect kDesignBounds{117, 315, 117 + 435, 315 + 300};

// The screen a record is clamped to.
QRect ScreenRect() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen, records are clamped to 1024 x 768.
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

TOwned<Tffspos> ffspos;

Tffspos::Tffspos(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ffspos"));
  setWindowTitle(ToQ(PL("Sposób realizacji przedmiotu")));
  setFont(FormFont());

  Panel1 = MakeToolPanel(this, 49, "Panel1");
  const ToolButton<Tffspos> buttons[] = {
      {&Tffspos::SpeedButton1, QRect(8, 8, 32, 32), "Przenieś z poprzedniej kolumny", "KOPIUJ",
       &Tffspos::SpeedButton1Click},
      {&Tffspos::SpeedButton2, QRect(48, 8, 32, 32), "Informacja", "INFO",
       [](Tffspos&) {
         if (ffzaawans) ffzaawans->Execute();
       }},
      {&Tffspos::SpeedButton3, QRect(80, 8, 32, 32), "Drukuj", "DRUKUJ",
       [](Tffspos& w) {
         PrintGrid(*w.CellEdi1, "Kelto");
         w.CellEdi1->setFocus();
       }},
      {&Tffspos::SpeedButton4, QRect(120, 8, 32, 32), "Zamknij", "KONIEC", [](Tffspos& w) { w.close(); }},
  };
  MakeToolButtons(*this, Panel1, buttons);
  ColorGrid1 = new TColorPicker(Panel1, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(184, 8, 136, 32);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetDefaultJust(Centralnie);
  CellEdi1->SetSzerInfo(100);
  CellEdi1->SetDefaultSzerIo(96);
  BindGrid(*CellEdi1, *this)
      .LeftInfo(&Tffspos::CellEdi1LeftInfo)
      .TopInfo(&Tffspos::CellEdi1TopInfo)
      .Oczko(&Tffspos::CellEdi1Oczko)
      .GrafOczko(&Tffspos::CellEdi1GrafOczko)
      .OptionsOnCorner(false, false);
  // The mouse callback is set directly rather than through BindGrid, and it ignores the model
  // argument.
  CellEdi1->OnMyszWOczkuAkcja = [this](TCellEdiModel&, int x, int y, int xm, int ym, int button) {
    CellEdi1MyszWOczkuAkcja(x, y, xm, ym, button);
  };

  StackPanelAndGrid(*this, Panel1, CellEdi1);

  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(117, 315);
  resize(kDesignSize);
  FitGrid();
  // Any change notification repaints the whole grid, except while editing_ is set by this window's
  // own edit, when the edit code refreshes the row or cell itself.
  changes_ = Changes().Subscribe([this](TChange) {
    if (!editing_) CellEdi1->RefreshAll();
  });
}

Tffspos::~Tffspos() = default;

void Tffspos::FitGrid() {
  // At least one column and one row, even when the lists are missing or empty.
  CellEdi1->SetIlx(std::max<int>(1, Oddzialy ? int(Oddzialy->Count()) : 0));
  CellEdi1->SetIly(std::max<int>(1, Przedmioty ? int(Przedmioty->Count()) : 0));
}

void Tffspos::ShowGrid() {
  FitGrid();
  // A visible window is focused and repainted; a hidden one is only shown.
  if (isVisible()) {
    CellEdi1->setFocus();
    CellEdi1->RefreshAll();
  } else {
    show();
  }
}

bool Tffspos::eventFilter(QObject* watched, QEvent* event) {
  // The form's key-down preview; closing reports nothing to the main window.
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ cells

void Tffspos::CellEdi1LeftInfo(int y, TTekstOczka& cell) const { SubjectHeader(y, cell); }
void Tffspos::CellEdi1TopInfo(int x, TTekstOczka& cell) const { ClassHeader(x, cell); }

void Tffspos::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // Cells outside the curriculum or under 2 hours keep the cell as given, drawn by
  // CellEdi1GrafOczko instead.
  if (!IsProgCell(x, y) || Prog->Hours(uint32_t(x), uint32_t(y)) < 2) return;
  cell.Count = kEntries;
  for (int k = 0; k < kEntries; ++k) {
    cell.Just[size_t(k)] = Centralnie;
    const uint32_t length = Prog->Block(uint32_t(x), uint32_t(y), uint32_t(k));
    // Lengths 0 and 1 leave the entry blank, so blocks 3, 2, 0, 0, 0, 0 show only "3" and "2".
    if (length > 1) cell.Text[size_t(k)] = std::to_string(length);
  }
}

void Tffspos::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  if (!canvas) return;
  const int w = CellEdi1->ColWidth(x), h = CellEdi1->RowHeight(y);
  // The sign goes on exactly the curriculum cells that CellEdi1Oczko leaves without entries.
  if (IsProgCell(x, y) && Prog->Hours(uint32_t(x), uint32_t(y)) < 2)
    TCellPainter(*canvas, x0, y0, w, h).DrawNoEntry(1, 1, kSignRadius);
  // The pen is saved and restored around the black right-hand border line, so later drawing keeps
  // its colour.
  const QColor pen = canvas->PenColor();
  canvas->SetPenColor(Qt::black);
  canvas->Line(x0 + w - 1, y0, x0 + w - 1, y0 + h);
  canvas->SetPenColor(pen);
}

void Tffspos::CellEdi1MyszWOczkuAkcja(int x, int y, int xm, int, int button) {
  const int width = CellEdi1->ColWidth(x);
  // The zero-width guard keeps the entry index xm * 6 / width from dividing by zero; with width
  // 96, xm = 50 gives 300 / 96 = 3, and xm = 96 gives 6, clamped to 5.
  if (!IsProgCell(x, y) || width <= 0 || xm < 0) return;
  // A press on the cell's right edge counts for the last entry.
  const uint32_t k = uint32_t(std::min(kEntries - 1, xm * kEntries / width));
  {
    // TOwnEdit holds editing_ for this block, so the change notification raised by the edit scope
    // does not repaint the whole grid.
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Curriculum, TEditScope::Counted);
    const uint32_t length = Prog->Block(uint32_t(x), uint32_t(y), k);
    // The left button lengthens the entry by 1, and the right button shortens it but never below
    // 0.
    if (button == kButtonLeft)
      Prog->SetBlock(uint32_t(x), uint32_t(y), k, length + 1);
    else if (button == kButtonRight && length > 0)
      Prog->SetBlock(uint32_t(x), uint32_t(y), k, length - 1);
  }
  // A cell whose subject is in a group repaints its whole subject row across all classes; any
  // other cell repaints only itself.
  if (Prog->InGroup(uint32_t(x), uint32_t(y)))
    CellEdi1->RefreshRow(y);
  else
    CellEdi1->RefreshCell(x, y);
}

// ------------------------------------------------------------ buttons

void Tffspos::SpeedButton1Click() {
  const int x = CellEdi1->CurX();
  // The copy needs a column to its left and a column that is a curriculum class.
  if (x >= 1 && IsProgClass(x) && Prog && Przedmioty) {
    {
      TOwnEdit own(editing_);
      // The scope starts unmarked and is marked as a counted curriculum change once, after all the
      // writes.
      TEditScope edit(TEditScope::Unmarked);
      const uint32_t subjects = Przedmioty->Count();
      // Every subject's six entries in column x are overwritten with column x - 1's.
      for (uint32_t s = 0; s < subjects; ++s)
        for (uint32_t k = 0; k < uint32_t(kEntries); ++k)
          Prog->SetBlock(uint32_t(x), s, k, Prog->Block(uint32_t(x - 1), s, k));
      edit.Changed(TChange::Curriculum, TEditScope::Counted);
    }
  }
  // The repaint and focus also run when the copy was refused.
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void Tffspos::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

// ------------------------------------------------------------ the record

void Tffspos::LoadLayout(const TWindowLayout& layout) {
  const QRect screen = ScreenRect();
  const int sw = screen.width(), sh = screen.height();
  TBoundsRect b = layout.bounds;
  // A left or top edge off the screen moves to 0, and a right or bottom edge past it is capped,
  // e.g. on a 1024-wide screen left = 1100 becomes 0.
  if (b.left < 0 || b.left > sw) b.left = 0;
  if (b.top < 0 || b.top > sh) b.top = 0;
  if (b.right > sw) b.right = sw;
  if (b.bottom > sh) b.bottom = sh;
  // A damaged record (or an empty one) can leave nothing of the rectangle:
  // the window then keeps its designed place and size.
  if (b.right <= b.left || b.bottom <= b.top) b = kDesignBounds;
  ApplyBounds(*this, b);
  // A record that no window produced holds no grid sizes either.
  if (FromAWindow(layout)) CellEdi1->ApplyLayout(layout.grid);
  FitGrid();  // the grid's size is the school's, whatever the file says
  CellEdi1->RefreshAll();
}

void Tffspos::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
  // The saved grid sizes are passed through FitLayoutToLists before they are stored.
  FitLayoutToLists(layout.grid);
}

TColor Tffspos::CellColour() const { return CellEdi1->OczkoKolor(); }
