/*
 * Shows one TScopeBits selection as a one-column grid of item names, with a row header numbering
 * each item and painted blue when its bit is set; an action on the grid's selected rows flips
 * their bits. BindDimension must run before the window is shown: it keeps a pointer to the
 * caller's bits and the dimension, which every grid callback, button and the count label read, and
 * it sizes the grid to the bits. The toolbar sets every bit or none, asks the program shell for
 * the progress window, or closes. Esc and F1 are caught by an event filter on the grid before the
 * grid handles them.
 */
#include "engine/windows/fpodwsad.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "grid/cellpaint.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
constexpr TColor kSelectedNumber = kBlue;
}

// Null until assigned elsewhere; the scope window's destructor clears it when it points to that
// window's picker.
Tffpodwsad* ffpodwsad = nullptr;

Tffpodwsad::Tffpodwsad(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint) {
  setObjectName(QStringLiteral("ffpodwsad"));
  setWindowTitle(ToQ(PL("Wsad cd ...")));
  setFont(FormFont());
  resize(262, 420);

  Panel1 = MakeToolPanel(this, 49);
  const ToolButton<Tffpodwsad> buttons[] = {
      {&Tffpodwsad::SpeedButton1, QRect(8, 8, 32, 32), "Zaznacz wszystko", "WSZYSTKO",
       &Tffpodwsad::SpeedButton1Click},
      {&Tffpodwsad::SpeedButton2, QRect(40, 8, 32, 32), "Nic", "NIC", &Tffpodwsad::SpeedButton2Click},
      {&Tffpodwsad::SpeedButton3, QRect(80, 8, 32, 32), "Informacje o zaawansowaniu", "INFO",
       &Tffpodwsad::SpeedButton3Click},
      {&Tffpodwsad::SpeedButton4, QRect(120, 8, 32, 32), "Zamknij", "KONIEC", &Tffpodwsad::SpeedButton4Click},
  };
  MakeToolButtons(*this, Panel1, buttons);
  Bevel1 = new QFrame(Panel1);
  Bevel1->setGeometry(168, 12, 70, 24);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setToolTip(ToQ(PL("Ile zaznaczono?")));
  Label2 = new QLabel(Bevel1);
  Label2->setGeometry(2, 2, 66, 20);
  Label2->setAlignment(Qt::AlignCenter);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetIlx(1);
  CellEdi1->SetColWidth(0, 190);
  // Each callback returns at once while no selection is bound, so the grid can paint before
  // BindDimension.
  BindGrid(*CellEdi1, *this)
      .LeftInfo(&Tffpodwsad::CellEdi1LeftInfo)
      .Oczko(&Tffpodwsad::CellEdi1Oczko)
      .GrafOczko(&Tffpodwsad::CellEdi1GrafOczko)
      .Akcja(&Tffpodwsad::CellEdi1Akcja);
  // Lets eventFilter see the grid's keys before the grid handles them.
  CellEdi1->installEventFilter(this);

  StackPanelAndGrid(*this, Panel1, CellEdi1);
  CellEdi1->setFocus();
}

void Tffpodwsad::BindDimension(TScopeBits& bits, WsadDimension dimension) {
  // Only the pointer is kept, so every toggle writes straight into the caller's selection, with no
  // copy to apply or discard on closing.
  bits_ = &bits;
  dimension_ = dimension;
  setWindowTitle(ToQ(WsadPickerCaption(dimension)));
  // The grid keeps at least one row; an empty list shows it blank.
  CellEdi1->SetIly(int(bits.Size()));
  // The cursor goes back to the first row, since an earlier binding may have had more rows than
  // this one.
  CellEdi1->SetCurY(0);
  CellEdi1->RefreshAll();
  UpdateCount();
  CellEdi1->setFocus();
}

