#include "plan/fplan.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "data/school.h"
#include "engine/iterator.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/flistab.h"
#include "engine/windows/fplopcje.h"
#include "engine/windows/fwsad.h"
#include "engine/wsad.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fopcje.h"
#include "grid/windows/windowrecord.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fretusz.h"
#include "plan/fwolsale.h"
#include "plan/fzaawans.h"
#include "plan/slotrows.h"
#include "plan/ttcells.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/gridbase.h"
#include "platform/help.h"
#include "platform/inputguard.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"

namespace {
constexpr TColor kGridDefault = kYellow;  // a grid's data-cell colour until a layout says otherwise
constexpr int kMarkRadius = 8;
constexpr size_t kDogrywkaToggle = 4;  // SmallButton5

uint32_t Classes() { return Oddzialy ? Oddzialy->Count() : 0; }
uint32_t Slots() { return Dni ? Dni->totalSlots : 0; }
bool ValidClass(int c) { return c >= 0 && uint32_t(c) < Classes(); }
bool ValidSlot(int m) { return m >= 0 && uint32_t(m) < Slots(); }

// The class's lessons at the slot; null when the record does not reach it.
const TUCharWektor* Lessons(int c, int m) {
  if (!ValidClass(c) || !ValidSlot(m)) return nullptr;
  const TDysp& rec = (*Oddzialy)[uint32_t(c)].subjects;
  return uint32_t(m) < rec.Size() ? &rec[uint32_t(m)].items : nullptr;
}

bool Locked(const TOddz& k, uint32_t m) { return m < k.lockedCells.Size() && k.lockedCells[m] == 1; }

// Every room's class list at the slot is non-empty (also when there are no rooms).
bool NoRoomFree(uint32_t m) {
  if (!Sale) return true;
  for (const TSala& r : Sale->items)
    if (m >= r.dysp.Size() || r.dysp[m].items.Size() == 0) return false;
  return true;
}

}  // namespace

// The re-entrancy guard of the commands: one at a time, and none while a
// batch runs; before it starts the engine and the grid follow the data.
class Tffplan::Command {
 public:
  explicit Command(Tffplan& w) : w_(w), ok_(!w.busy_) {
    if (!ok_) return;
    w_.busy_ = true;
    w_.FollowData();
  }
  ~Command() {
    if (ok_) w_.busy_ = false;
  }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  Tffplan& w_;
  bool ok_;
};

TOwned<Tffplan> ffplan;

// The one door of the window's commands: every button, toggle, the box and
// menu item is connected through it. While a command runs (the removal loop
// lets this window's input through) it refuses, and a toggle, the box or a
// tick that the press flipped goes back.
template <typename Sender, typename Signal>
void Tffplan::Connect(Sender* sender, Signal signal, std::function<void()> handler) {
  connect(sender, signal, this, [this, sender, handler = std::move(handler)] {
    if (busy_) {
      PutBack(sender);
      return;
    }
    GuardEvent(handler);
  });
}

void Tffplan::PutBack(QAbstractButton* b) {
  if (!b->isCheckable()) return;
  const QSignalBlocker block(b);
  b->setChecked(!b->isChecked());
}

void Tffplan::PutBack(QAction* a) {
  if (!a->isCheckable()) return;
  if (a->actionGroup() && a->actionGroup()->isExclusive()) {
    // The press moved the group's tick: it goes back to the rule in force.
    if (colourRule_) colourRule_->setChecked(true);
    return;
  }
  {
    const QSignalBlocker block(a);
    a->setChecked(!a->isChecked());
  }
  ReadView();  // the blocked toggle did not reach the value the plan hands out
}

IPlanLink* PlanLink() { return ffplan.get(); }

// ------------------------------------------------------------ construction

Tffplan::Tffplan(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("ffplan"));
  setWindowTitle(ToQ(PL("Plan")));
  setFont(FormFont());
  move(61, 145);
  resize(527, 343);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);
  BuildPanel();
  BuildGrid();
  layout->addWidget(Panel1);
  layout->addWidget(CellEdi1, 1);
  BuildMenu();

  autoEntrySubscription_ = PlanSettings.autoEntry.Subscribe([this](bool on) {
    const QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(on);
  });
  CheckBox1->setChecked(PlanSettings.autoEntry.Checked());
  dogrywkaMode = 0;
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffplan::~Tffplan() { PlanSettings.autoEntry.Unsubscribe(autoEntrySubscription_); }

