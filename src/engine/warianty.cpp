// The variant list: adding candidates and rooms under the plan options, the
// column orders and the automatic or manual choice.
#include "engine/warianty.h"

#include <algorithm>

#include "data/school.h"
#include "engine/chooser.h"

TListaWariantow ListaWariantow;

namespace {
const TPlanOptions& Options() { return PlanSettings.options; }

bool RoomsWanted() { return Options().wpisujSale; }

// The teacher byte of the curriculum cell; 251 when the class or the subject
// lies outside its list (or outside a short row).
uint8_t CellTeacher(uint8_t cls, uint8_t subject) {
  if (!Przedmioty || !Oddzialy || subject >= Przedmioty->Count() || cls >= Oddzialy->Count()) return kNone;
  const auto& cells = (*Przedmioty)[subject].row.cells;
  return cls < cells.size() ? cells[cls].teacher : kNone;
}

int64_t VariantKey(const TPozycjaMenuPrzedm& v, int32_t mode) {
  uint32_t day = 0, hour = 0;
  if (Dni && (mode == 0 || mode == 1)) Dni->SlotDayHour(v.slot, day, hour);  // no slot: day 0, hour 0
  switch (mode) {
    case 0:
      return day;
    case 1:
      return hour;
    case 2:
      return v.cls;
    case 3:
      return v.subject;
    case 4:
      return CellTeacher(v.cls, v.subject);
    case 5:
      return v.block;
    case 6:
      return v.score;
    case 7:
      return -int64_t(v.score);
    default:
      return 0;
  }
}

// A stable sort that keeps its working storage between calls: sorted runs
// of a few entries, then merges (std::merge takes from the first run on
// ties). Equal entries keep their order, as std::stable_sort keeps them.
template <typename T, typename Less>
void StableSortWith(std::vector<T>& v, std::vector<T>& scratch, Less less) {
  const size_t n = v.size();
  if (std::is_sorted(v.begin(), v.end(), less)) return;
  constexpr size_t kRun = 16;
  for (size_t lo = 0; lo < n; lo += kRun) {
    const size_t hi = std::min(n, lo + kRun);
    for (size_t i = lo + 1; i < hi; ++i) {
      T x = v[i];
      size_t j = i;
      for (; j > lo && less(x, v[j - 1]); --j) v[j] = v[j - 1];
      v[j] = x;
    }
  }
  if (n <= kRun) return;
  scratch.resize(n);
  T* from = v.data();
  T* to = scratch.data();
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
      std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
    }
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + n, v.data());
}

int64_t RoomKey(const TPozycjaMenuSal& r, int32_t mode) {
  switch (mode) {
    case 0:
      return r.room;
    case 1:
      return r.score;
    case 2:
      return -int64_t(r.score);
    default:
      return 0;
  }
}
}  // namespace

AnsiString VariantFlagCaption(uint8_t bit) {
  switch (bit) {
    case vfPrzebudowa:
      return PL("Przebudowa w innym oddziale");
    case vfPrzedmWDniu:
      return PL("Przedmiot już jest w tym dniu");
    case vfNieLaczyc:
      return PL("Przedmiotów nie należy łączyć");
    case vfDopchnij:
      return PL("Dopchnij do przedmiotu dzielonego");
    case vfDuzoLekcjiOddz:
      return PL("Za dużo lekcji w dniu oddziału");
    case vfDuzoGodzinNaucz:
      return PL("Za dużo godzin w dniu nauczyciela");
    case vfOkienkoOddz:
      return PL("Okienko oddziału");
    default:
      return AnsiString();
  }
}

bool VariantBefore(const TPozycjaMenuPrzedm& a, const TPozycjaMenuPrzedm& b, int32_t mode) {
  const int64_t ka = VariantKey(a, mode), kb = VariantKey(b, mode);
  if (ka != kb) return ka < kb;
  return a.score > b.score;
}

bool RoomBefore(const TPozycjaMenuSal& a, const TPozycjaMenuSal& b, int32_t mode) {
  const int64_t ka = RoomKey(a, mode), kb = RoomKey(b, mode);
  if (ka != kb) return ka < kb;
  return a.score > b.score;
}

void TListaWariantow::Reset(uint8_t strictFlag, uint8_t stopAtFirstFlag) {
  strict = strictFlag;
  stopAtFirst = stopAtFirstFlag;
  found = 0;
  for (TPozycjaMenuPrzedm& v : variants)
    if (v.rooms.capacity() != 0) {
      v.rooms.clear();
      spareRooms_.push_back(std::move(v.rooms));
    }
  variants.clear();
}

bool TListaWariantow::AddVariant(int32_t score, uint32_t slot, uint8_t cls, uint8_t subject, uint8_t block,
                                 int32_t code, uint8_t flags, uint8_t written, uint8_t removed) {
  if (flags != 0 && strict) return false;
  if (stopAtFirst && found) return false;
  const bool accepted = code == vcAccepted && score >= 0;
  if (!accepted && (!PlanSettings.ManualChoice() || !Options().Signal(code))) return false;
  TPozycjaMenuPrzedm v;
  v.slot = slot;
  v.cls = cls;
  v.subject = subject;
  v.block = block;
  v.code = code;
  v.flags = flags;
  v.written = written;
  v.removed = removed;
  if (accepted) {
    // An unflagged accepted candidate always outranks a flagged one.
    v.score = flags != 0 ? 0 : std::max(score, 1);
    Append(std::move(v));
    // Without rooms the candidate is usable as it stands, unless the choice
    // would refuse it (a rebuild while existing entries must stay).
    if (!RoomsWanted() && IsChoiceValid(int32_t(variants.size() - 1), -1)) variants.back().usable = found = 1;
    return true;
  }
  v.score = score;
  Append(std::move(v));
  return true;
}

