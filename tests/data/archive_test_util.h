// Helpers of the archive tests: a byte builder for hand-made files, the
// golden files on disk, and compact views of slot records for comparisons.
#pragma once
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/archive.h"
#include "data/text.h"

namespace archive_test {

// Little-endian bytes appended field by field, the way the file layout reads.
class Bytes {
 public:
  std::vector<uint8_t> data;
  Bytes& U8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
  Bytes& F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U32(u);
  }
  // A short string of a UTF-8 literal, in CP1250.
  Bytes& Str(const char* utf8) {
    AnsiString t = PL(utf8);
    U8(uint8_t(t.size()));
    data.insert(data.end(), t.begin(), t.end());
    return *this;
  }
  // ASCII bytes without a length.
  Bytes& Ascii(const char* s) {
    data.insert(data.end(), s, s + std::strlen(s));
    return *this;
  }
  Bytes& Fill(size_t n, uint8_t v) {
    data.insert(data.end(), n, v);
    return *this;
  }
  Bytes& List(std::initializer_list<uint8_t> v) {
    U32(uint32_t(v.size()));
    data.insert(data.end(), v.begin(), v.end());
    return *this;
  }
  uint32_t Pos() const { return uint32_t(data.size()); }
  void SetI32(size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) data.at(at + size_t(i)) = uint8_t(uint32_t(v) >> (8 * i));
  }
};

// The file frame: 120 bytes of -1 entries, the version byte, and the sections
// entered in the directory as they begin.
struct FileBytes : Bytes {
  explicit FileBytes(int8_t version) {
    Fill(120, 0xFF);
    U8(uint8_t(version));
  }
  void Section(int i) { SetI32(size_t(4 * i), int32_t(Pos())); }
};

inline std::filesystem::path TestData() { return TestDataDir(); }

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden file of that name. With TARM_REGENERATE_GOLDEN set, `built` is
// written over it first; otherwise the stored file must equal `built`, so the
// hand-made bytes and the file on disk cannot drift apart unnoticed.
inline std::vector<uint8_t> Golden(const char* name, const std::vector<uint8_t>& built) {
  std::filesystem::path p = TestData() / name;
  if (std::getenv("TARM_REGENERATE_GOLDEN")) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(built.data()), std::streamsize(built.size()));
  }
  std::vector<uint8_t> stored = ReadFile(p);
  EXPECT_EQ(stored, built) << p << " differs from the bytes the test builds; regenerate with "
                           << "TARM_REGENERATE_GOLDEN=1 and review the diff";
  return stored;
}

// A slot record list as (forbidden, items) pairs, for EXPECT_EQ.
using Records = std::vector<std::pair<int, std::vector<int>>>;
inline Records RecordsOf(const TDysp& d) {
  Records r;
  for (const TPozycjaDysp& p : d.slots)
    r.push_back({p.forbidden, std::vector<int>(p.items.data.begin(), p.items.data.end())});
  return r;
}

using Texts = std::vector<std::pair<uint32_t, AnsiString>>;
inline Texts TextsOf(const TNewRetusz& r) {
  Texts t;
  for (const TNewRetuszOczko& e : r.texts.entries) t.push_back({e.key, e.text});
  return t;
}

inline std::vector<int> Ints(const TUCharWektor& w) { return std::vector<int>(w.data.begin(), w.data.end()); }

}  // namespace archive_test
