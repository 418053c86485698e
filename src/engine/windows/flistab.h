// The variant list window "Lista wariantów dozwolonych i zabronionych.": the
// manual choice among the candidates of one timetable cell, each accepted
// candidate with its score and warning marks and each rejected one whose
// signal is on with its reason. It is the engine's chooser; the rooms window
// (flistac.h) stands beside it while it is shown.
#pragma once
#include <QDialog>
#include <array>

#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "engine/chooser.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QPushButton;
class TCellEdi;
class Tfflistac;

class Tfflistab : public QDialog, public IVariantChooser {
  Q_OBJECT

 public:
  static constexpr int kColumns = 9;

  // The list and the settings must outlive the window.
  explicit Tfflistab(TListaWariantow& list = ListaWariantow, TPlanSettings& settings = PlanSettings,
                     QWidget* parent = nullptr);
  ~Tfflistab() override;

  TCellEdi* CellEdi1;
  QFrame* Panel1;
  QPushButton* Button1;  // "Wpisz"
  QPushButton* Button2;  // "Anuluj"
  QLabel* Label7;
  std::array<QFrame*, kVariantFlagCount> legendPanels;  // Panel2 ... Panel8, by flag bit order
  std::array<QLabel*, kVariantFlagCount> legendLabels;  // Label1 ... Label6, Label8
  // The palette index of each flag's marks; for this run only.
  std::array<int32_t, kVariantFlagCount> legendColour{0, 8, 9, 10, 11, 12, 13};
  Tfflistac* rooms;  // the rooms window, a window of its own owned by this one
  int HelpContext = 650;

  TListaWariantow& List() { return list_; }
  TPlanSettings& Settings() { return settings_; }

  // IVariantChooser: one row per candidate, the cursor on the first, the
  // candidates by score, and the window modal until a valid choice or a cancel.
  TVariantChoice Choose(TListaWariantow& list) override;
  int Execute();

  // The two grids' cursor rows (the rooms' only while rooms are wanted).
  int CursorRow() const;
  int RoomCursorRow() const;
  // The cursor rows name a candidate (and room) that may be applied.
  bool ChoiceValid() const;
  // Whether row y may be applied: the cursor row with the rooms window's
  // cursor room, any other row with some room that may be chosen.
  bool RowValid(int y) const;

  // The texts and colour of variant cell (x, y), as the grid shows them.
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;

  void Button1Click();  // "Wpisz": closes on a valid choice
  void Button2Click();  // "Anuluj"
  // A press on a legend panel: its flag's marks take the next colour (left
  // button) or the previous one.
  void LegendPress(int flag, int button);
  void CellEdi1TopInfoAkcja(int poz, int button = 0, TShiftState shift = 0);
  // A press on a row chooses it; keys act through the form's key preview.
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);

  // The window record of the data file.
  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int r) override;

 private:
  TListaWariantow& list_;
  TPlanSettings& settings_;

  bool RoomsWanted() const { return settings_.options.wpisujSale; }
  bool MayClose() const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1ZmianaKomorki(int oldx, int oldy);
  void RefreshRooms();
};

// The program's variant list, installed as the engine's chooser; its rooms
// window is fflistac (flistac.h).
extern TOwned<Tfflistab> fflistab;
