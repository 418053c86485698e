/*
 * Fills the shared data-list window with the classes in two columns. The first is a name typed in
 * place, up to 20 characters; the second shows the availability and opens the availability window
 * for the row's class. Counting, row colours, insertion and deletion go straight to Oddzialy, and
 * a missing list counts as no rows.
 */
#include "app/windows/foddz.h"

#include "data/school.h"
#include "plan/fdysp.h"

namespace {
const TDataWindowDesign kDesign = {
    .objectName = "ffoddz",
    .caption = "Oddziały uczniowskie.",
    .helpContext = 130,
    .bounds = QRect(62, 214, 411, 249),
    .columns = 2,
    .headerWidth = 30,
    .headerHeight = 13,
    .columnWidth = 180,
    .rowHeight = 13,
    .kind = TChange::Classes,
    .emptyError = 20,
    .closeButtonX = 122,
};
constexpr const char* kHeaders[] = {"Nazwa", "Dyspozycja"};
constexpr int kNameLength = 20;
constexpr int kDyspColumn = 1;
}  // namespace

TOwned<Tffoddz> ffoddz;

Tffoddz::Tffoddz(QWidget* parent) : TDataListWindow(kDesign, parent) {}

uint32_t Tffoddz::Count() const { return Oddzialy ? Oddzialy->Count() : 0; }

const char* Tffoddz::Header(int x) const { return kHeaders[x]; }

AnsiString Tffoddz::Text(int x, int y) const {
  const TOddz& k = (*Oddzialy)[uint32_t(y)];
  if (x == 0) return k.name;
  AnsiString s;
  // The availability text comes from the class's subjects member.
  k.subjects.AvailabilityText(s);
  return s;
}

TColor Tffoddz::RowColour(int y) const { return (*Oddzialy)[uint32_t(y)].colour; }
void Tffoddz::SetRowColour(int y, TColor colour) { (*Oddzialy)[uint32_t(y)].colour = colour; }

AnsiString* Tffoddz::TypedText(int x, int y, int& maxLength) {
  if (x != 0) return nullptr;
  maxLength = kNameLength;
  return &(*Oddzialy)[uint32_t(y)].name;
}

void Tffoddz::ColumnAction(int x, int y, char&, int) {
  // Any other column does nothing, whatever the key or button; the row is handed over as a byte
  // index.
  if (x == kDyspColumn && ffdysp) ffdysp->ShowForResource(IndexKind::Class, uint8_t(y), 0, nullptr, kNone);
}

void Tffoddz::Insert(uint32_t i) { Oddzialy->InsertClass(i); }
void Tffoddz::Delete(uint32_t i) { Oddzialy->DeleteClass(i); }
