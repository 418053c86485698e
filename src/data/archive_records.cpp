// Read and Write of every record of the archive's five sections and of the
// automaton's jobs. Kind 1 is our own file, kind 5 a Skorwel import; the
// version of the file being read is Prog's fileVersion. Reading a list resizes
// it in place and reads into the existing elements, so a field that the file
// does not carry keeps what it held. Every count is checked against the
// model's limits and against the bytes left, so a damaged file fails as an
// EStreamError instead of reading or allocating beyond what it supplies.
#include <cmath>

#include "data/school.h"

namespace {
constexpr int kOwnFile = 1;
constexpr int kSkorwel = 5;
constexpr uint32_t kAnyCount = 0xFFFFFFFFu;

int8_t Version() { return Prog ? Prog->fileVersion : 56; }

// Fewest bytes one record of each kind can occupy, for the count checks.
constexpr uint32_t kMinDay = 4 + 4;         // hour count, colour
constexpr uint32_t kMinSlotRecord = 1 + 4;  // flag, empty list
constexpr uint32_t kMinDysp = 4;            // empty record list
constexpr uint32_t kMinShort = 1;           // empty short string

uint32_t MinTeacher(int kind) {
  if (kind == kSkorwel) return 2 * kMinShort + 4 + 4 + kMinShort + 76 + 10;
  return 2 * kMinShort + 4 + kMinDysp + (Version() > 55 ? 4 : 0) + 4;
}
uint32_t MinClass(int kind) {
  if (kind == kSkorwel) return kMinShort + 4 + 1 + 16 + 10;
  return kMinShort + 2 * kMinDysp + 4 + (Version() > 55 ? 4 : 0) + 4;
}
uint32_t MinRoom() { return kMinShort + 6 + kMinDysp + (Version() > 55 ? 4 : 0) + 4; }
uint32_t MinCell(int kind) {
  if (kind == kSkorwel) return 4 + 8 + 1 + 5;
  return Version() >= 55 ? 9 : 8;
}
uint32_t MinSubject(int kind) {
  uint32_t base = kMinShort + 1 + 4 + 4 + 4;  // name, partner, row, groups, colour
  return kind == kSkorwel ? base + 4 + 28 : base;
}
constexpr uint32_t kMinJob = kMinShort + 5 * 4 + 4 + 1 + 4;

// A byte list (count, then the bytes), taken straight from the image.
void ReadByteList(TByteCursor& in, TUCharWektor& v) {
  uint32_t n = in.Count(kAnyCount, 1);
  const uint8_t* p = in.Take(n);
  v.data.assign(p, p + n);
}

// Resizes a list to the file's count and reads its records in place. A record
// the list did not have is made just before it is read, so that its slot
// records (thousands, made for the present period) are still in the cache
// when the file's values overwrite them.
template <typename R, typename F>
void ReadRecords(std::vector<R>& items, uint32_t n, F&& read) {
  if (items.size() > n) items.resize(n);
  items.reserve(n);
  for (R& r : items) read(r);
  while (items.size() < n) read(items.emplace_back());
}
}  // namespace

// --- Section 0: days and hours ---------------------------------------------

void TGodz::Read(TStream& s, int kind) {
  if (kind == kOwnFile) ReadShortString(s, label);
}

void TGodz::Write(TStream& s) const { WriteShortString(s, label); }

void TDzien::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  uint32_t n = ReadCount(s, kMaxHoursPerDay, kMinShort);
  hours.resize(n);
  for (TGodz& h : hours) h.Read(s, kind);
  colour = ReadU32(s);
}

void TDzien::Write(TStream& s) const {
  WriteU32(s, HourCount());
  for (const TGodz& h : hours) h.Write(s);
  WriteU32(s, colour);
}

void TDni::Read(TStream& s, int kind) {
  uint32_t n = ReadCount(s, kMaxDays, kind == kOwnFile ? kMinDay : 0);
  days.resize(n);
  for (TDzien& d : days) d.Read(s, kind);
  if (Version() >= 55) {
    // Any entered date loads: the period computes with the nearest calendar date.
    showDates = ReadU8(s);
    year = ReadU16(s);
    month = ReadU16(s);
    day = ReadU16(s);
  }
  Recompute();
}

void TDni::Write(TStream& s) const {
  WriteU32(s, DayCount());
  for (const TDzien& d : days) d.Write(s);
  WriteU8(s, showDates);
  WriteU16(s, year);
  WriteU16(s, month);
  WriteU16(s, day);
}

// --- Slot records and retouch texts ------------------------------------------

void TPozycjaDysp::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  forbidden = ReadU8(s);
  items.Read(s);
}