void Tffplan::BuildPanel() {
  Panel1 = new QFrame(centralWidget());
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(81);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  struct Button {
    QToolButton** field;
    int x;
    const char* hint;
    const char* glyph;
    void (Tffplan::*handler)();
  };
  const Button buttons[] = {
      {&SpeedButton1, 8, "Dla kogo układać plan?", "WSAD", &Tffplan::SpeedButton1Click},
      {&SpeedButton11, 40, "Sekwencyjne układanie planu", "PL_AUTO", &Tffplan::SpeedButton11Click},
      {&SpeedButton2, 80, "Dodaj wpisy", "DODAJ", &Tffplan::SpeedButton2Click},
      {&SpeedButton3, 112, "Usuń wpisy", "SKASUJ", &Tffplan::SpeedButton3Click},
      {&SpeedButton4, 144, "Wpisz (zmień) sale w zaznaczonych oczkach", "DODAJ2",
       &Tffplan::SpeedButton4Click},
      {&SpeedButton5, 184, "Zablokuj wpis", "BLOKADA", &Tffplan::SpeedButton5Click},
      {&SpeedButton6, 216, "Zakaz wpisu", "ZAKAZ", &Tffplan::SpeedButton6Click},
      {&SpeedButton13, 248, "Retusz oczka", "RETUSZ", &Tffplan::SpeedButton13Click},
      {&SpeedButton7, 288, "Informacje o zaawansowaniu", "INFO", &Tffplan::SpeedButton7Click},
      {&SpeedButton8, 328, "Opcje", "OPCJE", &Tffplan::SpeedButton8Click},
      {&SpeedButton9, 368, "Wydruk", "DRUKUJ", &Tffplan::SpeedButton9Click},
      {&SpeedButton12, 400, "Plan do Internetu", "WWW", &Tffplan::SpeedButton12Click},
      {&SpeedButton10, 440, "Zamknij", "KONIEC", &Tffplan::SpeedButton10Click},
  };
  for (const Button& b : buttons) {
    QToolButton* t = MakeSpeedButton(Panel1, QRect(b.x, 8, 32, 32), b.hint, b.glyph);
    const auto handler = b.handler;
    Connect(t, &QToolButton::clicked, [this, handler] { (this->*handler)(); });
    *b.field = t;
  }
  Bevel1 = new QFrame(Panel1);
  Bevel1->setGeometry(2, 81 - 36, 2000, 2);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  const struct {
    const char* hint;
    const char* glyph;
  } toggles[7] = {
      {"Info o wolnych salach", "SM_SALE"},
      {"Info o bieżącym oddziale", "SM_ODDZ"},
      {"Info o bieżącym nauczycielu", "SM_NAUCZ"},
      {"Info o bieżącym oczku", "SM_LUPA"},
      {"Dogrywka", "SM_DOGR"},
      {"Plan nauczycielski", "SM_PL_N"},
      {"Plan dla sal", "SM_SALE"},
  };
  for (int i = 0; i < 7; ++i) {
    QToolButton* t =
        MakeSpeedButton(Panel1, QRect(8 + 26 * i, 50, 25, 27), toggles[i].hint, toggles[i].glyph);
    t->setObjectName(QStringLiteral("SmallButton%1").arg(i + 1));
    t->setCheckable(true);
    Connect(t, &QToolButton::clicked, [this] { SyncAuxiliaryWindows(); });
    SmallButtons[size_t(i)] = t;
  }

  CheckBox1 = new QCheckBox(ToQ(PL("Wpisuj automatycznie")), Panel1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(240, 56, 137, 17);
  CheckBox1->setToolTip(ToQ(PL("Pokazywać listę wyboru wariantu?")));
  CheckBox1->setFocusPolicy(Qt::ClickFocus);
  CheckBox1->installEventFilter(this);
  // The box is the settings' state: checked runs the automatic preset,
  // unchecked the manual one, from the state's own handler.
  Connect(CheckBox1, &QCheckBox::toggled, [this] { PlanSettings.autoEntry.SetChecked(CheckBox1->isChecked()); });
}

void Tffplan::BuildGrid() {
  CellEdi1 = new TCellEdi(centralWidget());
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetDefaultSzerIo(100);
  CellEdi1->SetDefaultWysIo(39);
  CellEdi1->SetWysInfo(14);
  BindGrid(*CellEdi1, *this)
      .Oczko(&Tffplan::CellEdi1Oczko)
      .GrafOczko(&Tffplan::CellEdi1GrafOczko)
      .OczkoToClipboard(&Tffplan::CellEdi1OczkoToClipboard)
      .OptionsOnCorner(false, true, &Tffplan::Idle)
      .Akcja(&Tffplan::CellEdi1Akcja)
      .ZmianaKomorki(&Tffplan::CellEdi1ZmianaKomorki);
  CellEdi1->installEventFilter(this);
  CellEdi1->setFocus();
}

void Tffplan::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* caption, void (Tffplan::*handler)(), QKeySequence key = {}) {
    QAction* a = menu->addAction(ToQ(PL(caption)));
    if (!key.isEmpty()) a->setShortcut(key);
    if (handler) Connect(a, &QAction::triggered, [this, handler] { (this->*handler)(); });
    return a;
  };

  QMenu* pliki = bar->addMenu(ToQ(PL("&Pliki")));
  Drukuj1 = item(pliki, "&Drukuj", &Tffplan::SpeedButton9Click);
  Koniec1 = item(pliki, "&Koniec", &Tffplan::SpeedButton10Click);

  QMenu* edycja = bar->addMenu(ToQ(PL("&Edycja")));
  Wsad1 = item(edycja, "&Wsad", &Tffplan::SpeedButton1Click, QKeySequence(Qt::CTRL | Qt::Key_W));
  ProgramowanieAutomatu1 = item(edycja, "Programowanie &Automatu", &Tffplan::SpeedButton11Click,
                                QKeySequence(Qt::CTRL | Qt::Key_A));
  edycja->addSeparator();
  Dopiszprzedmiotyisale1 =
      item(edycja, "&Dopisz przedmioty i sale", &Tffplan::SpeedButton2Click, QKeySequence(Qt::Key_Insert));
  Usuprzedmiotyisale1 =
      item(edycja, "&Usuń przedmioty i sale", &Tffplan::SpeedButton3Click, QKeySequence(Qt::Key_Delete));
  Zmiesale1 = item(edycja, "&Zmień sale", &Tffplan::SpeedButton4Click);
  edycja->addSeparator();
  Blokujoczko1 =
      item(edycja, "&Blokuj/Odblokuj oczko", &Tffplan::SpeedButton5Click, QKeySequence(Qt::CTRL | Qt::Key_B));
  Odblokujwszystkieoczka1 = item(edycja, "&Odblokuj wszystkie oczka", &Tffplan::Odblokujwszystkieoczka1Click,
                                 QKeySequence(Qt::CTRL | Qt::Key_O));
  Wstawzakazwpisu1 =
      item(edycja, "Wstaw &zakaz wpisu", &Tffplan::SpeedButton6Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
  edycja->addSeparator();
  Retuszujoczko1 =
      item(edycja, "&Retuszuj oczko", &Tffplan::SpeedButton13Click, QKeySequence(Qt::CTRL | Qt::Key_R));
  edycja->addSeparator();
  Cofnijwpisy1 = item(edycja, "&Cofnij wpisy", nullptr);
  Przywrwpisy1 = item(edycja, "&Przywróć wpisy", nullptr);
  Cofnijwpisy1->setEnabled(false);
  Przywrwpisy1->setEnabled(false);

  Info1 = bar->addAction(ToQ(PL("&Info")));
  Connect(Info1, &QAction::triggered, [this] { SpeedButton7Click(); });

  QMenu* pomocnicze = bar->addMenu(ToQ(PL("Okna po&mocnicze")));
  const char* auxiliary[7] = {"1. Co robi sala?",     "2. Co robi oddział?", "3. Co robi nauczyciel?",
                              "4. Szczegóły w oczku", "5. Gdzie wpisać?",    "6. Plan dla nauczycieli",
                              "7. Plan dla sal"};
  for (int i = 0; i < 7; ++i) {
    QAction* a = item(pomocnicze, auxiliary[i], nullptr);
    a->setCheckable(true);
    Connect(a, &QAction::triggered, [this, i, a] {
      // The tick is the toggle's, set by the synchronisation alone: it
      // stays while the cursor is outside the class cells.
      {
        const QSignalBlocker block(a);
        a->setChecked(!a->isChecked());
      }
      QToolButton* t = SmallButtons[size_t(i)];
      if (!t->isEnabled()) return;
      t->setChecked(!t->isChecked());
      SyncAuxiliaryWindows();
    });
    auxiliaryItems[size_t(i)] = a;
  }

  QMenu* opcje = bar->addMenu(ToQ(PL("&Opcje")));
  Modyfikuj1 = item(opcje, "&Modyfikuj", &Tffplan::SpeedButton8Click, QKeySequence(Qt::CTRL | Qt::Key_M));
  Ustawdopracynieautomatycznej1 =
      item(opcje, "Ustaw do pracy &nieautomatycznej", &Tffplan::Ustawdopracynieautomatycznej1Click);
  Ustawdopracyautomatycznej1 =
      item(opcje, "Ustaw do pracy &automatycznej", &Tffplan::Ustawdopracyautomatycznej1Click);

  QMenu* kolory = bar->addMenu(ToQ(PL("&Co widać?")));
  auto tick = [&](const char* caption) {
    QAction* a = kolory->addAction(ToQ(PL(caption)));
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::toggled, this, &Tffplan::ReadView);
    Connect(a, &QAction::triggered, [this] { DisplayChanged(); });
    return a;
  };
  Pokazujnauczyciela = tick("Pokazuj nauczyciela");
  Pokazujoddzial = tick("Pokazuj oddział");
  Pokazujprzedmiot = tick("Pokazuj przedmiot");
  Pokazujsale = tick("Pokazuj salę");
  kolory->addSeparator();
  auto* rule = new QActionGroup(this);
  rule->setExclusive(true);
  auto radio = [&](const char* caption) {
    QAction* a = kolory->addAction(ToQ(PL(caption)));
    a->setCheckable(true);
    rule->addAction(a);
    connect(a, &QAction::toggled, this, &Tffplan::ReadView);
    Connect(a, &QAction::triggered, [this, a] {
      colourRule_ = a;
      DisplayChanged();
    });
    return a;
  };
  NauczKolor = radio("Kolor nauczyciela");
  OddzKolor = radio("Kolor oddziału");
  PrzedmKolor = radio("Kolor przedmiotu");
  SalaKolor = radio("Kolor sali");
  BezKoloru = radio("&Bez kolorów");
  BezKoloru->setChecked(true);
  colourRule_ = BezKoloru;
}

