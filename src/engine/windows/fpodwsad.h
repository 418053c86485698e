// The item picker "Wsad cd ...": one selection of the scope of batch work,
// item by item, in a grid; an action on the selected rows inverts their bits.
#pragma once
#include <QDialog>

#include "data/tekstoczka.h"
#include "engine/wsad.h"
#include "grid/keys.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;

class Tffpodwsad : public QDialog {
  Q_OBJECT

 public:
  explicit Tffpodwsad(QWidget* parent = nullptr);

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zaznacz wszystko"
  QToolButton* SpeedButton2;  // "Nic"
  QToolButton* SpeedButton3;  // "Informacje o zaawansowaniu"
  QToolButton* SpeedButton4;  // "Zamknij"
  QFrame* Bevel1;             // "Ile zaznaczono?"
  QLabel* Label2;             // the number of selected items
  TCellEdi* CellEdi1;
  int HelpContext = 630;

  // Binds the picker to a selection (it must outlive the showing); the
  // caller then shows it modally.
  void BindDimension(TScopeBits& bits, WsadDimension dimension);
  WsadDimension Dimension() const { return dimension_; }
  TScopeBits* Bits() const { return bits_; }

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  // Every bit set or cleared.
  void SetAll(bool on);
  void UpdateCount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  WsadDimension dimension_ = WsadDimension::Classes;
  TScopeBits* bits_ = nullptr;

  void CellEdi1LeftInfo(int row, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int row, TTekstOczka& cell) const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
};

// The program's item picker: the scope window's own (Tffwsad::Picker).
extern Tffpodwsad* ffpodwsad;
