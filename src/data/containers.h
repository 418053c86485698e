// The small value containers every list and table of the school is made of:
// byte and integer vectors with one built-in search/iteration cursor, a byte
// table made of such rows, and a sparse vector keyed by number.
#pragma once
#include <cstdint>
#include <vector>

#include "data/uniwers.h"

// Shared by TUCharWektor and TIntWektor. Searching and iterating move the one
// cursor stored in the object; a copy carries the cursor and the key.
template <typename T>
class BasicWektor {
 public:
  uint32_t cursor = 0;
  T key = 0;
  std::vector<T> data;

  BasicWektor() = default;
  BasicWektor(uint32_t n, T fill) : data(n, fill) {}

  T& operator[](uint32_t i) { return data[i]; }
  const T& operator[](uint32_t i) const { return data[i]; }
  uint32_t Size() const { return uint32_t(data.size()); }

  void SetSizeFill(uint32_t n, T v) { data.assign(n, v); }
  void SetIdentity(uint32_t n) {
    data.resize(n);
    for (uint32_t i = 0; i < n; ++i) data[i] = T(i);
  }
  void Fill(T v) { std::fill(data.begin(), data.end(), v); }

  void StartFind(T k) { key = k; cursor = 0; }
  bool FindNext(uint32_t& index) {
    for (; cursor < data.size(); ++cursor) {
      if (data[cursor] == key) { index = cursor++; return true; }
    }
    cursor = Size();
    return false;
  }
  uint32_t StartIteration() { cursor = 0; return Size(); }
  bool NextValue(T& value) {
    if (cursor >= data.size()) return false;
    value = data[cursor++];
    return true;
  }
  uint32_t EndIteration() { cursor = Size(); return Size(); }

  bool Contains(T v) const {
    for (T x : data) if (x == v) return true;
    return false;
  }
  void Append(T v) { data.push_back(v); }
  void Insert(uint32_t pos, T v) {
    if (pos > data.size()) pos = Size();
    data.insert(data.begin() + pos, v);
  }
  bool AddUnique(T v) {
    if (Contains(v)) return false;
    data.push_back(v);
    return true;
  }
  void RemoveLast(T v) {
    for (size_t i = data.size(); i-- > 0;)
      if (data[i] == v) { data.erase(data.begin() + i); return; }
  }
  void EraseAt(uint32_t i) { data.erase(data.begin() + i); }

  bool operator==(const BasicWektor& o) const { return data == o.data; }
};

class TUCharWektor : public BasicWektor<uint8_t> {
 public:
  using BasicWektor::BasicWektor;
  TUCharWektor& operator+=(const TUCharWektor& other);  // modulo 256, longer tail appended
  bool NextIndex(uint32_t& index) {
    if (cursor >= data.size()) return false;
    index = cursor++;
    return true;
  }
  bool AnyNonZero() const;
  void Read(TStream& s);
  void Write(TStream& s) const;
};

class TIntWektor : public BasicWektor<int32_t> {
 public:
  using BasicWektor::BasicWektor;
  TIntWektor& operator+=(const TIntWektor& other);
  bool AnyPositive() const;
  void RemoveAndRenumber(int32_t v);  // remove the last v, lower every element > v
  void RenumberFrom(int32_t v);       // raise every element >= v
  void Read(TStream& s);
  void Write(TStream& s) const;
};

// Cell (x, y) is element x of row y. The operations keep all rows equally long.
class TUCharTablica {
 public:
  uint32_t rowCursor = 0;
  uint8_t key = 0;
  std::vector<TUCharWektor> rows;

  TUCharTablica() = default;
  TUCharTablica(uint32_t columns, uint32_t rowCount, uint8_t fill);
  TUCharTablica& operator+=(const TUCharTablica& other);

  uint32_t Width() const { return rows.empty() ? 0 : rows[0].Size(); }
  uint32_t Height() const { return uint32_t(rows.size()); }
  uint8_t Get(uint32_t x, uint32_t y) const { return rows[y].data[x]; }
  void Set(uint32_t x, uint32_t y, uint8_t v) { rows[y].data[x] = v; }
  void GetColumn(uint32_t x, TUCharWektor& out) const;
  void GetRow(uint32_t y, TUCharWektor& out) const;
  void SetRow(uint32_t y, const TUCharWektor& in);
  void SetColumn(uint32_t x, const TUCharWektor& in);
  void Fill(uint8_t v);
  void FillRow(uint32_t y, uint8_t v);
  void FillColumn(uint32_t x, uint8_t v);
  void StartFind(uint8_t k);
  bool FindNext(uint32_t& x, uint32_t& y);
  void StartIteration();
  bool NextValue(uint8_t& v);
  void Resize(uint32_t columns, uint32_t rowCount);
  void InsertColumn(uint32_t pos, uint8_t v);
  void InsertRow(uint32_t pos, uint8_t v);
  void EraseColumn(uint32_t pos);
  void EraseRow(uint32_t pos);
  void Read(TStream& s);
  void Write(TStream& s) const;
};

// Sparse vector: stores only entries that differ from the default entry for their
// key. T's first field is `key` of type K; T(k) is the default entry for k.
template <typename T, typename K>
class RozproszVect {
 public:
  uint32_t cursor = 0;
  K searchKey{};
  std::vector<T> entries;

  uint32_t Size() const { return uint32_t(entries.size()); }
  void StartFind(K k) { searchKey = k; cursor = 0; }
  bool FindNext(uint32_t& index) {
    for (; cursor < entries.size(); ++cursor)
      if (entries[cursor].key == searchKey) { index = cursor++; return true; }
    return false;
  }
  void StartIteration() { cursor = 0; }
  bool NextIndex(uint32_t& index) {
    if (cursor >= entries.size()) return false;
    index = cursor++;
    return true;
  }
  void EraseKey(K k) {
    std::erase_if(entries, [k](const T& e) { return e.key == k; });
  }
  T Get(K k) const {
    for (const T& e : entries) if (e.key == k) return e;
    return T(k);
  }
  // A stored entry is replaced in its place; setting the default removes the key.
  // A stored entry equal to its default (only a file brings one) is overwritten by a
  // real value rather than dropped together with it.
  void Set(const T& value) {
    const T d(value.key);
    StartFind(value.key);
    uint32_t i;
    if (FindNext(i)) {
      if (value == d) entries.erase(entries.begin() + i);
      else entries[i] = value;
    } else if (!(value == d)) {
      entries.push_back(value);
    }
  }
  void Read(TStream& s) {
    uint32_t n = ReadCount(s, 0xFFFFFFFFu, T::kMinStoredBytes);
    entries.assign(n, T());
    for (T& e : entries) e.Read(s);
  }
  void Write(TStream& s) const {
    WriteU32(s, Size());
    for (const T& e : entries) e.Write(s);
  }
};
