// What the archive reader keeps on any input, shared by the fuzz target and
// the corpus test: a failed load shows message 1 (2 for an import), after 4
// for a bad version, and changes nothing; a successful one shows nothing and
// leaves a school that our writer saves, our reader takes back, and that saves
// again to the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../gen_school/gen_school.h"
#include "data/archive.h"
#include "data/fpl_err.h"

namespace archive_check {

class Recorder : public IErrorReporter {
 public:
  std::vector<int> codes;
  void ShowError(int code, const AnsiString&, int) override { codes.push_back(code); }
};

// Swaps in a recorder for the duration of one check.
class RecorderScope {
 public:
  RecorderScope() : previous_(GetErrorReporter()) { SetErrorReporter(&recorder); }
  ~RecorderScope() { SetErrorReporter(previous_); }
  Recorder recorder;

 private:
  IErrorReporter* previous_;
};

struct Snapshot {
  std::vector<uint8_t> image;
  uint8_t modified;
  int8_t version;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const TArchiveTrailer& trailer) {
  return {WriteArchiveImage(trailer), Prog->modified, Prog->fileVersion};
}

// Empty when every property holds; otherwise what broke. Starts each kind from a new school.
inline std::string Fault(const uint8_t* data, size_t size) {
  for (int kind : {kArchiveOwn, kArchiveSkorwel}) {
    CreateDataObjects();
    Prog->modified = 1;  // a failed load must keep it, a good one clears it
    TArchiveTrailer trailer;
    trailer.mainWindow.left = 7;
    const Snapshot before = Take(trailer);
    const TArchiveTrailer trailerBefore = trailer;
    RecorderScope scope;
    TLoadResult r = LoadArchive(std::vector<uint8_t>(data, data + size), kind, trailer);
    const std::string k = " (kind " + std::to_string(kind) + ")";
    const int failed = kind == kArchiveOwn ? 1 : 2;
    // A file as short as the directory reads its version as 0; a shorter one has none.
    const bool hasVersion = size >= kDirectoryBytes;
    const int8_t version = size > kDirectoryBytes ? int8_t(data[kDirectoryBytes]) : 0;
    if (hasVersion && r.version != version) return "load reported another version" + k;
    if (!r) {
      std::vector<int> want{failed};
      if (hasVersion && !IsAcceptedVersion(kind, version)) want.insert(want.begin(), 4);
      if (scope.recorder.codes != want) return "failed load reported other messages" + k;
      if (!(Take(trailer) == before) || !(trailer == trailerBefore))
        return "failed load changed the school" + k;
      continue;
    }
    if (!scope.recorder.codes.empty()) return "good load reported a message" + k;
    if (Prog->modified != 0) return "good load left the school modified" + k;
    std::vector<uint8_t> first = WriteArchiveImage(trailer);
    CreateDataObjects();
    TArchiveTrailer again;
    if (!LoadArchive(first, kArchiveOwn, again)) return "our own image of a loaded school does not load" + k;
    if (WriteArchiveImage(again) != first) return "saving a reloaded school gave other bytes" + k;
  }
  return std::string();
}

// One to three changes of the kinds a damaged or hostile file brings.
inline std::vector<uint8_t> Mutate(std::vector<uint8_t> b, SplitMix64& rng) {
  static const uint32_t kWords[] = {0,   1,   2,    0x7F, 0x80,       0xFF,       250,        251,       252,
                                    300, 301, 4500, 4501, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
  uint32_t changes = rng.Between(1, 3);
  for (uint32_t c = 0; c < changes && !b.empty(); ++c) {
    uint32_t at = rng.Below(uint32_t(b.size()));
    switch (rng.Below(7)) {
      case 0:
        b[at] ^= uint8_t(1u << rng.Below(8));
        break;
      case 1:
        b[at] = uint8_t(kWords[rng.Below(6)]);
        break;
      case 2: {
        uint32_t w = kWords[rng.Below(uint32_t(std::size(kWords)))];
        for (uint32_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = uint8_t(w >> (8 * i));
        break;
      }
      case 3:
        b.resize(at);
        break;
      case 4: {
        uint32_t n = std::min<uint32_t>(rng.Between(1, 64), uint32_t(b.size()) - at);
        b.erase(b.begin() + at, b.begin() + at + n);
        break;
      }
      case 5: {
        uint32_t n = std::min<uint32_t>(rng.Between(1, 64), uint32_t(b.size()) - at);
        std::vector<uint8_t> chunk(b.begin() + at, b.begin() + at + n);
        b.insert(b.begin() + rng.Below(uint32_t(b.size())), chunk.begin(), chunk.end());
        break;
      }
      case 6: {  // a directory entry or the version byte
        uint32_t entry = rng.Below(6);
        uint32_t w = entry == 5 ? rng.Below(256) : kWords[rng.Below(uint32_t(std::size(kWords)))];
        if (entry == 5 && b.size() > 120) b[120] = uint8_t(w);
        for (uint32_t i = 0; entry < 5 && i < 4 && 4 * entry + i < b.size(); ++i)
          b[4 * entry + i] = uint8_t(w >> (8 * i));
        break;
      }
    }
  }
  return b;
}

}  // namespace archive_check
