// Byte and integer vectors, the byte table and the sparse vector: the shared
// cursor, searching, renumbering and the edge cases their users rely on.
#include "data/containers.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/dysp.h"

namespace {
// Builds a vector by appending each value in order, so a test starts from known contents and an
// untouched cursor.
TUCharWektor Bytes(std::initializer_list<uint8_t> v) {
  TUCharWektor w;
  for (uint8_t x : v) w.Append(x);
  return w;
}

// Collects every index that FindNext yields after StartFind, stopping at the first false. The
// index is left unset because FindNext writes it only on a hit.
std::vector<uint32_t> AllFound(TUCharWektor& w, uint8_t key) {
  std::vector<uint32_t> at;
  uint32_t i;
  w.StartFind(key);
  while (w.FindNext(i)) at.push_back(i);
  return at;
}
}  // namespace

// With key 7 in {7, 1, 7, 2, 7} the hits are 0, 2 and 4. Once exhausted, further calls keep
// returning false and leave the caller's index at 99. A key that never occurs gives no hits at
// all.
TEST(UCharWektor, SearchYieldsEveryMatchInOrderThenStaysExhausted) {
  TUCharWektor w = Bytes({7, 1, 7, 2, 7});
  EXPECT_EQ(AllFound(w, 7), (std::vector<uint32_t>{0, 2, 4}));
  uint32_t i = 99;
  EXPECT_FALSE(w.FindNext(i));
  EXPECT_FALSE(w.FindNext(i));
  EXPECT_EQ(i, 99u);
  EXPECT_EQ(AllFound(w, 3), std::vector<uint32_t>{});
}

// The hit at 0 leaves the shared cursor at 1. NextValue then reads index 1 (the 9) and moves the
// cursor to 2, so the search's next hit is 2. EndIteration, which reports 4 here, ends every kind
// of stepping.
TEST(UCharWektor, SearchAndIterationShareOneCursor) {
  TUCharWektor w = Bytes({5, 9, 5, 8});
  uint32_t i;
  w.StartFind(5);
  ASSERT_TRUE(w.FindNext(i));
  EXPECT_EQ(i, 0u);
  // An iteration step after the hit continues from the search's cursor...
  uint8_t v;
  ASSERT_TRUE(w.NextValue(v));
  EXPECT_EQ(v, 9);
  // ...and the search then goes on after the value the iteration took.
  ASSERT_TRUE(w.FindNext(i));
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(w.EndIteration(), 4u);
  EXPECT_FALSE(w.NextValue(v));
  EXPECT_FALSE(w.NextIndex(i));
  EXPECT_FALSE(w.FindNext(i));
}

// After one hit the source's cursor sits at 1. A copy-constructed and an assigned vector both
// carry that cursor and the key 4, so each finds 1 next. The source still finds 1 next as well,
// and after self-assignment it goes on to 2.
TEST(UCharWektor, CopyCarriesCursorAndKey) {
  TUCharWektor w = Bytes({4, 4, 4});
  uint32_t i;
  w.StartFind(4);
  ASSERT_TRUE(w.FindNext(i));
  TUCharWektor copy(w);
  TUCharWektor assigned;
  assigned = w;
  for (TUCharWektor* c : {&copy, &assigned}) {
    ASSERT_TRUE(c->FindNext(i));
    EXPECT_EQ(i, 1u);
  }
  // The source's cursor is its own.
  ASSERT_TRUE(w.FindNext(i));
  EXPECT_EQ(i, 1u);
  const TUCharWektor& self = w;
  w = self;  // self-assignment keeps the cursor
  ASSERT_TRUE(w.FindNext(i));
  EXPECT_EQ(i, 2u);
}

// StartIteration returns the element count, 3 here. NextValue yields the values in order. After a
// restart, NextIndex yields 0, 1 and 2.
TEST(UCharWektor, IterationVisitsEveryElement) {
  TUCharWektor w = Bytes({3, 0, 250});
  EXPECT_EQ(w.StartIteration(), 3u);
  std::vector<uint8_t> seen;
  uint8_t v;
  while (w.NextValue(v)) seen.push_back(v);
  EXPECT_EQ(seen, (std::vector<uint8_t>{3, 0, 250}));
  w.StartIteration();
  std::vector<uint32_t> idx;
  uint32_t i;
  while (w.NextIndex(i)) idx.push_back(i);
  EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2}));
}

