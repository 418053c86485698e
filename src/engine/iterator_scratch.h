// The placement transaction's scratch storage, kept between candidates and
// cells: pools of the lists, the collect marks and the gap score's trial.
// Internal to iterator.cpp; single-threaded as the engine is.
#pragma once
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/limits.h"

namespace iterator_scratch {
// Storage of finished transactions' lists, handed to the next ones. Each
// list has a pool of its own, so that a list keeps the storage it grew to
// when the same candidates come round again.
enum class SparePool { removals, insertions, demandPairs, demandSlots };
template <SparePool Pool, typename T>
std::vector<std::vector<T>>& Spares() {
  static std::vector<std::vector<T>> spares;
  return spares;
}
template <SparePool Pool, typename T>
void TakeSpare(std::vector<T>& v) {
  auto& spares = Spares<Pool, T>();
  if (v.capacity() != 0 || spares.empty()) return;
  v.swap(spares.back());
  spares.pop_back();
  v.clear();
}
template <SparePool Pool, typename T>
void GiveSpare(std::vector<T>& v) {
  if (v.capacity() == 0) return;
  v.clear();
  Spares<Pool, T>().push_back(std::move(v));
}

// Bumps a stamp; on wrapping round, every mark is cleared first.
template <typename Marks>
uint32_t NextStamp(uint32_t& stamp, Marks& marks) {
  if (++stamp == 0) {
    std::fill(marks.begin(), marks.end(), typename Marks::value_type{});
    stamp = 1;
  }
  return stamp;
}

// What a transaction under construction has collected and walked, so that
// the walks of a joint group and of its teachers' other classes cost a
// lookup per lesson instead of a search: per (class, block offset) a stamp
// and a bit per cell position for "among the removals" and for "its group
// walked"; per teacher the offsets at which its other lessons were walked.
// Longer blocks than a day holds fall back to searching.
class TCollectMarks {
 public:
  static constexpr uint32_t kOffsets = kMaxHoursPerDay;

  void Begin() {
    collectedCount_ = 0;
    NextStamp(stamp_, cellStamps_);
    NextStamp(teacherStamp_, teacherStamps_);
  }
  static bool Covered(uint8_t cls, uint8_t offset) { return cls < kMaxItems && offset < kOffsets; }
  // Each answers whether the mark was set already, and sets it.
  bool MarkRemoval(uint8_t cls, uint8_t offset, uint8_t position) {
    return TestAndSet(Entry(cls, offset).removals, position);
  }
  bool MarkWalked(uint8_t cls, uint8_t offset, uint8_t position) {
    return TestAndSet(Entry(cls, offset).walked, position);
  }
  // The classes whose every lesson of the subject at the offset is among
  // the removals; none beyond a day's offsets or a few dozen subjects, and
  // then the walk goes member by member.
  std::bitset<256>* CollectedClasses(uint8_t offset, uint8_t subject) {
    if (offset >= kOffsets) return nullptr;
    for (uint32_t i = 0; i < collectedCount_; ++i)
      if (collected_[i].offset == offset && collected_[i].subject == subject) return &collected_[i].classes;
    if (collectedCount_ == collected_.size()) return nullptr;
    Collected& c = collected_[collectedCount_++];
    c.offset = offset;
    c.subject = subject;
    c.classes.reset();
    return &c.classes;
  }
  bool MarkTeacherWalked(uint8_t teacher, uint8_t offset) {
    if (teacherStamps_[teacher] != teacherStamp_) {
      teacherStamps_[teacher] = teacherStamp_;
      teacherOffsets_[teacher] = 0;
    }
    const uint16_t bit = uint16_t(1u << offset);
    const bool was = teacherOffsets_[teacher] & bit;
    teacherOffsets_[teacher] |= bit;
    return was;
  }

