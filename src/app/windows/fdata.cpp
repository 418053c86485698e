#include "app/windows/fdata.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/fdodaj.h"
#include "data/fpl_err.h"
#include "data/numtext.h"
#include "data/school.h"
#include "data/uniwers.h"
#include "engine/wsad.h"
#include "grid/miniedi.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fopcje.h"
#include "grid/windows/windowrecord.h"
#include "plan/fdysp.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
// The list's limit, as the how-many dialog is told it.
constexpr int kListLimit = int(kMaxItems);

// A message shown at once, nothing thrown: the command ends normally.
void Show(int code) {
  EKeltoError shown(code);
  (void)shown;
}
}  // namespace

TDataListWindow::TDataListWindow(const TDataWindowDesign& d, QWidget* parent)
    : QWidget(parent, Qt::Window), HelpContext(d.helpContext), design_(d) {
  setObjectName(QLatin1String(d.objectName));
  setWindowTitle(ToQ(PL(d.caption)));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 49, "P_gorny");
  const ToolButton<TDataListWindow> buttons[] = {
      {&TDataListWindow::SpeedButton1, QRect(8, 8, 32, 32), "Dodaj", "DODAJ",
       &TDataListWindow::SpeedButton1Click},
      {&TDataListWindow::SpeedButton2, QRect(40, 8, 32, 32), "Skasuj", "SKASUJ",
       &TDataListWindow::SpeedButton2Click},
      {&TDataListWindow::SpeedButton3, QRect(80, 8, 32, 32), "Wydrukuj", "DRUKUJ",
       &TDataListWindow::SpeedButton3Click},
      {&TDataListWindow::SpeedButton4, QRect(d.closeButtonX, 8, 32, 32), "Zamknij", "KONIEC",
       &TDataListWindow::SpeedButton4Click},
  };
  MakeToolButtons(*this, P_gorny, buttons);
  ColorGrid1 = new TColorPicker(P_gorny, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(184, 8, 136, 32);
  ColorGrid1->OnClick = [this] { ColorGrid1Click(); };

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetIlx(d.columns);
  CellEdi1->SetSzerInfo(d.headerWidth);
  CellEdi1->SetWysInfo(d.headerHeight);
  CellEdi1->SetDefaultSzerIo(d.columnWidth);
  CellEdi1->SetDefaultWysIo(d.rowHeight);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&TDataListWindow::CellEdi1TopInfo)
      .Oczko(&TDataListWindow::CellEdi1Oczko)
      .OczkoToClipboard(&TDataListWindow::CellEdi1OczkoToClipboard)
      .ClipboardToOczko(&TDataListWindow::CellEdi1ClipboardToOczko)
      .OptionsOnCorner(false, false)
      .AkcjaEdit(&TDataListWindow::CellEdi1AkcjaEdit);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  // The form's key preview: Esc closes, F1 asks for the window's topic.
  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(d.bounds.topLeft());
  resize(d.bounds.size());
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

TDataListWindow::~TDataListWindow() = default;

void TDataListWindow::AddBottomPanel(QWidget* panel) {
  static_cast<QVBoxLayout*>(layout())->addWidget(panel);
}

// ------------------------------------------------------------ showing and closing

void TDataListWindow::FitRows() { CellEdi1->SetIly(std::max<int>(1, int(Count()))); }

void TDataListWindow::FormShow() {
  FitRows();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void TDataListWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  GuardEvent([this] { FormShow(); });
}

void TDataListWindow::closeEvent(QCloseEvent* event) {
  GuardEvent([this] { FormClose(); });
  QWidget::closeEvent(event);
}

void TDataListWindow::FormClose() {
  // The grid options dialog is modal and cannot be open now; the
  // availability window may show one of this window's records.
  if (ffdysp && ffdysp->isVisible()) ffdysp->close();
  if (IProgramShell* shell = ProgramShell()) shell->DataWindowClosed(design_.kind);
}

void TDataListWindow::SpeedButton3Click() {
  PrintGrid(*CellEdi1, "Kelto");
  CellEdi1->setFocus();
}

void TDataListWindow::SpeedButton4Click() { close(); }

bool TDataListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void TDataListWindow::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (editing_ || change == TChange::WindowRecord) return;
  // Shown or not, the grid keeps one row per record: its layout record is saved either way.
  FitRows();
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ cells

