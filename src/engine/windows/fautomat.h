// The automaton window "Automat": the job list as a grid, one row per job
// (name, scope sizes, the count of its last run, the save flag), adding,
// deleting, naming, colouring and copying jobs, each job's scope edited in
// the scope window, and the run from the cursor's row to the last job. A
// view of the job list (data/automat.h) and of the run (engine/automat_run.h).
#pragma once
#include <QDialog>
#include <cstdint>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "engine/automat_run.h"
#include "platform/owned.h"

class QFrame;
class QToolButton;
class TAuto;
class TCellEdi;
class TColorPicker;

class Tffautomat : public QDialog, public IAutomatReport {
  Q_OBJECT

 public:
  static constexpr int kColumns = 4;
  static constexpr uint32_t kMaxJobs = 100;  // "Dodaj" adds up to this many in all
  static constexpr int kNameLength = 20;     // typed in place; a pasted name may be longer

  explicit Tffautomat(QWidget* parent = nullptr);
  ~Tffautomat() override;

  QFrame* P_gorny;
  QToolButton* SpeedButton1;  // "Dodaj"
  QToolButton* SpeedButton2;  // "Skasuj"
  QToolButton* SpeedButton3;  // "Uruchom od wiersza z kursorem"
  QToolButton* SpeedButton4;  // "Wydrukuj"
  QToolButton* SpeedButton5;  // "Zamknij"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext = 615;

  // The only way the window is shown: the scope of batch work saved, the
  // plan options in their automatic preset ("Wpisuj automatycznie" checked)
  // while it is shown, both as they were again after it closes.
  int Execute();

  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1ClipboardToOczko(int x, int y, AnsiString& text);
  // A typed character, Delete (as '~') or a press on the cursor cell.
  void CellEdi1AkcjaEdit(int x, int y, char& key, int button);
  void ColorGrid1Click();
  void SpeedButton1Click();  // "Dodaj"
  void SpeedButton2Click();  // "Skasuj"
  void SpeedButton3Click();  // the run
  void SpeedButton4Click();  // "Wydrukuj"
  void SpeedButton5Click();  // "Zamknij"

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The run's report: the cursor follows the running job, its row repaints.
  void JobStarting(uint32_t row) override;
  void JobDone(uint32_t row) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit or run is going on

  static uint32_t Count();
  static bool IsJob(int y);
  static TAuto& Job(int y);
  // The grid has one row per job, at least one.
  void FitRows();
  void DataChangedElsewhere(TChange change);
};

extern TOwned<Tffautomat> ffautomat;
