// The summary "Mikroprzydział": the duty assignment of one teacher or one
// class, a row per subject with its partner (the class, or the teacher), the
// curriculum hours and the lessons placed. The rows are taken when the window
// is aimed; names and numbers are read again at every paint.
#pragma once
#include <QWidget>
#include <cstdint>
#include <vector>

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

// One row: the subject, its partner (the class in a teacher's list, the
// teacher in a class's list, 251 for none), the hours and the lessons placed
// as they were when the row was taken.
struct TPozycjaMikroP {
  uint8_t subject = kNone;
  uint8_t partner = kNone;
  uint8_t hours = 0;
  uint8_t entered = 0;

  // The byte a sort column compares (0 subject, 1 partner, 2 hours, 3 entered).
  uint8_t Key(int sortColumn) const;
  bool operator==(const TPozycjaMikroP&) const = default;
};

class Tffmprzydz : public QWidget {
  Q_OBJECT

 public:
  explicit Tffmprzydz(QWidget* parent = nullptr);
  ~Tffmprzydz() override;

  // ---- components
  QFrame* Panel1;
  QLabel* Panel1Caption;      // the panel's right-aligned caption: the name shown
  QToolButton* SpeedButton1;  // print
  QToolButton* SpeedButton2;  // close
  TCellEdi* CellEdi1;
  int HelpContext = 910;

  // ---- own fields
  std::vector<TPozycjaMikroP> rows;
  IndexKind kind = IndexKind::Teacher;  // or Class
  uint8_t index = kNone;                // the teacher or class shown
  int sortColumn = 0;

  // Takes the rows of the teacher or class `index` and shows
  // the window; with both subject and partner given the cursor goes to their
  // row. An index outside its list shows no rows and no name.
  void ShowForResource(IndexKind kind, uint8_t index, uint8_t subject, uint8_t partner);
  // The first row with that subject and partner; the row count when none.
  int FindRow(uint8_t subject, uint8_t partner) const;
  // Whether the row still names a subject and partner of the current lists
  // that the curriculum ties to the teacher or class shown.
  bool RowMatches(const TPozycjaMikroP& row) const;

  // ---- the grid's events and the buttons
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1TopInfoAkcja(int poz, int button, TShiftState shift);
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void SpeedButton1Click();  // print
  void SpeedButton2Click();  // close
  // The print title: the teacher's first name and surname, the class's name,
  // "Kelto" when the index is not in its list.
  AnsiString Title() const;

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;

  bool IndexValid() const;
  void Sort();
  void ShowCaption();
  void DataChangedElsewhere(TChange change);
};

extern TOwned<Tffmprzydz> ffmprzydz;