void TDataListWindow::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x >= 0 && x < design_.columns) cell.Text[0] = PL(Header(x));
}

void TDataListWindow::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (Count() == 0) {
    SetCellDots(cell, 0);
    return;
  }
  if (x < 0 || x >= design_.columns || y < 0 || uint32_t(y) >= Count()) return;
  cell.Text[0] = Text(x, y);
  if (TakesRowColour(x)) cell.Color = RowColour(y);
}

void TDataListWindow::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  if (y < 0 || uint32_t(y) >= Count()) return;
  TTekstOczka cell(kWhite, Lewo);
  CellEdi1Oczko(x, y, cell);
  text = cell.Text[0];
}

void TDataListWindow::CellEdi1ClipboardToOczko(int x, int y, AnsiString& text) {
  if (y < 0 || uint32_t(y) >= Count()) return;
  TOwnEdit own(editing_);
  TEditScope edit;
  int maxLength = 0;
  if (AnsiString* name = TypedText(x, y, maxLength)) {
    // Not cut to the typing limit; but a stored name holds at most what the
    // file keeps, so what is shown is what is saved.
    *name = text.substr(0, kShortStringMax);
    edit.Changed(design_.kind, TEditScope::Direct);
  } else if (PasteMarksEveryColumn()) {
    edit.Changed(design_.kind, TEditScope::Direct);
  }
}

void TDataListWindow::CellEdi1AkcjaEdit(int x, int y, char& key, int button) {
  if (Count() == 0) {
    key = 0;
    Show(design_.emptyError);
    return;
  }
  if (y < 0 || uint32_t(y) >= Count()) return;
  TOwnEdit own(editing_);
  {
    TEditScope edit;
    int maxLength = 0;
    if (AnsiString* name = TypedText(x, y, maxLength)) {
      if (button == 0) MiniEdi.EditText(*name, key, maxLength, NameTakesLineBreaks());
      // Marked whether or not the key changed the text, and for a press too.
      edit.Changed(design_.kind, TEditScope::Direct);
    } else {
      ColumnAction(x, y, key, button);
    }
  }
  CellEdi1->RefreshCell(x, y);
}

void TDataListWindow::ColorGrid1Click() {
  const TColor colour = TPaletteColor(ColorGrid1->ForegroundIndex()).Color;
  TOwnEdit own(editing_);
  TEditScope edit;
  CellEdi1->BeginSelected(2);
  int x, y;
  while (CellEdi1->NextSelected(x, y)) {
    if (y < 0 || uint32_t(y) >= Count()) continue;
    SetRowColour(y, colour);
    edit.Changed(design_.kind, TEditScope::Direct);
    CellEdi1->RefreshRow(y);
  }
}

// ------------------------------------------------------------ "Dodaj" and "Skasuj"

void TDataListWindow::SpeedButton1Click() {
  const int r = std::max(0, CellEdi1->CurY());
  const int n = ffdodaj ? ffdodaj->AskHowMany(int(Count()), kListLimit, 1) : 0;
  {
    TOwnEdit own(editing_);
    // Marked and the scope reset even when nothing was added.
    TEditScope edit(design_.kind, TEditScope::Counted);
    try {
      for (int i = 0; i < n; ++i) Insert(uint32_t(r + i));
    } catch (const EKeltoError&) {
      // The list showed its message; what was inserted before stays.
    }
    Wsad.ScheduleReset();
  }
  FitRows();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void TDataListWindow::SpeedButton2Click() {
  {
    TOwnEdit own(editing_);
    TEditScope edit(design_.kind, TEditScope::Counted);
    try {
      Delete(uint32_t(std::max(0, CellEdi1->CurY())));
    } catch (const EKeltoError&) {
      // Refused with its message: nothing was deleted.
    }
    Wsad.ScheduleReset();
  }
  FitRows();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

// ------------------------------------------------------------ the record

void TDataListWindow::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  CellEdi1->SetIlx(design_.columns);  // the columns are the window's, whatever the file says
  FitRows();
  CellEdi1->RefreshAll();
}

void TDataListWindow::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}

TColor TDataListWindow::CellColour() const { return CellEdi1->OczkoKolor(); }
