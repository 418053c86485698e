/*
 * Reads and writes whole archive files and parses or builds the in-memory archive image with its
 * section directory. PlainFileLayer::ReadFileBytes opens a path, refuses directories and oversized
 * regular files, reads an optional head first and hands it to the caller's check, then reads the
 * rest; WriteFileBytes writes a byte vector in one go. TKeltoOdczyt takes those bytes, reads the
 * 30-entry directory from the front, and OpenSection seeks to an entry's offset. TKeltoZapis
 * writes a placeholder directory first, BeginSection records where each section starts, and Close
 * writes the real directory over the placeholder before handing out the image.
 */
#include "data/kelto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {
// Lets unique_ptr close the FILE on every exit, including a throw between fopen and the explicit
// close.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
// Created only after open succeeded, so the descriptor is closed whether the read returns or
// throws.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

// The technical text is "cannot <step> <path>: <reason>", for the log; the
// planner reads the same in Polish with the system's own reason.
[[noreturn]] void Unreadable(const char* step, const char* krok, const std::filesystem::path& path, int err) {
  throw EStreamError(
      std::string("cannot ") + step + " " + path.string() + ": " + std::strerror(err),
      std::string("Nie udało się ") + krok + " pliku " + QuotedName(path) + " (" + std::strerror(err) + ").",
      err);
}

// Carries no errno: the file could be read, it is just refused for its size.
[[noreturn]] void TooLarge(const std::string& technical, const std::filesystem::path& path) {
  throw EStreamError(technical,
                     "Plik " + QuotedName(path) + " jest większy niż jakikolwiek plik z danymi o szkole.");
}
}  // namespace

std::string QuotedName(const std::filesystem::path& path) { return "„" + path.string() + "”"; }

std::vector<uint8_t> PlainFileLayer::ReadFileBytes(const std::filesystem::path& path, uint64_t limit,
                                                   const THeadCheck& head) {
  // O_NONBLOCK only for the open: a pipe with no writer yet must not hang it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) Unreadable("open", "otworzyć", path, errno);
  FdCloser closer{fd};
  // Capping the limit keeps limit + 1 below from wrapping and keeps any buffer size the loop asks
  // for within what a vector can hold.
  limit = std::min<uint64_t>(limit, uint64_t(PTRDIFF_MAX) / 2);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st;
  if (::fstat(fd, &st) != 0) Unreadable("read", "odczytać", path, errno);
  if (S_ISDIR(st.st_mode))
    throw EStreamError("cannot read " + path.string() + ": " + std::strerror(EISDIR),
                       QuotedName(path) + " to folder, a nie plik.", EISDIR);
  // Only a regular file's st_size is its length; any other kind is checked against the limit as
  // its bytes arrive.
  const bool regular = S_ISREG(st.st_mode);
  if (regular && uint64_t(st.st_size) > limit)
    TooLarge(path.string() + " is larger than any archive (" + std::to_string(st.st_size) + " bytes)", path);

  std::vector<uint8_t> bytes;
  // A regular file's size is known: one allocation, read straight into it,
  // but only once its head has passed, so a refused file costs only its head.
  size_t chunk = regular ? size_t(st.st_size) + 1 : size_t(1) << 16;
  // With no head to check, the head counts as seen and the read goes straight to full chunks.
  bool headSeen = head.bytes == 0 || !head.check;
  if (regular && headSeen) bytes.reserve(chunk);
  for (;;) {
    // The request is capped at limit + 1 - have, so this fires only once one byte beyond the limit
    // has arrived: with limit 100, after 101 bytes.
    if (bytes.size() > limit) TooLarge(path.string() + " goes on past the largest archive", path);
    size_t have = bytes.size();
    // While the head is unseen, only its missing bytes are asked for, so a refused file is never
    // read further.
    size_t want = headSeen ? chunk : head.bytes - have;
    want = size_t(std::min<uint64_t>(want, limit + 1 - have));
    bytes.resize(have + want);
    // The vector is grown first and read into its tail, then shrunk to what arrived.
    ssize_t n = ::read(fd, bytes.data() + have, want);
    // An interrupted read drops the unfilled tail and asks again.
    if (n < 0 && errno == EINTR) {
      bytes.resize(have);
      continue;
    }
    if (n < 0) Unreadable("read", "odczytać", path, errno);
    bytes.resize(have + size_t(n));
    // The check runs once: when the head is complete, or at end of file for a shorter file, which
    // it then sees whole. Its throw refuses the file.
    if (!headSeen && (bytes.size() >= head.bytes || n == 0)) {
      headSeen = true;
      head.check(bytes);
      if (regular) bytes.reserve(chunk);
    }
    if (n == 0) break;
    // Other input starts at 64 KiB chunks and doubles up to 16 MiB.
    if (!regular && chunk < (size_t(1) << 24)) chunk *= 2;
  }
  return bytes;
}

void PlainFileLayer::WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FilePtr f(std::fopen(path.c_str(), "wb"));
  if (!f) throw EStreamError("cannot create " + path.string() + ": " + std::strerror(errno));
  // An empty vector writes nothing and still leaves an empty, truncated file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw EStreamError("cannot write " + path.string());
  // The pointer is released first so fclose is not called twice; a failing fclose can report
  // buffered bytes that never reached the file.
  if (std::fclose(f.release()) != 0) throw EStreamError("cannot write " + path.string());
}

IFileLayer& DefaultFileLayer() {
  static PlainFileLayer layer;
  return layer;
}

TKeltoOdczyt::TKeltoOdczyt(std::vector<uint8_t> bytes) : TMemoryStream(std::move(bytes)) {
  if (Size() < kDirectoryBytes) throw EStreamError("file shorter than the section directory");
  // Each entry is a 32-bit integer, so after the loop the stream stands just past the directory.
  for (int32_t& e : directory) e = ReadI32(*this);
}

int8_t TKeltoOdczyt::ReadByte() {
  // Reading past the end gives 0 rather than throwing.
  if (Remaining() == 0) return 0;
  return ReadI8(*this);
}

bool TKeltoOdczyt::OpenSection(int8_t i) {
  if (i < 0 || i >= kDirectoryEntries) return false;
  int32_t offset = directory[size_t(i)];
  if (offset == kNoSection) return false;
  // An offset equal to the size is accepted: a section that starts at the very end.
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
  // The directory stores offsets as int32, so a section cannot start past INT32_MAX.
  if (Position() > uint64_t(INT32_MAX)) throw EStreamError("archive too large for its directory");
  directory[size_t(i)] = int32_t(Position());
}

std::vector<uint8_t> TKeltoZapis::Close() {
  uint64_t end = Size();
  // The end is remembered so the image keeps its full size after the directory is rewritten at the
  // front.
  Seek(0);
  for (int32_t e : directory) WriteI32(*this, e);
  Seek(end);
  return TakeBytes();
}