 private:
  struct Cell {
    std::bitset<256> removals, walked;
  };
  struct Collected {
    uint8_t offset, subject;
    std::bitset<256> classes;
  };
  std::array<Collected, 32> collected_;
  uint32_t collectedCount_ = 0;
  uint32_t stamp_ = 0, teacherStamp_ = 0;
  std::array<uint32_t, kMaxItems * kOffsets> cellStamps_{};
  std::array<Cell, kMaxItems * kOffsets> cells_;
  std::array<uint32_t, kMaxItems> teacherStamps_{};
  std::array<uint16_t, kMaxItems> teacherOffsets_{};

  Cell& Entry(uint8_t cls, uint8_t offset) {
    const size_t i = size_t(cls) * kOffsets + offset;
    if (cellStamps_[i] != stamp_) {
      cellStamps_[i] = stamp_;
      cells_[i].removals.reset();
      cells_[i].walked.reset();
    }
    return cells_[i];
  }
  static bool TestAndSet(std::bitset<256>& bits, uint8_t position) {
    const bool was = bits[position];
    bits[position] = true;
    return was;
  }
};
static_assert(TCollectMarks::kOffsets <= 16, "teacher offsets are a 16-bit mask");

TCollectMarks& CollectMarks() {
  static TCollectMarks marks;
  return marks;
}

// The gap score's trial edit, kept as the sizes of the day's lists of each
// class and teacher concerned: the windows depend only on which hours are
// empty, so the trial never needs the lists themselves. Reused across
// candidates; a stamp per resource finds its entry.
struct TGapTrial {
  uint8_t index;
  bool removed;  // first met among the removals
  uint32_t before;
  uint32_t n;    // hours of the day held by the record
  bool touched;  // an hour became empty or stopped being empty
  std::array<uint16_t, kMaxHoursPerDay> sizes;
};
struct TGapScratch {
  struct Side {
    std::vector<TGapTrial> trials;
    std::array<uint32_t, kMaxItems> stamps{};
    std::array<uint16_t, kMaxItems> at{};
    uint32_t stamp = 0;
    void Begin() {
      trials.clear();
      NextStamp(stamp, stamps);
    }
    TGapTrial* Find(uint8_t index) {
      return index < kMaxItems && stamps[index] == stamp ? &trials[at[index]] : nullptr;
    }
  };
  Side classes, teachers;
  // A teacher's list loses a class once per removal while it still holds
  // it: how many times each (teacher, slot, class) may still be taken off.
  // Looked up per (class, block offset) by a stamp; another teacher at the
  // same entry, or an offset beyond a day, goes to the list.
  struct Taken {
    uint8_t teacher, cls;
    uint32_t slot, left;
  };
  std::vector<Taken> taken;
  struct TakenEntry {
    uint32_t stamp = 0;
    uint8_t teacher = 0;
    uint32_t left = 0;
  };
  std::array<TakenEntry, kMaxItems * kMaxHoursPerDay> takenAt;
  uint32_t takenStamp = 0;
  // The transaction's entries as read once: slot, teacher, class, position.
  struct Entry {
    uint32_t slot;
    uint8_t teacher, cls, position;
  };
  std::vector<Entry> removals, insertions;

  // Takes the class off the teacher's list at the slot when the list still
  // holds it there; answers whether it did.
  bool TakeOff(uint8_t teacher, uint8_t cls, uint32_t slot, uint32_t offset, const TUCharWektor& live) {
    auto occurrences = [&] { return uint32_t(std::count(live.data.begin(), live.data.end(), cls)); };
    uint32_t* left = nullptr;
    if (offset < kMaxHoursPerDay) {
      TakenEntry& e = takenAt[size_t(cls) * kMaxHoursPerDay + offset];
      if (e.stamp != takenStamp) {
        e.stamp = takenStamp;
        e.teacher = teacher;
        e.left = occurrences();
      }
      if (e.teacher == teacher) left = &e.left;
    }
    if (!left) {
      for (Taken& t : taken)
        if (t.teacher == teacher && t.cls == cls && t.slot == slot) left = &t.left;
      if (!left) left = &taken.emplace_back(Taken{teacher, cls, slot, occurrences()}).left;
    }
    if (*left == 0) return false;
    --*left;
    return true;
  }
};

TGapScratch& GapScratch() {
  static TGapScratch scratch;
  return scratch;
}
}  // namespace iterator_scratch