// Inserting at 0 into an empty vector works. For w, position 50 lies past the size of 2 and
// appends 9; the later inserts give 8,1,2,9 and then 8,1,7,2,9. RemoveLast of an absent value
// changes nothing, and RemoveLast(3) drops the later of the two 3s. AddUnique returns false for a
// value already present and leaves the size alone.
TEST(UCharWektor, EditsAtTheEdges) {
  TUCharWektor empty;
  empty.Insert(0, 6);
  EXPECT_EQ(empty.data, std::vector<uint8_t>{6});

  TUCharWektor w = Bytes({1, 2});
  w.Insert(50, 9);  // beyond the end: appended
  w.Insert(0, 8);
  w.Insert(2, 7);
  EXPECT_EQ(w.data, (std::vector<uint8_t>{8, 1, 7, 2, 9}));

  TUCharWektor r = Bytes({3, 1, 3, 2});
  r.RemoveLast(5);
  EXPECT_EQ(r.data, (std::vector<uint8_t>{3, 1, 3, 2}));
  r.RemoveLast(3);
  EXPECT_EQ(r.data, (std::vector<uint8_t>{3, 1, 2}));
  r.EraseAt(0);
  EXPECT_EQ(r.data, (std::vector<uint8_t>{1, 2}));

  EXPECT_FALSE(r.AddUnique(2));
  EXPECT_EQ(r.Size(), 2u);
  EXPECT_TRUE(r.AddUnique(0));
  EXPECT_EQ(r.data, (std::vector<uint8_t>{1, 2, 0}));
  EXPECT_TRUE(r.Contains(0));
  EXPECT_FALSE(r.Contains(3));
}

// Addition works element by element in modulo-256 byte arithmetic: 200+100=300 becomes 44 and 1+2
// gives 3. The addend's extra tail, 30 and 40, is appended. When the addend is shorter, as in b,
// 5+1 gives 6 and the rest stays.
TEST(UCharWektor, AddIsModulo256AndAppendsTheLongerTail) {
  TUCharWektor a = Bytes({200, 1});
  a += Bytes({100, 2, 30, 40});
  EXPECT_EQ(a.data, (std::vector<uint8_t>{44, 3, 30, 40}));
  TUCharWektor b = Bytes({5, 6, 7});
  b += Bytes({1});
  EXPECT_EQ(b.data, (std::vector<uint8_t>{6, 6, 7}));
}

