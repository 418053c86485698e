// The days and hours window "Dni i godziny.": the period's days as grid
// columns and their lesson hours as rows, with a label per hour, a colour
// per day, the start date and whether the headers show dates. Every lesson
// slot comes from what is entered here.
#pragma once
#include <QWidget>
#include <cstdint>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class QToolButton;
class TCellEdi;
class TColorPicker;

class Tffdni : public QWidget {
  Q_OBJECT

 public:
  explicit Tffdni(QWidget* parent = nullptr);
  ~Tffdni() override;

  QFrame* Panel1P_gorny;
  QToolButton* SpeedButton1;  // "Dodaj dzień"
  QToolButton* SpeedButton2;  // "Dodaj godzinę", also "+"
  QToolButton* SpeedButton3;  // "Skasuj dzień": the last one
  QToolButton* SpeedButton4;  // "Skasuj godzinę"
  QToolButton* SpeedButton5;  // "Kopiuj z poprzedniej"
  QToolButton* SpeedButton6;  // "Wydrukuj"
  QToolButton* SpeedButton7;  // "Zamknij"
  TColorPicker* ColorGrid1;
  QFrame* Bevel1;
  QCheckBox* PokazujDatyBox;
  QLabel* Label2;       // "Od:"
  QSpinBox* SpinEdit1;  // year
  QSpinBox* SpinEdit2;  // month
  QSpinBox* SpinEdit3;  // day
  TCellEdi* CellEdi1;
  QFrame* P_dolny;
  QLabel* Label1;
  int HelpContext = 110;
  // Set while the date controls are filled from the period: their change
  // handler then leaves the period alone.
  uint8_t filling = 1;

  void FormShow();
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1ClipboardToOczko(int x, int y, AnsiString& text);
  void CellEdi1AkcjaEdit(int x, int y, char& key, int button);
  void ColorGrid1Click();
  void SpeedButton1Click();  // "Dodaj dzień"
  void SpeedButton2Click();  // "Dodaj godzinę"
  void SpeedButton3Click();  // "Skasuj dzień"
  void SpeedButton4Click();  // "Skasuj godzinę"
  void SpeedButton6Click();  // "Wydrukuj"
  void SpeedButton5Click();  // "Kopiuj z poprzedniej"
  void SpeedButton7Click();  // "Zamknij"
  void PokazujDatyBoxClick();
  // Shared by the three spin boxes.
  void SpinEdit1Change();

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's data-cell colour, against which the plan's colour rules compare.
  TColor CellColour() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The form's key preview: "+" adds hours wherever the focus is, Esc closes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running

  // One column per day, at least one.
  void FitColumns();
  void FillDateControls();
  void SetDateControlsEnabled(bool on);
  void FormClose();
  void DataChangedElsewhere(TChange change);
  // The day of grid column x; false for a column that is no day.
  static bool IsDay(int x);
};

extern TOwned<Tffdni> ffdni;
