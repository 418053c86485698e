#include "app/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
[[noreturn]] void Fail(const char* step, const std::filesystem::path& path, int err) {
  throw EStreamError(std::string("cannot save ") + path.string() + " (" + step + "): " + std::strerror(err));
}

// The file that a save replaces: the target of a link, so that the link
// stays a link.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return target;
  }
  return path;
}

// The new file keeps the old one's permissions; a new name gets what the
// user's umask allows, as a plain create would.
mode_t ModeFor(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself on the disk; the file is safe either way
  ::close(fd);
}
}  // namespace

int TSafeFileLayer::CreateTemp(std::string& pathTemplate) { return ::mkstemp(pathTemplate.data()); }
ssize_t TSafeFileLayer::WriteSome(int fd, const uint8_t* data, size_t n) { return ::write(fd, data, n); }
int TSafeFileLayer::Flush(int fd) { return ::fsync(fd); }
int TSafeFileLayer::CloseFile(int fd) { return ::close(fd); }
int TSafeFileLayer::RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

void TSafeFileLayer::WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path target = FinalTarget(path);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();

  int fd = CreateTemp(temp);
  if (fd < 0) Fail("create", target, errno);
  bool open = true;
  auto abandon = [&](const char* step, int err) {
    if (open) CloseFile(fd);
    ::unlink(temp.c_str());
    Fail(step, target, err);
  };

  ::fchmod(fd, ModeFor(target));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) abandon("write", n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
  if (Flush(fd) != 0) abandon("flush", errno);
  open = false;
  if (CloseFile(fd) != 0) abandon("close", errno);
  if (RenameFile(temp, target.string()) != 0) abandon("rename", errno);
  SyncFolder(dir);
}

IFileLayer& SafeFileLayer() {
  static TSafeFileLayer layer;
  return layer;
}
