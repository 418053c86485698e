// The archive's reader and writer streams with their section directory.
#include <gtest/gtest.h>

#include "data/kelto.h"

namespace {

TEST(KeltoZapis, StartsWithAPlaceholderAndClosesWithTheSections) {
  TKeltoZapis w;
  // The writer reserves the 120-byte directory as 0xFF bytes, so writing starts at 120. Traced:
  // version at 120, section 0 at 121 with "abc" as a length byte and three bytes, section 4 at 125
  // with one byte, 126 bytes in all.
  EXPECT_EQ(w.Position(), 120u);
  EXPECT_EQ(w.Bytes(), std::vector<uint8_t>(120, 0xFF));
  WriteI8(w, 56);
  w.BeginSection(0);
  w.WriteString("abc");
  w.BeginSection(4);
  WriteU8(w, 9);
  std::vector<uint8_t> image = w.Close();
  ASSERT_EQ(image.size(), 126u);
  TKeltoOdczyt r(image);
  EXPECT_EQ(r.Position(), 120u);
  EXPECT_EQ(r.directory[0], 121);
  EXPECT_EQ(r.directory[4], 125);
  EXPECT_EQ(r.directory[1], -1);
  EXPECT_EQ(r.ReadByte(), 56);
  EXPECT_FALSE(r.OpenSection(1));
  EXPECT_EQ(r.Position(), 121u);  // an absent section does not move the reader
  ASSERT_TRUE(r.OpenSection(4));
  EXPECT_EQ(ReadU8(r), 9);
  EXPECT_EQ(r.ReadByte(), 0);  // nothing left
  ASSERT_TRUE(r.OpenSection(0));
  AnsiString s;
  r.ReadString(s);
  EXPECT_EQ(s, "abc");
  // After the string the reader stands at 125, and three more bytes would run past the 126-byte
  // image.
  EXPECT_THROW(r.Skip(3), EStreamError);
}

TEST(KeltoOdczyt, RefusesAFileWithoutItsDirectory) {
  // 119 bytes is one short of the directory.
  EXPECT_THROW(TKeltoOdczyt(std::vector<uint8_t>(119, 0xFF)), EStreamError);
}

TEST(ShortString, EmptyAnd127BytesAndLongerIsCut) {
  struct Case {
    size_t length;
    size_t written;
  };
  // Lengths around the 127-byte limit: 128 and 300 are cut to 127, and the length byte always
  // holds the count actually written.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{127, 127}, Case{128, 127}, Case{300, 127}}) {
    SCOPED_TRACE(c.length);
    TMemoryStream s;
    WriteShortString(s, AnsiString(c.length, 'x'));
    ASSERT_EQ(s.Bytes().size(), 1 + c.written);
    EXPECT_EQ(s.Bytes()[0], c.written);
    s.Seek(0);
    AnsiString back;
    ReadShortString(s, back);
    EXPECT_EQ(back, AnsiString(c.written, 'x'));
  }
}

}  // namespace
