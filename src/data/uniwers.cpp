/*
 * Implements the in-memory stream and the archive's little-endian primitives over it. Reads go
 * through ReadBuffer or SkipBytes, which throw EStreamError rather than pass the end, so a short
 * or damaged file fails its load. Writes grow the buffer as far as they reach. Counts and
 * long-string lengths pass ReadCount, which checks them against a limit and the bytes left.
 */
#include "data/uniwers.h"

#include <cstring>

void TMemoryStream::ReadBuffer(void* dst, size_t n) {
  // Compared against the bytes left rather than as pos_ + n, so a huge n cannot wrap around.
  if (n > bytes_.size() - pos_) throw EStreamError("read past the end of the file");
  if (n) std::memcpy(dst, bytes_.data() + pos_, n);
  pos_ += n;
}

void TMemoryStream::WriteBuffer(const void* src, size_t n) {
  // A write inside the buffer overwrites in place and keeps the bytes after it; only a write past
  // the end grows it.
  if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
  if (n) std::memcpy(bytes_.data() + pos_, src, n);
  pos_ += n;
}

void TMemoryStream::Seek(uint64_t pos) {
  if (pos > bytes_.size()) throw EStreamError("seek outside the file");
  pos_ = pos;
}

namespace {
template <typename T>
T ReadLE(TStream& s) {
  uint8_t b[sizeof(T)];
  s.ReadBuffer(b, sizeof(T));
  std::make_unsigned_t<T> v = 0;
  // Lowest byte first: bytes 0x34, 0x12 give the uint16_t 0x1234.
  for (size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(b[i]) << (8 * i);
  return static_cast<T>(v);
}
template <typename T>
void WriteLE(TStream& s, T value) {
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  uint8_t b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = uint8_t(v >> (8 * i));
  s.WriteBuffer(b, sizeof(T));
}
}  // namespace

uint8_t ReadU8(TStream& s) { return ReadLE<uint8_t>(s); }
int8_t ReadI8(TStream& s) { return ReadLE<int8_t>(s); }
uint16_t ReadU16(TStream& s) { return ReadLE<uint16_t>(s); }
uint32_t ReadU32(TStream& s) { return ReadLE<uint32_t>(s); }
int32_t ReadI32(TStream& s) { return ReadLE<int32_t>(s); }
float ReadF32(TStream& s) {
  uint32_t u = ReadU32(s);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
void WriteU8(TStream& s, uint8_t v) { WriteLE(s, v); }
void WriteI8(TStream& s, int8_t v) { WriteLE(s, v); }
void WriteU16(TStream& s, uint16_t v) { WriteLE(s, v); }
void WriteU32(TStream& s, uint32_t v) { WriteLE(s, v); }
void WriteI32(TStream& s, int32_t v) { WriteLE(s, v); }
void WriteF32(TStream& s, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  WriteU32(s, u);
}

void SkipBytes(TStream& s, uint64_t n) {
  if (n > s.Remaining()) throw EStreamError("skip past the end of the file");
  s.Seek(s.Position() + n);
}

uint32_t ReadCount(TStream& s, uint32_t limit, uint32_t minBytesEach) {
  uint32_t n = ReadU32(s);
  if (n > limit) throw EStreamError("count beyond the limit");
  // Multiplied in 64 bits so it cannot overflow: 1000 elements of 4 bytes need 4000 bytes left. A
  // minBytesEach of 0 skips this check.
  if (minBytesEach && uint64_t(n) * minBytesEach > s.Remaining())
    throw EStreamError("count beyond the end of the file");
  return n;
}

void ReadShortString(TStream& s, AnsiString& out) {
  int8_t len = ReadI8(s);
  // A length byte of 128..255 reads as negative here and is refused.
  if (len < 0) throw EStreamError("short string length outside 0..127");
  AnsiString t(size_t(len), '\0');
  if (len) s.ReadBuffer(t.data(), size_t(len));
  out = std::move(t);
}

void WriteShortString(TStream& s, const AnsiString& text) {
  // A 200-byte text is written as its first 127 bytes.
  size_t len = text.size() < kShortStringMax ? text.size() : kShortStringMax;
  WriteU8(s, uint8_t(len));
  if (len) s.WriteBuffer(text.data(), len);
}

void ReadLongString(TStream& s, AnsiString& out) {
  // Only the bytes left bound the length, so a damaged length fails before the string is
  // allocated.
  uint32_t len = ReadCount(s, 0xFFFFFFFFu, 1);
  AnsiString t(len, '\0');
  if (len) s.ReadBuffer(t.data(), len);
  out = std::move(t);
}

void WriteLongString(TStream& s, const AnsiString& text) {
  WriteU32(s, uint32_t(text.size()));
  if (!text.empty()) s.WriteBuffer(text.data(), text.size());
}
