#include "engine/windows/fautomat.h"

#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <string>

#include "app/dialogs/fdodaj.h"
#include "data/automat.h"
#include "data/numtext.h"
#include "data/school.h"
#include "data/uniwers.h"
#include "engine/plopcje.h"
#include "engine/windows/fwsad.h"
#include "engine/wsad.h"
#include "grid/miniedi.h"
#include "grid/palette.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/windowrecord.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
constexpr int kWidths[Tffautomat::kColumns] = {80, 200, 60, 60};
// Two-line headers: one text with a carriage return between the lines.
constexpr const char* kHeaders[Tffautomat::kColumns] = {"Nazwa", "Wsad:\roddz, czas, naucz, przedm, sale",
                                                        "Ile\rwpisano?", "Zapisać\rna dysku?"};
enum Column { kName = 0, kScope = 1, kEntered = 2, kSave = 3 };

// The file module's save, reached through the program's shell.
class TShellSave : public IAutomatSave {
 public:
  bool SaveDataFile() override {
    IProgramShell* shell = ProgramShell();
    return shell && shell->SaveDataFile();
  }
};

// The row of an existing job written as a whole decimal number (blanks
// around it allowed); -1 for anything else.
int JobRowOf(const AnsiString& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == AnsiString::npos) return -1;
  const size_t last = text.find_last_not_of(" \t\r\n");
  const char* b = text.data() + first;
  const char* e = text.data() + last + 1;
  int n = -1;
  const auto [end, ec] = std::from_chars(b, e, n);
  if (ec != std::errc() || end != e || n < 0 || !Automat || uint32_t(n) >= Automat->Count()) return -1;
  return n;
}
}  // namespace

TOwned<Tffautomat> ffautomat;

Tffautomat::Tffautomat(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ffautomat"));
  setWindowTitle(ToQ(PL("Automat")));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 49, "P_gorny");
  const ToolButton<Tffautomat> buttons[] = {
      {&Tffautomat::SpeedButton1, QRect(8, 8, 32, 32), "Dodaj", "DODAJ", &Tffautomat::SpeedButton1Click},
      {&Tffautomat::SpeedButton2, QRect(40, 8, 32, 32), "Skasuj", "SKASUJ", &Tffautomat::SpeedButton2Click},
      {&Tffautomat::SpeedButton3, QRect(80, 8, 32, 32), "Uruchom od wiersza z kursorem", "PL_AUTO",
       &Tffautomat::SpeedButton3Click},
      {&Tffautomat::SpeedButton4, QRect(120, 8, 32, 32), "Wydrukuj", "DRUKUJ",
       &Tffautomat::SpeedButton4Click},
      {&Tffautomat::SpeedButton5, QRect(160, 8, 32, 32), "Zamknij", "KONIEC", &Tffautomat::SpeedButton5Click},
  };
  MakeToolButtons(*this, P_gorny, buttons);
  ColorGrid1 = new TColorPicker(P_gorny, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(208, 8, 136, 32);
  ColorGrid1->SetBackgroundSelection(false);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetOptions(kDefaultGridOptions | goRowSizing | goColSizing);
  CellEdi1->SetIlx(kColumns);
  CellEdi1->SetIly(1);
  CellEdi1->SetSzerInfo(36);
  CellEdi1->SetWysInfo(25);
  CellEdi1->SetDefaultSzerIo(80);
  CellEdi1->SetDefaultWysIo(15);
  CellEdi1->SetOczkoKolor(kGray);
  for (int x = 0; x < kColumns; ++x) CellEdi1->SetColWidth(x, kWidths[x]);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffautomat::CellEdi1TopInfo)
      .Oczko(&Tffautomat::CellEdi1Oczko)
      .OczkoToClipboard(&Tffautomat::CellEdi1OczkoToClipboard)
      .ClipboardToOczko(&Tffautomat::CellEdi1ClipboardToOczko)
      .OptionsOnCorner(true, false)
      .AkcjaEdit(&Tffautomat::CellEdi1AkcjaEdit);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  // The form's key preview: Esc closes, F1 asks for the window's topic.
  CellEdi1->installEventFilter(this);
  move(20, 38);
  resize(466, 201);
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffautomat::~Tffautomat() = default;

