/*
 * Provides the window behind the per-resource timetables: a tool panel over a grid whose column 0
 * holds slot labels, row 0 resource headers, and every other cell one resource at one slot. A
 * subclass supplies the resource list and cell text through the pure virtuals; the design struct
 * supplies caption, bounds, help, header data window and note kind. The grid calls CellEdi1Oczko,
 * CellEdi1OczkoToClipboard and CellEdi1Akcja, and FitGrid sets the column and row counts from
 * ResourceCount and the period's slots. Each change notice refits and repaints the grid, except
 * while editing_ is set during this window's own colour or note edits.
 */
#include "plan/ftimetable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/windowrecord.h"
#include "plan/fretusz.h"
#include "plan/planlink.h"
#include "plan/slotrows.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/qtext.h"

namespace {
// With no period there are no slots, so FitGrid and every range check treat the grid as having no
// slot rows.
uint32_t Slots() { return Dni ? Dni->totalSlots : 0; }
}  // namespace

// Without a plan window the cells get a default-constructed view.
TTimetableView PlanView() {
  const IPlanLink* plan = PlanLink();
  return plan ? plan->View() : TTimetableView();
}

TTimetableWindow::TTimetableWindow(const TTimetableDesign& d, QWidget* parent)
    : QWidget(parent, d.flags), HelpContext(d.helpContext), design_(d) {
  setObjectName(QLatin1String(d.objectName));
  setWindowTitle(ToQ(PL(d.caption)));
  setFont(FormFont());

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 8, 0);
  Panel1Caption = new QLabel(ToQ(PL(d.panelCaption)), Panel1);
  Panel1Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  panelLayout->addStretch(1);
  panelLayout->addWidget(Panel1Caption);

  const ToolButton<TTimetableWindow> buttons[] = {
      {&TTimetableWindow::SpeedButton1, QRect(8, 8, 32, 32), "Drukuj", "DRUKUJ",
       &TTimetableWindow::SpeedButton1Click},
      {&TTimetableWindow::SpeedButton3, QRect(40, 8, 32, 32), "Publikuj w Internecie", "WWW",
       &TTimetableWindow::SpeedButton3Click},
      {&TTimetableWindow::SpeedButton4, QRect(72, 8, 32, 32), "Retusz oczka", "RETUSZ",
       &TTimetableWindow::SpeedButton4Click},
      {&TTimetableWindow::SpeedButton2, QRect(112, 8, 32, 32), "Ukryj", "KONIEC",
       &TTimetableWindow::SpeedButton2Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  ColorGrid1 = new TColorPicker(Panel1, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(158, 8, 136, 32);
  ColorGrid1->SetBackgroundSelection(false);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  // Range selection and row and column sizing are added to the grid's existing options.
  CellEdi1->SetOptions(CellEdi1->Options() | goRangeSelect | goRowSizing | goColSizing);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetWysInfo(14);
  CellEdi1->SetDefaultSzerIo(80);
  CellEdi1->SetDefaultWysIo(39);
  BindGrid(*CellEdi1, *this)
      .Oczko(&TTimetableWindow::CellEdi1Oczko)
      .OczkoToClipboard(&TTimetableWindow::CellEdi1OczkoToClipboard)
      .OptionsOnCorner(false, true)
      .Akcja(&TTimetableWindow::CellEdi1Akcja);

  StackPanelAndGrid(*this, Panel1, CellEdi1);

  // Filtering both the window and the grid lets R, Esc and F1 work wherever focus is.
  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(d.bounds.topLeft());
  resize(d.bounds.size());
  // Every data change notice reaches DataChangedElsewhere.
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

TTimetableWindow::~TTimetableWindow() = default;

// ------------------------------------------------------------ showing

void TTimetableWindow::FitGrid() {
  // One column per resource plus the label column: 12 rooms give 13 columns.
  CellEdi1->SetIlx(int(ResourceCount()) + 1);
  FitSlotRows(*CellEdi1, Slots());
  CellEdi1->ApplyFreezeMargins();
}

void TTimetableWindow::ShowForResource(uint32_t m, uint8_t r) {
  FitGrid();
  if (r < ResourceCount()) CellEdi1->SetCurX(ColumnOfResource(r));
  if (m < Slots()) CellEdi1->SetCurY(RowOfSlot(int(m)));
  // A visible window is only repainted; a hidden one is shown.
  if (isVisible()) {
    CellEdi1->RefreshAll();
  } else {
    show();
  }
}

void TTimetableWindow::SpeedButton2Click() { close(); }

bool TTimetableWindow::eventFilter(QObject* watched, QEvent* event) {
  // R opens the retouch editor for the cursor cell without consuming the key.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_R)
    GuardEvent([this] { SpeedButton4Click(); });  // the key goes on to the grid
  // Closing and help keys are handled with this window's help context.
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void TTimetableWindow::DataChangedElsewhere(TChange) {
  // This window's own edit repaints for itself, so its notice is ignored.
  if (editing_) return;
  // Shown or not, the grid keeps one column a resource and one row a slot:
  // its layout record is saved either way. A cursor left past a shorter list
  // is clamped by the grid.
  FitGrid();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ cells

void TTimetableWindow::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // The corner cell keeps whatever the grid gave it.
  if (x <= 0 && y <= 0) return;
  if (x == 0) {
    // Slot labels take the colour of the days' data window.
    SlotLabelCell(cell, uint32_t(SlotOfRow(y)), DataWindowColour(TrailerWindow::ffdni));
    return;
  }
  const int r = ResourceOfColumn(x);
  // Columns past the list, such as those left by a wider layout, stay blank.
  if (r < 0 || uint32_t(r) >= ResourceCount()) return;
  if (y == 0) {
    cell.Text[0] = ResourceName(uint8_t(r));
    cell.Color = HeaderColour(ResourceColour(uint8_t(r)), DataWindowColour(design_.dataWindow));
    return;
  }
  const int m = SlotOfRow(y);
  if (uint32_t(m) >= Slots()) return;
  // All three text strips are left-justified before the subclass fills them.
  for (int i = 0; i < 3; ++i) cell.Just[size_t(i)] = Lewo;
  ResourceCellText(cell, uint8_t(r), uint32_t(m));
  uint32_t d, h;
  Dni->SlotDayHour(uint32_t(m), d, h);
  // The first hour of every day but the first gets a border of 2 above it, so each new day is
  // marked off.
  if (h == 0 && d > 0) cell.TopBorder = 2;
}

void TTimetableWindow::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  if (x == 0 && y == 0) {
    text = "Kelto";
    return;
  }
  if (x == 0) {
    if (y > 0) text = SlotLabelClipboard(uint32_t(SlotOfRow(y)));
    return;
  }
  if (y == 0) {
    const int r = ResourceOfColumn(x);
    if (r >= 0 && uint32_t(r) < ResourceCount()) text = ResourceName(uint8_t(r));
    return;
  }
  // A data cell copies its first strip as painted, built on a white, left-justified cell.
  TTekstOczka cell(kWhite, Lewo);
  CellEdi1Oczko(x, y, cell);
  text = cell.Text[0];
}

// A left press on a lesson moves the plan cursor to its first class; the
// plan's next follow is skipped, so this window and the other auxiliary
// windows stay where they are.
void TTimetableWindow::CellEdi1Akcja(int x, int y, unsigned&, int button, TShiftState) {
  IPlanLink* plan = PlanLink();
  if (button != kButtonLeft || x < 1 || y < 1 || !plan) return;
  const int r = ResourceOfColumn(x), m = SlotOfRow(y);
  if (uint32_t(r) >= ResourceCount()) return;
  const TDysp& dysp = ResourceDysp(uint8_t(r));
  // A slot past the resource's record, or one with no class, does nothing.
  if (uint32_t(m) >= dysp.Size() || dysp[uint32_t(m)].items.Size() == 0) return;
  const uint8_t k = dysp[uint32_t(m)].items[0];
  // The class index is checked against the class list before the plan is asked to move.
  if (!Oddzialy || k >= Oddzialy->Count()) return;
  plan->MoveCursorFor(k, uint32_t(m), true);
}

void TTimetableWindow::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

void TTimetableWindow::SpeedButton1Click() {
  PrintGrid(*CellEdi1, "Kelto");
  CellEdi1->setFocus();
}

void TTimetableWindow::SpeedButton3Click() {
  // Publishing needs the web page window; without it the press does nothing.
  if (ffhtml) ffhtml->ShowForGrid(CellEdi1, ToQ(PL("Plan")), QString::fromUtf8(design_.pageText));
}

void TTimetableWindow::SpeedButton4Click() {
  const int r = ResourceOfColumn(CellEdi1->CurX()), m = SlotOfRow(CellEdi1->CurY());
  // The r < 0 and m < 0 checks come before the unsigned comparisons, which would not catch
  // negative values.
  if (r < 0 || m < 0 || uint32_t(r) >= ResourceCount() || uint32_t(m) >= Slots() || !ffretusz) return;
  // The editor offers the cell's first strip as it is painted now.
  TTekstOczka cell(kWhite, Lewo);
  ResourceCellText(cell, uint8_t(r), uint32_t(m));
  {
    // While the editor runs, editing_ is held so the note's own change notice does not refit and
    // repaint the whole grid.
    TOwnEdit own(editing_);
    ffretusz->Edit(design_.noteKind, cell.Text[0], uint8_t(r), uint32_t(m));
  }
  // Only the cursor cell, whose note may have changed, is repainted.
  CellEdi1->RefreshCell(CellEdi1->CurX(), CellEdi1->CurY());
}

// ------------------------------------------------------------ the layout record

void TTimetableWindow::LoadLayout(const TWindowLayout& layout) {
  // A record that is not applied changes nothing; an applied one is followed by a refit, since the
  // counts must follow the data.
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  FitGrid();
  CellEdi1->RefreshAll();
}

void TTimetableWindow::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