// ------------------------------------------------------------ opening and closing

namespace {
void FitGrid(TCellEdi& grid) {
  grid.SetIlx(int(Classes()) + 1);
  FitSlotRows(grid, Slots());
  grid.ApplyFreezeMargins();
}
}  // namespace

// No checks here: a closing data window reopens the plan over whatever the
// data now hold, and the commands refuse what they cannot do.
bool Tffplan::ShowPlan() {
  if (busy_ || !Plan) return false;
  KlepsydrKursor hourglass;
  Plan->Prepare();
  FitGrid(*CellEdi1);
  // Its handler applies the matching preset when the state changes.
  PlanSettings.autoEntry.SetChecked(!PlanSettings.options.szczegWOczku);
  SyncAuxiliaryWindows();
  if (isVisible()) {
    CellEdi1->setFocus();
    CellEdi1->RefreshAll();
  } else {
    show();
  }
  return true;
}

void Tffplan::ClearPlan() {
  if (busy_) return;
  {
    TEditScope edit(TChange::Timetable, TEditScope::Counted);
    if (Nauczle) Nauczle->ClearPlan();
    if (Oddzialy) Oddzialy->ClearPlan();
    if (Przedmioty) Przedmioty->ClearPlan();
    if (Sale) Sale->ClearPlan();
  }
  if (isVisible()) close();
}

