// The block-split window "Sposób realizacji przedmiotu": how each curriculum
// cell's weekly hours are split into blocks of consecutive lessons, six
// block entries per cell, raised and lowered by mouse presses on them.
#pragma once
#include <QWidget>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "platform/owned.h"

class QFrame;
class QToolButton;
class TCellEdi;
class TColorPicker;

class Tffspos : public QWidget {
  Q_OBJECT

 public:
  explicit Tffspos(QWidget* parent = nullptr);
  ~Tffspos() override;

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Przenieś z poprzedniej kolumny"
  QToolButton* SpeedButton2;  // "Informacja": the progress window
  QToolButton* SpeedButton3;  // "Drukuj"
  QToolButton* SpeedButton4;  // "Zamknij"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext = 180;

  // Sizes the grid to the classes and subjects and shows the window.
  void ShowGrid();

  void CellEdi1LeftInfo(int y, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  // A press at (xm, ym) from the cell's top-left corner.
  void CellEdi1MyszWOczkuAkcja(int x, int y, int xm, int ym, int button);
  void SpeedButton1Click();
  void ColorGrid1Click();

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's data-cell colour, against which the plan's colour rules compare.
  TColor CellColour() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running
  void FitGrid();
};

extern TOwned<Tffspos> ffspos;
