// The rooms window "Sale do wariantu": the room candidates of the variant row
// under the variant list's cursor. A window of the variant list, so that it
// takes input while the variant list is modal.
#pragma once
#include <QWidget>

#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"

class TCellEdi;
class Tfflistab;

class Tfflistac : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 3;

  explicit Tfflistac(Tfflistab& variants);

  TCellEdi* CellEdi1;
  int32_t variantRow = 0;  // the variant row whose rooms are shown
  int HelpContext = 650;

  // Shows or refreshes the rooms of a variant row; nothing while rooms are
  // not wanted ("Po przedmiocie wpisz salę" unchecked).
  void ShowForVariant(int row);

  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1TopInfoAkcja(int poz, int button = 0, TShiftState shift = 0);
  // A press on the cursor room: closes both windows on a valid choice.
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Tfflistab& variants_;

  bool HasRooms() const;
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);
  void CellEdi1ZmianaKomorki(int oldx, int oldy);
  // A typed character: Esc cancels, any other closes on a valid choice.
  void KeyPress(char key);
};

// The program's rooms window: the variant list's own (Tfflistab::rooms).
extern Tfflistac* fflistac;

// The grid both choice windows show: fixed columns of these widths under a
// 25-pixel header row, on aqua. Answers the client width that shows them all.
int SetUpChoiceGrid(TCellEdi& grid, const int* widths, int columns);
