// The curriculum and duty-assignment window: a classes x subjects grid of
// the curriculum cells, in one of two modes. Mode 0 types each cell's weekly
// hours; mode 1 gives each cell its teacher and its suggested room.
#pragma once
#include <QWidget>
#include <cstdint>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QToolButton;
class TCellEdi;
class TColorPicker;

class Tffprzydz : public QWidget {
  Q_OBJECT

 public:
  explicit Tffprzydz(QWidget* parent = nullptr);
  ~Tffprzydz() override;

  QFrame* P_gorny;
  QFrame* Bevel1;
  QToolButton* SpeedButton1;  // mode 0 "Przenieś z poprzedniej kolumny", mode 1 "Powtórz to samo nazwisko"
  QToolButton* SpeedButton2;  // "Informacja": the progress window
  QToolButton* SpeedButton3;  // "Wydrukuj"
  QToolButton* SpeedButton4;  // "Zamknij"
  TColorPicker* ColorGrid1;
  QCheckBox* CheckBox1;  // "Wpisuj sugerowane izby lekcyjne"
  TCellEdi* CellEdi1;
  int HelpContext = 190;

  int32_t mode = 0;           // 0 curriculum, 1 duty assignment
  uint8_t lastTeacher = 251;  // the teacher last picked in this window

  // Sizes the grid to the classes and subjects and shows the window in the mode.
  void ShowForMode(int mode);

  void CellEdi1LeftInfo(int y, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1AkcjaEdit(int x, int y, char& key, int button);
  void SpeedButton1Click();
  void SpeedButton4Click();
  void ColorGrid1Click();

  // The teacher pick-list for cell (x, y), and the room pick-list for the
  // selection; ChooseRoom answers the number of cells set.
  void ChooseTeacher(int x, int y, char first = 0);
  int ChooseRoom(char first = 0);

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's data-cell colour, against which the plan's colour rules compare.
  TColor CellColour() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running

  void FitGrid();
  void EditHours(int x, int y, char& key, int button);
  void EditAssignment(int x, int y, char& key, int button);
  void CarryHoursOver();
  void RepeatTeacher();
  // The whole grid when the class shares the subject with others, else its column.
  void RefreshAfterEdit(int x, int y);
  void DataChangedElsewhere(TChange change);
};

extern TOwned<Tffprzydz> ffprzydz;