// ------------------------------------------------------------ showing

uint32_t Tffautomat::Count() { return Automat ? Automat->Count() : 0; }
bool Tffautomat::IsJob(int y) { return y >= 0 && uint32_t(y) < Count(); }
TAuto& Tffautomat::Job(int y) { return (*Automat)[uint32_t(y)]; }

void Tffautomat::FitRows() { CellEdi1->SetIly(std::max<int>(1, int(Count()))); }

int Tffautomat::Execute() {
  FitRows();
  // Declared in this order, undone in the reverse: the box (and with it the
  // manual preset, which checks "Z pozycji kursora w Planie") first, then
  // the scope with that box's own state as before the window opened.
  const TWsad::Saved scope(Wsad);
  struct TAutoEntryBack {
    bool was = PlanSettings.autoEntry.Checked();
    ~TAutoEntryBack() { PlanSettings.autoEntry.SetChecked(was); }
  } autoEntryBack;
  // Its handler applies the automatic preset when the box was unchecked.
  PlanSettings.autoEntry.SetChecked(true);
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
  return modal::Exec(*this);
}

void Tffautomat::DataChangedElsewhere(TChange change) {
  // Another window's grid colour shows nowhere here.
  if (editing_ || change == TChange::WindowRecord) return;
  // Shown or not, the grid keeps one row per job: its layout record is saved either way.
  FitRows();
  CellEdi1->RefreshAll();
}

void Tffautomat::SpeedButton5Click() { accept(); }

void Tffautomat::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    help::ShowContext(HelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool Tffautomat::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
    if (key == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ cells

void Tffautomat::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x >= 0 && x < kColumns) cell.Text[0] = PL(kHeaders[x]);
}

void Tffautomat::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (Count() == 0) {
    SetCellDots(cell, 0);
    return;
  }
  if (!IsJob(y)) return;
  const TAuto& job = Job(y);
  cell.Color = job.colour;
  switch (x) {
    case kName:
      cell.Text[0] = job.name;
      break;
    case kScope:
      job.FillListRow(cell);
      break;
    case kEntered:
      cell.Text[0] = std::to_string(job.entered);
      break;
    case kSave:
      cell.Text[0] = job.saveToDisk ? "Tak" : "Nie";
      break;
    default:
      break;
  }
}

void Tffautomat::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  if (!IsJob(y)) return;
  const TAuto& job = Job(y);
  switch (x) {
    case kName:
      text = job.name;
      break;
    case kScope:
      // The job's own row: pasted into another row, it copies the job there.
      text = std::to_string(y);
      break;
    case kSave:
      text = job.saveToDisk ? "Tak" : "Nie";
      break;
    default:
      break;
  }
}

void Tffautomat::CellEdi1ClipboardToOczko(int x, int y, AnsiString& text) {
  if (!IsJob(y)) return;
  TOwnEdit own(editing_);
  TEditScope edit;
  TAuto& job = Job(y);
  switch (x) {
    case kName:
      // Not cut to the typing limit; but a stored name holds at most what
      // the file keeps, so what is shown is what is saved.
      job.name = text.substr(0, kShortStringMax);
      break;
    case kScope: {
      const int from = JobRowOf(text);
      if (from < 0) return;  // not the row of a job: nothing changes
      if (from != y) job = TAuto(Job(from));
      break;
    }
    case kSave:
      job.saveToDisk = TInterpretString(text).YesNo() == 1 ? 1 : 0;
      break;
    default:
      return;
  }
  edit.Changed(TChange::Jobs, TEditScope::Counted);
  CellEdi1->RefreshRow(y);
}