void Tffplan::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  FormClose();
  QMainWindow::closeEvent(event);
}

void Tffplan::FormClose() {
  // The auxiliary windows, in their order; a hidden one is not closed again.
  // The Dogrywka mode stays on, with its toggle and saved copies, for the
  // next opening. The grid options dialog is modal and cannot be open now.
  QWidget* const windows[] = {ffwolnesale.get(), ffdyspOddz.get(),  ffdyspNaucz.get(), fflupa.get(),
                              ffkonc.get(),      ffplannaucz.get(), ffplansal.get()};
  for (QWidget* w : windows)
    if (w && w->isVisible()) w->close();
  if (IProgramShell* shell = ProgramShell()) shell->DataWindowClosed(TChange::Plan);
}

void Tffplan::DataChangedElsewhere(TChange change) {
  // The plan's own commands repaint what they changed themselves; a window
  // of its own that a command shows (the automaton) is heard all the same.
  if (busy_ && !nestedWindowShown_) return;
  if (change == TChange::SchoolReplaced) {
    DropDogrywka();
    // The old school's selection must not act on the new one: back to the first cell.
    FitGrid(*CellEdi1);
    const int x = ColumnOfClass(0), y = RowOfSlot(0);
    CellEdi1->SetSelection({x, y, x, y});
  }
  if (!isVisible()) {
    // Its layout record is saved hidden too: the grid follows the counts.
    FitGrid(*CellEdi1);
    return;
  }
  FollowData();
  CellEdi1->RefreshAll();
}

void Tffplan::FollowData() {
  if (Plan) Plan->EnsureFresh();
  if (CellEdi1->Ilx() != int(Classes()) + 1 || CellEdi1->Ily() != int(Slots()) + 1) {
    FitGrid(*CellEdi1);
    CellEdi1->RefreshAll();
  }
}

// ------------------------------------------------------------ the layout record