// The header holds the one-based item number, e.g. "1 " for row 0, right-justified; the blank row
// of an empty list stays empty.
void Tffpodwsad::CellEdi1LeftInfo(int row, TTekstOczka& cell) const {
  if (!bits_ || row < 0 || uint32_t(row) >= bits_->Size()) return;
  cell.Text[0] = std::to_string(row + 1) + " ";
  cell.Just[0] = Prawo;
}

void Tffpodwsad::CellEdi1Oczko(int, int row, TTekstOczka& cell) const {
  if (!bits_ || row < 0 || uint32_t(row) >= bits_->Size()) return;
  cell.Text[0] = WsadItemName(dimension_, uint32_t(row));
}

// A selected item's number shows in blue. The cell content carries no text
// colour, so the header is drawn again over itself here.
void Tffpodwsad::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  // Only the header cell (x == -1) of a row whose bit is set is redrawn; other cells keep the
  // grid's own painting.
  if (x != -1 || y < 0 || !canvas || !bits_ || !bits_->Get(uint32_t(y))) return;
  TTekstOczka cell(CellEdi1->InfoKolor(), CellEdi1->DefaultJust());
  // The text comes from the same LeftInfo callback, so the blue number matches the grid's.
  CellEdi1LeftInfo(y, cell);
  const TRect r{x0, y0, x0 + CellEdi1->SzerInfo(), y0 + CellEdi1->RowHeight(y)};
  const TRect box = StripBoxes(r, 1)[0].text;
  canvas->SetBrushColor(ToQColor(cell.Color));
  canvas->FillRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
  const QColor before = canvas->FontColor();
  canvas->SetFontColor(ToQColor(kSelectedNumber));
  canvas->Text(QRect(box.Left, box.Top, box.Width(), box.Height()), ToQ(cell.Text[0]),
               Qt::AlignRight | Qt::AlignTop);
  // The canvas font colour is put back so later cells are not drawn blue.
  canvas->SetFontColor(before);
}

void Tffpodwsad::CellEdi1Akcja(int, int, unsigned& key, int, TShiftState) {
  // Shift and Ctrl held down for a range selection are no action.
  if (key == vk::Shift || key == vk::Control || key == vk::Menu) return;
  if (!bits_) return;
  CellEdi1->BeginSelected(2);
  int x, y;
  // Each reported row is toggled, not set: rows 0 and 1 with bits 1 and 0 become 0 and 1. Rows
  // beyond the selection's size are skipped.
  while (CellEdi1->NextSelected(x, y)) {
    if (y < 0 || uint32_t(y) >= bits_->Size()) continue;
    bits_->Set(uint32_t(y), !bits_->Get(uint32_t(y)));
    CellEdi1->RefreshRow(y);
  }
  UpdateCount();
}

// Fill keeps the size, so only existing items change.
void Tffpodwsad::SetAll(bool on) {
  if (!bits_) return;
  bits_->Fill(on);
  CellEdi1->RefreshAll();
  UpdateCount();
}

void Tffpodwsad::SpeedButton1Click() { SetAll(true); }
void Tffpodwsad::SpeedButton2Click() { SetAll(false); }
// The progress window, through the program (it lives above this library).
void Tffpodwsad::SpeedButton3Click() {
  if (IProgramShell* shell = ProgramShell()) shell->ShowProgress();
}
// Esc accepts too; edits are already in the bound bits, so no way of closing undoes them.
void Tffpodwsad::SpeedButton4Click() { accept(); }

// With no selection bound the label shows 0.
void Tffpodwsad::UpdateCount() { Label2->setText(QString::number(bits_ ? bits_->Count() : 0)); }

// Esc closes before the grid sees it (the form's key preview).
bool Tffpodwsad::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape) {
      accept();
      return true;
    }
    // F1 opens the help context from HelpContext instead of reaching the grid.
    if (k->key() == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc that reaches the dialog itself (focus off the grid) also accepts, in place of QDialog's
// default reject.
void Tffpodwsad::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