void TPozycjaDysp::Write(TStream& s) const {
  WriteU8(s, forbidden);
  items.Write(s);
}

void TDysp::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  // One record per slot, and the one a record keeps when the period's last
  // slot goes; whether the count fits the period is checked once all is read.
  ReadInPlace(s, [&](TByteCursor& in) {
    uint32_t n = in.Count(kMaxSlots + 1, kMinSlotRecord);
    slots.resize(n);
    for (TPozycjaDysp& p : slots) {
      p.forbidden = in.U8();
      ReadByteList(in, p.items);
    }
  });
}

void TDysp::Write(TStream& s) const {
  WriteU32(s, Size());
  for (const TPozycjaDysp& p : slots) p.Write(s);
}

void TNewRetuszOczko::Read(TStream& s) {
  key = ReadU32(s);
  ReadShortString(s, text);
}

void TNewRetuszOczko::Write(TStream& s) const {
  WriteU32(s, key);
  WriteShortString(s, text);
}

// Entries are kept as the file brings them, an empty text or a repeated key
// included: only a file can hold them, and the model reads them harmlessly.
void TNewRetusz::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  ReadInPlace(s, [&](TByteCursor& in) {
    uint32_t n = in.Count(kAnyCount, TNewRetuszOczko::kMinStoredBytes);
    texts.entries.assign(n, TNewRetuszOczko());
    for (TNewRetuszOczko& e : texts.entries) {
      e.key = in.U32();
      in.ShortString(e.text);
    }
  });
}

void TNewRetusz::Write(TStream& s) const { texts.Write(s); }

// --- Sections 1 to 3: teachers, classes, rooms --------------------------------

void TNaucz::Read(TStream& s, int kind) {
  ReadShortString(s, surname);
  ReadShortString(s, firstName);
  if (kind == kSkorwel) {
    colour = ReadU32(s);
    AnsiString foreign;
    SkipBytes(s, 4);
    ReadShortString(s, foreign);
    SkipBytes(s, 76 + 10);
    return;
  }
  gapLimit = ReadI32(s);
  dysp.Read(s, kind);
  if (Version() > 55) retusz.Read(s, kind);
  colour = ReadU32(s);
}

void TNaucz::Write(TStream& s) const {
  WriteShortString(s, surname);
  WriteShortString(s, firstName);
  WriteI32(s, gapLimit);
  dysp.Write(s);
  retusz.Write(s);
  WriteU32(s, colour);
}

void TNauczle::Read(TStream& s, int kind) {
  uint32_t n = ReadCount(s, kMaxItems, MinTeacher(kind));
  ReadRecords(items, n, [&](TNaucz& t) { t.Read(s, kind); });
}

void TNauczle::Write(TStream& s) const {
  WriteU32(s, Count());
  for (const TNaucz& t : items) t.Write(s);
}

void TOddz::Read(TStream& s, int kind) {
  ReadShortString(s, name);
  if (kind == kSkorwel) {
    colour = ReadU32(s);
    SkipBytes(s, 1 + 16 + 10);
    return;
  }
  subjects.Read(s, kind);
  rooms.Read(s, kind);
  lockedCells.Read(s);
  if (Version() > 55) retusz.Read(s, kind);
  colour = ReadU32(s);
}

void TOddz::Write(TStream& s) const {
  WriteShortString(s, name);
  subjects.Write(s);
  rooms.Write(s);
  lockedCells.Write(s);
  retusz.Write(s);
  WriteU32(s, colour);
}

void TOddzialy::Read(TStream& s, int kind) {
  uint32_t n = ReadCount(s, kMaxItems, MinClass(kind));
  ReadRecords(items, n, [&](TOddz& c) { c.Read(s, kind); });
}

void TOddzialy::Write(TStream& s) const {
  WriteU32(s, Count());
  for (const TOddz& c : items) c.Write(s);
}

void TSala::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  ReadShortString(s, name);
  for (uint8_t& o : owner) o = ReadU8(s);
  for (uint8_t& k : ownerKind) k = ReadU8(s);
  dysp.Read(s, kind);
  if (Version() > 55) retusz.Read(s, kind);
  colour = ReadU32(s);
}

void TSala::Write(TStream& s) const {
  WriteShortString(s, name);
  for (uint8_t o : owner) WriteU8(s, o);
  for (uint8_t k : ownerKind) WriteU8(s, k);
  dysp.Write(s);
  retusz.Write(s);
  WriteU32(s, colour);
}

// A Skorwel file carries no rooms: not even the count is read.
void TSale::Read(TStream& s, int kind) {
  if (kind != kOwnFile) return;
  uint32_t n = ReadCount(s, kMaxItems, MinRoom());
  ReadRecords(items, n, [&](TSala& r) { r.Read(s, kind); });
}

