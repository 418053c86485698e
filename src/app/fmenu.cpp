/*
 * Builds the program's main window: a menu bar, a panel of twelve tool buttons, a progress bar and
 * a status label. Each menu item and its button share one handler through a wrapper that ignores
 * the command while CommandsWait is true and runs it under GuardEvent. The windows it opens are
 * reached only through the callbacks in `windows`, and RefreshCommands enables each command
 * according to which callbacks are set. The progress bar is recomputed from Prog after every
 * change and after each window opens. File commands first ask whether to save modified work, and
 * they go on only after a save that succeeded or a No.
 */
#include "app/fmenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/plosa.h"
#include "data/archive.h"
#include "data/fpl_err.h"
#include "data/school.h"
#include "engine/kontrola.h"
#include "engine/plan.h"
#include "platform/cursor.h"
#include "platform/glyphs.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

// The one main window, created and destroyed through TOwned.
TOwned<Tffmenu> ffmenu;

namespace {
// The client area is 440 x 122 with the status bar included; the central widget gets 122 - 19 =
// 103 of it.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 122;
constexpr int kPanelHeight = 49;
constexpr int kProgressHeight = 16;
constexpr int kStatusHeight = 19;

// One tool button: its x inside the panel, the glyph name for its icon, and its tooltip.
struct ButtonSpec {
  int left;
  const char* glyph;
  const char* hint;
};
// The order fixes the SpeedButton indices that bind and RefreshCommands use: 0 saves, 1 is the
// printer, 2 to 10 are the data and plan windows, and 11 ends the program.
const ButtonSpec kButtons[12] = {
    {8, "ZAPIS", "Zapis danych w archiwum"},
    {48, "DRUKUJ", "Ustawienia drukarki"},
    {88, "CZAS", "Momenty rozpoczynania lekcji"},
    {120, "NAUCZ", "Nauczyciele"},
    {152, "ODDZ", "Uczniowie"},
    {184, "PRZEDM", "Przedmioty"},
    {216, "SALE", "Izby lekcyjne"},
    {256, "PROG", "Program nauczania"},
    {288, "SPOS", "Sposób realizacji przedmiotu"},
    {320, "PRZYDZ", "Przydział czynności"},
    {360, "PLAN", "Plan"},
    {400, "KONIEC", "Koniec pracy"},
};

QString T(const char* utf8) { return ToQ(PL(utf8)); }

// A shortcut is set only when one is given, so items without one keep none.
QAction* AddItem(QMenu* menu, const char* caption, QKeySequence shortcut = QKeySequence()) {
  QAction* a = menu->addAction(T(caption));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}

// A command's missing precondition: its message, and the command ends.
void Refuse(int code) {
  EKeltoError shown(code);
  (void)shown;
}
// Returns false so that the bool commands can end with `return Refused(code)`.
bool Refused(int code) {
  Refuse(code);
  return false;
}
}  // namespace

// Every bound command and every event of the window's own runs through here.
void RunGuarded(const std::function<void()>& command) { GuardEvent(command); }