// The constructor takes a size and a fill value. SetSizeFill resizes and overwrites every element.
// SetIdentity stores each index's low byte, so 257 gives 1. Fill rewrites every value without
// changing the size.
TEST(UCharWektor, FillsAndIdentity) {
  TUCharWektor w(3, 9);
  EXPECT_EQ(w.data, (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_TRUE(w.AnyNonZero());
  w.SetSizeFill(2, 0);
  EXPECT_EQ(w.data, (std::vector<uint8_t>{0, 0}));
  EXPECT_FALSE(w.AnyNonZero());
  w.SetIdentity(258);
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(w[255], 255);
  EXPECT_EQ(w[257], 1);  // the low byte
  w.Fill(4);
  EXPECT_EQ(w.Size(), 258u);
  EXPECT_EQ(w[100], 4);
}

// For {1,3,5,3,4}, RemoveAndRenumber(3) drops the last 3 and lowers each value above 3 by one,
// giving {1,3,4,3}. RenumberFrom(3) raises each value of 3 or more, so 3→4 and 5→6 while -2 stays.
TEST(IntWektor, RenumberingOperations) {
  TIntWektor w;
  for (int v : {1, 3, 5, 3, 4}) w.Append(v);
  w.RemoveAndRenumber(3);
  EXPECT_EQ(w.data, (std::vector<int32_t>{1, 3, 4, 3}));

  TIntWektor r;
  for (int v : {1, 3, 5, -2}) r.Append(v);
  r.RenumberFrom(3);
  EXPECT_EQ(r.data, (std::vector<int32_t>{1, 4, 6, -2}));
  // Signed comparison: negative values lie below every index.
  r.RemoveAndRenumber(-5);
  EXPECT_EQ(r.data, (std::vector<int32_t>{0, 3, 5, -3}));
}

// AnyPositive is false for -1 and for 0 and is true only once 7 appears. In +=, the longer addend
// gives -1+10=9, 0+20=20, 7+30=37 and appends 40. The value 20 occurs only at index 1.
TEST(IntWektor, SignedTestsAndAddition) {
  TIntWektor w(3, -1);
  EXPECT_FALSE(w.AnyPositive());
  w[1] = 0;
  EXPECT_FALSE(w.AnyPositive());
  w[2] = 7;
  EXPECT_TRUE(w.AnyPositive());
  TIntWektor add;
  for (int v : {10, 20, 30, 40}) add.Append(v);
  w += add;
  EXPECT_EQ(w.data, (std::vector<int32_t>{9, 20, 37, 40}));
  w.StartFind(20);
  uint32_t i;
  ASSERT_TRUE(w.FindNext(i));
  EXPECT_EQ(i, 1u);
  EXPECT_FALSE(w.FindNext(i));
}

// An empty table has width and height 0. InsertRow at 5 on it appends a row of width 0. g has
// width 3, height 2 and fill 1. Row 9 goes in at index 1, and position 99 is cut to the height, so
// row 8 becomes the fourth row.
TEST(UCharTablica, EmptyTableAndRowInsertion) {
  TUCharTablica t;
  EXPECT_EQ(t.Width(), 0u);
  EXPECT_EQ(t.Height(), 0u);
  t.InsertRow(5, 1);
  EXPECT_EQ(t.Height(), 1u);
  EXPECT_EQ(t.Width(), 0u);

  TUCharTablica g(3, 2, 1);
  g.InsertRow(1, 9);
  g.InsertRow(99, 8);  // cut to the height: appended
  ASSERT_EQ(g.Height(), 4u);
  TUCharWektor row;
  g.GetRow(1, row);
  EXPECT_EQ(row.data, (std::vector<uint8_t>{9, 9, 9}));
  g.GetRow(3, row);
  EXPECT_EQ(row.data, (std::vector<uint8_t>{8, 8, 8}));
}

// Coordinates are (x, y). Row 0 first becomes 4,5,0, Set makes it 4,5,77, and the second SetRow
// clears the 77 back to 0. SetColumn writes 6 and 7 and drops the 99. FillRow and Set leave row 1
// as 3,2,2. After InsertColumn(1, 5), row 1 is 3,5,2,2. Erasing column 0 and row 0 leaves the
// single row 5,2,2.
TEST(UCharTablica, RowsAndColumns) {
  TUCharTablica t(3, 2, 0);
  t.SetRow(0, Bytes({4, 5}));  // shorter input: the rest of the row becomes 0
  t.Set(2, 0, 77);
  t.SetRow(0, Bytes({4, 5}));
  t.SetColumn(1, Bytes({6, 7, 99}));  // longer input: only the table's rows
  t.FillRow(1, 2);
  t.Set(0, 1, 3);
  TUCharWektor out;
  t.GetRow(0, out);
  EXPECT_EQ(out.data, (std::vector<uint8_t>{4, 6, 0}));
  t.GetColumn(1, out);
  EXPECT_EQ(out.data, (std::vector<uint8_t>{6, 2}));
  t.GetRow(1, out);
  EXPECT_EQ(out.data, (std::vector<uint8_t>{3, 2, 2}));

  t.InsertColumn(1, 5);
  EXPECT_EQ(t.Width(), 4u);
  t.GetRow(1, out);
  EXPECT_EQ(out.data, (std::vector<uint8_t>{3, 5, 2, 2}));
  t.EraseColumn(0);
  t.EraseRow(0);
  t.GetRow(0, out);
  EXPECT_EQ(t.Height(), 1u);
  EXPECT_EQ(out.data, (std::vector<uint8_t>{5, 2, 2}));
  t.FillColumn(2, 1);
  EXPECT_EQ(t.Get(2, 0), 1);

  t.Resize(2, 3);
  EXPECT_EQ(t.Width(), 2u);
  EXPECT_EQ(t.Height(), 3u);
  for (const auto& r : t.rows) EXPECT_EQ(r.Size(), 2u);
}

// The ones are set out of order, yet the hits come row by row and, within a row, by rising column:
// (1,0), (3,0), (0,2), (2,2).
TEST(UCharTablica, FindVisitsRowByRowAndByColumnWithinARow) {
  TUCharTablica t(4, 3, 0);
  t.Set(3, 0, 1);
  t.Set(1, 0, 1);
  t.Set(0, 2, 1);
  t.Set(2, 2, 1);
  std::vector<std::pair<uint32_t, uint32_t>> hits;
  uint32_t x, y;
  t.StartFind(1);
  while (t.FindNext(x, y)) hits.push_back({x, y});
  EXPECT_EQ(hits, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {3, 0}, {0, 2}, {2, 2}}));
  EXPECT_FALSE(t.FindNext(x, y));
}

