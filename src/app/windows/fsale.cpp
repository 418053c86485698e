/*
 * Implements the rooms list window on top of TDataListWindow, which takes its caption, columns,
 * sizes and change kind from kDesign and calls back into the overrides here for each row of the
 * Sale list. Column 0 is the room's typed name, columns 1 to 3 are its owner slots, shown as the
 * owner's name or as dots when empty, and column 4 shows its availability and opens ffdysp for the
 * room. The owner slots change only through key presses: '.' or '~' clears a slot, while N, O and
 * P open the fflistaa pick-list that ChooseOwner fills with the owners IsOwnerFree accepts. Both
 * the clear and the pick write the slot inside a TEditScope for TChange::Rooms.
 */
#include "app/windows/fsale.h"

#include <QFrame>
#include <QLabel>

#include "app/windows/flistaa.h"
#include "data/numtext.h"
#include "data/school.h"
#include "plan/fdysp.h"
#include "platform/qtext.h"

namespace {
const TDataWindowDesign kDesign = {
    .objectName = "ffsale",
    .caption = "Izby lekcyjne.",
    .helpContext = 160,
    .bounds = QRect(105, 263, 512, 322),
    .columns = 5,
    .headerWidth = 30,
    .headerHeight = 13,
    .columnWidth = 90,
    .rowHeight = 13,
    .kind = TChange::Rooms,
    .emptyError = 29,
    .closeButtonX = 120,
};
// Indexed by column x, so its five entries must match kDesign's columns = 5.
constexpr const char* kHeaders[] = {"Nazwa", "1. Należy do", "2. Należy do", "3. Należy do", "Dyspozycja"};
constexpr int kNameLength = 20;
// Owner column x maps to slot x - kFirstOwnerColumn, so column 3 is slot 2.
constexpr int kFirstOwnerColumn = 1, kLastOwnerColumn = 3;
constexpr int kDyspColumn = 4;

// The size of the list an owner of that kind is taken from; 0 for a kind that
// owns no room.
uint32_t OwnersOfKind(IndexKind kind) {
  switch (kind) {
    case IndexKind::Teacher:
      return Nauczle ? Nauczle->Count() : 0;
    case IndexKind::Class:
      return Oddzialy ? Oddzialy->Count() : 0;
    case IndexKind::Subject:
      return Przedmioty ? Przedmioty->Count() : 0;
    default:
      return 0;
  }
}

// The owner's name; empty for a kind or an index outside its list (a file
// can bring one).
AnsiString OwnerName(IndexKind kind, uint8_t index) {
  // The count check runs first, so a missing list (count 0) or an index past its end returns empty
  // before any indexing; the default branch is reached only for Subject, because every other kind
  // has a count of 0 and has already returned.
  if (index >= OwnersOfKind(kind)) return {};
  switch (kind) {
    case IndexKind::Teacher:
      return (*Nauczle)[index].surname;
    case IndexKind::Class:
      return (*Oddzialy)[index].name;
    default:
      return (*Przedmioty)[index].name;
  }
}
}  // namespace

TOwned<Tffsale> ffsale;

Tffsale::Tffsale(QWidget* parent) : TDataListWindow(kDesign, parent) {
  P_dolny = new QFrame(this);
  P_dolny->setObjectName(QStringLiteral("P_dolny"));
  P_dolny->setFixedHeight(31);
  P_dolny->setFrameShape(QFrame::Panel);
  P_dolny->setFrameShadow(QFrame::Raised);
  Label1 = new QLabel(
      ToQ(PL(
          "1. W kolumnach \"Należy do\" możesz zaznaczyć (klawiszami N lub O lub P), do kogo należy sala.")),
      P_dolny);
  Label1->move(8, 8);
  Label1->adjustSize();
  AddBottomPanel(P_dolny);
}

uint32_t Tffsale::Count() const { return Sale ? Sale->Count() : 0; }

const char* Tffsale::Header(int x) const { return kHeaders[x]; }