void Tffplan::LoadLayout(const TWindowLayoutRecord& layout) {
  if (busy_ || !ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  FitGrid(*CellEdi1);
  CellEdi1->RefreshAll();
}

void Tffplan::SaveLayout(TWindowLayoutRecord& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}

// ------------------------------------------------------------ following the cursor

namespace {
// A toggle's window follows the cursor while the toggle is down and closes
// when it is up; a hidden window is not closed again.
template <typename W, typename F>
void FollowOrClose(QToolButton* toggle, W* window, F follow) {
  if (!window) return;
  if (toggle->isChecked())
    follow(*window);
  else if (window->isVisible())
    window->close();
}
}  // namespace

void Tffplan::SyncAuxiliaryWindows() {
  const int c = CursorClass(), m = CursorSlot();
  // Outside the class cells (or past lists that shrank) nothing opens or
  // closes and the ticks stay.
  if (ValidClass(c) && ValidSlot(m)) {
    const uint8_t cls = uint8_t(c);
    const uint32_t slot = uint32_t(m);
    const TUCharWektor* lessons = Lessons(c, m);
    const bool hasLessons = lessons && lessons->Size() > 0;
    // The teacher of the cell's first lesson; 251 when none or unmatched.
    const uint8_t teacher = hasLessons ? TPlanIterator::TeacherOf(cls, (*lessons)[0]) : kNone;
    FollowOrClose(SmallButtons[0], ffwolnesale.get(), [&](Tffwolnesale& w) { w.ShowForSlot(slot); });
    FollowOrClose(SmallButtons[1], ffdyspOddz.get(),
                  [&](Tffdysp& w) { w.ShowForResource(IndexKind::Class, cls, slot, nullptr, kNone); });
    FollowOrClose(SmallButtons[2], ffdyspNaucz.get(),
                  [&](Tffdysp& w) { w.ShowForResource(IndexKind::Teacher, teacher, slot, nullptr, kNone); });
    FollowOrClose(SmallButtons[3], fflupa.get(), [&](Tfflupa& w) { w.ShowForCell(slot, cls); });
    if (SmallButtons[kDogrywkaToggle]->isChecked()) {
      if (!dogrywkaMode) EnterDogrywka();
      if (ffkonc) ffkonc->ShowForClass(cls, slot);
    } else {
      if (dogrywkaMode) LeaveDogrywka();
      if (ffkonc && ffkonc->isVisible()) ffkonc->close();
    }
    FollowOrClose(SmallButtons[5], ffplannaucz.get(), [&](Tffplannaucz& w) {
      // A cell without a lesson (or its teacher) shows the first teacher at the first slot.
      if (hasLessons)
        w.ShowForTeacher(slot, TPlanIterator::TeacherOf(cls, (*lessons)[0]));
      else
        w.ShowForTeacher(0, 0);
    });
    FollowOrClose(SmallButtons[6], ffplansal.get(), [&](Tffplansal& w) {
      const TOddz& k = (*Oddzialy)[cls];
      if (slot < k.rooms.Size() && k.rooms[slot].items.Size() > 0)
        w.ShowForRoom(slot, k.rooms[slot].items[0]);
      else
        w.ShowForRoom(0, 0);
    });
    for (size_t i = 0; i < SmallButtons.size(); ++i) {
      const QSignalBlocker block(auxiliaryItems[i]);
      auxiliaryItems[i]->setChecked(SmallButtons[i]->isChecked());
    }
    if (isVisible()) {
      activateWindow();
      CellEdi1->setFocus();
    }
  }
  if (onSyncAuxiliaryWindows) onSyncAuxiliaryWindows();
}

// ------------------------------------------------------------ the Dogrywka mode

void Tffplan::EnterDogrywka() {
  PlanSettings.options.PushOptions();
  Wsad.PushScope();
  // Other subjects are not even listed as outside the scope.
  PlanSettings.options.SetSignal(vcNoWsadPrzedm, false);
  PlanSettings.AutomaticPreset();
  SetDogrywkaControlsEnabled(false);
  dogrywkaMode = 1;
}

void Tffplan::LeaveDogrywka() {
  SetDogrywkaControlsEnabled(true);
  PlanSettings.options.PopOptions();
  Wsad.PopScope();
  // Its handler applies the matching preset over the restored options when
  // the state changes.
  PlanSettings.autoEntry.SetChecked(!PlanSettings.options.szczegWOczku);
  dogrywkaMode = 0;
}

void Tffplan::DropDogrywka() {
  // The saved copies belong to the school that was replaced: they are
  // forgotten, not applied, and the loaded options stay as they are.
  SetDogrywkaControlsEnabled(true);
  PlanSettings.options.DropOptions();
  if (dogrywkaMode) Wsad.DropScope();
  dogrywkaMode = 0;
  SmallButtons[kDogrywkaToggle]->setChecked(false);
  {
    const QSignalBlocker block(auxiliaryItems[kDogrywkaToggle]);
    auxiliaryItems[kDogrywkaToggle]->setChecked(false);
  }
  if (ffkonc && ffkonc->isVisible()) ffkonc->close();
  PlanSettings.autoEntry.SetCheckedQuietly(!PlanSettings.options.szczegWOczku);
  const QSignalBlocker block(CheckBox1);
  CheckBox1->setChecked(PlanSettings.autoEntry.Checked());
}

void Tffplan::SetDogrywkaControlsEnabled(bool on) {
  PlanSettings.autoEntry.SetEnabled(on);
  CheckBox1->setEnabled(on);
  SpeedButton1->setEnabled(on);
}

void Tffplan::CellEdi1ZmianaKomorki(int, int) {
  if (!skipNextSync) SyncAuxiliaryWindows();
  skipNextSync = 0;
}

void Tffplan::MoveCursorFor(uint8_t cls, uint32_t slot, bool skipOneSync) {
  CellEdi1->SetCurX(ColumnOfClass(cls));
  CellEdi1->SetCurY(RowOfSlot(int(std::min<uint32_t>(slot, kMaxDataLines))));
  // The grid reports a cell change when the single cell differs from the
  // one it last reported; only then will an event come to clear the flag.
  // Moves made before that event make one event, so the last mover's wish
  // replaces an earlier one, and a move back to the reported cell leaves no
  // flag that would swallow the user's next move.
  const TGridRect s = CellEdi1->Selection();
  const bool single = s.Left == s.Right && s.Top == s.Bottom;
  const bool changed = CellEdi1->CurX() != CellEdi1->LastX || CellEdi1->CurY() != CellEdi1->LastY;
  skipNextSync = skipOneSync && single && changed ? 1 : 0;
}

// ------------------------------------------------------------ cells

TColor DataWindowColour(TrailerWindow w) {
  const IProgramShell* shell = ProgramShell();
  return shell ? shell->DataWindowCellColour(w) : kGridDefault;
}

void Tffplan::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (x <= 0 && y <= 0) return;
  if (x == 0) {
    if (y > 0) SlotLabelCell(cell, uint32_t(SlotOfRow(y)), DataWindowColour(TrailerWindow::ffdni));
    return;
  }
  const int c = ClassOfColumn(x);
  if (!ValidClass(c)) return;
  if (y == 0) {
    const TOddz& k = (*Oddzialy)[uint32_t(c)];
    cell.Text[0] = k.name;
    if (Plan) {
      Plan->EnsureFresh();
      const uint32_t required = Plan->classHoursRequired[size_t(c)],
                     placed = Plan->classHoursPlaced[size_t(c)];
      if (required != placed) {
        // Appended piece by piece: GCC 12 warns falsely on "\r" + a temporary at -O3.
        AnsiString& t = cell.Text[0];
        t += "\r";
        t += std::to_string(required);
        t += " [";
        t += std::to_string(placed);
        t += "]";
      }
    }
    cell.Color = HeaderColour(k.colour, DataWindowColour(TrailerWindow::ffoddz));
    return;
  }
  const int m = SlotOfRow(y);
  if (!ValidSlot(m)) return;
  for (int i = 0; i < 3; ++i) cell.Just[size_t(i)] = Lewo;
  ClassCellText(cell, uint8_t(c), uint32_t(m), view_, DataWindowColour);
  uint32_t d, h;
  Dni->SlotDayHour(uint32_t(m), d, h);
  if (h == 0 && d > 0) cell.TopBorder = 2;
}

