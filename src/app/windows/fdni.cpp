/*
 * Shows the period's days as grid columns and their hour slots as rows, and reads and writes the
 * shared Dni object directly from the cell handlers, the toolbar commands, the colour picker and
 * the date controls. Each edit runs with editing_ held by TOwnEdit and inside a TEditScope, so the
 * change subscription skips this window's own edits and refits and refreshes only for changes made
 * elsewhere. The date controls are filled from Dni with filling set, so their shared change
 * handler does not write the half-filled values back. Each command catches the EKeltoError its
 * data call raised and then refreshes the grid anyway.
 */
#include "app/windows/fdni.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "data/fpl_err.h"
#include "data/numtext.h"
#include "data/school.h"
#include "data/uniwers.h"
#include "engine/plopcje.h"
#include "engine/wsad.h"
#include "grid/miniedi.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/windowrecord.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
// The typing limit MiniEdi gets for an hour label.
constexpr int kLabelLength = 20;
// The grid's fixed row count: one row for each hour a day can hold.
constexpr int kHourRows = int(kMaxHoursPerDay);
// The year spin box's range; month and day use 1–12 and 1–31.
constexpr int kFirstYear = 2000, kLastYear = 2050;

// Created disabled: SetDateControlsEnabled turns the three boxes on together with the "Od:" label
// when dates are shown.
QSpinBox* MakeSpinEdit(QWidget* parent, const QRect& place, int low, int high, int value, int digits) {
  auto* s = new QSpinBox(parent);
  s->setGeometry(place);
  s->setRange(low, high);
  s->setValue(value);
  s->setEnabled(false);
  // At most `digits` characters can be typed.
  s->findChild<QLineEdit*>()->setMaxLength(digits);
  QPalette p = s->palette();
  p.setColor(QPalette::Base, ToQColor(kAqua));
  s->setPalette(p);
  return s;
}

// Whether "Plan bez okienek uczniowskich" asks the hour commands to refuse
// new gaps of classes.
bool CheckClassGaps() { return PlanSettings.options.bezOkienekOddz; }
}  // namespace

// The single window instance, used through this owner.
TOwned<Tffdni> ffdni;

Tffdni::Tffdni(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ffdni"));
  setWindowTitle(ToQ(PL("Dni i godziny.")));
  setFont(FormFont());

  Panel1P_gorny = new QFrame(this);
  Panel1P_gorny->setObjectName(QStringLiteral("Panel1P_gorny"));
  Panel1P_gorny->setFixedHeight(81);
  const ToolButton<Tffdni> buttons[] = {
      {&Tffdni::SpeedButton1, QRect(8, 8, 32, 32), "Dodaj dzień", "DODAJ", &Tffdni::SpeedButton1Click},
      {&Tffdni::SpeedButton2, QRect(40, 8, 32, 32), "Dodaj godzinę", "DODAJ2", &Tffdni::SpeedButton2Click},
      {&Tffdni::SpeedButton3, QRect(80, 8, 32, 32), "Skasuj dzień", "SKASUJ", &Tffdni::SpeedButton3Click},
      {&Tffdni::SpeedButton4, QRect(112, 8, 32, 32), "Skasuj godzinę", "SKASUJ2", &Tffdni::SpeedButton4Click},
      {&Tffdni::SpeedButton5, QRect(152, 8, 32, 32), "Kopiuj z poprzedniej", "KOPIUJ",
       &Tffdni::SpeedButton5Click},
      {&Tffdni::SpeedButton6, QRect(192, 8, 32, 32), "Wydrukuj", "DRUKUJ", &Tffdni::SpeedButton6Click},
      {&Tffdni::SpeedButton7, QRect(232, 8, 32, 32), "Zamknij", "KONIEC", &Tffdni::SpeedButton7Click},
  };
  MakeToolButtons(*this, Panel1P_gorny, buttons);
  ColorGrid1 = new TColorPicker(Panel1P_gorny, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(280, 8, 136, 32);
  // The picker's click runs under GuardEvent, like the other handlers.
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };
  Bevel1 = new QFrame(Panel1P_gorny);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(0, 79, 2000, 2);

  PokazujDatyBox = new QCheckBox(ToQ(PL("Pokazuj daty")), Panel1P_gorny);
  PokazujDatyBox->setObjectName(QStringLiteral("PokazujDatyBox"));
  PokazujDatyBox->setGeometry(8, 50, 110, 22);
  Label2 = new QLabel(QStringLiteral("Od:"), Panel1P_gorny);
  Label2->setGeometry(128, 50, 22, 22);
  Label2->setEnabled(false);
  // The day box allows 1–31 for any month; SpinEdit1Change narrows the day to the chosen month's
  // length.
  SpinEdit1 = MakeSpinEdit(Panel1P_gorny, QRect(152, 50, 60, 22), kFirstYear, kLastYear, kFirstYear, 4);
  SpinEdit2 = MakeSpinEdit(Panel1P_gorny, QRect(216, 50, 44, 22), 1, 12, 1, 2);
  SpinEdit3 = MakeSpinEdit(Panel1P_gorny, QRect(264, 50, 44, 22), 1, 31, 1, 2);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
  SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
  // A state or value set from code runs the handler as a user's change would.
  connect(PokazujDatyBox, &QCheckBox::toggled, this,
          [this] { GuardEvent([this] { PokazujDatyBoxClick(); }); });
  // All three boxes share one handler, which stores the whole date each time.
  for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3})
    connect(s, &QSpinBox::valueChanged, this, [this] { GuardEvent([this] { SpinEdit1Change(); }); });

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  // Six columns is only the starting value: FitColumns sets one column per day on show and after
  // each change.
  CellEdi1->SetIlx(6);
  // The row count stays fixed; rows past a day's own hours show dots.
  CellEdi1->SetIly(kHourRows);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetWysInfo(26);  // two lines: the date above the name
  CellEdi1->SetDefaultSzerIo(80);
  CellEdi1->SetDefaultWysIo(13);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffdni::CellEdi1TopInfo)
      .Oczko(&Tffdni::CellEdi1Oczko)
      .OczkoToClipboard(&Tffdni::CellEdi1OczkoToClipboard)
      .ClipboardToOczko(&Tffdni::CellEdi1ClipboardToOczko)
      .AkcjaEdit(&Tffdni::CellEdi1AkcjaEdit)
      .OptionsOnCorner(false, false);

  P_dolny = new QFrame(this);
  P_dolny->setObjectName(QStringLiteral("P_dolny"));
  P_dolny->setFixedHeight(29);
  P_dolny->setFrameShape(QFrame::Panel);
  P_dolny->setFrameShadow(QFrame::Raised);
  Label1 = new QLabel(ToQ(PL("F1- wyjaśnienia")), P_dolny);
  Label1->move(8, 7);
  Label1->adjustSize();

  StackPanelAndGrid(*this, Panel1P_gorny, CellEdi1, P_dolny);

  // Every key of the window passes here first, a spin box's too.
  installEventFilter(this);
  // Covers each child widget that exists at this point, so a key in a spin box or the grid reaches
  // the form's filter first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  move(152, 127);
  resize(445, 368);
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffdni::~Tffdni() = default;

