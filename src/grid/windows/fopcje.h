// The grid options dialog ("Rozmiary, ... "): header and cell sizes, the
// font, the justification and the frozen margins of one grid. Every change
// reaches the grid at once; there is no cancel.
#pragma once
#include <QDialog>
#include <vector>

#include "platform/owned.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TCellEdi;
class TGridFontDialog;

class Tffopcje : public QDialog {
  Q_OBJECT
 public:
  explicit Tffopcje(QWidget* parent = nullptr);

  // The only entry. Cell sizes are percentages of the sizes the grid had when
  // the dialog opened in proportional mode, pixels otherwise; the freeze box
  // shows only when asked for. A call while the dialog shows is ignored.
  void ShowForGrid(TCellEdi* grid, bool proportional, bool showFreeze);
  bool Showing() const { return showing_; }

  TCellEdi* Grid = nullptr;
  bool Proportional = false;
  std::vector<int> SavedColWidths, SavedRowHeights;

  QLabel* Panel_gorny;
  QLabel *Label1, *Label2, *Label3, *Label4;
  QSpinBox *SpinEdit1, *SpinEdit2, *SpinEdit3, *SpinEdit4;
  QPushButton *Button1, *Button2;
  QGroupBox* GroupBox1;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  QCheckBox* CheckBox1;
  TGridFontDialog* FontDialog1;

  // A size as a percentage of a saved one, exactly: 53 % of 100 is 53.
  static int Percent(int saved, int percent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void SpinEdit1Change(int v);
  void SpinEdit2Change(int v);
  void SpinEdit3Change(int v);
  void SpinEdit4Change(int v);
  void Button1Click();
  void RadioClick();

  bool showing_ = false;
};

// The program's one grid options dialog; a press on a grid's corner opens it.
extern TOwned<Tffopcje> ffopcje;
