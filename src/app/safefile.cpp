#include "app/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {
[[noreturn]] void Fail(const char* step, const std::filesystem::path& path, int err) {
  throw EStreamError(std::string("cannot save ") + path.string() + " (" + step + "): " + std::strerror(err));
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  std::filesystem::path dir = target.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

// What a plain create would give a new name.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// A save killed before its rename leaves its named temporary file; the next
// save of the same target removes those of its own pattern (never a file of
// another user's, who may be saving it now).
void RemoveLeftovers(const std::filesystem::path& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const uid_t me = ::geteuid();
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::filesystem::path p = dir / name;
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me) ::unlink(p.c_str());
  }
  ::closedir(d);
}

void SyncFolder(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself on the disk; the file is safe either way
  ::close(fd);
}
}  // namespace

std::filesystem::path FinalSaveTarget(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  // As many hops as the system itself follows; a longer chain or a loop then
  // fails at the stat with the system's own reason.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    std::filesystem::path link = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

std::string TSafeFileLayer::TempPrefix(const std::filesystem::path& target) {
  // A hash of the name keeps the temporary name short (a name of 255 bytes
  // leaves no room to add to it) and still tells whose leftover a file is.
  uint32_t h = 2166136261u;
  for (unsigned char c : target.filename().string()) h = (h ^ c) * 16777619u;
  char buf[32];
  std::snprintf(buf, sizeof buf, ".tarm-%08x-", h);
  return buf;
}

int TSafeFileLayer::CreateTemp(const std::string& dir, const std::string& prefix, std::string& name) {
  name.clear();
  if (unnamedTemp_) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only a system or file system without unnamed files falls back.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
  std::string templ = (std::filesystem::path(dir) / (prefix + "XXXXXX")).string();
  int fd = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd >= 0) name = templ;
  return fd;
}

int TSafeFileLayer::SetOwner(int fd, uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); }
int TSafeFileLayer::SetMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
ssize_t TSafeFileLayer::WriteSome(int fd, const uint8_t* data, size_t n) { return ::write(fd, data, n); }
int TSafeFileLayer::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int TSafeFileLayer::Flush(int fd) { return ::fsync(fd); }
int TSafeFileLayer::CloseFile(int fd) { return ::close(fd); }
int TSafeFileLayer::LinkTemp(int fd, const std::string& name) {
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  // No /proc: the descriptor itself, which needs the right to read any file.
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}
int TSafeFileLayer::RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

void TSafeFileLayer::WriteAll(int fd, const std::vector<uint8_t>& bytes,
                              const std::function<void(const char*, int)>& fail) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write", n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
}

void TSafeFileLayer::WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path target = FinalSaveTarget(path);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("stat", target, errno);
    Replace(target, nullptr, bytes);
    return;
  }
  if (S_ISDIR(st.st_mode)) Fail("open", target, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    // A device or a pipe takes the bytes as a plain write gives them.
    WriteInPlace(target, bytes);
    return;
  }
  // A rename needs only the folder's permission; the file must refuse what a
  // plain write to it would refuse.
  int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (probe < 0) Fail("open", target, errno);
  ::close(probe);
  // A rename would split the links: the others would keep the old school.
  if (st.st_nlink > 1) {
    WriteInPlace(target, bytes);
    return;
  }
  Replace(target, &st, bytes);
}

void TSafeFileLayer::Replace(const std::filesystem::path& target, const struct stat* old,
                             const std::vector<uint8_t>& bytes) {
  const std::filesystem::path dir = FolderOf(target);
  const std::string prefix = TempPrefix(target);
  RemoveLeftovers(dir, prefix);

  std::string temp;
  int fd = CreateTemp(dir.string(), prefix, temp);
  if (fd < 0) {
    // A folder the user may not write still lets the file itself be written.
    if (old && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes);
    Fail("create", target, errno);
  }
  bool open = true;
  auto drop = [&] {
    if (open) CloseFile(fd);
    open = false;
    if (!temp.empty()) ::unlink(temp.c_str());
  };
  auto abandon = [&](const char* step, int err) {
    drop();
    Fail(step, target, err);
  };

  if (old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) abandon("stat", errno);
    if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
        SetOwner(fd, old->st_uid, old->st_gid) != 0) {
      // Only the superuser gives a file away: rather than change who owns
      // the file, write it where it is.
      if (errno != EPERM) abandon("chown", errno);
      drop();
      return WriteInPlace(target, bytes);
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  if (SetMode(fd, old ? old->st_mode & 07777 : NewFileMode()) != 0) abandon("chmod", errno);
  WriteAll(fd, bytes, abandon);
  if (Flush(fd) != 0) abandon("flush", errno);
  if (temp.empty()) {
    // The unnamed file gets a name only now, so a save killed before this
    // point leaves nothing behind.
    int tries = 0;
    for (;;) {
      std::string name = (dir / (prefix + RandomSuffix())).string();
      if (LinkTemp(fd, name) == 0) {
        temp = name;
        break;
      }
      if (errno != EEXIST || ++tries == 100) abandon("link", errno);
    }
  }
  open = false;
  if (CloseFile(fd) != 0) abandon("close", errno);
  if (RenameFile(temp, target.string()) != 0) abandon("rename", errno);
  SyncFolder(dir);
}

void TSafeFileLayer::WriteInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("open", target, errno);
  bool open = true;
  auto abandon = [&](const char* step, int err) {
    if (open) CloseFile(fd);
    Fail(step, target, err);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) abandon("stat", errno);
  const bool regular = S_ISREG(st.st_mode);
  // The room first: a full disk then fails the save before a byte of the old
  // school is overwritten.
  if (regular && off_t(bytes.size()) > st.st_size) {
    int err = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (err != 0 && err != EOPNOTSUPP && err != EINVAL) abandon("allocate", err);
  }
  WriteAll(fd, bytes, abandon);
  if (regular && Truncate(fd, off_t(bytes.size())) != 0) abandon("truncate", errno);
  if (regular && Flush(fd) != 0) abandon("flush", errno);
  open = false;
  if (CloseFile(fd) != 0) abandon("close", errno);
}

IFileLayer& SafeFileLayer() {
  static TSafeFileLayer layer;
  return layer;
}
