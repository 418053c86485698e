// The free-rooms window "Wolne sale": every room at one slot with the class,
// teacher and subject that occupy it, the count of free rooms, and sorting by
// any column with the free rooms first. The plan window aims it at its
// cursor's slot.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/limits.h"
#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TCellEdi;
class TColorPicker;

// One row of the list: room, class, teacher, subject; 251 = none.
struct TPozycja {
  uint8_t room = kNone, cls = kNone, teacher = kNone, subject = kNone;

  // The order under a sort column (0 room, 1 class, 2 teacher, 3 subject; any
  // other compares as equal): 251 counts as -1, so free rooms come first, and
  // equal keys go by room, which makes the order total.
  static bool Before(const TPozycja& a, const TPozycja& b, int sortColumn);
  bool operator==(const TPozycja&) const = default;
};

class Tffwolnesale : public QWidget {
  Q_OBJECT

 public:
  explicit Tffwolnesale(QWidget* parent = nullptr);
  ~Tffwolnesale() override;

  // ---- components
  QFrame* Panel1;
  QLabel* Panel1Caption;      // the panel's right-justified caption
  QToolButton* SpeedButton1;  // "Zamknij"
  QLineEdit* Memo1;           // the free count
  TColorPicker* ColorGrid1;
  QFrame* Panel2;
  QLabel* Label2;
  TCellEdi* CellEdi1;
  int HelpContext = 930;

  // ---- own fields
  uint32_t slot = 0;
  uint32_t freeCount = 0;
  TColor memoColour = 0;
  std::vector<TPozycja> rows;
  int sortColumn = 0;

  // The availability window of a teacher, class or room at the slot; empty
  // until that window exists.
  std::function<void(IndexKind kind, uint8_t index, uint32_t slot)> onShowAvailability;

  // ---- operations
  void ShowForSlot(uint32_t m);
  void BuildList();
  // Who uses the room at the window's slot: the first class of its list,
  // that class's lesson in the room and its teacher; 251 where none.
  void RoomOccupant(uint8_t room, uint8_t& teacher, uint8_t& cls, uint8_t& subject) const;

  // ---- the grid's events and the other handlers
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1TopInfoAkcja(int poz, int button, TShiftState shift);
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void ColorGrid1Click();

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running

  void Sort();
  void FitGrid();
  void ShowCount();
  void SetCaption();
  void DataChangedElsewhere(TChange change);
};

extern TOwned<Tffwolnesale> ffwolnesale;
