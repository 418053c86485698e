// The teachers window "Nauczyciele.": surname, first name, the allowed gaps
// a week against the gaps the timetable gives now, and the availability.
#pragma once
#include "app/windows/fdata.h"
#include "platform/owned.h"

class Tffnaucz : public TDataListWindow {
  Q_OBJECT

 public:
  explicit Tffnaucz(QWidget* parent = nullptr);
  uint32_t Count() const override;

 protected:
  const char* Header(int x) const override;
  AnsiString Text(int x, int y) const override;
  TColor RowColour(int y) const override;
  void SetRowColour(int y, TColor colour) override;
  AnsiString* TypedText(int x, int y, int& maxLength) override;
  // "Liczba okien": the key over every selected row, each within its own bounds.
  void ColumnAction(int x, int y, char& key, int button) override;
  void Insert(uint32_t i) override;
  void Delete(uint32_t i) override;
  bool PasteMarksEveryColumn() const override { return true; }
};

extern TOwned<Tffnaucz> ffnaucz;
