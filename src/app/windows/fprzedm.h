// The subjects window "Przedmioty.": the subject's name, its "Dzielony z"
// partner (taught in the same slot to another part of the class, paired
// both ways) and its groups of classes, edited in the groups window.
#pragma once
#include "app/windows/fdata.h"
#include "platform/owned.h"

class QFrame;
class QLabel;

class Tffprzedm : public TDataListWindow {
  Q_OBJECT

 public:
  explicit Tffprzedm(QWidget* parent = nullptr);
  uint32_t Count() const override;

  QFrame* P_dolny;
  QLabel* Label1;
  QLabel* Label2;

  // The pick-list of the subjects subject y may be paired with (neither
  // itself nor its current partner); the one chosen becomes its partner,
  // and both sides' old partners are freed.
  void ChoosePartner(int y, char first = 0);
  // The red disc on the groups of a subject whose groups differ in hours.
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);

 protected:
  const char* Header(int x) const override;
  AnsiString Text(int x, int y) const override;
  TColor RowColour(int y) const override;
  void SetRowColour(int y, TColor colour) override;
  AnsiString* TypedText(int x, int y, int& maxLength) override;
  // "Dzielony z": '.' or '~' unpair, anything else picks; "Zespoły" opens
  // the groups window.
  void ColumnAction(int x, int y, char& key, int button) override;
  void Insert(uint32_t i) override;
  void Delete(uint32_t i) override;
  bool NameTakesLineBreaks() const override { return true; }
  // "Zespoły" keeps the grid's colour.
  bool TakesRowColour(int x) const override;
};

extern TOwned<Tffprzedm> ffprzedm;
