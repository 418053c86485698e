#include "data/kelto.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::vector<uint8_t> PlainFileLayer::ReadFileBytes(const std::filesystem::path& path) {
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) throw EStreamError("cannot open " + path.string() + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.insert(bytes.end(), buf, buf + n);
  if (std::ferror(f.get())) throw EStreamError("cannot read " + path.string());
  return bytes;
}

void PlainFileLayer::WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FilePtr f(std::fopen(path.c_str(), "wb"));
  if (!f) throw EStreamError("cannot create " + path.string() + ": " + std::strerror(errno));
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw EStreamError("cannot write " + path.string());
  if (std::fclose(f.release()) != 0) throw EStreamError("cannot write " + path.string());
}

IFileLayer& DefaultFileLayer() {
  static PlainFileLayer layer;
  return layer;
}

TKeltoOdczyt::TKeltoOdczyt(std::vector<uint8_t> bytes) : TMemoryStream(std::move(bytes)) {
  if (Size() < kDirectoryBytes) throw EStreamError("file shorter than the section directory");
  for (int32_t& e : directory) e = ReadI32(*this);
}

int8_t TKeltoOdczyt::ReadByte() {
  if (Remaining() == 0) return 0;
  return ReadI8(*this);
}

bool TKeltoOdczyt::OpenSection(int8_t i) {
  if (i < 0 || i >= kDirectoryEntries) return false;
  int32_t offset = directory[size_t(i)];
  if (offset == kNoSection) return false;
  if (offset < 0 || uint64_t(offset) > Size()) throw EStreamError("section offset outside the file");
  Seek(uint64_t(offset));
  return true;
}

TKeltoZapis::TKeltoZapis() {
  directory.fill(kNoSection);
  for (int32_t e : directory) WriteI32(*this, e);
}

void TKeltoZapis::BeginSection(int8_t i) {
  if (i < 0 || i >= kDirectoryEntries) throw EStreamError("no such section");
  if (Position() > uint64_t(INT32_MAX)) throw EStreamError("archive too large for its directory");
  directory[size_t(i)] = int32_t(Position());
}

std::vector<uint8_t> TKeltoZapis::Close() {
  uint64_t end = Size();
  Seek(0);
  for (int32_t e : directory) WriteI32(*this, e);
  Seek(end);
  return TakeBytes();
}
