// The data check window "Kontrola danych": the 24 checks of the data and the
// timetable (engine/kontrola.h), run once per showing, one row each, aqua
// when the check passed and red when it failed or repaired something.
#pragma once
#include <QDialog>

#include "data/tekstoczka.h"
#include "engine/kontrola.h"
#include "platform/owned.h"

class QFrame;
class QToolButton;
class TCellEdi;
class TPlan;

class Tffkontrola : public QDialog, private ICheckProgress {
  Q_OBJECT

 public:
  // The engine must outlive the window; null: the program's (Plan).
  explicit Tffkontrola(TPlan* plan = nullptr, QWidget* parent = nullptr);
  ~Tffkontrola() override;

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zamknij"
  TCellEdi* CellEdi1;
  int HelpContext = 300;

  const TCheckResults& Results() const { return results_; }
  bool RunOnActivate() const { return runOnActivate_; }

  // Every row back to "?", then the window modally; the checks run when it is
  // first activated.
  int Execute();
  // Runs the checks when the window was just executed, once.
  void FormActivate();
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void SpeedButton1Click();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TPlan* plan_;
  TCheckResults results_;
  bool runOnActivate_ = false;
  bool running_ = false;

  void LetPaintingThrough() override;
  void RowDone(int row) override;
  // Esc and Enter close, F1 shows the help; answers whether the key was one of them.
  bool FormKeyPress(int key);
};

extern TOwned<Tffkontrola> ffkontrola;