// A single, fixed border with the system menu and minimise, no maximise.
Tffmenu::Tffmenu(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setWindowTitle(T("Tarmino 2001"));
  setObjectName(QStringLiteral("ffmenu"));

  // The menu.
  MenuPliki = menuBar()->addMenu(T("&Pliki"));
  Nowy1 = AddItem(MenuPliki, "&Nowy (kasuj wszystko)", QKeySequence(Qt::CTRL | Qt::Key_N));
  Kasujtylkoplandanepozostaw1 = AddItem(MenuPliki, "&Kasuj tylko plan, dane pozostaw");
  MenuPliki->addSeparator();
  MenuOdczyt = AddItem(MenuPliki, "&Odczytaj wszystko", QKeySequence(Qt::CTRL | Qt::Key_O));
  MenuPliki->addSeparator();
  ZainicjujzSkorwel1 = AddItem(MenuPliki, "Za&inicjuj z Skorwel");
  MenuPliki->addSeparator();
  MenuZapisJako = AddItem(MenuPliki, "Z&apisz pod nową nazwą");
  MenuZapis = AddItem(MenuPliki, "&Zapisz wszystko", QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuPliki->addSeparator();
  MenuDruk = AddItem(MenuPliki, "&Ustawienia drukarki");
  MenuKoniec = AddItem(MenuPliki, "Ko&niec", QKeySequence(Qt::ALT | Qt::Key_F4));

  MenuDane = menuBar()->addMenu(T("&Dane"));
  MenuDni = AddItem(MenuDane, "&Dni i godziny");
  MenuNauczyciele = AddItem(MenuDane, "&Nauczyciele");
  MenuOddzialy = AddItem(MenuDane, "&Oddziały");
  MenuPrzedmioty = AddItem(MenuDane, "&Przedmioty");
  MenuIzby = AddItem(MenuDane, "&Izby");
  MenuDane->addSeparator();
  MenuProg = AddItem(MenuDane, "P&rogram nauczania");
  MenuSposreal = AddItem(MenuDane, "&Sposób realizacji");
  MenuPrzydz = AddItem(MenuDane, "Prz&ydział czynności");
  MenuDane->addSeparator();
  Kontolapoprawnoci1 = AddItem(MenuDane, "&Kontola poprawności danych", QKeySequence(Qt::CTRL | Qt::Key_K));

  // "P&lan" is an item of the bar itself.
  MenuPlan = menuBar()->addAction(T("P&lan"));

  MenuPomoc = menuBar()->addMenu(T("P&omoc"));
  Info1 = AddItem(MenuPomoc, "&Info");
  MenuPomoc->addSeparator();
  MenuSpisTresci = AddItem(MenuPomoc, "&Spis treści");
  MenuZnajdz = AddItem(MenuPomoc, "&Wyszukaj");
  MenuOPomocy = AddItem(MenuPomoc, "&Jak szukać?");
  MenuPomoc->addSeparator();
  Internet1 = AddItem(MenuPomoc, "&Kelto");

  // The client area: tool bar at the top, progress bar and status bar at the bottom.
  auto* client = new QWidget(this);
  // The status bar lies outside the central widget, so the client area leaves out its height.
  client->setFixedSize(kClientWidth, kClientHeight - kStatusHeight);
  Panel1 = new QFrame(client);
  Panel1->setGeometry(0, 0, kClientWidth, kPanelHeight);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(Panel1);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    b->setGeometry(kButtons[i].left, 8, 32, 32);
    b->setToolTip(T(kButtons[i].hint));
    b->setIcon(QIcon(glyphs::Glyph(QLatin1String(kButtons[i].glyph))));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    // The buttons never take the keyboard focus, so a click leaves the focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // Stored at index i, the same index kButtons uses.
    SpeedButton[size_t(i)] = b;
  }
  ProgressBar1 = new QProgressBar(client);
  // Sits at y = 122 - 19 - 16 = 87, on the bottom edge of the 103-pixel client area.
  ProgressBar1->setGeometry(0, kClientHeight - kStatusHeight - kProgressHeight, kClientWidth,
                            kProgressHeight);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  setCentralWidget(client);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setFixedHeight(kStatusHeight);
  statusText_ = new QLabel(StatusBar1);
  // With plain text, a file name shown here is never read as markup.
  statusText_->setTextFormat(Qt::PlainText);
  StatusBar1->addWidget(statusText_, 1);
  setStatusBar(StatusBar1);

  // A button and the menu item that share a handler do the same.
  auto bind = [this](QAction* a, QToolButton* b, std::function<void()> handler) {
    // The busy test is made each time the command fires, so a command given while busy is dropped
    // and not queued.
    auto run = [this, handler] {
      if (!CommandsWait()) RunGuarded(handler);
    };
    connect(a, &QAction::triggered, this, run);
    // Menu-only commands pass a null button and get no button connection.
    if (b) connect(b, &QToolButton::clicked, this, run);
  };
  bind(Nowy1, nullptr, [this] { Nowy1Click(); });
  bind(Kasujtylkoplandanepozostaw1, nullptr, [this] { Kasujtylkoplandanepozostaw1Click(); });
  bind(MenuOdczyt, nullptr, [this] { MenuOdczytClick(); });
  bind(ZainicjujzSkorwel1, nullptr, [this] { ZainicjujzSkorwel1Click(); });
  bind(MenuZapisJako, nullptr, [this] { MenuZapisJakoClick(); });
  bind(MenuZapis, SpeedButton[0], [this] { MenuZapisClick(); });
  bind(MenuDruk, SpeedButton[1], [this] { MenuDrukClick(); });
  bind(MenuKoniec, SpeedButton[11], [this] { MenuKoniecClick(); });
  bind(MenuDni, SpeedButton[2], [this] { MenuDniClick(); });
  bind(MenuNauczyciele, SpeedButton[3], [this] { MenuNauczycieleClick(); });
  bind(MenuOddzialy, SpeedButton[4], [this] { MenuOddzialyClick(); });
  bind(MenuPrzedmioty, SpeedButton[5], [this] { MenuPrzedmiotyClick(); });
  bind(MenuIzby, SpeedButton[6], [this] { MenuIzbyClick(); });
  bind(MenuProg, SpeedButton[7], [this] { MenuProgClick(); });
  bind(MenuSposreal, SpeedButton[8], [this] { MenuSposrealClick(); });
  bind(MenuPrzydz, SpeedButton[9], [this] { MenuPrzydzClick(); });
  bind(Kontolapoprawnoci1, nullptr, [this] { Kontolapoprawnoci1Click(); });
  bind(MenuPlan, SpeedButton[10], [this] { MenuPlanClick(); });
  bind(Info1, nullptr, [this] { Info1Click(); });
  bind(Internet1, nullptr, [this] { Internet1Click(); });

  adjustSize();
  // Fixes the window at the size the layout asks for, so it cannot be resized.
  setFixedSize(sizeHint());
  move(3, 2);

  // The data and the plan exist before the progress is first computed from Prog.
  CreateData();
  RefreshCommands();
  // Every edit may change the hours placed.
  changes_ = Changes().Subscribe([this](TChange) { UpdateProgress(-1, -1); });
}

