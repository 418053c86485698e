// The plan options window "Opcje arkusza planu": a view of the plan options
// value (engine/plopcje.h) with its 27 signal boxes, six placement options,
// the two presets and the picker of the plan grid's cell colour. The engine
// reads the value, never these boxes.
#pragma once
#include <QDialog>
#include <array>

#include "data/limits.h"
#include "engine/plopcje.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;

class Tffplopcj : public QDialog {
  Q_OBJECT

 public:
  // The settings must outlive the window.
  explicit Tffplopcj(TPlanSettings& settings = PlanSettings, QWidget* parent = nullptr);
  ~Tffplopcj() override;

  QFrame* P_gorny;
  QToolButton* SpeedButton1;  // "Nieautomatycznie": the manual preset
  QToolButton* SpeedButton2;  // "Automatycznie": the automatic preset
  QToolButton* SpeedButton3;  // "Zamknij"
  QGroupBox* GroupBox1;       // "Sygnalizuj, że"
  QGroupBox* GroupBox2;       // "Inne ograniczenia"
  QLabel* Label2;
  QWidget* ColorGrid1;                                        // the 16-colour picker, 8 x 2
  std::array<QCheckBox*, kVariantCodeCount> signalBoxes;      // by reason code
  std::array<QCheckBox*, kPlacementOptionCount> optionBoxes;  // by PlacementOption
  QCheckBox* BezKasuBox;
  QCheckBox* BezOkienekOddzBox;
  QCheckBox* SzczegWOczkuBox;
  QCheckBox* WpisujSaleBox;
  QCheckBox* ZespBlokCalyWeWsadzieBox;
  QCheckBox* TylkoPrzedmDzielBox;
  int HelpContext = 700;  // asked for by F1

  TPlanSettings& Settings() { return settings_; }

  // The boxes take the value's states (each box's handler runs as for a click).
  void Refresh();

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void ColorGrid1Click(int index);

 Q_SIGNALS:
  // The plan grid's data cells take this colour ("Kolor tabeli rozkładu lekcji").
  void cellColourChosen(TColor colour);
  // The plan grid should repaint ("Zamknij").
  void planRepaintWanted();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TPlanSettings& settings_;
  int presetSubscription_ = 0;
};

// The program's one options window (it leaves PlanSettings when destroyed).
extern TOwned<Tffplopcj> ffplopcj;