// False while Dni is null or x is out of range; with 5 days, x = 5 and x = -1 are both false.
bool Tffdni::IsDay(int x) { return Dni && x >= 0 && uint32_t(x) < Dni->DayCount(); }

// ------------------------------------------------------------ showing and closing

void Tffdni::FitColumns() { CellEdi1->SetIlx(std::max<int>(1, Dni ? int(Dni->DayCount()) : 0)); }

void Tffdni::FillDateControls() {
  if (!Dni) return;
  // Filling is no edit, and the spin boxes' handler must not store the
  // half-filled controls over the period's date.
  TEditScope fill(TEditScope::Unmarked);
  // setValue emits valueChanged, which would reach SpinEdit1Change; filling makes that handler
  // return. setChecked emits toggled only when the state changes, and PokazujDatyBoxClick then
  // finds Dni already matching, so it stores nothing and only enables the date controls and
  // refreshes.
  filling = 1;
  SpinEdit1->setValue(Dni->year);
  SpinEdit2->setValue(Dni->month);
  SpinEdit3->setValue(Dni->day);
  PokazujDatyBox->setChecked(Dni->showDates != 0);
  filling = 0;
}

// Columns are fitted before the refresh, so the grid asks only for existing days.
void Tffdni::FormShow() {
  FitColumns();
  FillDateControls();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void Tffdni::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  GuardEvent([this] { FormShow(); });
}

void Tffdni::closeEvent(QCloseEvent* event) {
  GuardEvent([this] { FormClose(); });
  QWidget::closeEvent(event);
}

// Reports the days kind, whatever was edited.
void Tffdni::FormClose() {
  // The grid options dialog is modal and cannot be open now.
  if (IProgramShell* shell = ProgramShell()) shell->DataWindowClosed(TChange::Days);
}

void Tffdni::SpeedButton7Click() { close(); }

bool Tffdni::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Matches the typed character, so "+" adds hours from any key that produces it, and cannot be
    // typed into a spin box; this check runs before Esc and F1 are handled.
    if (k->text() == QLatin1String("+")) {
      GuardEvent([this] { SpeedButton2Click(); });
      return true;
    }
  }
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void Tffdni::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (editing_ || change == TChange::WindowRecord) return;
  FitColumns();
  CellEdi1->RefreshAll();
  // A shown window's controls follow a load; a hidden one fills them as it shows.
  if (isVisible()) FillDateControls();
}