void Tffautomat::CellEdi1AkcjaEdit(int x, int y, char& key, int button) {
  if (Count() == 0) {
    key = 0;
    return;
  }
  if (!IsJob(y)) return;
  {
    TOwnEdit own(editing_);
    TEditScope edit;
    switch (x) {
      case kName:
        if (button == 0) {
          MiniEdi.EditText(Job(y).name, key, kNameLength, false);
          // Marked whether or not the key changed the text.
          edit.Changed(TChange::Jobs, TEditScope::Counted);
        }
        break;
      case kScope:
        if (ffwsad) {
          Wsad.LoadFromAuto(TAuto(Job(y)));
          ffwsad->Execute();
          // A slot from 256 up cannot be named by a job and is left out.
          Wsad.StoreToAuto(Job(y));
          edit.Changed(TChange::Jobs, TEditScope::Counted);
        }
        break;
      case kSave:
        if (button == kButtonLeft) {
          const uint8_t value = Job(y).saveToDisk ? 0 : 1;
          CellEdi1->BeginSelected(2);
          int sx, sy;
          while (CellEdi1->NextSelected(sx, sy)) {
            if (!IsJob(sy)) continue;
            Job(sy).saveToDisk = value;
            CellEdi1->RefreshCell(kSave, sy);
          }
          edit.Changed(TChange::Jobs, TEditScope::Counted);
        }
        break;
      default:
        break;
    }
  }
  CellEdi1->RefreshCell(x, y);
}

void Tffautomat::ColorGrid1Click() {
  const TColor colour = TPaletteColor(ColorGrid1->ForegroundIndex()).Color;
  TOwnEdit own(editing_);
  TEditScope edit;
  CellEdi1->BeginSelected(2);
  int x, y;
  while (CellEdi1->NextSelected(x, y)) {
    if (!IsJob(y)) continue;
    Job(y).colour = colour;
    edit.Changed(TChange::Jobs, TEditScope::Counted);
    CellEdi1->RefreshRow(y);
  }
}

// ------------------------------------------------------------ "Dodaj" and "Skasuj"

void Tffautomat::SpeedButton1Click() {
  const uint32_t r = uint32_t(std::max(0, CellEdi1->CurY()));
  const uint32_t count = Count();
  int n = ffdodaj ? ffdodaj->AskHowMany(int(count), int(kMaxJobs), 1) : 0;
  n = std::clamp(n, 0, int(kMaxJobs) - int(std::min(count, kMaxJobs)));
  {
    TOwnEdit own(editing_);
    // Marked even when nothing was added.
    TEditScope edit(TChange::Jobs, TEditScope::Counted);
    try {
      // The new jobs stand together before the one that had the cursor.
      for (int k = 0; k < n && Automat; ++k) Automat->Insert(std::min(r + uint32_t(k), Automat->Count()));
    } catch (...) {
      // What was inserted before the failure stays.
    }
  }
  FitRows();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

void Tffautomat::SpeedButton2Click() {
  {
    TOwnEdit own(editing_);
    // With no jobs there is nothing to delete; the tail runs all the same.
    TEditScope edit(TChange::Jobs, TEditScope::Counted);
    const int r = CellEdi1->CurY();
    if (IsJob(r)) Automat->Delete(uint32_t(r));
  }
  FitRows();
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
}

// ------------------------------------------------------------ the run

void Tffautomat::SpeedButton4Click() { PrintGrid(*CellEdi1, "Kelto"); }

void Tffautomat::SpeedButton3Click() {
  if (!Automat || Count() == 0) return;
  TShellSave save;
  {
    TOwnEdit own(editing_);
    KlepsydrKursor hourglass;
    RunAutomat(*Automat, uint32_t(std::max(0, CellEdi1->CurY())), &save, this);
  }
  CellEdi1->RefreshAll();
}

void Tffautomat::JobStarting(uint32_t row) {
  CellEdi1->FocusCell(std::max(0, CellEdi1->CurX()), int(row), true);
}

void Tffautomat::JobDone(uint32_t row) { CellEdi1->RefreshRow(int(row)); }

// ------------------------------------------------------------ the record

void Tffautomat::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  CellEdi1->SetIlx(kColumns);  // the columns are the window's, whatever the file says
  FitRows();
  CellEdi1->RefreshAll();
}

void Tffautomat::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