AnsiString Tffsale::Text(int x, int y) const {
  const TSala& r = (*Sale)[uint32_t(y)];
  if (x == 0) return r.name;
  if (x >= kFirstOwnerColumn && x <= kLastOwnerColumn) {
    const size_t slot = size_t(x - kFirstOwnerColumn);
    // An empty slot shows the grid's dots, taken from the first entry of a throwaway TTekstOczka.
    if (r.owner[slot] == kNone) {
      TTekstOczka dots(kWhite, Lewo);
      SetCellDots(dots, 0);
      return dots.Text[0];
    }
    return OwnerName(IndexKind(r.ownerKind[slot]), r.owner[slot]);
  }
  // Every column past the owner columns falls through to the availability text.
  AnsiString s;
  r.dysp.AvailabilityText(s);
  return s;
}

TColor Tffsale::RowColour(int y) const { return (*Sale)[uint32_t(y)].colour; }
void Tffsale::SetRowColour(int y, TColor colour) { (*Sale)[uint32_t(y)].colour = colour; }

AnsiString* Tffsale::TypedText(int x, int y, int& maxLength) {
  // Only the name column is typed, capped at kNameLength = 20 characters; other columns return
  // nullptr.
  if (x != 0) return nullptr;
  maxLength = kNameLength;
  return &(*Sale)[uint32_t(y)].name;
}

void Tffsale::ColumnAction(int x, int y, char& key, int button) {
  if (x == kDyspColumn) {
    // The availability window is opened for the room with y narrowed to uint8_t.
    if (ffdysp) ffdysp->ShowForResource(IndexKind::Room, uint8_t(y), 0, nullptr, kNone);
    return;
  }
  // In the owner columns presses do nothing.
  if (x < kFirstOwnerColumn || x > kLastOwnerColumn || button != 0) return;
  const size_t slot = size_t(x - kFirstOwnerColumn);
  switch (key) {
    case '.':
    case '~': {
      // Clearing writes kNone to both the owner index and its kind, so no kind is left without an
      // owner.
      TEditScope edit(TChange::Rooms, TEditScope::Direct);
      TSala& r = (*Sale)[uint32_t(y)];
      r.owner[slot] = kNone;
      r.ownerKind[slot] = kNone;
      break;
    }
    case 'N':
    case 'n':
      ChooseOwner(x, uint8_t(y), IndexKind::Teacher);
      break;
    case 'O':
    case 'o':
      ChooseOwner(x, uint8_t(y), IndexKind::Class);
      break;
    case 'P':
    case 'p':
      ChooseOwner(x, uint8_t(y), IndexKind::Subject);
      break;
    default:
      break;
  }
}

bool Tffsale::IsOwnerFree(uint8_t room, IndexKind kind, uint8_t index) const {
  if (!Sale || room >= Sale->Count()) return false;
  const TSala& r = (*Sale)[room];
  // A match needs both the kind and the index, so teacher 3 and class 3 can sit in the same room's
  // slots.
  for (size_t s = 0; s < r.owner.size(); ++s)
    if (r.ownerKind[s] == uint8_t(kind) && r.owner[s] == index) return false;
  return true;
}

void Tffsale::ChooseOwner(int column, uint8_t room, IndexKind kind) {
  // Without a pick-list window, or with a column outside 1 to 3 or a room past the list, nothing
  // opens.
  if (!fflistaa || column < kFirstOwnerColumn || column > kLastOwnerColumn || room >= Count()) return;
  fflistaa->Begin(kind, 0);
  const uint32_t n = OwnersOfKind(kind);
  for (uint32_t i = 0; i < n; ++i)
    if (IsOwnerFree(room, kind, uint8_t(i))) fflistaa->AddItem(int(i), int(i), uint8_t(i));
  const int chosen = fflistaa->Execute();
  // A negative result, or one past the owner list, leaves the slot unchanged and starts no edit
  // scope.
  if (chosen < 0 || uint32_t(chosen) >= n) return;
  TEditScope edit(TChange::Rooms, TEditScope::Direct);
  TSala& r = (*Sale)[room];
  // The slot comes from the column, e.g. column 2 writes slot 1.
  r.owner[size_t(column - kFirstOwnerColumn)] = uint8_t(chosen);
  r.ownerKind[size_t(column - kFirstOwnerColumn)] = uint8_t(kind);
}

void Tffsale::Insert(uint32_t i) { Sale->InsertRoom(i); }
void Tffsale::Delete(uint32_t i) { Sale->DeleteRoom(i); }
