// The trailer's records on their own: the grid layout record, the plan
// options record and the component stream of the HTML sample labels.
#include <gtest/gtest.h>

#include "archive_test_util.h"
#include "data/trailer.h"

using namespace archive_test;

namespace {

// Serialises a record through its own Write into a memory stream and returns the bytes.
std::vector<uint8_t> Written(const auto& record) {
  TMemoryStream s;
  record.Write(s);
  return s.Bytes();
}

// Reads an R from the bytes; consumed reports how far Read went, so a test can check that trailing
// bytes were taken too.
template <typename R>
R ReadBack(const std::vector<uint8_t>& bytes, uint64_t* consumed = nullptr) {
  TMemoryStream s(bytes);
  R r;
  r.Read(s);
  if (consumed) *consumed = s.Position();
  return r;
}

TEST(GridLayoutRecord, HasTheDocumentedSizeAndComesBack) {
  TGridLayout g;
  g.fontName = "Tahoma";
  g.fontName.pop_back();  // five characters
  g.colWidths.assign(9, 70);
  g.rowHeights.assign(6, 21);
  g.DefaultJust = 2;
  std::vector<uint8_t> bytes = Written(g);
  EXPECT_EQ(bytes.size(), 109u);  // 44 + 5 + 4 * 9 + 4 * 6
  EXPECT_EQ(ReadBack<TGridLayout>(bytes), g);
}

TEST(GridLayoutRecord, JustificationIsTheLowestByteAndWrittenWithZeros) {
  Bytes b;
  // With an empty name, eight four-byte fields come first (name length, size, the four style
  // bytes, font colour, the two defaults, two colours), so justification starts at byte 32.
  b.I32(0).I32(8).U32(0).U32(0).I32(64).I32(24).U32(0).U32(0);
  b.U8(2).U8(0xFF).U8(0x7F).U8(1);  // upper bytes ignored
  b.I32(0).I32(0);
  TGridLayout g = ReadBack<TGridLayout>(b.data);
  EXPECT_EQ(g.DefaultJust, 2);
  std::vector<uint8_t> out = Written(g);
  // The written record also has an empty name, so its justification is again bytes 32 to 35, with
  // the upper three zeroed.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 32, out.begin() + 36), (std::vector<uint8_t>{2, 0, 0, 0}));
}

TEST(GridLayoutRecord, LongOrZeroEndedFontNameIsCutButConsumedWhole) {
  struct Case {
    const char* stored;
    const char* name;
  };
  // A name that ends at a zero byte, and a 36-character name that keeps its first 31 characters.
  const Case cases[] = {{"Arial\0junk", "Arial"},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // strlen would stop at the embedded zero, so the first case uses its full 10 bytes.
    size_t n = c.stored == cases[0].stored ? 10 : std::strlen(c.stored);
    Bytes b;
    b.I32(int32_t(n));
    b.data.insert(b.data.end(), c.stored, c.stored + n);
    b.I32(12).U8(1).U8(0).U8(0).U8(1).U32(0xFF).I32(64).I32(24).U32(0).U32(0).U32(0);
    b.I32(1).I32(33).I32(1).I32(44);
    uint64_t used = 0;
    TGridLayout g = ReadBack<TGridLayout>(b.data, &used);
    EXPECT_EQ(g.fontName, c.name);
    EXPECT_EQ(g.fontSize, 12);
    EXPECT_TRUE(g.bold && g.strikeOut && !g.italic);
    EXPECT_EQ(g.colWidths, std::vector<int32_t>{33});
    EXPECT_EQ(g.rowHeights, std::vector<int32_t>{44});
    // Every stored name byte is consumed, even past the zero or the cut, so the fields after the
    // name line up.
    EXPECT_EQ(used, b.data.size());
  }
}

TEST(PlanOptionsRecord, NewWindowWritesItsDefaults) {
  // 37 bytes: 27 signal boxes set, BezKasuBox at 27, the four-byte reserved value at 28 to 31 as
  // zero, then five more boxes at 32 to 36.
  std::vector<uint8_t> want(27, 1);
  for (uint8_t v : {1, 0, 0, 0, 0, 1, 1, 1, 0, 1}) want.push_back(v);
  EXPECT_EQ(Written(TPlanOptionsRecord()), want);
}

TEST(PlanOptionsRecord, AnyNonZeroByteReadsCheckedAndIsWrittenAsOne) {
  Bytes b;
  b.Fill(27, 0);
  // 2 in box 4 and 0xFF in BezKasuBox must read as checked and be written as 1; the 3 at byte 33
  // is SzczegWOczkuBox.
  b.data[4] = 2;
  b.U8(0xFF).I32(-7).U8(0).U8(3).U8(0).U8(0).U8(0);
  TPlanOptionsRecord r = ReadBack<TPlanOptionsRecord>(b.data);
  EXPECT_TRUE(r.signalBoxes[4]);
  EXPECT_FALSE(r.signalBoxes[5]);
  EXPECT_TRUE(r.BezKasuBox);
  EXPECT_EQ(r.reserved, -7);
  EXPECT_TRUE(r.SzczegWOczkuBox);
  EXPECT_FALSE(r.TylkoPrzedmDzielBox);
  std::vector<uint8_t> out = Written(r);
  EXPECT_EQ(out[4], 1);
  EXPECT_EQ(out[27], 1);
  EXPECT_EQ(out[33], 1);
}

// A component stream with every kind of value, filer flags with a child
// position, and a child component: read and written back unchanged.
std::vector<uint8_t> EveryValueStream() {
  Bytes b;
  // Names are a length byte followed by their ASCII characters.
  auto name = [&b](const char* n) -> Bytes& { return b.U8(uint8_t(std::strlen(n))).Ascii(n); };
  // After the TPF0 signature comes the flags byte 0xF3, then the child position as an 8-bit
  // integer value, type 2 with value 5.
  b.Ascii("TPF0").U8(0xF3).U8(2).U8(5);  // inherited + child position 5
  name("TPanel");
  name("Panel1");
  // A list holding an 8-bit 1 and a one-character string, closed by a zero byte.
  name("List").U8(1).U8(2).U8(1).U8(6).U8(1).Ascii("a").U8(0);
  name("I16").U8(3).U16(0x8001);
  name("I32").U8(4).U32(0x80000000);
  name("Ext").U8(5).Fill(10, 0x3F);
  name("Id").U8(7).U8(5).Ascii("alTop");
  name("F").U8(8);
  name("T").U8(9);
  name("Bin").U8(10).U32(3).U8(1).U8(2).U8(3);
  name("Set").U8(11).U8(2).Ascii("ab").U8(0);
  name("LStr").U8(12).U32(2).Ascii("xy");
  name("Nil").U8(13);
  name("Items").U8(14).U8(2).U8(0).U8(1);  // an item with its order
  name("Width").U8(2).U8(10);
  b.U8(0).U8(1).U8(0);  // end of the item's properties; a second item without order and properties
  b.U8(0);              // end of the collection
  name("Sgl").U8(15).U32(0x3F800000);
  name("Cur").U8(16).Fill(8, 1);
  name("Dat").U8(17).Fill(8, 2);
  name("W").U8(18).U32(2).U16('h').U16('i');
  name("I64").U8(19).Fill(8, 0x80);
  name("U8").U8(20).U32(1).Ascii("z");
  name("Dbl").U8(21).Fill(8, 4);
  b.U8(0);  // end of properties
  name("TLabel");
  name("Label1");
  name("Caption").U8(6).U8(2).Ascii("ok");
  b.U8(0).U8(0);  // the child's properties and children end
  b.U8(0);        // the panel's children end
  return b.data;
}

TEST(ComponentStream, EveryValueKindComesBackByteForByte) {
  const std::vector<uint8_t> bytes = EveryValueStream();
  TMemoryStream in(bytes);
  TStreamedComponent c;
  ReadComponentStream(in, c);
  EXPECT_EQ(in.Position(), bytes.size());
  EXPECT_EQ(c.flags, 0xF3);
  EXPECT_EQ(c.className, "TPanel");
  // 19 top-level properties, List through Dbl; Width belongs to the collection item and Caption to
  // the child.
  EXPECT_EQ(c.properties.size(), 19u);
  ASSERT_EQ(c.children.size(), 1u);
  EXPECT_EQ(c.children[0].name, "Label1");
  TMemoryStream out;
  WriteComponentStream(out, c);
  EXPECT_EQ(out.Bytes(), bytes);
  int64_t v;
  ASSERT_TRUE(streamvalue::AsInteger(c.Find("I16")->value, v));
  // 0x8001 read as a signed 16-bit value is -32767, and 0x80000000 below is INT32_MIN.
  EXPECT_EQ(v, -32767);
  ASSERT_TRUE(streamvalue::AsInteger(c.Find("i32")->value, v));  // names compare without case
  EXPECT_EQ(v, INT32_MIN);
}

TEST(ComponentStream, IntegersTakeTheSmallestType) {
  struct Case {
    int64_t v;
    uint8_t type;
    size_t size;
  };
  // 0 and -128 fit one byte (type 2, two bytes in all); 128 needs two (type 3); -32769 and 40000
  // need four (type 4); 2^33 needs eight (type 19, nine bytes).
  const Case cases[] = {{0, 2, 2},      {-128, 2, 2},  {128, 3, 3},
                        {-32769, 4, 5}, {40000, 4, 5}, {int64_t(1) << 33, 19, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    std::vector<uint8_t> e = streamvalue::Integer(c.v);
    EXPECT_EQ(e[0], c.type);
    EXPECT_EQ(e.size(), c.size);
    int64_t back;
    ASSERT_TRUE(streamvalue::AsInteger(e, back));
    EXPECT_EQ(back, c.v);
  }
}

TEST(ComponentStream, ColoursByNameAndNumber) {
  TColor c;
  // Identifiers match without regard to case.
  ASSERT_TRUE(ColourFromIdent("CLWHITE", c));
  EXPECT_EQ(c, 0xFFFFFFu);
  ASSERT_TRUE(ColourFromIdent("clBtnFace", c));
  // This named colour maps to a value with the top bit set.
  EXPECT_EQ(c, 0x8000000Fu);
  EXPECT_FALSE(ColourFromIdent("clNoSuchColour", c));
  EXPECT_EQ(ColourIdent(0x0000FF), "clRed");
  // 0x123456 has no name, so ColourIdent gives an empty string and SetLabelColour below stores it
  // as an integer.
  EXPECT_EQ(ColourIdent(0x123456), "");

  TStreamedComponent label;
  label.className = "TLabel";
  EXPECT_EQ(LabelColour(label, 0x42), 0x42u);  // nothing stored: the fallback
  SetLabelColour(label, 0x00FFFF);
  EXPECT_EQ(label.Find("Color")->value, streamvalue::Ident("clYellow"));
  SetLabelColour(label, 0x123456);
  EXPECT_EQ(label.Find("Color")->value, streamvalue::Integer(0x123456));
  EXPECT_EQ(LabelColour(label, 0), 0x123456u);
  EXPECT_EQ(label.properties.size(), 2u);  // Color replaced in place, ParentColor once
}

TEST(ComponentStream, FontChangeReplacesPropertiesWhereTheyStand) {
  TStreamedComponent label = THtmlSettings().pageSample;
  const size_t count = label.properties.size();
  // Property 11 of the default page sample is noted so the test can see font properties replaced
  // where they stand, not removed and appended.
  const std::string firstAfterFont = label.properties.at(11).name;
  TFontSpec f;
  f.name = "Courier New";
  f.SetSizeInPoints(8);
  f.underline = true;
  f.colour = 0x808080;
  SetLabelFont(label, f);
  EXPECT_EQ(label.properties.size(), count);
  EXPECT_EQ(label.properties.at(11).name, firstAfterFont);
  TFontSpec back = LabelFont(label, TFontSpec());
  EXPECT_EQ(back, f);
  // The size is kept as a negative height: 8 points is stored as -11 and reads back as 8.
  EXPECT_EQ(back.height, -11);
  EXPECT_EQ(back.SizeInPoints(), 8);
}

TEST(ComponentStream, DamagedStreamsAreStreamErrors) {
  const std::vector<uint8_t> good = EveryValueStream();
  // Every proper prefix of a good stream is damaged.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    TMemoryStream in(std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
    TStreamedComponent c;
    EXPECT_THROW(ReadComponentStream(in, c), EStreamError);
  }
  std::vector<uint8_t> collection = good;
  // Offset of the "Items" name; std::end minus one leaves out the literal's terminating zero.
  const size_t items =
      std::search(collection.begin(), collection.end(), std::begin("Items"), std::end("Items") - 1) -
      collection.begin();
  // An item that does not open with its list; a stream without the list would
  // put the byte past its end.
  const size_t item = items + 5 + 1 + 2;
  ASSERT_LT(item, collection.size()) << "the stream has no item list";
  collection[item] = 6;
  TMemoryStream in(collection);
  TStreamedComponent c;
  EXPECT_THROW(ReadComponentStream(in, c), EStreamError);
}

}  // namespace
