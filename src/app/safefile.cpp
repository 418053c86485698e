#include "app/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>

namespace {
// `copy`: what the message says of the copy an in-place save leaves when it fails.
[[noreturn]] void Fail(const char* step, const std::filesystem::path& path, int err,
                       const std::string& copy = {}) {
  throw EStreamError(std::string("cannot save ") + path.string() + " (" + step + "): " + std::strerror(err) +
                     copy);
}

// A copy of a file that no longer loaded holds no school to go back to.
std::string CopyNote(const std::filesystem::path& copy, bool damaged) {
  if (copy.empty()) return {};
  return (damaged ? "; the file was already damaged before the save; its bytes were kept in: "
                  : "; the file as it was before the save: ") +
         copy.string();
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

uint64_t IdentityHash(std::initializer_list<uint64_t> parts) {
  uint64_t h = 14695981039346656037ull;
  for (uint64_t v : parts)
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  return h;
}

// The inode with the birth time where there is one; else the inode, and the
// device where `withDevice` (the cache folder holds copies of every disk).
uint64_t NameHash(const TFileIdentity& id, bool withDevice) {
  if (id.born) return IdentityHash({uint64_t(id.ino), uint64_t(id.bornSec), uint64_t(id.bornNsec)});
  return withDevice ? IdentityHash({uint64_t(id.dev), uint64_t(id.ino)}) : IdentityHash({uint64_t(id.ino)});
}

std::string Hex16(uint64_t h) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// How a copy in the cache folder ends for the file `id`: its identity, so
// that a copy kept under one of its names is found by any.
std::string CacheSuffix(const TFileIdentity& id) { return "-" + Hex16(NameHash(id, true)) + ".kopia"; }

bool IsRegular(const std::filesystem::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameEntry(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat x, y;
  return ::lstat(a.c_str(), &x) == 0 && ::lstat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

void FillIdentity(const struct statx& sx, TFileIdentity& id) {
  id = TFileIdentity();
  id.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  id.ino = ino_t(sx.stx_ino);
  if (sx.stx_mask & STATX_BTIME) {
    id.born = true;
    id.bornSec = sx.stx_btime.tv_sec;
    id.bornNsec = sx.stx_btime.tv_nsec;
  }
}

// Whether the file holds exactly `bytes`.
bool Holds(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == bytes.size();
  std::vector<uint8_t> buf(size_t(1) << 16);
  for (size_t done = 0; same && done < bytes.size();) {
    ssize_t n = ::pread(fd, buf.data(), std::min(buf.size(), bytes.size() - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && std::memcmp(buf.data(), bytes.data() + done, size_t(n)) == 0;
    done += n > 0 ? size_t(n) : 0;
  }
  ::close(fd);
  return same;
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

bool TSafeFileLayer::IdentityOf(const std::filesystem::path& file, TFileIdentity& id) {
  struct statx sx;
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_INO | STATX_BTIME, &sx) != 0) return false;
  FillIdentity(sx, id);
  return true;
}

bool TSafeFileLayer::IdentityOf(int fd, TFileIdentity& id) {
  struct statx sx;
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return false;
  FillIdentity(sx, id);
  return true;
}

std::filesystem::path TSafeFileLayer::CopyBeside(const std::filesystem::path& target,
                                                 const TFileIdentity& id) {
  // Beside one of its names the copy is on the file's own file system: the
  // device's number is not needed, and it can change.
  char buf[40];
  std::snprintf(buf, sizeof buf, ".tarm-%08x.kopia", unsigned(NameHash(id, false)));
  return FolderOf(target) / buf;
}

std::filesystem::path TSafeFileLayer::CopyInCache(const std::filesystem::path& target,
                                                  const TFileIdentity& id) {
  const std::filesystem::path cache = CacheFolder();
  if (cache.empty()) return {};
  // The name tells the user which file it was.
  return cache / (target.filename().string().substr(0, 160) + CacheSuffix(id));
}

std::filesystem::path TSafeFileLayer::BesideIndex(const TFileIdentity& id) {
  const std::filesystem::path cache = CacheFolder();
  return cache.empty() ? cache : cache / (".beside-" + Hex16(NameHash(id, true)));
}

namespace {
// The copy the cache folder's index records for the file `id`, kept beside
// another of its names: only this user's copy of that very file, since
// another user may have put a file of that name there since.
std::filesystem::path IndexedBesideCopy(const TFileIdentity& id) {
  const std::filesystem::path entry = TSafeFileLayer::BesideIndex(id);
  if (entry.empty()) return {};
  std::error_code ec;
  const std::filesystem::path copy = std::filesystem::read_symlink(entry, ec);
  struct stat st;
  if (ec || copy.filename() != TSafeFileLayer::CopyBeside({}, id).filename() ||
      ::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return {};
  return copy;
}

// Records a copy just kept beside the file. Where that cannot be, the copy is
// still found beside the name it was saved by.
void IndexBesideCopy(const std::filesystem::path& copy, const TFileIdentity& id) {
  const std::filesystem::path entry = TSafeFileLayer::BesideIndex(id);
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(copy, ec).lexically_normal();
  if (entry.empty() || ec) return;
  ::mkdir(entry.parent_path().parent_path().c_str(), 0700);
  ::mkdir(entry.parent_path().c_str(), 0700);
  if (::symlink(where.c_str(), entry.c_str()) != 0 && errno == EEXIST) {
    ::unlink(entry.c_str());
    if (::symlink(where.c_str(), entry.c_str()) != 0) return;
  }
}

// A copy that has done its work, and the index entry that led to it.
void Forget(const std::filesystem::path& copy, const TFileIdentity& id) {
  ::unlink(copy.c_str());
  const std::filesystem::path entry = TSafeFileLayer::BesideIndex(id);
  std::error_code ec;
  const std::filesystem::path indexed = entry.empty() ? entry : std::filesystem::read_symlink(entry, ec);
  if (!entry.empty() && !ec && !IsRegular(indexed)) ::unlink(entry.c_str());
}

// Every copy kept for the file `id`: beside `target`, in the cache under
// whichever of its names it was saved, and beside another of its names.
std::vector<std::filesystem::path> CopiesKeptFor(const std::filesystem::path& target,
                                                 const TFileIdentity& id) {
  std::vector<std::filesystem::path> found;
  auto add = [&](const std::filesystem::path& copy) {
    if (!IsRegular(copy)) return;
    for (const std::filesystem::path& known : found)
      if (SameEntry(known, copy)) return;
    found.push_back(copy);
  };
  add(TSafeFileLayer::CopyBeside(target, id));
  const std::filesystem::path cache = CacheFolder();
  if (DIR* d = cache.empty() ? nullptr : ::opendir(cache.c_str())) {
    const std::string suffix = CacheSuffix(id);
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        add(cache / name);
    }
    ::closedir(d);
  }
  if (const std::filesystem::path indexed = IndexedBesideCopy(id); !indexed.empty()) add(indexed);
  return found;
}

// The newest of them: a save drops the older copies of its own once it has
// made a new one, but another user's may stay in a shared folder.
std::filesystem::path Newest(const std::vector<std::filesystem::path>& copies) {
  std::filesystem::path best;
  struct timespec bestTime {};
  for (const std::filesystem::path& copy : copies) {
    struct stat st;
    if (::lstat(copy.c_str(), &st) != 0) continue;
    if (best.empty() || st.st_mtim.tv_sec > bestTime.tv_sec ||
        (st.st_mtim.tv_sec == bestTime.tv_sec && st.st_mtim.tv_nsec > bestTime.tv_nsec)) {
      best = copy;
      bestTime = st.st_mtim;
    }
  }
  return best;
}

// A save that succeeded: no copy kept for the file it replaced, nor for the
// file now under the name, names an older school any more. Another user's
// copy in a shared folder may stay; it is that user's to remove.
void DropKeptCopies(const std::filesystem::path& target, const TFileIdentity* old) {
  if (old)
    for (const std::filesystem::path& copy : CopiesKeptFor(target, *old)) Forget(copy, *old);
  TFileIdentity now;
  if (!TSafeFileLayer::IdentityOf(target, now) || (old && now == *old)) return;
  for (const std::filesystem::path& copy : CopiesKeptFor(target, now)) Forget(copy, now);
}
}  // namespace

std::filesystem::path TSafeFileLayer::KeptCopyOf(const std::filesystem::path& path) {
  const std::filesystem::path target = FinalSaveTarget(path);
  struct stat st;
  TFileIdentity id;
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !IdentityOf(target, id)) return {};
  return Newest(CopiesKeptFor(target, id));
}

int64_t TSafeFileLayer::KeptAt(const std::filesystem::path& copy) {
  struct stat st;
  return ::lstat(copy.c_str(), &st) == 0 ? int64_t(st.st_mtim.tv_sec) : -1;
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
  WriteCheckedFileBytes(path, bytes, TWholeCheck());
}

void TSafeFileLayer::WriteCheckedFileBytes(const std::filesystem::path& path,
                                           const std::vector<uint8_t>& bytes, const TWholeCheck& whole) {
  const std::filesystem::path target = FinalSaveTarget(path);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("stat", target, errno);
    Replace(target, nullptr, bytes);
    DropKeptCopies(target, nullptr);
    return;
  }
  if (!S_ISREG(st.st_mode)) RefuseKind(target, st.st_mode);
  TFileIdentity id;
  if (!IdentityOf(target, id)) Fail("stat", target, errno);
  // A rename needs only the folder's permission; the file must refuse what a
  // plain write to it would refuse.
  int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (probe < 0) Fail("open", target, errno);
  ::close(probe);
  // A rename would split the links: the others would keep the old school.
  if (st.st_nlink > 1) {
    WriteInPlace(target, bytes, whole);
  } else {
    Replace(target, &st, bytes, whole);
  }
  DropKeptCopies(target, &id);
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
                             const std::vector<uint8_t>& bytes, const TWholeCheck& whole, mode_t mode) {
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
      if (old && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes, whole);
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
      return WriteInPlace(target, bytes, whole);
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  if (!plainNew && SetMode(fd, old ? old->st_mode & 07777 : mode) != 0) abandon("chmod", errno);
  // Without its access list or attributes the new file could let in whom the
  // old one kept out; written in place, the file keeps them.
  if (old && !CopyAttributes(target, fd)) {
    drop();
    return WriteInPlace(target, bytes, whole);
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

void TSafeFileLayer::WriteInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                                  const TWholeCheck& whole) {
  // Read as well as written: the old content goes into the copy first.
  int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("open", target, errno);
  std::filesystem::path copy;
  bool open = true;
  // The copy's bytes, read as any data file is; none where they cannot be.
  auto copyBytes = [&] {
    try {
      return ReadFileBytes(copy, UINT64_MAX, {});
    } catch (const EStreamError&) {
      return std::vector<uint8_t>();
    }
  };
  auto abandon = [&](const char* step, int err) {
    if (open) CloseFile(fd);
    // Judged only now, on the copy's own bytes: a good save needs no check.
    Fail(step, target, err, CopyNote(copy, !copy.empty() && whole && !whole(copyBytes())));
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) abandon("stat", errno);
  if (!S_ISREG(st.st_mode)) {
    CloseFile(fd);
    RefuseKind(target, st.st_mode);
  }
  TFileIdentity id;
  if (!IdentityOf(fd, id)) abandon("stat", errno);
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

  // The whole old file, flushed, before a byte of it is overwritten. A copy
  // an earlier save kept stays where the file no longer loads whole (that
  // save tore it) or still holds what the copy holds.
  const std::vector<std::filesystem::path> kept = CopiesKeptFor(target, id);
  const std::filesystem::path newest = Newest(kept);
  if (!newest.empty() && (Holds(newest, before) || (whole && !whole(before)))) {
    copy = newest;
  } else {
    std::string tried;
    copy = MakeCopy(target, id, before, tried);
    if (copy.empty()) {
      if (open) CloseFile(fd);
      throw EStreamError("cannot save " + target.string() +
                         " (copy): the file would be written in place, and no copy of it could be kept (" +
                         tried + "); the file is unchanged");
    }
    for (const std::filesystem::path& older : kept)
      if (!SameEntry(older, copy)) Forget(older, id);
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
  Forget(copy, id);
}

std::filesystem::path TSafeFileLayer::MakeCopy(const std::filesystem::path& target, const TFileIdentity& id,
                                               const std::vector<uint8_t>& before, std::string& tried) {
  auto note = [&](const char* where, const std::string& why) {
    tried += (tried.empty() ? "" : "; ") + std::string(where) + ", " + why;
  };
  // Only its owner may read it.
  auto keep = [&](const char* where, const std::filesystem::path& copy) {
    try {
      Replace(copy, nullptr, before, TWholeCheck(), 0600);
      return true;
    } catch (const EStreamError& e) {
      std::string why = e.what();
      if (why.rfind("cannot save ", 0) == 0) why.erase(0, 12);
      note(where, why);
      return false;
    }
  };
  // Beside the file where its folder may be written; where not, or where the
  // name is taken by a file this user may not replace (another user's copy
  // in a shared folder), in the user's own cache folder.
  const std::filesystem::path beside = CopyBeside(target, id);
  if (::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    note("beside it", beside.string() + ": " + std::strerror(errno));
  } else if (keep("beside it", beside)) {
    // The file's names in other folders find it through the index.
    IndexBesideCopy(beside, id);
    return beside;
  }
  const std::filesystem::path cache = CacheFolder();
  if (cache.empty()) {
    note("in the cache folder", "none: the user has no home folder");
    return {};
  }
  ::mkdir(cache.parent_path().c_str(), 0700);
  if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) {
    note("in the cache folder", cache.string() + ": " + std::strerror(errno));
    return {};
  }
  const std::filesystem::path inCache = CopyInCache(target, id);
  return keep("in the cache folder", inCache) ? inCache : std::filesystem::path();
}

IFileLayer& SafeFileLayer() {
  static TSafeFileLayer layer;
  return layer;
}
