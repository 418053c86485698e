// The rooms window "Izby lekcyjne.": the room's name, up to three owners (a
// teacher, a class or a subject each, chosen from the pick-list) and its
// availability.
#pragma once
#include "app/windows/fdata.h"
#include "platform/owned.h"

class QFrame;
class QLabel;

class Tffsale : public TDataListWindow {
  Q_OBJECT

 public:
  explicit Tffsale(QWidget* parent = nullptr);
  uint32_t Count() const override;

  QFrame* P_dolny;
  QLabel* Label1;

  // The pick-list of the owners of that kind (teachers, classes or subjects)
  // that room r has in none of its owner slots; the one chosen goes into
  // owner column 1 to 3.
  void ChooseOwner(int column, uint8_t room, IndexKind kind);
  // False when one of the room's owner slots already holds that owner.
  bool IsOwnerFree(uint8_t room, IndexKind kind, uint8_t index) const;

 protected:
  const char* Header(int x) const override;
  AnsiString Text(int x, int y) const override;
  TColor RowColour(int y) const override;
  void SetRowColour(int y, TColor colour) override;
  AnsiString* TypedText(int x, int y, int& maxLength) override;
  // The owner columns: '.' or '~' clear, N, O and P choose.
  void ColumnAction(int x, int y, char& key, int button) override;
  void Insert(uint32_t i) override;
  void Delete(uint32_t i) override;
};

extern TOwned<Tffsale> ffsale;
