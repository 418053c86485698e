// The one-cell editor "Edycja jednego oczka": the lessons of one class at one
// slot, a row each with subject, teacher, room and the classes taught
// jointly, and the adding and deleting of that cell's lessons through the
// engine. The plan window aims it at its cursor cell.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;

class Tfflupa : public QWidget {
  Q_OBJECT

 public:
  explicit Tfflupa(QWidget* parent = nullptr);
  ~Tfflupa() override;

  // ---- components
  QFrame* P_gorny;
  QLabel* P_gornyCaption;     // the panel's right-justified caption
  QToolButton* SpeedButton1;  // "Dodaj wpis"
  QToolButton* SpeedButton2;  // "Skasuj"
  QToolButton* SpeedButton3;  // "Zamknij"
  TCellEdi* CellEdi1;
  int HelpContext = 920;

  // ---- own fields
  uint32_t slot = 0;
  uint32_t lessonCount = 0;
  uint8_t openedDysp = 0;  // this window opened the availability window
  uint8_t classIndex = 0;

  // The availability window of a teacher, class or room at the slot, and
  // its closing; empty until that window exists.
  std::function<void(IndexKind kind, uint8_t index, uint32_t slot)> onShowAvailability;
  std::function<void()> onCloseAvailability;

  // ---- operations
  void ShowForCell(uint32_t m, uint8_t c);
  // The lessons of the class at the slot (0 outside the lists).
  static uint32_t CountLessons(uint32_t m, uint8_t c);
  void UpdateRowCount();

  // ---- commands
  void SpeedButton1Click();  // add, Insert
  void SpeedButton2Click();  // delete, Delete

  // ---- the grid's events
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running

  // The cell shown is a class cell of the school as it is now.
  bool CellValid() const;
  void SetCaption();
  void DataChangedElsewhere(TChange change);
  void FormClose();
};

extern TOwned<Tfflupa> fflupa;
