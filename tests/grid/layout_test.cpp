// The grid layout record produced from a grid and applied to another.
#include <gtest/gtest.h>

#include "data/uniwers.h"
#include "grid/celledi_model.h"

namespace {

// Returns the bytes of one layout record, as SaveToStream writes it.
std::vector<uint8_t> Save(const TCellEdiModel& g) {
  TMemoryStream s;
  g.SaveToStream(s);
  return s.Bytes();
}

// Gives every stored field a value that differs from the defaults and from its neighbours, so a
// swapped or skipped field shows up in the comparisons.
void FillDistinctLayout(TCellEdiModel& g) {
  g.SetFont({"Tahom", 11, true, false, true, false, 0x0000FF});
  g.SetIlx(8);
  g.SetIly(5);
  g.SetDefaultSzerIo(70);
  g.SetDefaultWysIo(18);
  g.SetSzerInfo(33);
  g.SetWysInfo(20);
  for (int x = 0; x < 8; ++x) g.SetColWidth(x, 40 + 7 * x);
  for (int y = 0; y < 5; ++y) g.SetRowHeight(y, 12 + y);
  g.SetInfoKolor(0x808080);
  g.SetOczkoKolor(0xFFFF00);
  g.SetDefaultJust(Prawo);
}

// The 9 column widths and 6 row heights are each one more than Ilx 8 and Ily 5, at four bytes
// apiece.
TEST(LayoutRecord, HasTheDocumentedSize) {
  TCellEdiModel g;
  FillDistinctLayout(g);
  EXPECT_EQ(Save(g).size(), 44u + 5 + 4 * 9 + 4 * 6);
}

TEST(LayoutRecord, ReadIntoAnotherGridGivesTheStoredLayout) {
  TCellEdiModel a;
  FillDistinctLayout(a);
  std::vector<uint8_t> bytes = Save(a);

  // The target grid starts with other counts, so the loaded counts must come from the record.
  TCellEdiModel b;
  b.SetIlx(3);
  b.SetIly(12);
  TMemoryStream in(bytes);
  b.LoadFromStream(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(b.Ilx(), 8);
  EXPECT_EQ(b.Ily(), 5);
  EXPECT_EQ(b.Font(), a.Font());
  EXPECT_EQ(b.SzerInfo(), 33);
  EXPECT_EQ(b.WysInfo(), 20);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(b.ColWidth(x), 40 + 7 * x) << x;  // not DefaultSzerIo
  for (int y = 0; y < 5; ++y) EXPECT_EQ(b.RowHeight(y), 12 + y) << y;
  EXPECT_EQ(b.DefaultSzerIo(), 70);
  EXPECT_EQ(b.DefaultWysIo(), 18);
  EXPECT_EQ(b.InfoKolor(), 0x808080u);
  EXPECT_EQ(b.OczkoKolor(), 0xFFFF00u);
  EXPECT_EQ(b.DefaultJust(), Prawo);
  // Saving the loaded grid again must reproduce the same record byte for byte.
  EXPECT_EQ(Save(b), bytes);  // produced again byte for byte
}

TEST(LayoutRecord, JustificationTravelsInTheLowestOfFourBytes) {
  TCellEdiModel g;
  g.SetFont({"Arial", 8, false, false, false, false, 0});
  g.SetDefaultJust(Prawo);
  std::vector<uint8_t> bytes = Save(g);
  // Offset 37. The 4 + 5 assumes the five-letter name "Arial", so a different font name would move
  // this field.
  const size_t at = 4 + 5 + 4 + 4 + 4 + 4 * 4;  // name, size, styles, colour, four fields
  ASSERT_GT(bytes.size(), at + 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4),
            (std::vector<uint8_t>{2, 0, 0, 0}));
  // Only the lowest byte carries the value; saving writes the upper bytes back as zero.
  bytes[at + 1] = 0x7F;  // upper bytes are ignored on reading
  TCellEdiModel h;
  TMemoryStream in(bytes);
  h.LoadFromStream(in);
  EXPECT_EQ(h.DefaultJust(), Prawo);
  bytes[at + 1] = 0;
  EXPECT_EQ(Save(h), bytes);
}

// With the last three bytes cut off, LoadFromStream throws EStreamError, and the grid still saves
// the same bytes as before the load.
TEST(LayoutRecord, ADamagedRecordChangesNothing) {
  TCellEdiModel a;
  FillDistinctLayout(a);
  std::vector<uint8_t> bytes = Save(a);
  bytes.resize(bytes.size() - 3);
  TCellEdiModel b;
  std::vector<uint8_t> before = Save(b);
  TMemoryStream in(bytes);
  EXPECT_THROW(b.LoadFromStream(in), EStreamError);
  EXPECT_EQ(Save(b), before);
}

// 6000 columns are cut to 4999, and the negative widths become 0. A single row height yields Ily 1
// and WysInfo 20.
TEST(LayoutRecord, CountsAndSizesAreHeldToWhatTheGridCanShow) {
  TGridLayout l;
  l.colWidths.assign(6000, -5);
  l.rowHeights.assign(1, 20);  // the header row only
  TCellEdiModel g;
  g.ApplyLayout(l);
  EXPECT_EQ(g.Ilx(), 4999);
  EXPECT_EQ(g.ColWidth(4998), 0);
  EXPECT_EQ(g.Ily(), 1);
  EXPECT_EQ(g.WysInfo(), 20);
}

}  // namespace