Tffmenu::~Tffmenu() {
  // Clears the batch progress only when it still points at this window.
  if (BatchProgress() == this) SetBatchProgress(nullptr);
}

// Without a registered busy callback, commands never wait.
bool Tffmenu::CommandsWait() const { return windows.busy && windows.busy(); }

// Kept as QPointer, a window destroyed since becomes null and CloseOtherWindows skips it.
void Tffmenu::AddAppWindow(QWidget* window) { appWindows_.emplace_back(window); }

void Tffmenu::RefreshCommands() {
  // A command whose window comes later stays disabled until it registers.
  const bool plan = bool(windows.plan);
  // Clearing the plan needs both the plan window and the clearPlan callback.
  Kasujtylkoplandanepozostaw1->setEnabled(plan && bool(windows.clearPlan));
  MenuDruk->setEnabled(bool(windows.printerSetup));
  SpeedButton[1]->setEnabled(MenuDruk->isEnabled());
  // Both MenuProg and MenuPrzydz depend on windows.przydz, because each opens that window in a
  // different mode (0 and 1).
  const std::pair<QAction*, const TMenuWindow*> opened[] = {
      {MenuDni, &windows.dni},           {MenuNauczyciele, &windows.naucz}, {MenuOddzialy, &windows.oddz},
      {MenuPrzedmioty, &windows.przedm}, {MenuIzby, &windows.sale},         {MenuProg, &windows.przydz},
      {MenuSposreal, &windows.spos},     {MenuPrzydz, &windows.przydz},     {MenuPlan, &windows.plan},
  };
  for (const auto& [action, window] : opened) action->setEnabled(bool(*window));
  const std::pair<QAction*, int> buttons[] = {{MenuDni, 2},        {MenuNauczyciele, 3}, {MenuOddzialy, 4},
                                              {MenuPrzedmioty, 5}, {MenuIzby, 6},        {MenuProg, 7},
                                              {MenuSposreal, 8},   {MenuPrzydz, 9},      {MenuPlan, 10}};
  // Buttons 2 to 10 copy the enabled state of their menu items, which were set just above.
  for (const auto& [action, i] : buttons) SpeedButton[size_t(i)]->setEnabled(action->isEnabled());
  Kontolapoprawnoci1->setEnabled(bool(windows.dataCheck));
  Internet1->setEnabled(bool(windows.contact));
  // Needs both the fplosa object and its showInfoFile callback.
  Info1->setEnabled(fplosa && bool(fplosa->showInfoFile));
  // There is no help viewer for the help file on this platform.
  MenuSpisTresci->setEnabled(false);
  MenuZnajdz->setEnabled(false);
  MenuOPomocy->setEnabled(false);
}

