// The scope window "Wsad": the five selections of the scope of batch work as
// counts, each edited in the item picker, and "Z pozycji kursora w Planie".
// A view of the scope value (engine/wsad.h) and of the settings' box.
#pragma once
#include <QDialog>
#include <array>

#include "engine/plopcje.h"
#include "engine/wsad.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class Tffpodwsad;

class Tffwsad : public QDialog {
  Q_OBJECT

 public:
  // The scope and the settings must outlive the window.
  explicit Tffwsad(TWsad& scope = Wsad, TPlanSettings& settings = PlanSettings, QWidget* parent = nullptr);
  ~Tffwsad() override;

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zaznacz wszystko"
  QToolButton* SpeedButton2;  // "Nie zaznaczaj niczego"
  QToolButton* SpeedButton3;  // "Informacja o zaawansowaniu"
  QToolButton* SpeedButton4;  // "Zamknij"
  // "Oddziały", "Godziny", "Nauczyciele", "Przedmioty", "Sale" and the counts
  // below them, by WsadDimension.
  std::array<QPushButton*, kWsadDimensions> buttons;
  std::array<QLabel*, kWsadDimensions> labels;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QCheckBox* CheckBox1;  // "Z pozycji kursora w Planie"
  Tffpodwsad* Picker;    // the item picker, a window of its own over this one
  int HelpContext = 630;

  TWsad& Scope() { return scope_; }

  // Refreshes the counts and shows the window modally.
  int Execute();
  // The counts of the five selections; a count of 0 shows on red.
  void UpdateCounts();

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  // The picker on one selection, then the counts.
  void ButtonClick(WsadDimension d);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TWsad& scope_;
  TPlanSettings& settings_;
  int subscription_ = 0;

  // The box and the class and slot controls follow the settings' state.
  void ShowFromCursorState();
};

// The program's scope window; its item picker is ffpodwsad (fpodwsad.h).
extern TOwned<Tffwsad> ffwsad;
