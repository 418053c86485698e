// The missing-lessons window "Dogrywka - jakich przedmiotów brakuje?": the
// subjects the plan cursor's class still lacks, and for the one in its cursor
// row the slots where the engine could place it, shown as marks in the
// class's availability window. The plan's toggle 5 drives it.
#pragma once
#include <QWidget>
#include <cstdint>

#include "data/containers.h"
#include "data/limits.h"
#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;
class TColorPicker;

class Tffkonc : public QWidget {
  Q_OBJECT

 public:
  explicit Tffkonc(QWidget* parent = nullptr);
  ~Tffkonc() override;

  // ---- components
  QFrame* Panel1;
  QLabel* Panel1Caption;      // the panel's right-justified caption
  QToolButton* SpeedButton1;  // "Zamknij"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext = 640;

  // ---- own fields
  TUCharWektor missing;  // subjects of the class with a shortfall, ascending
  uint8_t openedDysp = 0;
  uint8_t openedMprzydz = 0;
  uint8_t classIndex = kNone;
  uint32_t slot = 0;
  TUCharWektor marks;  // one per slot: 0 none, 1 by rebuilding another class, 2 free

  // ---- operations
  // Fills the list for the class, shows the window and the marks of the
  // subject in the cursor row.
  void ShowForClass(uint8_t c, uint32_t m);
  // The marks of the cursor row's subject, in the class's availability window.
  void ShowPlacesForSubject();
  // The subject of a list row; kNone beyond the list.
  uint8_t SubjectOfRow(int y) const;

  // ---- the grid's events and the other handlers
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void CellEdi1ZmianaKomorki(int oldx, int oldy);
  void ColorGrid1Click();

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit or computation is running

  bool ClassValid() const;
  void FitRows();
  void DataChangedElsewhere(TChange change);
  void FormClose();
};

extern TOwned<Tffkonc> ffkonc;