// ------------------------------------------------------------ cells

void Tffdni::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (!IsDay(x)) {
    SetCellDots(cell, 0);
    return;
  }
  const AnsiString name = Dni->DayName(uint32_t(x), 0);
  // Date and name are split by "\r" into the two header lines the 26-pixel header height leaves
  // room for.
  cell.Text[0] = Dni->showDates ? Dni->DateText(uint32_t(x)) + "\r" + name : name;
}

void Tffdni::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  // A column that is no day keeps the grid's colour.
  if (!IsDay(x)) {
    SetCellDots(cell, 0);
    return;
  }
  // The day's colour covers the whole column, including rows past its hours.
  const TDzien& day = Dni->days[uint32_t(x)];
  cell.Color = day.colour;
  if (y >= 0 && uint32_t(y) < day.HourCount())
    cell.Text[0] = day.hours[uint32_t(y)].label;
  else
    SetCellDots(cell, 0);
}

void Tffdni::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  // SlotIndex returning kNoHour means row y is not one of this day's hours.
  if (!IsDay(x) || Dni->SlotIndex(uint32_t(x), uint32_t(y)) == kNoHour) return;
  text = Dni->days[uint32_t(x)].hours[uint32_t(y)].label;
}

void Tffdni::CellEdi1ClipboardToOczko(int x, int y, AnsiString& text) {
  // y is checked before the unsigned cast, so a negative row cannot wrap to a large index.
  if (!IsDay(x) || y < 0 || Dni->SlotIndex(uint32_t(x), uint32_t(y)) == kNoHour) return;
  TOwnEdit own(editing_);
  TEditScope edit(TChange::Days, TEditScope::Direct);
  // Not cut to the typing limit; but a stored label holds at most what the
  // file keeps, so what is shown is what is saved.
  Dni->days[uint32_t(x)].hours[uint32_t(y)].label = text.substr(0, kShortStringMax);
}

void Tffdni::CellEdi1AkcjaEdit(int x, int y, char& key, int button) {
  // Only typed keys edit a label; a mouse press (button other than kButtonNone) does nothing here.
  if (button != kButtonNone || !IsDay(x) || y < 0 || Dni->SlotIndex(uint32_t(x), uint32_t(y)) == kNoHour)
    return;
  TOwnEdit own(editing_);
  {
    TEditScope edit;
    // Marked only when EditText reports a change; the cell is refreshed after the scope closes.
    if (MiniEdi.EditText(Dni->days[uint32_t(x)].hours[uint32_t(y)].label, key, kLabelLength, false))
      edit.Changed(TChange::Days, TEditScope::Direct);
  }
  CellEdi1->RefreshCell(x, y);
}

void Tffdni::ColorGrid1Click() {
  const TColor colour = TPaletteColor(ColorGrid1->ForegroundIndex()).Color;
  TOwnEdit own(editing_);
  TEditScope edit;
  CellEdi1->BeginSelected(1);
  int x, y;
  while (CellEdi1->NextSelected(x, y)) {
    // Selected cells outside the days are skipped; a column selected in several rows is coloured
    // and refreshed once for each of them.
    if (!IsDay(x)) continue;
    Dni->days[uint32_t(x)].colour = colour;
    edit.Changed(TChange::Days, TEditScope::Direct);
    CellEdi1->RefreshCol(x);
  }
}

// ------------------------------------------------------------ commands

// Each command catches the message its data operation showed and ends
// normally; its tail runs either way.

void Tffdni::SpeedButton1Click() {
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Days, TEditScope::Counted);
    try {
      // AddDay appends; the column count is refitted after the scope closes, whether or not the
      // call succeeded.
      Dni->AddDay();
    } catch (const EKeltoError&) {
    }
  }
  FitColumns();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void Tffdni::SpeedButton2Click() {
  {
    TOwnEdit own(editing_);
    TEditScope edit;
    bool anyDay = false;
    CellEdi1->BeginSelected(0);
    int x, y;
    while (CellEdi1->NextSelected(x, y)) {
      // Every selected cell on a day column gets an hour inserted at its own row.
      if (!IsDay(x) || y < 0) continue;  // no day record to read
      anyDay = true;
      // Each cell on its own: one that fails does not stop the others.
      try {
        Dni->days[uint32_t(x)].InsertHour(uint32_t(x), uint32_t(y), CheckClassGaps());
      } catch (const EKeltoError&) {
      }
      CellEdi1->RefreshCol(x);
    }
    // With no day cell selected, the scope closes unmarked and focus is left where it was.
    if (!anyDay) return;
    edit.Changed(TChange::Days, TEditScope::Counted);
    Wsad.ScheduleReset();
  }
  CellEdi1->setFocus();
}