void Tffmenu::CreateData() {
  CreateDataObjects();
  CreatePlan();
}

void Tffmenu::DestroyData() {
  // Torn down in the reverse of CreateData's order: the plan first, then the data objects.
  DestroyPlan();
  DestroyDataObjects();
}

// ------------------------------------------------------------------ progress

void Tffmenu::SetProgress(int64_t total, int64_t done) {
  // The bar holds 16-bit values.
  progressMax_ = uint16_t(uint64_t(total) & 0xFFFF);
  // Both values keep their low 16 bits, as the bar's range does.
  progressPos_ = uint16_t(uint64_t(done) & 0xFFFF);
  // Qt shows a range of 0..0 as "busy"; an empty curriculum shows an empty bar.
  ProgressBar1->setRange(0, progressMax_ ? progressMax_ : 1);
  // The bar never runs past its end: done 12 of total 10 shows a full bar.
  ProgressBar1->setValue(progressPos_ <= progressMax_ ? progressPos_ : progressMax_);
  if (ProgressBar1->isVisible()) ProgressBar1->repaint();
}

void Tffmenu::UpdateProgress(int total, int remaining) {
  // The pair -1, -1 asks for totals from Prog; with no Prog the bar keeps its value.
  if (total == -1 && remaining == -1) {
    if (!Prog) return;
    const int64_t t = Prog->TotalCurriculumHours();
    SetProgress(t, int64_t(Prog->TotalPlacedHours()));
    return;
  }
  // Remaining hours are turned into done ones: total 40 with 15 remaining shows 25 of 40.
  SetProgress(total, int64_t(total) - remaining);
}

void Tffmenu::UpdateProgress(uint32_t totalHours, int64_t hoursLeft) {
  SetProgress(totalHours, int64_t(totalHours) - hoursLeft);
}

QString Tffmenu::StatusText() const { return statusText_->text(); }
void Tffmenu::SetStatusText(const QString& text) { statusText_->setText(text); }

// ------------------------------------------------------------------ windows

void Tffmenu::CloseOtherWindows() {
  // Closes every registered window that is still alive and visible, never the main window itself.
  for (const QPointer<QWidget>& w : appWindows_)
    if (w && w != this && w->isVisible()) w->close();
}

void Tffmenu::Reopen(TMenuWindow& w, int mode) {
  // Only a registered window that reports itself visible is closed and shown again in the given
  // mode; a hidden one stays hidden.
  if (!w || !w.visible || !w.visible()) return;
  if (w.close) w.close();
  w.show(mode);
}

void Tffmenu::DataChanged(int kind) {
  // A change of days through rooms reopens the assignment window in the mode last chosen, and a
  // curriculum change reopens the realisation window; the plan window is reopened after either.
  // Other kinds change nothing.
  if (kind >= DataKindOf(TChange::Days) && kind <= DataKindOf(TChange::Rooms)) {
    Reopen(windows.przydz, assignmentMode);
  } else if (kind == DataKindOf(TChange::Curriculum)) {
    Reopen(windows.spos, 0);
  } else {
    return;
  }
  Reopen(windows.plan, 0);
}

void Tffmenu::OpenWindow(TMenuWindow& w, int mode) {
  if (!w) return;
  w.show(mode);
  // The progress is refreshed after the window's show callback has run.
  UpdateProgress(-1, -1);
}

// The border is fixed: the place is taken, the designed size stays.
void Tffmenu::LoadLayout(const TBoundsRect& r) { ApplyPlace(*this, r); }

void Tffmenu::SaveLayout(TBoundsRect& r) const { r = FrameBoundsOf(*this); }

// ------------------------------------------------------------------ file commands