void TListaWariantow::Append(TPozycjaMenuPrzedm&& v) {
  if (!spareRooms_.empty()) {
    v.rooms.swap(spareRooms_.back());
    spareRooms_.pop_back();
  }
  variants.push_back(std::move(v));
}

void TListaWariantow::AddRoomVariant(int32_t score, uint8_t room, int32_t code, uint8_t flag) {
  TPozycjaMenuSal r;
  r.room = room;
  r.flag = flag;
  r.code = code;
  r.score = score;
  AddRoomVariants(&r, 1);
}

void TListaWariantow::AddRoomVariants(const TPozycjaMenuSal* rooms, uint32_t n) {
  if (variants.empty() || n == 0) return;
  TPozycjaMenuPrzedm& last = variants.back();
  const int32_t row = int32_t(variants.size() - 1);
  // Accepted rooms only, and nothing to stop at: appended at once. Whether
  // the choice accepts the candidate with an accepted room does not depend
  // on which room, so the first one answers for all.
  if (!stopAtFirst && std::all_of(rooms, rooms + n, [this](const TPozycjaMenuSal& r) {
        return r.code == vcAccepted && r.score >= 0 && (r.flag == 0 || !strict);
      })) {
    const size_t first = last.rooms.size();
    last.rooms.insert(last.rooms.end(), rooms, rooms + n);
    if (IsChoiceValid(row, int32_t(first))) last.usable = found = 1;
    return;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const TPozycjaMenuSal& r = rooms[i];
    if (r.flag != 0 && strict) continue;
    if (stopAtFirst && found) return;
    if (r.code == vcAccepted && r.score >= 0) {
      last.rooms.push_back(r);
      // Usable when the choice accepts it with this room, whether or not an
      // earlier candidate already was: any of them may be picked by hand.
      if (IsChoiceValid(row, int32_t(last.rooms.size() - 1))) last.usable = found = 1;
      continue;
    }
    if (PlanSettings.ManualChoice() && Options().Signal(r.code)) last.rooms.push_back(r);
  }
}

bool TListaWariantow::SortVariants(int32_t mode, bool force) {
  if (!force && (mode == variantSort || mode == 6 || mode == 8)) return false;
  variantSort = mode;
  std::stable_sort(
      variants.begin(), variants.end(),
      [mode](const TPozycjaMenuPrzedm& a, const TPozycjaMenuPrzedm& b) { return VariantBefore(a, b, mode); });
  return true;
}

bool TListaWariantow::SortRooms(int32_t mode, bool force) {
  if (!force && (mode == roomSort || mode == 1)) return false;
  roomSort = mode;
  for (TPozycjaMenuPrzedm& v : variants)
    StableSortWith(v.rooms, sortScratch_, [mode](const TPozycjaMenuSal& a, const TPozycjaMenuSal& b) {
      return RoomBefore(a, b, mode);
    });
  return true;
}

bool TListaWariantow::IsChoiceValid(int32_t row, int32_t roomRow) const {
  if (row < 0 || uint32_t(row) >= Count()) return false;
  const TPozycjaMenuPrzedm& v = variants[size_t(row)];
  if (v.score < 0) return false;
  if ((v.flags & vfPrzebudowa) && Options().bezKasu) return false;
  if (!RoomsWanted()) return true;
  return roomRow >= 0 && uint32_t(roomRow) < v.RoomCount() && v.rooms[size_t(roomRow)].score >= 0;
}

int32_t TListaWariantow::ChooseBest(uint32_t& slot, uint8_t& cls, uint8_t& subject, uint8_t& room,
                                    uint8_t& block, uint8_t& flags) {
  if (variants.empty()) return -1;
  variantSort = 7;
  roomSort = 2;
  cancelled = 0;
  const bool rooms = RoomsWanted();
  int32_t row = -1, roomRow = -1;

  if (PlanSettings.ManualChoice()) {
    for (TPozycjaMenuPrzedm& v : variants)
      if (!v.usable) v.score = -1;
    // The order the user sees: best first, as the choice window shows it.
    SortVariants(variantSort, true);
    SortRooms(roomSort, true);
    if (!chooser_) return -2;
    const TVariantChoice c = chooser_->Choose(*this);
    if (c.cancelled) cancelled = 1;
    if (cancelled) return -2;
    if (!IsChoiceValid(c.row, c.roomRow)) return -1;
    row = c.row;
    roomRow = rooms ? c.roomRow : -1;
  } else {
    if (rooms) SortRooms(2, true);
    // Generation order; a later candidate must be strictly better.
    int64_t best = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
      const TPozycjaMenuPrzedm& v = variants[i];
      if (v.score < 0) continue;
      int64_t total = v.score;
      if (rooms) {
        if (v.rooms.empty() || v.rooms[0].score < 0) continue;
        total += v.rooms[0].score;
      }
      if (row < 0 || total > best) {
        row = int32_t(i);
        best = total;
      }
    }
    if (row < 0) return -1;
    roomRow = rooms ? 0 : -1;
  }

  const TPozycjaMenuPrzedm& v = variants[size_t(row)];
  slot = v.slot;
  cls = v.cls;
  subject = v.subject;
  block = v.block;
  flags = v.flags;
  room = roomRow >= 0 ? v.rooms[size_t(roomRow)].room : kNone;
  return v.score;
}
