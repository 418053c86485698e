/*
 * Element-wise arithmetic, searches and stream I/O for the byte and integer vectors and the byte
 * table. The table holds one TUCharWektor per row and hands most work to the rows, so its find and
 * iteration walk the rows in order while each row's own cursor keeps the column. Write stores a
 * 32-bit count and then the elements, and Read restores exactly that; a table stores its row count
 * and then every row as a vector.
 */
#include "data/containers.h"

TUCharWektor& TUCharWektor::operator+=(const TUCharWektor& other) {
  const size_t mine = data.size();
  for (size_t i = 0; i < other.data.size(); ++i) {
    // Sums wrap modulo 256 through the cast. Where other is longer, its extra elements are
    // appended unchanged, so {250, 1} += {10, 2, 7} gives {4, 3, 7}.
    if (i < mine) data[i] = uint8_t(data[i] + other.data[i]);
    else data.push_back(other.data[i]);
  }
  return *this;
}

bool TUCharWektor::AnyNonZero() const {
  for (uint8_t v : data) if (v) return true;
  return false;
}

void TUCharWektor::Read(TStream& s) {
  uint32_t n = ReadCount(s, 0xFFFFFFFFu, 1);
  data.resize(n);
  if (n) s.ReadBuffer(data.data(), n);
}

void TUCharWektor::Write(TStream& s) const {
  WriteU32(s, Size());
  if (!data.empty()) s.WriteBuffer(data.data(), data.size());
}

TIntWektor& TIntWektor::operator+=(const TIntWektor& other) {
  const size_t mine = data.size();
  for (size_t i = 0; i < other.data.size(); ++i) {
    // Adding as unsigned and casting back makes overflow wrap, instead of being undefined signed
    // arithmetic.
    if (i < mine) data[i] = int32_t(uint32_t(data[i]) + uint32_t(other.data[i]));
    else data.push_back(other.data[i]);
  }
  return *this;
}

bool TIntWektor::AnyPositive() const {
  for (int32_t v : data) if (v > 0) return true;
  return false;
}

void TIntWektor::RemoveAndRenumber(int32_t v) {
  // Only the last occurrence is removed. For example {1, 3, 5, 3} with v = 3 becomes {1, 3, 5} and
  // then {1, 3, 4}, so the earlier 3 remains.
  RemoveLast(v);
  for (int32_t& x : data) if (x > v) --x;
}

void TIntWektor::RenumberFrom(int32_t v) {
  for (int32_t& x : data) if (x >= v) ++x;
}

void TIntWektor::Read(TStream& s) {
  uint32_t n = ReadCount(s, 0xFFFFFFFFu, 4);
  data.resize(n);
  for (int32_t& x : data) x = ReadI32(s);
}

void TIntWektor::Write(TStream& s) const {
  WriteU32(s, Size());
  for (int32_t x : data) WriteI32(s, x);
}

TUCharTablica::TUCharTablica(uint32_t columns, uint32_t rowCount, uint8_t fill)
    : rows(rowCount, TUCharWektor(columns, fill)) {}

TUCharTablica& TUCharTablica::operator+=(const TUCharTablica& other) {
  // Only the rectangle where both tables overlap is added, modulo 256; cells outside it keep their
  // values.
  const uint32_t w = std::min(Width(), other.Width());
  const uint32_t h = std::min(Height(), other.Height());
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) rows[y].data[x] = uint8_t(rows[y].data[x] + other.rows[y].data[x]);
  return *this;
}

void TUCharTablica::GetColumn(uint32_t x, TUCharWektor& out) const {
  out.data.resize(Height());
  for (uint32_t y = 0; y < Height(); ++y) out.data[y] = rows[y].data[x];
}

void TUCharTablica::GetRow(uint32_t y, TUCharWektor& out) const {
  out.data.resize(Width());
  for (uint32_t x = 0; x < Width(); ++x) out.data[x] = rows[y].data[x];
}

void TUCharTablica::SetRow(uint32_t y, const TUCharWektor& in) {
  const uint32_t w = Width();
  // Cells past the end of in become 0, and elements beyond Width() are ignored, so the row length
  // never changes.
  for (uint32_t x = 0; x < w; ++x) rows[y].data[x] = x < in.Size() ? in.data[x] : 0;
}

void TUCharTablica::SetColumn(uint32_t x, const TUCharWektor& in) {
  for (uint32_t y = 0; y < Height(); ++y) rows[y].data[x] = y < in.Size() ? in.data[y] : 0;
}

void TUCharTablica::Fill(uint8_t v) {
  for (auto& r : rows) r.Fill(v);
}
void TUCharTablica::FillRow(uint32_t y, uint8_t v) { rows[y].Fill(v); }
void TUCharTablica::FillColumn(uint32_t x, uint8_t v) {
  for (auto& r : rows) r.data[x] = v;
}

void TUCharTablica::StartFind(uint8_t k) {
  rowCursor = 0;
  key = k;
  for (auto& r : rows) r.StartFind(k);
}

bool TUCharTablica::FindNext(uint32_t& x, uint32_t& y) {
  // Resumes in the current row, whose own cursor holds the column. A row that runs out leaves its
  // cursor at its end, so the next call moves on to the following row, which StartFind has already
  // reset.
  for (; rowCursor < rows.size(); ++rowCursor) {
    y = rowCursor;
    if (rows[rowCursor].FindNext(x)) return true;
  }
  return false;
}

void TUCharTablica::StartIteration() {
  rowCursor = 0;
  for (auto& r : rows) r.StartIteration();
}

bool TUCharTablica::NextValue(uint8_t& v) {
  for (; rowCursor < rows.size(); ++rowCursor)
    if (rows[rowCursor].NextValue(v)) return true;
  return false;
}

void TUCharTablica::Resize(uint32_t columns, uint32_t rowCount) {
  // New rows start empty and are then widened with zeros, so both dimensions can grow or shrink
  // while all rows stay equally long.
  rows.resize(rowCount);
  for (auto& r : rows) r.data.resize(columns);
}

void TUCharTablica::InsertColumn(uint32_t pos, uint8_t v) {
  for (auto& r : rows) r.Insert(pos, v);
}

void TUCharTablica::InsertRow(uint32_t pos, uint8_t v) {
  if (pos > Height()) pos = Height();
  rows.insert(rows.begin() + pos, TUCharWektor(Width(), v));
}

void TUCharTablica::EraseColumn(uint32_t pos) {
  for (auto& r : rows) r.EraseAt(pos);
}

void TUCharTablica::EraseRow(uint32_t pos) { rows.erase(rows.begin() + pos); }

void TUCharTablica::Read(TStream& s) {
  uint32_t n = ReadCount(s, 0xFFFFFFFFu, 4);
  rows.resize(n);
  for (auto& r : rows) r.Read(s);
}

void TUCharTablica::Write(TStream& s) const {
  WriteU32(s, Height());
  for (const auto& r : rows) r.Write(s);
}
