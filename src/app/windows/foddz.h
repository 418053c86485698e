// The classes window "Oddziały uczniowskie.": the class's name and its
// availability.
#pragma once
#include "app/windows/fdata.h"
#include "platform/owned.h"

// A data-list window whose whole behaviour comes from these overrides of TDataListWindow, each
// reading or changing Oddzialy.
class Tffoddz : public TDataListWindow {
  Q_OBJECT

 public:
  explicit Tffoddz(QWidget* parent = nullptr);
  uint32_t Count() const override;

 protected:
  const char* Header(int x) const override;
  AnsiString Text(int x, int y) const override;
  TColor RowColour(int y) const override;
  void SetRowColour(int y, TColor colour) override;
  AnsiString* TypedText(int x, int y, int& maxLength) override;
  // Only the availability column reacts; key and button are ignored.
  void ColumnAction(int x, int y, char& key, int button) override;
  void Insert(uint32_t i) override;
  void Delete(uint32_t i) override;
};

extern TOwned<Tffoddz> ffoddz;
