// The plan window "Plan": classes against lesson slots, each class cell with
// the lessons placed there, and the commands that place, remove and give
// rooms to lessons over the selected cells through the engine, lock cells and
// ban entries. Cells are computed from the school's data whenever painted.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "engine/plan.h"
#include "grid/keys.h"
#include "plan/planlink.h"
#include "platform/owned.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QMenu;
class QToolButton;
class TCellEdi;

// The window layout record as the data file keeps it.
using TWindowLayoutRecord = TWindowLayout;

// A rectangle of class cells: classes first..last, slots first..last.
struct TPlanRange {
  int firstClass = 0, firstSlot = 0, lastClass = -1, lastSlot = -1;
  bool Empty() const { return lastClass < firstClass || lastSlot < firstSlot; }
};

class Tffplan : public QMainWindow, public IPlanLink {
  Q_OBJECT

 public:
  explicit Tffplan(QWidget* parent = nullptr);
  ~Tffplan() override;

  // ---- components
  QFrame* Panel1;
  QToolButton* SpeedButton1;   // "Dla kogo układać plan?"
  QToolButton* SpeedButton11;  // "Sekwencyjne układanie planu"
  QToolButton* SpeedButton2;   // "Dodaj wpisy"
  QToolButton* SpeedButton3;   // "Usuń wpisy"
  QToolButton* SpeedButton4;   // "Wpisz (zmień) sale w zaznaczonych oczkach"
  QToolButton* SpeedButton5;   // "Zablokuj wpis"
  QToolButton* SpeedButton6;   // "Zakaz wpisu"
  QToolButton* SpeedButton13;  // "Retusz oczka"
  QToolButton* SpeedButton7;   // "Informacje o zaawansowaniu"
  QToolButton* SpeedButton8;   // "Opcje"
  QToolButton* SpeedButton9;   // "Wydruk"
  QToolButton* SpeedButton12;  // "Plan do Internetu"
  QToolButton* SpeedButton10;  // "Zamknij"
  QFrame* Bevel1;
  std::array<QToolButton*, 7> SmallButtons;  // SmallButton1 ... SmallButton7, the auxiliary windows
  QCheckBox* CheckBox1;                      // "Wpisuj automatycznie"
  TCellEdi* CellEdi1;

  // The menu, by the items' names.
  QAction *Drukuj1, *Koniec1;
  QAction *Wsad1, *ProgramowanieAutomatu1, *Dopiszprzedmiotyisale1, *Usuprzedmiotyisale1, *Zmiesale1;
  QAction *Blokujoczko1, *Odblokujwszystkieoczka1, *Wstawzakazwpisu1, *Retuszujoczko1, *Cofnijwpisy1,
      *Przywrwpisy1;
  QAction* Info1;
  std::array<QAction*, 7> auxiliaryItems;  // CoRobiSala ... PlanSal
  QAction *Modyfikuj1, *Ustawdopracynieautomatycznej1, *Ustawdopracyautomatycznej1;
  QAction *Pokazujnauczyciela, *Pokazujoddzial, *Pokazujprzedmiot, *Pokazujsale;
  QAction *NauczKolor, *OddzKolor, *PrzedmKolor, *SalaKolor, *BezKoloru;

  // ---- own fields
  uint8_t dogrywkaMode = 0;
  // Set before another window moves this cursor: the next cell change skips
  // one synchronisation of the auxiliary windows and clears it.
  uint8_t skipNextSync = 0;
  int HelpContext = 600;

  // Told after every synchronisation of the auxiliary windows, the cursor
  // outside the class cells included (tests count them).
  std::function<void()> onSyncAuxiliaryWindows;

  // ---- the grid's data cells: column 0 holds the slot labels and row 0 the
  // class headers, so class c at slot m is data cell (c + 1, m + 1)
  static int ColumnOfClass(int cls) { return cls + 1; }
  static int RowOfSlot(int slot) { return slot + 1; }
  static int ClassOfColumn(int x) { return x - 1; }
  static int SlotOfRow(int y) { return y - 1; }

