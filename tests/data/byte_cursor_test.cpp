// The in-memory cursor the slot records are read with: it must take the same
// bytes and refuse the same damage, with the same words, as the stream's
// primitives, and leave the stream just past what it used.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/dysp.h"
#include "data/uniwers.h"

namespace {

enum class Op { u8, u32, count, shortString };

struct CursorCase {
  const char* what;
  std::vector<uint8_t> bytes;
  Op op;
  uint32_t limit = 0;  // for a count
  uint32_t each = 0;
  std::string value;  // the value read, as text, when it succeeds
  const char* error;  // the refusal's message, or nullptr
  size_t used = 0;    // bytes consumed on success
};

std::string ThroughStream(const CursorCase& c, size_t& used) {
  TMemoryStream s(c.bytes);
  std::string out;
  switch (c.op) {
    case Op::u8:
      out = std::to_string(ReadU8(s));
      break;
    case Op::u32:
      out = std::to_string(ReadU32(s));
      break;
    case Op::count:
      out = std::to_string(ReadCount(s, c.limit, c.each));
      break;
    case Op::shortString:
      ReadShortString(s, out);
      break;
  }
  used = size_t(s.Position());
  return out;
}

std::string ThroughCursor(const CursorCase& c, size_t& used) {
  TByteCursor in(c.bytes);
  std::string out;
  switch (c.op) {
    case Op::u8:
      out = std::to_string(in.U8());
      break;
    case Op::u32:
      out = std::to_string(in.U32());
      break;
    case Op::count:
      out = std::to_string(in.Count(c.limit, c.each));
      break;
    case Op::shortString:
      in.ShortString(out);
      break;
  }
  used = in.Used();
  return out;
}

TEST(ByteCursor, ReadsAndRefusesAsTheStreamDoes) {
  const CursorCase cases[] = {
      {"one byte", {0xFE, 7}, Op::u8, 0, 0, "254", nullptr, 1},
      {"no byte", {}, Op::u8, 0, 0, "", "read past the end of the file"},
      {"little-endian u32", {0x04, 0x03, 0x02, 0x81, 9}, Op::u32, 0, 0, "2164392708", nullptr, 4},
      {"three bytes of a u32", {1, 2, 3}, Op::u32, 0, 0, "", "read past the end of the file"},
      {"count at its limit", {3, 0, 0, 0, 1, 2, 3}, Op::count, 3, 1, "3", nullptr, 4},
      {"count past its limit", {4, 0, 0, 0, 1, 2, 3, 4}, Op::count, 3, 1, "", "count beyond the limit"},
      {"count filling the rest",
       {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       Op::count,
       9,
       5,
       "2",
       nullptr,
       4},
      {"count past the rest",
       {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       Op::count,
       9,
       5,
       "",
       "count beyond the end of the file"},
      // No bytes each: any count within the limit, whatever follows.
      {"count of nothing", {0xFF, 0xFF, 0xFF, 0xFF}, Op::count, 0xFFFFFFFFu, 0, "4294967295", nullptr, 4},
      {"short string", {3, 'a', 'b', 'c', 'd'}, Op::shortString, 0, 0, "abc", nullptr, 4},
      {"empty short string", {0}, Op::shortString, 0, 0, "", nullptr, 1},
      {"short string of 127",
       [] {
         std::vector<uint8_t> b(128, 'x');
         b[0] = 127;
         return b;
       }(),
       Op::shortString, 0, 0, std::string(127, 'x'), nullptr, 128},
      {"length byte 128", {0x80, 'a'}, Op::shortString, 0, 0, "", "short string length outside 0..127"},
      {"short string cut off",
       {4, 'a', 'b', 'c'},
       Op::shortString,
       0,
       0,
       "",
       "read past the end of the file"},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto read : {&ThroughStream, &ThroughCursor}) {
      SCOPED_TRACE(read == &ThroughStream ? "stream" : "cursor");
      size_t used = 0;
      if (c.error) {
        try {
          read(c, used);
          ADD_FAILURE() << "no refusal";
        } catch (const EStreamError& e) {
          EXPECT_EQ(std::string(e.what()), c.error);
        }
      } else {
        EXPECT_EQ(read(c, used), c.value);
        EXPECT_EQ(used, c.used);
      }
    }
  }
}

// The slot records and retouch texts are read in one piece from the middle of
// a stream: the stream goes on just after them, and a damaged record leaves it
// where it was.
TEST(ByteCursor, SlotRecordsLeaveTheStreamJustPastThem) {
  TMemoryStream out;
  WriteU8(out, 0xAB);  // something before
  TDysp written;
  written.slots.resize(3);
  written.slots[0].forbidden = 1;
  written.slots[1].items.data = {4, 251, 9};
  written.slots[2].items.data = {7};
  written.Write(out);
  TNewRetusz texts;
  texts.SetText("okno", 2);
  texts.SetText("sala", 0);
  texts.Write(out);
  WriteU8(out, 0xCD);  // something after
  const std::vector<uint8_t> bytes = out.Bytes();

  TMemoryStream in(bytes);
  ASSERT_EQ(ReadU8(in), 0xAB);
  TDysp read;
  read.Read(in, 1);
  TNewRetusz readTexts;
  readTexts.Read(in, 1);
  EXPECT_EQ(ReadU8(in), 0xCD);
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(read.Size(), 3u);
  for (uint32_t s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(read[s].forbidden, written[s].forbidden);
    EXPECT_EQ(read[s].items.data, written[s].items.data);
  }
  EXPECT_EQ(readTexts.texts.entries, texts.texts.entries);

  // The same records cut one byte short: refused, and the stream stays at them.
  const uint64_t slotsEnd = 1 + 4 + 3 * 5 + 3 + 1;
  TMemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + slotsEnd - 1));
  ReadU8(cut);
  TDysp damaged;
  EXPECT_THROW(damaged.Read(cut, 1), EStreamError);
  EXPECT_EQ(cut.Position(), 1u);
}

}  // namespace
