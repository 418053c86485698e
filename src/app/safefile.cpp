#include "app/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {
// `copy`: the whole old file an in-place save leaves when it fails.
[[noreturn]] void Fail(const char* step, const std::filesystem::path& path, int err,
                       const std::filesystem::path& copy = {}) {
  std::string text = std::string("cannot save ") + path.string() + " (" + step + "): " + std::strerror(err);
  if (!copy.empty()) text += "; the file as it was before the save: " + copy.string();
  throw EStreamError(text);
}

// Pipes, devices and sockets would block the save or take the bytes away.
[[noreturn]] void RefuseKind(const std::filesystem::path& path, mode_t mode) {
  if (S_ISDIR(mode)) Fail("open", path, EISDIR);
  const char* kind = S_ISFIFO(mode)                   ? "a named pipe"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : "no regular file";
  throw EStreamError("cannot save " + path.string() + " (open): it is " + kind + ", not a file");
}

uint64_t NameHash(const std::string& s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool SameFile(const std::filesystem::path& name, int fd) {
  struct stat a, b;
  return ::lstat(name.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_ino == b.st_ino &&
         a.st_dev == b.st_dev;
}

// The user's cache folder for the program ($XDG_CACHE_HOME, else ~/.cache).
std::filesystem::path CacheFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
      const passwd* pw = ::getpwuid(::geteuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home) return {};
    base = std::filesystem::path(home) / ".cache";
  }
  return base / "tarmino";
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  std::filesystem::path dir = target.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// A save killed before its rename leaves its named temporary file; the next
// save of the same target removes those of its own pattern. A save holds a
// lock on its temporary file until the rename, so only files whose lock can
// be taken are left over (never a file of another user's either).
void RemoveLeftovers(const std::filesystem::path& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const uid_t me = ::geteuid();
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::filesystem::path p = dir / name;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(p.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = ::open(p.c_str(), O_WRONLY | flags);
    if (fd < 0) continue;
    struct stat st;
    // The name is checked again under the lock: the save may have renamed
    // its file over the target meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(p, fd))
      ::unlink(p.c_str());
    ::close(fd);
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

std::filesystem::path TSafeFileLayer::CopyBeside(const std::filesystem::path& target) {
  char buf[40];
  std::snprintf(buf, sizeof buf, ".tarm-%08x.kopia", unsigned(NameHash(target.filename().string())));
  return FolderOf(target) / buf;
}

std::filesystem::path TSafeFileLayer::CopyInCache(const std::filesystem::path& target) {
  const std::filesystem::path cache = CacheFolder();
  if (cache.empty()) return {};
  std::error_code ec;
  std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(target, ec), ec);
  if (ec) full = target;
  // The name tells the user which file it was; the hash of the whole path
  // keeps files of one name in different folders apart.
  char hash[24];
  std::snprintf(hash, sizeof hash, "-%016llx.kopia",
                static_cast<unsigned long long>(NameHash(full.string())));
  return cache / (target.filename().string().substr(0, 160) + hash);
}

std::filesystem::path TSafeFileLayer::KeptCopyOf(const std::filesystem::path& path) {
  const std::filesystem::path target = FinalSaveTarget(path);
  for (const std::filesystem::path& copy : {CopyBeside(target), CopyInCache(target)}) {
    struct stat st;
    if (!copy.empty() && ::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return copy;
  }
  return {};
}

int TSafeFileLayer::OpenUnnamed(const std::string& dir, mode_t mode) {
  return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

int TSafeFileLayer::CreateTemp(const std::string& dir, const std::string& prefix, std::string& name,
                               mode_t mode) {
  name.clear();
  if (unnamedTemp_) {
    int fd = OpenUnnamed(dir, mode);
    // Only a system or file system without unnamed files falls back.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
  // As mkostemp, which would create every file 0600.
  for (int tries = 0; tries < 100; ++tries) {
    const std::string templ = (std::filesystem::path(dir) / (prefix + RandomSuffix())).string();
    int fd = ::open(templ.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) name = templ;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return errno = EEXIST, -1;
}

int TSafeFileLayer::SetOwner(int fd, uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); }
int TSafeFileLayer::SetMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int TSafeFileLayer::SetAttribute(int fd, const char* name, const void* value, size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}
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
  if (!S_ISREG(st.st_mode)) RefuseKind(target, st.st_mode);
  // A rename needs only the folder's permission; the file must refuse what a
  // plain write to it would refuse.
  int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (probe < 0) Fail("open", target, errno);
  ::close(probe);
  // A rename would split the links: the others would keep the old school.
  if (st.st_nlink > 1) {
    WriteInPlace(target, bytes);
    return;
  }
  Replace(target, &st, bytes);
}

bool TSafeFileLayer::CopyAttributes(const std::filesystem::path& from, int fd) {
  static const char kAcl[] = "system.posix_acl_access";
  std::vector<char> names;
  for (;;) {
    ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
    if (n < 0 && errno == ENOTSUP) n = 0;  // a file system without them
    if (n < 0) return false;
    names.resize(size_t(n));
    if (n == 0) break;
    n = ::listxattr(from.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(size_t(n));
      break;
    }
    if (errno != ERANGE) return false;  // ERANGE: one came meanwhile
  }
  bool hadAcl = false;
  std::vector<char> value;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    hadAcl = hadAcl || std::strcmp(name, kAcl) == 0;
    ssize_t n = ::getxattr(from.c_str(), name, nullptr, 0);
    if (n < 0) return false;
    value.resize(size_t(n));
    n = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (n < 0 || SetAttribute(fd, name, value.data(), size_t(n)) != 0) return false;
  }
  // The folder's default list gives a new file one the old file did not have.
  if (!hadAcl) {
    if (::fgetxattr(fd, kAcl, nullptr, 0) >= 0) return ::fremovexattr(fd, kAcl) == 0;
    if (errno != ENODATA && errno != ENOTSUP) return false;
  }
  return true;
}

void TSafeFileLayer::Replace(const std::filesystem::path& target, const struct stat* old,
                             const std::vector<uint8_t>& bytes, mode_t mode) {
  const std::filesystem::path dir = FolderOf(target);
  const std::string prefix = TempPrefix(target);
  RemoveLeftovers(dir, prefix);

  // A new file is created as a plain create makes it, the folder's default
  // access list applied; a mode set afterwards would narrow that list's mask.
  const bool plainNew = !old && !mode;
  std::string temp;
  int fd = -1;
  for (int tries = 0;; ++tries) {
    fd = CreateTemp(dir.string(), prefix, temp, plainNew ? 0666 : 0600);
    if (fd < 0) {
      // A folder the user may not write still lets the file itself be written.
      if (old && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes);
      Fail("create", target, errno);
    }
    // Held until the rename, so that another save's clean-up leaves the file
    // alone; a file system without locks has no clean-up either.
    ::flock(fd, LOCK_EX);
    // Another save's clean-up may have taken the name before the lock.
    if (temp.empty() || SameFile(temp, fd)) break;
    CloseFile(fd);
    if (tries == 100) Fail("create", target, EEXIST);
  }
  // The lock lasts while this duplicate is open, past the close the steps
  // check.
  const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  bool open = true;
  auto drop = [&] {
    if (open) CloseFile(fd);
    open = false;
    if (!temp.empty()) ::unlink(temp.c_str());
    if (lock >= 0) ::close(lock);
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
  if (!plainNew && SetMode(fd, old ? old->st_mode & 07777 : mode) != 0) abandon("chmod", errno);
  // Without its access list or attributes the new file could let in whom the
  // old one kept out; written in place, the file keeps them.
  if (old && !CopyAttributes(target, fd)) {
    drop();
    return WriteInPlace(target, bytes);
  }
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
  if (lock >= 0) ::close(lock);
  SyncFolder(dir);
}

void TSafeFileLayer::WriteInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
  // Read as well as written: the old content goes into the copy first.
  int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("open", target, errno);
  std::filesystem::path copy;
  bool open = true;
  auto abandon = [&](const char* step, int err) {
    if (open) CloseFile(fd);
    Fail(step, target, err, copy);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) abandon("stat", errno);
  if (!S_ISREG(st.st_mode)) {
    CloseFile(fd);
    RefuseKind(target, st.st_mode);
  }
  std::vector<uint8_t> before;
  try {
    before.resize(size_t(st.st_size));
  } catch (const std::bad_alloc&) {
    abandon("copy", ENOMEM);
  }
  for (size_t done = 0; done < before.size();) {
    ssize_t n = ::pread(fd, before.data() + done, before.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) abandon("copy", errno);
    if (n == 0) {
      before.resize(done);  // shortened meanwhile
      break;
    }
    done += size_t(n);
  }

  // The whole old file, flushed, before a byte of it is overwritten: beside
  // it where its folder may be written, else in the user's cache folder. Only
  // its owner may read it.
  const std::filesystem::path dir = FolderOf(target);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
    copy = CopyBeside(target);
  } else {
    const std::filesystem::path cache = CacheFolder();
    if (cache.empty()) abandon("copy", ENOENT);
    ::mkdir(cache.parent_path().c_str(), 0700);
    if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) abandon("copy", errno);
    copy = CopyInCache(target);
  }
  try {
    Replace(copy, nullptr, before, 0600);
  } catch (const EStreamError& e) {
    copy.clear();
    if (open) CloseFile(fd);
    throw EStreamError(std::string("cannot save ") + target.string() + " (copy): " + e.what());
  }

  // The room first: a full disk then fails the save before a byte of the old
  // school is overwritten.
  if (off_t(bytes.size()) > st.st_size) {
    int err = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (err != 0 && err != EOPNOTSUPP && err != EINVAL) abandon("allocate", err);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) abandon("seek", errno);
  WriteAll(fd, bytes, abandon);
  if (Truncate(fd, off_t(bytes.size())) != 0) abandon("truncate", errno);
  if (Flush(fd) != 0) abandon("flush", errno);
  open = false;
  if (CloseFile(fd) != 0) abandon("close", errno);
  // The new content is on the disk: the copy has done its work.
  ::unlink(copy.c_str());
}

IFileLayer& SafeFileLayer() {
  static TSafeFileLayer layer;
  return layer;
}
