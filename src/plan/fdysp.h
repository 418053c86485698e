// The availability window "Mikroplan": the week of one teacher, class or room,
// one column per day that has hours and one row per hour, each cell with the
// lessons there or dots where the day has no such hour. The entry ban is shown
// and flipped here, and the missing-lessons window's marks show as dots. Four
// instances live for the whole run.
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
class QToolButton;
class TCellEdi;
class TColorPicker;
class TDysp;

class Tffdysp : public QWidget {
  Q_OBJECT

 public:
  explicit Tffdysp(QWidget* parent = nullptr);
  ~Tffdysp() override;

  // ---- components
  QFrame* P_gorny;
  QToolButton* SpeedButton1;  // "Zakaz wpisu"
  QToolButton* SpeedButton2;  // "Wydrukuj"
  QToolButton* SpeedButton4;  // "Publikuj w Internecie"
  QToolButton* SpeedButton3;  // "Zamknij"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext = 900;

  // ---- own fields
  // Whose records: a teacher's, a class's or a room's.
  IndexKind resourceKind = IndexKind::Teacher;
  uint8_t resourceIndex = kNone;  // kNone: no resource
  // The caller's per-slot marks (1 a placement that changes lessons, 2 a free
  // one), read at every paint; the caller keeps them alive while shown.
  const TUCharWektor* marks = nullptr;
  TIntWektor dayColumns;  // grid column x shows day dayColumns[x]

  // Points the window at a resource: a teacher, class or room; an
  // index outside its list shows no records ("Bez nauczyciela", "Bez sali").
  // The cursor goes to the slot's day and hour; subject, when not kNone,
  // names a class's window. A hidden window is shown, a visible one repainted.
  void ShowForResource(IndexKind kind, uint8_t index, uint32_t slot, const TUCharWektor* marks,
                       uint8_t subject);
  // The day of the cursor's column.
  int32_t CursorDay() const;
  // The slot records shown, found again from kind and index at each use;
  // null when the index is not one of its list's.
  const TDysp* Records() const;
  // The slot of data cell (x, y); kNoHour where the day has no hour y.
  uint32_t SlotOf(int x, int y) const;

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // ---- the grid's events and the buttons
  void CellEdi1TopInfo(int poz, TTekstOczka& cell) const;
  void CellEdi1LeftInfo(int poz, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void ColorGrid1Click();
  void SpeedButton1Click();  // the entry ban of the selected free slots
  void SpeedButton2Click();  // print
  void SpeedButton4Click();  // the page for the web
  void SpeedButton3Click();  // close

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;            // this window's own edit is running
  uint8_t captionSubject_ = kNone;  // the subject that names a class's window

  TDysp* MutableRecords() const;
  // Columns, rows, caption and buttons from the fields and the data as they are.
  void Aim();
  void DataChangedElsewhere(TChange change);
};

// ffdysp is the application's own; the main window makes the other three:
// the class under the plan cursor, the teacher of its first lesson, and where
// the missing subject can go.
extern TOwned<Tffdysp> ffdysp;
extern TOwned<Tffdysp> ffdyspOddz;
extern TOwned<Tffdysp> ffdyspNaucz;
extern TOwned<Tffdysp> ffdyspGdzie;
