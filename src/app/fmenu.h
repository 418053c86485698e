// The main window "Tarmino 2001": the menu and the twelve tool buttons that
// open the data windows and the plan and run the file commands, the progress
// bar of placed hours and the status bar with the current file. It creates
// the school's data objects and is the hub through which a closing data
// window says what changed.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "data/notify.h"
#include "data/trailer.h"
#include "engine/progress.h"
#include "platform/guard.h"
#include "platform/owned.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolButton;

// A window the main window opens, closes and reopens, as far as it exists:
// until it has registered here its commands are disabled.
struct TMenuWindow {
  std::function<void(int mode)> show;  // opens it (the curriculum window takes its mode)
  std::function<bool()> visible;
  std::function<void()> close;
  explicit operator bool() const { return bool(show); }
};

struct TMenuWindows {
  TMenuWindow dni, naucz, oddz, przedm, sale, przydz, spos, plan;
  std::function<void()> clearPlan;     // the plan window's "clear the plan"
  std::function<void()> dataCheck;     // the data check, modal
  std::function<void()> contact;       // the maker's contact window, modal
  std::function<void()> printerSetup;  // the printer set-up dialog of the printing
  // A plan command is running and lets events through: new commands wait.
  std::function<bool()> busy;
};

class Tffmenu : public QMainWindow, public IBatchProgress {
  Q_OBJECT

 public:
  explicit Tffmenu(QWidget* parent = nullptr);
  ~Tffmenu() override;

  QFrame* Panel1;
  std::array<QToolButton*, 12> SpeedButton;  // SpeedButton1 .. SpeedButton12
  QMenu* MenuPliki;
  QMenu* MenuDane;
  QMenu* MenuPomoc;
  QAction* Nowy1;
  QAction* Kasujtylkoplandanepozostaw1;
  QAction* MenuOdczyt;
  QAction* ZainicjujzSkorwel1;
  QAction* MenuZapisJako;
  QAction* MenuZapis;
  QAction* MenuDruk;
  QAction* MenuKoniec;
  QAction* MenuDni;
  QAction* MenuNauczyciele;
  QAction* MenuOddzialy;
  QAction* MenuPrzedmioty;
  QAction* MenuIzby;
  QAction* MenuProg;
  QAction* MenuSposreal;
  QAction* MenuPrzydz;
  QAction* Kontolapoprawnoci1;
  QAction* MenuPlan;
  QAction* Info1;
  QAction* MenuSpisTresci;
  QAction* MenuZnajdz;
  QAction* MenuOPomocy;
  QAction* Internet1;
  QProgressBar* ProgressBar1;
  QStatusBar* StatusBar1;
  int HelpContext = 0;

  // 0 curriculum, 1 duty assignment: the mode the curriculum window reopens in.
  int32_t assignmentMode = 0;

  TMenuWindows windows;
  // The application's windows in the order they were created; CloseOtherWindows
  // visits them in that order.
  void AddAppWindow(QWidget* window);
  // Commands follow the windows that exist (after windows registered).
  void RefreshCommands();

  // The data objects and the plan engine, in their order.
  static void CreateData();
  static void DestroyData();

  // (-1, -1): computed from the curriculum and the placed lessons.
  void UpdateProgress(int total, int remaining);
  // IBatchProgress: a running batch reports here.
  void UpdateProgress(uint32_t totalHours, int64_t hoursLeft) override;
  uint16_t ProgressMax() const { return progressMax_; }
  uint16_t ProgressPosition() const { return progressPos_; }

  QString StatusText() const;
  void SetStatusText(const QString& text);

  void CloseOtherWindows();
  // A closing window's kind of data, numbered as DataKindOf numbers TChange.
  void DataChanged(int kind);
  void DataChanged(TChange kind) { DataChanged(DataKindOf(kind)); }

  // The main window's record in the data file: only its place is taken, its
  // size stays as designed.
  void LoadLayout(const TBoundsRect& r);
  void SaveLayout(TBoundsRect& r) const;

  // The commands. Those that can be refused answer whether they went through.
  bool Nowy1Click();
  bool Kasujtylkoplandanepozostaw1Click();
  bool MenuOdczytClick();
  bool ZainicjujzSkorwel1Click();
  bool MenuZapisJakoClick();
  // Saves to the current file; with none yet, asks for a name first.
  bool MenuZapisClick();
  void MenuDrukClick();
  void MenuKoniecClick();
  void MenuDniClick();
  void MenuNauczycieleClick();
  void MenuOddzialyClick();
  void MenuPrzedmiotyClick();
  void MenuIzbyClick();
  void MenuProgClick();
  void MenuSposrealClick();
  void MenuPrzydzClick();
  void Kontolapoprawnoci1Click();
  bool MenuPlanClick();
  void Info1Click();
  void Internet1Click();

  // Whether the main window may close now (the save prompt).
  bool FormCloseQuery();
  void FormShow();
  void FormActivate();

 Q_SIGNALS:
  // The main window closed: the program ends.
  void closed();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  // "Zapisać zmiany na dysku?" while the data are modified: true when the
  // command may go on (No, or Yes with a save that succeeded).
  bool SavePrompt(const char* titleUtf8);
  void OpenWindow(TMenuWindow& w, int mode);
  void Reopen(TMenuWindow& w, int mode);
  void SetProgress(int64_t total, int64_t done);
  bool CommandsWait() const;

  std::vector<QPointer<QWidget>> appWindows_;
  TSubscription changes_;
  QLabel* statusText_;
  uint16_t progressMax_ = 0;
  uint16_t progressPos_ = 0;
  bool shown_ = false;
};

extern TOwned<Tffmenu> ffmenu;

// A command's boundary with the event loop: a numbered error was shown when it
// was made and simply ends the command; any other failure is shown in a plain
// error box; the program goes on.
void RunGuarded(const std::function<void()>& command);
