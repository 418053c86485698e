// The archive file's reader and writer streams with the section directory.
// The reader holds the whole file in memory, the writer builds the whole image
// in memory; only the file layer touches the disk, and only with whole files.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/uniwers.h"

constexpr int kDirectoryEntries = 30;
constexpr uint32_t kDirectoryBytes = 4 * kDirectoryEntries;  // 120
constexpr int32_t kNoSection = -1;

// Whole-file access behind the archive, so that a test can stand in for the
// disk (a failing write, a safe replace) without touching the readers.
class IFileLayer {
 public:
  // Looks at a file's first bytes before the rest is read, and throws to
  // refuse it then (a file of a wrong version costs no more than its head).
  struct THeadCheck {
    size_t bytes = 0;
    std::function<void(const std::vector<uint8_t>&)> check;
  };

  virtual ~IFileLayer() = default;
  // Reads at most `limit` bytes. Throws EStreamError when the file cannot be
  // read, and when it holds more than `limit`: a regular file is refused by
  // its size before anything is read, any other input once it goes past it.
  virtual std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, uint64_t limit,
                                             const THeadCheck& head) = 0;
  // Throws EStreamError when the file cannot be written.
  virtual void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) = 0;
  // The same for a file whose bytes `whole` can judge (true: they load as a
  // whole file): a layer that keeps a copy of the old file never replaces an
  // earlier copy with bytes that fail it.
  using TWholeCheck = std::function<bool(const std::vector<uint8_t>&)>;
  virtual void WriteCheckedFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                     const TWholeCheck& whole) {
    (void)whole;
    WriteFileBytes(path, bytes);
  }
  // A whole copy of the file that an interrupted save left, for a failed
  // load to name; empty when there is none.
  virtual std::filesystem::path KeptCopyOf(const std::filesystem::path&) { return {}; }
  // Every copy interrupted saves left of the file, in the order a failed
  // load weighs them (the file's own first, newest first); a layer that
  // knows one copy at most hands out its KeptCopyOf.
  virtual std::vector<std::filesystem::path> KeptCopiesOf(const std::filesystem::path& path) {
    std::filesystem::path one = KeptCopyOf(path);
    if (one.empty()) return {};
    return {one};
  }
  // When that copy was kept, in seconds since 1970; -1 when not known.
  virtual int64_t KeptAt(const std::filesystem::path&) { return -1; }
};

// The plain disk: reads a file whole, writes (creates or truncates) it whole.
class PlainFileLayer : public IFileLayer {
 public:
  std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, uint64_t limit,
                                     const THeadCheck& head) override;
  void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) override;
};

IFileLayer& DefaultFileLayer();

// A file's name as the planner reads it in a sentence: between quotes, so
// that a sentence's full stop is never taken for a part of it.
std::string QuotedName(const std::filesystem::path& path);

class TKeltoOdczyt : public TMemoryStream {
 public:
  std::array<int32_t, kDirectoryEntries> directory{};

  // Takes the file's bytes and reads the directory; the position is then 120.
  // A file shorter than the directory is an EStreamError.
  explicit TKeltoOdczyt(std::vector<uint8_t> bytes);

  // One byte as signed; 0 when the file has none left.
  int8_t ReadByte();
  // False when the entry is -1 (the position stays); otherwise seeks there.
  // An entry that points outside the file is an EStreamError.
  bool OpenSection(int8_t i);
  void Skip(uint64_t n) { SkipBytes(*this, n); }
  void ReadString(AnsiString& text) { ReadShortString(*this, text); }
};

class TKeltoZapis : public TMemoryStream {
 public:
  std::array<int32_t, kDirectoryEntries> directory;

  // All entries -1, written as the 120-byte placeholder; the position is then 120.
  TKeltoZapis();
  void BeginSection(int8_t i);
  void WriteString(const AnsiString& text) { WriteShortString(*this, text); }
  // Writes the directory over the placeholder and hands over the finished image.
  std::vector<uint8_t> Close();
};
