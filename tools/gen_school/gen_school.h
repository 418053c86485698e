// A seeded, reproducible school built through the data model's own
// operations, for tests, benchmarks, the fuzz corpus and the example file.
#pragma once
#include <cstdint>
#include <string>

#include "data/trailer.h"

// A small generator of our own, so that a seed gives the same school on every
// platform and library (the standard distributions are not specified bit for bit).
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in 0..n-1 (n > 0).
  uint32_t Below(uint32_t n) { return uint32_t(((Next() >> 32) * uint64_t(n)) >> 32); }
  uint32_t Between(uint32_t lo, uint32_t hi) { return lo + Below(hi - lo + 1); }
  bool Percent(uint32_t p) { return Below(100) < p; }

 private:
  uint64_t state_;
};

// joint: a large school whose first subjects are taught jointly to runs of
// 30 to 39 classes.
enum class SchoolProfile { small, medium, large, limit, joint, example };

bool ParseProfile(const std::string& name, SchoolProfile& out);
const char* ProfileName(SchoolProfile p);

// Replaces the live data objects with a new school of the profile.
void GenerateSchool(SchoolProfile profile, uint64_t seed);

// The window records of the example file, for the example school in the live
// data objects: the windows arranged as a planner would on a 1600 x 1000
// screen; the records it does not name keep their defaults.
TArchiveTrailer ExampleTrailer();