bool Tffmenu::SavePrompt(const char* titleUtf8) {
  // Without a plan or without changes, the command goes on with no question.
  if (!Prog || !Prog->modified) return true;
  QMessageBox box(QMessageBox::Question, T(titleUtf8), T("Zapisać zmiany na dysku?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Yes);
  // Cancel, or closing the box, is neither Yes nor No and so returns false.
  const int answer = modal::Exec(box);
  // The work is never thrown away after a save that failed or was cancelled.
  if (answer == QMessageBox::Yes) return MenuZapisClick();
  return answer == QMessageBox::No;
}

bool Tffmenu::MenuZapisClick() {
  if (!fplosa) return false;
  // With no save name yet, Save becomes Save As.
  if (fplosa->saveFileName.isEmpty()) return MenuZapisJakoClick();
  return fplosa->Save();
}

bool Tffmenu::MenuZapisJakoClick() {
  // The status text shows the new name only after SaveAs succeeded.
  if (!fplosa || !fplosa->SaveAs()) return false;
  SetStatusText(fplosa->saveFileName);
  return true;
}

bool Tffmenu::Nowy1Click() {
  if (!SavePrompt("Tarmino 5.0")) return false;
  CloseOtherWindows();
  // The destruction and re-creation run inside one TEditScope for TChange::SchoolReplaced.
  TEditScope edit(TChange::SchoolReplaced, TEditScope::Counted, TEditScope::Unmarked);
  DestroyData();
  CreateData();
  UpdateProgress(-1, -1);
  if (fplosa) {
    // With the names cleared, the next Save asks for a name through MenuZapisJakoClick.
    fplosa->openFileName1.clear();
    fplosa->saveFileName.clear();
  }
  SetStatusText(QString());
  return true;
}

bool Tffmenu::Kasujtylkoplandanepozostaw1Click() {
  // Without a clearPlan callback the command ends before any save question.
  if (!windows.clearPlan) return false;
  if (!SavePrompt("Tarmino 5.0")) return false;
  CloseOtherWindows();
  windows.clearPlan();
  UpdateProgress(-1, -1);
  return true;
}

bool Tffmenu::MenuOdczytClick() {
  // A confirmed file replaces the school: unsaved work is offered a save first.
  if (!SavePrompt("Tarmino 5.0")) return false;
  // Other windows close only after the file has opened, so a failed read leaves them open.
  if (!fplosa || !fplosa->Open(kArchiveOwn)) return false;
  CloseOtherWindows();
  SetStatusText(fplosa->openFileName1);
  UpdateProgress(-1, -1);
  return true;
}

bool Tffmenu::ZainicjujzSkorwel1Click() {
  QMessageBox box(QMessageBox::Question, T("Tarmino 5.0"), T("Wprowadzić do tabel dane z Skorwel?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  // Any answer but Yes leaves the school as it was.
  if (modal::Exec(box) != QMessageBox::Yes) return false;
  // The new school and the import are one replacement of the school.
  TEditScope edit(TEditScope::Unmarked);
  // Refused at its save prompt, the new school does not start, and nothing is
  // read into the old one.
  if (!Nowy1Click()) return false;
  // False when fplosa is missing or the import fails; the progress is updated either way.
  const bool ok = fplosa && fplosa->Open(kArchiveSkorwel);
  UpdateProgress(-1, -1);
  return ok;
}

void Tffmenu::MenuDrukClick() {
  if (windows.printerSetup) windows.printerSetup();
}

// Closing goes through closeEvent and so asks the same save question.
void Tffmenu::MenuKoniecClick() { close(); }

// ------------------------------------------------------------------ data commands

void Tffmenu::MenuDniClick() { OpenWindow(windows.dni, 0); }

void Tffmenu::MenuNauczycieleClick() {
  // Code 10 is used whenever Dni has no lesson slots; the same checks below use 20 for no classes,
  // 25 for no subjects and 14 for no teachers.
  if (Dni->totalSlots == 0) return Refuse(10);
  OpenWindow(windows.naucz, 0);
}

void Tffmenu::MenuOddzialyClick() {
  if (Dni->totalSlots == 0) return Refuse(10);
  OpenWindow(windows.oddz, 0);
}

void Tffmenu::MenuPrzedmiotyClick() {
  if (Oddzialy->Count() == 0) return Refuse(20);
  OpenWindow(windows.przedm, 0);
}

void Tffmenu::MenuIzbyClick() {
  if (Dni->totalSlots == 0) return Refuse(10);
  OpenWindow(windows.sale, 0);
}

void Tffmenu::MenuProgClick() {
  if (Przedmioty->Count() == 0) return Refuse(25);
  if (Oddzialy->Count() == 0) return Refuse(20);
  // Kept so that DataChanged reopens the assignment window in the mode it was opened in.
  assignmentMode = 0;
  OpenWindow(windows.przydz, 0);
}

void Tffmenu::MenuSposrealClick() {
  if (Przedmioty->Count() == 0) return Refuse(25);
  if (Oddzialy->Count() == 0) return Refuse(20);
  OpenWindow(windows.spos, 0);
}

void Tffmenu::MenuPrzydzClick() {
  if (Nauczle->Count() == 0) return Refuse(14);
  if (Przedmioty->Count() == 0) return Refuse(25);
  if (Oddzialy->Count() == 0) return Refuse(20);
  assignmentMode = 1;
  OpenWindow(windows.przydz, 1);
}

void Tffmenu::Kontolapoprawnoci1Click() {
  if (windows.dataCheck) windows.dataCheck();
}

bool Tffmenu::MenuPlanClick() {
  // The checks run in this order, and only the first one that fails is reported.
  if (!windows.plan) return false;
  if (Dni->totalSlots == 0) return Refused(10);
  if (Nauczle->Count() == 0) return Refused(14);
  if (Przedmioty->Count() == 0) return Refused(25);
  if (Oddzialy->Count() == 0) return Refused(20);
  uint8_t cls, subject;
  // Only the result matters here; the class and subject it writes out are not used.
  if (!CheckAssignmentFilled(cls, subject)) return Refused(30);
  // The hourglass cursor lasts while the plan window is being shown.
  KlepsydrKursor hourglass;
  windows.plan.show(0);
  UpdateProgress(-1, -1);
  return true;
}

void Tffmenu::Info1Click() {
  if (fplosa) fplosa->ShowReadme(true, false);
}

void Tffmenu::Internet1Click() {
  if (windows.contact) windows.contact();
}

// ------------------------------------------------------------------ the window's own events

bool Tffmenu::FormCloseQuery() {
  // Uses the same rule as SavePrompt: no question when nothing changed, and Cancel keeps the
  // program open.
  if (!Prog || !Prog->modified) return true;
  QMessageBox box(QMessageBox::Question, T("Korvex 5.0"), T("Zapisać zmiany na dysku?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Yes);
  const int answer = modal::Exec(box);
  // A Yes whose save failed keeps the program open with the work in it.
  if (answer == QMessageBox::Yes) return MenuZapisClick();
  return answer == QMessageBox::No;
}

void Tffmenu::FormShow() {
  if (!fplosa) return;
  fplosa->SetExampleFile();
  // The status shows the file only when loading succeeded; the progress is updated either way.
  if (fplosa->Load(kArchiveOwn)) SetStatusText(fplosa->openFileName1);
  UpdateProgress(-1, -1);
}

void Tffmenu::FormActivate() {
  UpdateProgress(-1, -1);
  if (fplosa) fplosa->ShowReadme(false, true);
}

void Tffmenu::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // FormShow runs only on the first show, not each time the window is shown again.
  if (shown_) return;
  shown_ = true;
  RunGuarded([this] { FormShow(); });
}

void Tffmenu::closeEvent(QCloseEvent* e) {
  // While a command waits, the window refuses to close without asking anything.
  if (CommandsWait()) {
    e->ignore();
    return;
  }
  bool allow = false;
  // allow starts false, so the close goes ahead only when FormCloseQuery returns true.
  RunGuarded([&] { allow = FormCloseQuery(); });
  if (!allow) {
    e->ignore();
    return;
  }
  e->accept();
  // closed is emitted only for a close that was accepted.
  Q_EMIT closed();
}

bool Tffmenu::event(QEvent* e) {
  // The activation handler runs before QMainWindow processes the event.
  if (e->type() == QEvent::WindowActivate) RunGuarded([this] { FormActivate(); });
  return QMainWindow::event(e);
}
