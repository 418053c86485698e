// The byte stream every record reads from and writes to, and the archive's
// primitives. A file is read whole into memory and written from memory, so a
// damaged file can never make a reader touch bytes the file did not supply.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/text.h"

// A read past the end, a bad length byte or an impossible count: the load fails.
struct EStreamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TStream {
 public:
  virtual ~TStream() = default;
  virtual void ReadBuffer(void* dst, size_t n) = 0;     // throws EStreamError when short
  virtual void WriteBuffer(const void* src, size_t n) = 0;
  virtual uint64_t Position() const = 0;
  virtual void Seek(uint64_t pos) = 0;                   // throws EStreamError beyond the end
  virtual uint64_t Size() const = 0;
  uint64_t Remaining() const { return Size() - Position(); }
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
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { pos_ = 0; return std::move(bytes_); }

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