// NextValue steps row-major across rows. += adds only where both tables have a cell. other, 3 wide
// and 1 tall, adds 10 to row 0 only, and its third column falls outside t. wrap adds 10 to column
// 0 of both rows, so 3 becomes 13. big makes 250+10=260, which wraps to 4.
TEST(UCharTablica, IterationCrossesRowsAndAddCoversTheCommonPart) {
  TUCharTablica t(2, 2, 0);
  t.Set(0, 0, 1);
  t.Set(1, 0, 2);
  t.Set(0, 1, 3);
  t.Set(1, 1, 250);
  std::vector<uint8_t> seen;
  uint8_t v;
  t.StartIteration();
  while (t.NextValue(v)) seen.push_back(v);
  EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 3, 250}));

  TUCharTablica other(3, 1, 10);
  t += other;
  EXPECT_EQ(t.Get(0, 0), 11);
  EXPECT_EQ(t.Get(1, 0), 12);
  EXPECT_EQ(t.Get(1, 1), 250);  // row 1 lies outside the other table
  TUCharTablica wrap(1, 2, 10);
  t += wrap;
  EXPECT_EQ(t.Get(0, 1), 13);
  EXPECT_EQ(t.Get(1, 1), 250);
  TUCharTablica big(2, 2, 10);
  t += big;
  EXPECT_EQ(t.Get(1, 1), 4);  // 260 modulo 256
}

// ---- sparse vector --------------------------------------------------------

namespace {
using Sparse = RozproszVect<TNewRetuszOczko, unsigned int>;

// Builds an entry with the given key and text, so an empty text gives the entry Set treats as a
// default.
TNewRetuszOczko Entry(uint32_t key, const char* text) {
  TNewRetuszOczko e(key);
  e.text = text;
  return e;
}

// Flattens the entries as (key, text) pairs in stored order, so order and contents are compared
// together.
std::vector<std::pair<uint32_t, AnsiString>> Entries(const Sparse& v) {
  std::vector<std::pair<uint32_t, AnsiString>> out;
  for (const auto& e : v.entries) out.push_back({e.key, e.text});
  return out;
}
}  // namespace

// Each case seeds the entries directly, as a file could leave them, and then calls Set once. A new
// key is appended. An existing key is replaced where it stands. An empty text removes a stored key
// and does nothing for an absent one.
TEST(RozproszVect, SetKeepsOnlyNonDefaultEntriesInFirstStoredOrder) {
  struct Case {
    const char* name;
    std::vector<TNewRetuszOczko> stored;  // as a file could leave them
    TNewRetuszOczko value;
    std::vector<std::pair<uint32_t, AnsiString>> expected;
  };
  const Case cases[] = {
      {"new key appended", {Entry(7, "a")}, Entry(3, "b"), {{7, "a"}, {3, "b"}}},
      {"stored key replaced in place", {Entry(3, "a"), Entry(7, "b")}, Entry(3, "c"), {{3, "c"}, {7, "b"}}},
      {"default of a stored key removes it", {Entry(3, "a"), Entry(7, "b")}, Entry(3, ""), {{7, "b"}}},
      {"default of an unstored key changes nothing", {Entry(3, "a")}, Entry(4, ""), {{3, "a"}}},
      // A file can bring an entry equal to its default; a real value then takes its
      // place rather than being lost with it.
      {"stored default overwritten",
       {Entry(3, "a"), Entry(5, ""), Entry(7, "c")},
       Entry(5, "x"),
       {{3, "a"}, {5, "x"}, {7, "c"}}},
      {"stored default removed by a default", {Entry(5, ""), Entry(7, "c")}, Entry(5, ""), {{7, "c"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sparse v;
    v.entries = c.stored;
    v.Set(c.value);
    EXPECT_EQ(Entries(v), c.expected);
  }
}

// Get of an absent key returns an entry with that key and an empty text. Find matches by key but
// yields the entry's position: key 2 was stored second, so the hit is 1. EraseKey of an absent key
// changes nothing.
TEST(RozproszVect, GetSearchAndErase) {
  Sparse v;
  v.Set(Entry(9, "nine"));
  v.Set(Entry(2, "two"));
  EXPECT_EQ(v.Get(2).text, "two");
  TNewRetuszOczko missing = v.Get(4);
  EXPECT_EQ(missing.key, 4u);
  EXPECT_EQ(missing.text, "");

  uint32_t i;
  v.StartFind(2);
  ASSERT_TRUE(v.FindNext(i));
  EXPECT_EQ(i, 1u);
  EXPECT_FALSE(v.FindNext(i));

  std::vector<uint32_t> seen;
  v.StartIteration();
  while (v.NextIndex(i)) seen.push_back(v.entries[i].key);
  EXPECT_EQ(seen, (std::vector<uint32_t>{9, 2}));

  v.EraseKey(9);
  v.EraseKey(100);
  EXPECT_EQ(Entries(v), (std::vector<std::pair<uint32_t, AnsiString>>{{2, "two"}}));
  EXPECT_EQ(v.Size(), 1u);
}