  // ---- operations other windows use
  // The engine's tables rebuilt and the window shown or refreshed over
  // whatever the data hold; the main window's "P&lan" makes the opening
  // checks before it. False only while a command runs.
  bool ShowPlan();
  // Clears the timetable, keeping the data, marks the data modified and
  // closes the window.
  void ClearPlan();
  // What "Co widać?" shows; it follows each tick and colour rule as it changes.
  const TTimetableView& View() const override { return view_; }
  // Opens or refreshes every auxiliary window whose toggle is down at the
  // cursor cell and closes the others; nothing while the cursor is outside
  // the class cells.
  void SyncAuxiliaryWindows();
  // Moves the cursor to class cls at the slot on another window's behalf.
  // With skipOneSync (the timetables) the next synchronisation is skipped, so
  // that the auxiliary windows stay where they are; the flag is set only when
  // the cell really changes (else no cell-change event would clear it), and
  // each call sets or clears it, so the last move before the event decides.
  void MoveCursorFor(uint8_t cls, uint32_t slot, bool skipOneSync) override;
  void LoadLayout(const TWindowLayoutRecord& layout);
  void SaveLayout(TWindowLayoutRecord& layout) const;
  // A command is running (the removal loop lets events through): every new
  // command, the window's closing and the main window's file commands wait.
  bool Busy() const override { return busy_; }
  bool Shown() const override { return isVisible(); }

  // The selected class cells; the label column and the header row are no
  // class cells, so only a first bound is taken up to 0.
  TPlanRange SelectionRange() const;
  // The class and slot under the cursor (-1 in the labels and headers).
  int CursorClass() const;
  int CursorSlot() const;

  // ---- commands (a key, the tool button and the menu item run the same)
  void SpeedButton1Click();   // Wsad
  void SpeedButton11Click();  // the automaton
  void SpeedButton2Click();   // insert
  void SpeedButton3Click();   // removal, repeated until nothing is removed
  void SpeedButton4Click();   // rooms
  void SpeedButton5Click();   // lock or unlock
  void SpeedButton6Click();   // entry ban
  void SpeedButton13Click();  // retouch note of the cursor cell
  void Odblokujwszystkieoczka1Click();
  void SpeedButton7Click();   // the progress window, modal
  void SpeedButton8Click();   // plan options
  void SpeedButton9Click();   // print
  void SpeedButton12Click();  // the page for the web
  void SpeedButton10Click();  // close
  void Ustawdopracynieautomatycznej1Click();
  void Ustawdopracyautomatycznej1Click();

  // The grid's events.
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void CellEdi1ZmianaKomorki(int oldx = 0, int oldy = 0);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Command;
  friend class Command;

  bool busy_ = false;
  // A command shows a window of its own whose notices this window follows.
  bool nestedWindowShown_ = false;
  bool Idle() const { return !busy_; }
  // Every command of the window is connected through here (fplan.cpp).
  template <typename Sender, typename Signal>
  void Connect(Sender* sender, Signal signal, std::function<void()> handler);
  void PutBack(QAbstractButton* button);
  void PutBack(QAction* item);
  QAction* colourRule_ = nullptr;  // the colour rule's item in force
  int autoEntrySubscription_ = 0;
  TSubscription changes_;
  TTimetableView view_;
  QPointer<QObject> optionsConnected_;  // the options window whose colour reaches this grid

  void BuildPanel();
  void BuildMenu();
  void BuildGrid();
  // Before a command: the engine's tables and the grid's counts follow the data.
  void FollowData();
  // The repaint after a batch; range is what it worked on.
  void RepaintAfterBatch(const TBatchOutcome& outcome, const TPlanRange& range);
  // view_ from the "Co widać?" ticks and colour rule.
  void ReadView();
  // A display option's tick or the colour rule changed.
  void DisplayChanged();
  // A change told by another window (or a load): the grid follows the data.
  void DataChangedElsewhere(TChange change);
  void FormClose();
  // Toggle 5's mode: the options and the scope saved once on entry and
  // restored on leaving; after a replaced school the copies are dropped.
  void EnterDogrywka();
  void LeaveDogrywka();
  void DropDogrywka();
  void SetDogrywkaControlsEnabled(bool on);
};

extern TOwned<Tffplan> ffplan;