void Tffplan::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  if (!canvas || x < 0 || y < 0 || (x == 0 && y == 0)) return;
  TCellPainter p(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y));
  if (y == 0) {
    const int c = ClassOfColumn(x);
    if (!ValidClass(c) || !Plan) return;
    Plan->EnsureFresh();
    if (Plan->classHoursRequired[size_t(c)] == Plan->classHoursPlaced[size_t(c)])
      p.DrawDisc(2, 2, kMarkRadius, kGreen);
    return;
  }
  const int m = SlotOfRow(y);
  if (!ValidSlot(m)) return;
  if (x == 0) {
    if (NoRoomFree(uint32_t(m))) p.DrawNoEntry(2, 1, kMarkRadius);
    return;
  }
  const int c = ClassOfColumn(x);
  if (!ValidClass(c)) return;
  const TOddz& k = (*Oddzialy)[uint32_t(c)];
  if (uint32_t(m) < k.subjects.Size() && k.subjects[uint32_t(m)].forbidden) p.DrawNoEntry(1, 1, kMarkRadius);
  if (Locked(k, uint32_t(m))) p.DrawCross();
}

void Tffplan::CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const {
  if (x == 0 && y == 0) {
    text = "Kelto";
    return;
  }
  if (x == 0) {
    if (y > 0) text = SlotLabelClipboard(uint32_t(SlotOfRow(y)));
    return;
  }
  if (y == 0) {
    if (ValidClass(ClassOfColumn(x))) text = (*Oddzialy)[uint32_t(ClassOfColumn(x))].name;
    return;
  }
  TTekstOczka cell(kWhite, Lewo);
  CellEdi1Oczko(x, y, cell);
  text = cell.Text[0];
}

void Tffplan::ReadView() {
  view_.showClass = Pokazujoddzial->isChecked();
  view_.showSubject = Pokazujprzedmiot->isChecked();
  view_.showTeacher = Pokazujnauczyciela->isChecked();
  view_.showRoom = Pokazujsale->isChecked();
  view_.colour = PrzedmKolor->isChecked()  ? TTimetableView::SubjectColour
                 : OddzKolor->isChecked()  ? TTimetableView::ClassColour
                 : NauczKolor->isChecked() ? TTimetableView::TeacherColour
                 : SalaKolor->isChecked()  ? TTimetableView::RoomColour
                                           : TTimetableView::NoColour;
}

void Tffplan::DisplayChanged() {
  CellEdi1->RefreshAll();
  SyncAuxiliaryWindows();
}

// ------------------------------------------------------------ keys

void Tffplan::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  if (x < 1 || y < 1) return;
  if (button == 0 && key == 'W')
    SpeedButton1Click();
  else if ((button == 0 && (key == 'P' || key == vk::Insert)) || button == kButtonLeft)
    SpeedButton2Click();
  else if (button == 0 && key == vk::Delete)
    SpeedButton3Click();
  else if (button == 0 && key == 'S')
    SpeedButton4Click();
  else if (button == 0 && key == 'B')
    SpeedButton5Click();
  else if (button == 0 && key == 'Z')
    SpeedButton6Click();
  else if (button == 0 && key == 'R')
    SpeedButton13Click();
  CellEdi1ZmianaKomorki();
}