void Tffdni::SpeedButton3Click() {
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Days, TEditScope::Counted);
    try {
      // Deletes the last day, which may change the column count, hence the refit below.
      Dni->DeleteDay();  // the last day, wherever the cursor stands
    } catch (const EKeltoError&) {
    }
  }
  FitColumns();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void Tffdni::SpeedButton6Click() {
  PrintGrid(*CellEdi1, "Kelto");
  CellEdi1->setFocus();
}

void Tffdni::SpeedButton4Click() {
  const int x = CellEdi1->CurX();
  if (!IsDay(x)) return;
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Days, TEditScope::Counted);
    try {
      // A cursor above the first row (CurY negative) is clamped to row 0.
      Dni->days[uint32_t(x)].DeleteHour(uint32_t(x), uint32_t(std::max(0, CellEdi1->CurY())));
    } catch (const EKeltoError&) {
    }
    Wsad.ScheduleReset();
  }
  CellEdi1->RefreshCol(x);
  CellEdi1->setFocus();
}

void Tffdni::SpeedButton5Click() {
  const int x = CellEdi1->CurX();
  // Needs a day column with another day to its left.
  if (x <= 0 || !IsDay(x)) return;  // the first column has nothing before it
  {
    TOwnEdit own(editing_);
    TEditScope edit(TChange::Days, TEditScope::Counted);
    try {
      // The current column and the one before it are passed with the gap check; only column x is
      // refreshed afterwards.
      Dni->CopyDay(uint32_t(x), uint32_t(x - 1), CheckClassGaps());
    } catch (const EKeltoError&) {
    }
  }
  CellEdi1->RefreshCol(x);
  CellEdi1->setFocus();
}

// ------------------------------------------------------------ dates

void Tffdni::SetDateControlsEnabled(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(SpinEdit1), static_cast<QWidget*>(SpinEdit2),
                     static_cast<QWidget*>(SpinEdit3), static_cast<QWidget*>(Label2)})
    w->setEnabled(on);
}

void Tffdni::PokazujDatyBoxClick() {
  const bool on = PokazujDatyBox->isChecked();
  // Stores only a real change, so a toggle caused by FillDateControls writes nothing.
  if (Dni && (Dni->showDates != 0) != on) {
    TOwnEdit own(editing_);
    // The option is no unsaved work.
    TEditScope edit(TChange::Days, TEditScope::Direct, TEditScope::Unmarked);
    Dni->showDates = on ? 1 : 0;
  }
  // Enabling and the refresh run either way, so the controls always follow the box.
  SetDateControlsEnabled(on);
  CellEdi1->RefreshAll();
}

void Tffdni::SpinEdit1Change() {
  if (filling || !Dni) return;
  // A corrected value raises this handler once more; that run finds nothing
  // to correct and stores the same date.
  if (SpinEdit1->value() < kFirstYear) SpinEdit1->setValue(kFirstYear);
  // Month and day below 1 are raised to 1, like a year below the range's start.
  if (SpinEdit2->value() < 1) SpinEdit2->setValue(1);
  if (SpinEdit3->value() < 1) SpinEdit3->setValue(1);
  const int length = int(TDni::DaysInMonth(uint32_t(SpinEdit1->value()), uint32_t(SpinEdit2->value())));
  // A day past the month's length is cut to it: if DaysInMonth gives 30, day 31 becomes 30, and
  // that setValue runs this handler once more.
  if (SpinEdit3->value() > length) SpinEdit3->setValue(length);
  {
    TOwnEdit own(editing_);
    // The start date is no unsaved work; Recompute bumps the generation.
    TEditScope edit(TChange::Days, TEditScope::Counted, TEditScope::Unmarked);
    Dni->year = uint16_t(SpinEdit1->value());
    Dni->month = uint16_t(SpinEdit2->value());
    Dni->day = uint16_t(SpinEdit3->value());
    // The check box state is stored together with the date.
    Dni->showDates = PokazujDatyBox->isChecked() ? 1 : 0;
    // Recompute is run so the day and date data follow the new start date.
    Dni->Recompute();
  }
  CellEdi1->RefreshAll();
}

// ------------------------------------------------------------ the record

void Tffdni::LoadLayout(const TWindowLayout& layout) {
  // When the record is not applied, the window keeps its current layout.
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The record's row count stands; the columns are the days.
  FitColumns();
  CellEdi1->RefreshAll();
}

void Tffdni::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}

TColor Tffdni::CellColour() const { return CellEdi1->OczkoKolor(); }