void TSale::Write(TStream& s) const {
  WriteU32(s, Count());
  for (const TSala& r : items) r.Write(s);
}

// --- Section 4: subjects, curriculum, groups ----------------------------------

void TOczkoProg::Read(TStream& s, int kind) {
  if (kind == kSkorwel) {
    float h = ReadF32(s);
    // Skorwel counts hours as a real number; only what truncates to a byte is an hour count.
    if (!std::isfinite(h) || h < 0.0f || h >= 256.0f) throw EStreamError("hour count outside 0..255");
    hours = uint8_t(std::trunc(h));
    SkipBytes(s, 8);
    teacher = ReadU8(s);
    SkipBytes(s, 5);
    return;
  }
  hours = ReadU8(s);
  for (uint8_t& b : blocks) b = ReadU8(s);
  if (Version() >= 55) room = ReadU8(s);
  teacher = ReadU8(s);
}

void TOczkoProg::Write(TStream& s) const {
  WriteU8(s, hours);
  for (uint8_t b : blocks) WriteU8(s, b);
  WriteU8(s, room);
  WriteU8(s, teacher);
}

void TProgWiersz::Read(TStream& s, int kind) {
  // One cell per class, and the one a row keeps after its last class went.
  uint32_t n = ReadCount(s, kMaxItems + 1, MinCell(kind));
  cells.resize(n);
  for (TOczkoProg& c : cells) c.Read(s, kind);
}

void TProgWiersz::Write(TStream& s) const {
  WriteU32(s, uint32_t(cells.size()));
  for (const TOczkoProg& c : cells) c.Write(s);
}

// Groups load as they stand: empty ones, more than 20, more than 15 members.
void TGrupaZesp::Read(TStream& s, int /*kind*/) {
  uint32_t n = ReadCount(s, kAnyCount, 4);
  groups.resize(n);
  for (TUCharWektor& g : groups) g.Read(s);
}

void TGrupaZesp::Write(TStream& s) const {
  WriteU32(s, GroupCount());
  for (const TUCharWektor& g : groups) g.Write(s);
}

void TPrzedm::Read(TStream& s, int kind) {
  ReadShortString(s, name);
  splitWith = ReadU8(s);
  row.Read(s, kind);
  groups.Read(s, kind);
  if (kind == kSkorwel) {
    uint32_t m = ReadCount(s, kAnyCount, 9);
    SkipBytes(s, uint64_t(m) * 9);
  }
  colour = ReadU32(s);
  if (kind == kSkorwel) SkipBytes(s, 28);
}

void TPrzedm::Write(TStream& s) const {
  WriteShortString(s, name);
  WriteU8(s, splitWith);
  row.Write(s);
  groups.Write(s);
  WriteU32(s, colour);
}

void TPrzedmioty::Read(TStream& s, int kind) {
  uint32_t n = ReadCount(s, kMaxItems, MinSubject(kind));
  ReadRecords(items, n, [&](TPrzedm& p) { p.Read(s, kind); });
  if (kind == kSkorwel) {
    AnsiString foreign;
    ReadShortString(s, foreign);
    ReadShortString(s, foreign);
    SkipBytes(s, 40);
  }
}

void TPrzedmioty::Write(TStream& s) const {
  WriteU32(s, Count());
  for (const TPrzedm& p : items) p.Write(s);
}

// --- The automaton's jobs -------------------------------------------------------

// Any number of jobs loads; the index lists are bytes the scope code interprets.
void TAuto::Read(TStream& s, int kind) {
  if (kind != kOwnFile || Version() < 55) return;
  ReadShortString(s, name);
  classes.Read(s);
  slots.Read(s);
  teachers.Read(s);
  subjects.Read(s);
  rooms.Read(s);
  entered = ReadU32(s);
  saveToDisk = ReadU8(s);
  colour = ReadU32(s);
}

void TAuto::Write(TStream& s) const {
  WriteShortString(s, name);
  classes.Write(s);
  slots.Write(s);
  teachers.Write(s);
  subjects.Write(s);
  rooms.Write(s);
  WriteU32(s, entered);
  WriteU8(s, saveToDisk);
  WriteU32(s, colour);
}

void TAutomat::Read(TStream& s, int kind) {
  if (kind != kOwnFile || Version() < 55) return;
  uint32_t n = ReadCount(s, kAnyCount, kMinJob);
  items.resize(n);
  for (TAuto& a : items) a.Read(s, kind);
}

void TAutomat::Write(TStream& s) const {
  WriteU32(s, Count());
  for (const TAuto& a : items) a.Write(s);
}