// The form's key preview: Esc closes, the main keyboard's 1 to 7 flip the toggles.
bool Tffplan::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape) {
      if (!busy_) close();
      return true;
    }
    if (k->key() == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
    if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_7 && !(k->modifiers() & Qt::KeypadModifier)) {
      QToolButton* t = SmallButtons[size_t(k->key() - Qt::Key_1)];
      if (t->isEnabled() && !busy_) {
        t->setChecked(!t->isChecked());
        GuardEvent([this] { SyncAuxiliaryWindows(); });
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------ commands

TPlanRange Tffplan::SelectionRange() const {
  const TGridRect s = CellEdi1->Selection();
  TPlanRange r;
  r.firstClass = std::max(ClassOfColumn(s.Left), 0);
  r.lastClass = std::min(ClassOfColumn(s.Right), int(Classes()) - 1);
  r.firstSlot = std::max(SlotOfRow(s.Top), 0);
  r.lastSlot = std::min(SlotOfRow(s.Bottom), int(Slots()) - 1);
  return r;
}

int Tffplan::CursorClass() const { return ClassOfColumn(CellEdi1->CurX()); }
int Tffplan::CursorSlot() const { return SlotOfRow(CellEdi1->CurY()); }

namespace {
void SetScope(const TPlanRange& r) {
  Wsad.SetFromPlanRange(uint8_t(r.firstClass), uint32_t(r.firstSlot), uint8_t(r.lastClass),
                        uint32_t(r.lastSlot));
}
}  // namespace

void Tffplan::RepaintAfterBatch(const TBatchOutcome& o, const TPlanRange& r) {
  const int cx = CellEdi1->CurX(), cy = CellEdi1->CurY();
  const bool cursorOnly = r.firstClass == r.lastClass && r.firstSlot == r.lastSlot &&
                          r.firstClass == CursorClass() && r.firstSlot == CursorSlot();
  // After a cancel the cells done before it changed; a single change may lie
  // anywhere in the selection, away from the cursor's row and column.
  if (o.cancelled || o.count > 1 || (o.changed > 0 && !cursorOnly)) {
    CellEdi1->RefreshAll();
    return;
  }
  // The cursor's column and row hold its class header and slot label.
  CellEdi1->RefreshCell(cx, cy);
  CellEdi1->RefreshCol(cx);
  CellEdi1->RefreshRow(cy);
}

void Tffplan::SpeedButton1Click() {
  Command cmd(*this);
  if (!cmd) return;
  const TPlanRange r = SelectionRange();
  if (r.Empty()) return;
  SetScope(r);
  if (ffwsad) ffwsad->Execute();
}

void Tffplan::SpeedButton11Click() {
  Command cmd(*this);
  if (!cmd || !ffautomat) return;
  {
    // Its edits and runs come as notices, which repaint this grid job by
    // job while the command holds the window.
    struct TNestedWindow {
      bool& shown;
      explicit TNestedWindow(bool& s) : shown(s) { shown = true; }
      ~TNestedWindow() { shown = false; }
    } nested(nestedWindowShown_);
    ffautomat->Execute();
  }
  FollowData();
  CellEdi1->RefreshAll();
  SyncAuxiliaryWindows();
  CellEdi1->setFocus();
}

void Tffplan::SpeedButton2Click() {
  Command cmd(*this);
  if (!cmd || !Plan) return;
  const TPlanRange r = SelectionRange();
  if (r.Empty()) return;
  SetScope(r);
  TEditScope edit(TChange::Timetable, TEditScope::Counted);
  TBatchOutcome o;
  {
    KlepsydrKursor hourglass;
    Plan->InsertBatch(kNone, &o);
  }
  RepaintAfterBatch(o, r);
  SyncAuxiliaryWindows();
}

void Tffplan::SpeedButton3Click() {
  Command cmd(*this);
  if (!cmd || !Plan) return;
  TEditScope edit;
  for (;;) {
    const TPlanRange r = SelectionRange();
    if (r.Empty()) break;
    PlanSettings.scopeFromCursor.SetChecked(true);
    {
      // The window repaints and its cursor may move between passes; every
      // other window's input waits, and this one's commands refuse.
      InputGuard guard(this);
      QCoreApplication::processEvents();
    }
    SetScope(r);
    TBatchOutcome o;
    Plan->RemoveBatch(kLastLesson, &o);
    edit.Changed(TChange::Timetable, TEditScope::Counted);
    RepaintAfterBatch(o, r);
    SyncAuxiliaryWindows();
    if (o.count <= 0) break;
  }
}

void Tffplan::SpeedButton4Click() {
  Command cmd(*this);
  if (!cmd || !Plan) return;
  const TPlanRange r = SelectionRange();
  if (r.Empty()) return;
  SetScope(r);
  TEditScope edit(TChange::Timetable, TEditScope::Counted);
  TBatchOutcome o;
  Plan->AssignRoomsBatch(kLastLesson, &o);
  RepaintAfterBatch(o, r);
  SyncAuxiliaryWindows();
}

void Tffplan::SpeedButton5Click() {
  Command cmd(*this);
  if (!cmd) return;
  const int c = CursorClass(), m = CursorSlot();
  if (!ValidClass(c) || !ValidSlot(m)) return;
  const uint8_t v = Locked((*Oddzialy)[uint32_t(c)], uint32_t(m)) ? 1 : 0;
  TEditScope edit;
  CellEdi1->BeginSelected(0);
  int x, y;
  while (CellEdi1->NextSelected(x, y)) {
    const int cls = ClassOfColumn(x), slot = SlotOfRow(y);
    if (!ValidClass(cls) || !ValidSlot(slot)) continue;
    TOddz& k = (*Oddzialy)[uint32_t(cls)];
    if (uint32_t(slot) >= k.lockedCells.Size()) continue;
    k.lockedCells[uint32_t(slot)] = v == 1 ? 0 : 1;
    CellEdi1->RefreshCell(x, y);
    edit.Changed(TChange::Bans, TEditScope::Direct);
  }
}

void Tffplan::SpeedButton6Click() {
  Command cmd(*this);
  if (!cmd) return;
  const int c = CursorClass(), m = CursorSlot();
  if (c < 0 || m < 0) {
    SyncAuxiliaryWindows();
    return;
  }
  const TUCharWektor* here = Lessons(c, m);
  if (!here || here->Size() > 0) return;
  const uint8_t v = (*Oddzialy)[uint32_t(c)].subjects[uint32_t(m)].forbidden;
  {
    TEditScope edit;
    CellEdi1->BeginSelected(0);
    int x, y;
    while (CellEdi1->NextSelected(x, y)) {
      const int cls = ClassOfColumn(x), slot = SlotOfRow(y);
      const TUCharWektor* lessons = Lessons(cls, slot);
      if (!lessons || lessons->Size() > 0) continue;
      (*Oddzialy)[uint32_t(cls)].subjects[uint32_t(slot)].forbidden = v == 0 ? 1 : 0;
      CellEdi1->RefreshCell(x, y);
      edit.Changed(TChange::Bans, TEditScope::Direct);
    }
  }
  SyncAuxiliaryWindows();
}

// The retouch note of the cursor cell, in the note editor.
void Tffplan::SpeedButton13Click() {
  Command cmd(*this);
  if (!cmd) return;
  const int c = CursorClass(), m = CursorSlot();
  if (c < 0 || m < 0 || !ffretusz) return;
  // The editor offers the cell's first strip as it is painted now.
  TTekstOczka cell(kWhite, Lewo);
  ClassCellText(cell, uint8_t(c), uint32_t(m), view_, DataWindowColour);
  ffretusz->Edit(IndexKind::Class, cell.Text[0], uint8_t(c), uint32_t(m));
  CellEdi1->RefreshCell(ColumnOfClass(c), RowOfSlot(m));
}

void Tffplan::Odblokujwszystkieoczka1Click() {
  Command cmd(*this);
  if (!cmd || !Oddzialy) return;
  {
    TEditScope edit(TChange::Bans, TEditScope::Direct);
    for (TOddz& k : Oddzialy->items) k.lockedCells.Fill(0);
  }
  CellEdi1->RefreshAll();
}

// Not one of the guarded commands: the windows it opens beside it may move
// the plan's cursor while it is shown.
void Tffplan::SpeedButton7Click() {
  if (!busy_ && ffzaawans) ffzaawans->Execute();
}

void Tffplan::SpeedButton8Click() {
  Command cmd(*this);
  if (!cmd || !ffplopcj) return;
  // The options window picks this grid's cell colour and asks for repaints.
  if (optionsConnected_ != ffplopcj) {
    optionsConnected_ = ffplopcj.get();
    connect(ffplopcj, &Tffplopcj::cellColourChosen, this, [this](TColor colour) {
      CellEdi1->SetOczkoKolor(colour);
      CellEdi1->RefreshAll();
    });
    connect(ffplopcj, &Tffplopcj::planRepaintWanted, this, [this] { CellEdi1->RefreshAll(); });
  }
  modal::Exec(*ffplopcj);
  CellEdi1->setFocus();
}

void Tffplan::SpeedButton9Click() {
  PrintGrid(*CellEdi1, "Kelto");
  CellEdi1->setFocus();
}

void Tffplan::SpeedButton12Click() {
  Command cmd(*this);
  if (!cmd || !ffhtml) return;
  ffhtml->ShowForGrid(CellEdi1, ToQ(PL("Plan")), windowTitle());
}

void Tffplan::SpeedButton10Click() { close(); }

void Tffplan::Ustawdopracynieautomatycznej1Click() {
  if (!busy_) PlanSettings.ManualPreset();
}

void Tffplan::Ustawdopracyautomatycznej1Click() {
  if (!busy_) PlanSettings.AutomaticPreset();
}
