/*
 * Answers small questions about names on the disk with POSIX calls: which folder a name lies in,
 * whether two names are one entry, a random six-character part for a new name, and whether a file
 * holds exactly a given byte vector.
 */
#include "app/diskentry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

bool FileHolds(const fs::path& p, const std::vector<uint8_t>& bytes) {
  // O_NOFOLLOW makes a symbolic link at the name fail to open, so it counts as not holding the
  // bytes; O_NONBLOCK keeps the open from waiting on a FIFO before S_ISREG rejects it.
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  // A size mismatch settles the answer before any byte is read.
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == bytes.size();
  std::vector<uint8_t> buf(size_t(1) << 16);
  for (size_t done = 0; same && done < bytes.size();) {
    ssize_t n = ::pread(fd, buf.data(), std::min(buf.size(), bytes.size() - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes (the file shrank) or an error ends the loop with false; EINTR retries the
    // same chunk.
    same = n > 0 && std::memcmp(buf.data(), bytes.data() + done, size_t(n)) == 0;
    done += n > 0 ? size_t(n) : 0;
  }
  ::close(fd);
  return same;
}

std::string RandomPart() {
  static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  // sizeof counts the closing NUL, so the index runs over the 62 letters and digits only.
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

fs::path FolderOf(const fs::path& target) {
  fs::path dir = target.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

bool SameEntry(const fs::path& a, const fs::path& b) {
  struct stat x, y;
  // lstat compares a link itself, not what it points to.
  return ::lstat(a.c_str(), &x) == 0 && ::lstat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}
