// The progress window "Zaawansowanie pracy", modal: the hours to do and the
// hours placed of every teacher and every class, and the total still to
// enter. A press opens a resource's availability window or its summary,
// which stay usable beside it and close with it.
#pragma once
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "data/tekstoczka.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;
class TColorPicker;

class Tffzaawans : public QDialog {
  Q_OBJECT

 public:
  explicit Tffzaawans(QWidget* parent = nullptr);
  ~Tffzaawans() override;

  // ---- components
  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zamknij"
  QLabel* Label4;             // "Do wpisania:"
  QFrame* Bevel2;             // "Ile do końca?"
  QLabel* Label3;             // the number still to enter
  TColorPicker* ColorGrid1;
  QCheckBox* CheckBox1;  // "Redukuj godziny nauczyciela w zespołach"
  TCellEdi* CellEdi1;    // teachers
  TCellEdi* CellEdi2;    // classes
  QFrame* Panel2;
  QLabel* Label1;
  QLabel* Label2;
  int HelpContext = 940;

  // ---- own fields: this window opened the availability window, the summary
  uint8_t openedDysp = 0;
  uint8_t openedMprzydz = 0;

  // Shows the window modally; everything is counted afresh.
  int Execute();
  // What a showing counts: the total to enter, the grids' rows, both sums.
  void FormShow();

  // ---- the grids' events and the other handlers
  void CellEdi1LeftInfo(int poz, TTekstOczka& cell) const;
  void CellEdi2LeftInfo(int poz, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int poz, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi2Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void CellEdi2Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void ColorGrid1Click();
  void CheckBox1Click();
  void SpeedButton1Click();
  void FormClose();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A window of another owner made this one's child while it runs, so that a
  // modal showing leaves it usable; its own parent and place come back after.
  struct TBorrowed {
    QPointer<QWidget> window;  // null once its owner destroyed it
    QPointer<QWidget> parent;
    QPointer<QWidget> owner;
    Qt::WindowFlags flags;
    QRect geometry;
  };
  std::vector<TBorrowed> borrowed_;
  // The sums of one showing (and of one state of the check box): hours
  // cannot change while the window is modal.
  std::vector<uint32_t> teacherHours_, teacherPlaced_, classHours_, classPlaced_;

  void CountTeachers();
  void PlaceGrids();
  void Borrow(QWidget& window);
  void ReturnBorrowed();
  // A press on row y of a grid: the teachers' or the classes'.
  void PressOn(IndexKind kind, int y, int button);
};

extern TOwned<Tffzaawans> ffzaawans;
