// The byte stream every record reads from and writes to, and the archive's
// primitives. A file is read whole into memory and written from memory, so a
// damaged file can never make a reader touch bytes the file did not supply.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/text.h"

// A read past the end, a bad length byte or an impossible count: the load fails.
// what() is the technical reason, for the log; `Shown()` what the planner
// reads of it in the error window, in Polish (UTF-8), where the thrower has
// one: the file layers say in plain words what happened to the file, and
// `SystemError()` the system's errno when a call of the system failed (else 0).
struct EStreamError : std::runtime_error {
  using std::runtime_error::runtime_error;
  EStreamError(const std::string& technical, std::string shown, int systemError = 0)
      : std::runtime_error(technical), shown_(std::move(shown)), systemError_(systemError) {}
  const std::string& Shown() const { return shown_; }
  int SystemError() const { return systemError_; }

 private:
  std::string shown_;
  int systemError_ = 0;
};

class TStream {
 public:
  virtual ~TStream() = default;
  virtual void ReadBuffer(void* dst, size_t n) = 0;  // throws EStreamError when short
  virtual void WriteBuffer(const void* src, size_t n) = 0;
  virtual uint64_t Position() const = 0;
  virtual void Seek(uint64_t pos) = 0;  // throws EStreamError beyond the end
  virtual uint64_t Size() const = 0;
  uint64_t Remaining() const { return Size() - Position(); }
  // The bytes not read yet. Every stream holds its bytes in memory, so a
  // reader of thousands of small fields takes them from here in one piece
  // (ReadInPlace below) instead of one call per field.
  virtual std::span<const uint8_t> Unread() const = 0;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void ReadBuffer(void* dst, size_t n) override;
  void WriteBuffer(const void* src, size_t n) override;
  uint64_t Position() const override { return pos_; }
  void Seek(uint64_t pos) override;
  uint64_t Size() const override { return bytes_.size(); }
  std::span<const uint8_t> Unread() const override { return {bytes_.data() + pos_, bytes_.size() - pos_}; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() {
    pos_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pos_ = 0;
};

// Little-endian primitives.
uint8_t ReadU8(TStream& s);
int8_t ReadI8(TStream& s);
uint16_t ReadU16(TStream& s);
uint32_t ReadU32(TStream& s);
int32_t ReadI32(TStream& s);
float ReadF32(TStream& s);
void WriteU8(TStream& s, uint8_t v);
void WriteI8(TStream& s, int8_t v);
void WriteU16(TStream& s, uint16_t v);
void WriteU32(TStream& s, uint32_t v);
void WriteI32(TStream& s, int32_t v);
void WriteF32(TStream& s, float v);
void SkipBytes(TStream& s, uint64_t n);

// A u32 element count that must not exceed `limit` nor promise more elements
// of `minBytesEach` than the stream still holds.
uint32_t ReadCount(TStream& s, uint32_t limit, uint32_t minBytesEach);

// Short string: one signed length byte (0..127), then the bytes. The writer cuts a
// longer text to 127 bytes; the reader refuses a length byte of 128..255.
constexpr size_t kShortStringMax = 127;
void ReadShortString(TStream& s, AnsiString& out);
void WriteShortString(TStream& s, const AnsiString& text);
void ReadLongString(TStream& s, AnsiString& out);
void WriteLongString(TStream& s, const AnsiString& text);

// The primitives above over bytes held in memory, inline and with the same
// checks and messages; `Used` says how far the stream is to seek on.
class TByteCursor {
 public:
  explicit TByteCursor(std::span<const uint8_t> bytes)
      : begin_(bytes.data()), at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  size_t Used() const { return size_t(at_ - begin_); }
  uint64_t Remaining() const { return uint64_t(end_ - at_); }
  // The next n bytes, passed over.
  const uint8_t* Take(size_t n) {
    if (n > Remaining()) Short();
    const uint8_t* p = at_;
    at_ += n;
    return p;
  }
  uint8_t U8() {
    if (at_ == end_) Short();
    return *at_++;
  }
  uint32_t U32() {
    if (Remaining() < 4) Short();
    uint32_t v = uint32_t(at_[0]) | uint32_t(at_[1]) << 8 | uint32_t(at_[2]) << 16 | uint32_t(at_[3]) << 24;
    at_ += 4;
    return v;
  }
  uint32_t Count(uint32_t limit, uint32_t minBytesEach) {
    uint32_t n = U32();
    if (n > limit) throw EStreamError("count beyond the limit");
    if (minBytesEach && uint64_t(n) * minBytesEach > Remaining())
      throw EStreamError("count beyond the end of the file");
    return n;
  }
  void ShortString(AnsiString& out) {
    uint8_t len = U8();
    if (len > kShortStringMax) throw EStreamError("short string length outside 0..127");
    if (len > Remaining()) Short();
    out.assign(reinterpret_cast<const char*>(at_), len);
    at_ += len;
  }

 private:
  [[noreturn]] static void Short() { throw EStreamError("read past the end of the file"); }
  const uint8_t* begin_;
  const uint8_t* at_;
  const uint8_t* end_;
};

// Reads with `read(TByteCursor&)` from the stream's unread bytes, then moves
// the stream past what it used (a failure leaves the stream where it was).
template <typename F>
void ReadInPlace(TStream& s, F&& read) {
  TByteCursor in(s.Unread());
  read(in);
  s.Seek(s.Position() + in.Used());
}
