#include "app/safefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/diskentry.h"
#include "data/archive.h"

namespace {
// The planner's words for each step a save can fail at.
const char* StepShown(const char* step) {
  static const struct {
    const char* step;
    const char* shown;
  } kSteps[] = {
      {"stat", "odczyt danych pliku"},
      {"open", "otwarcie pliku"},
      {"create", "utworzenie pliku"},
      {"chown", "nadanie właściciela"},
      {"chmod", "nadanie uprawnień"},
      {"write", "zapis"},
      {"flush", "zapis na dysk"},
      {"link", "nadanie nazwy"},
      {"close", "zamknięcie pliku"},
      {"rename", "zamiana plików"},
      {"read", "odczyt pliku"},
      {"allocate", "rezerwacja miejsca"},
      {"seek", "zapis"},
      {"truncate", "skrócenie pliku"},
      {"copy", "kopia pliku"},
  };
  for (const auto& s : kSteps)
    if (std::strcmp(s.step, step) == 0) return s.shown;
  return step;
}

const char kSchoolUnsaved[] = " Szkoła w programie jest cała, ale niezapisana.";

// What a failed save did to the file, and the copy its message names.
struct TOutcome {
  enum Holding { AsItWas, DamagedBytes, EarlierSchool, Unreadable };
  bool changed = false;  // some of the new bytes went into the file
  std::filesystem::path copy;
  Holding holding = AsItWas;
};

// A step that failed: the message in both words, and the step for a caller
// that says where it tried.
struct ESaveStep : EStreamError {
  ESaveStep(const std::string& technical, const std::string& shown, const char* s, int err)
      : EStreamError(technical, shown, err), step(s) {}
  const char* step;
};

[[noreturn]] void Fail(const char* step, const std::filesystem::path& path, int err,
                       const TOutcome& out = TOutcome()) {
  const std::string file = path.string(), copy = out.copy.string();
  std::string technical = "cannot save " + file + " (" + step + "): " + strerrordesc_np(err);
  const std::string fileShown = QuotedName(path), copyShown = QuotedName(out.copy);
  std::string shown = "Nie można zapisać pliku " + fileShown + ".";
  const char* restore = " Aby go przywrócić, otwórz kopię i zapisz ją pod nazwą tego pliku.";
  const char* restoreSchool = " Aby ją przywrócić, otwórz kopię i zapisz ją pod nazwą tego pliku.";
  if (!out.changed) {
    technical += "; the file is unchanged";
    shown += " Plik na dysku pozostał bez zmian.";
    // Only a copy that holds the school of a file damaged already is worth naming.
    if (!copy.empty()) {
      technical += "; it was damaged before the save, and an earlier copy holds the school: " + copy;
      shown += " Był on jednak uszkodzony już wcześniej; szkoła sprzed przerwanego zapisu jest w kopii " +
               copyShown + "." + restoreSchool;
    }
  } else {
    technical += "; the file was written only in part";
    shown += " Plik na dysku został zapisany tylko częściowo.";
    switch (out.holding) {
      case TOutcome::AsItWas:
        technical += "; the file as it was before the save: " + copy;
        shown += " Plik sprzed zapisu jest w kopii " + copyShown + "." + restore;
        break;
      case TOutcome::DamagedBytes:
        // Such a copy holds no school to go back to.
        technical += "; the file was already damaged before the save; its bytes were kept in: " + copy;
        shown += " Był on uszkodzony już przed zapisem; jego zawartość jest w kopii " + copyShown + ".";
        break;
      case TOutcome::EarlierSchool:
        technical +=
            "; the file was already damaged before the save; an earlier copy holds the school: " + copy;
        shown += " Był on uszkodzony już przed zapisem; szkoła sprzed przerwanego zapisu jest w kopii " +
                 copyShown + "." + restoreSchool;
        break;
      case TOutcome::Unreadable:
        // Never called damaged: whatever it holds, it could not be looked at.
        technical +=
            "; the file was already damaged before the save, and its earlier copy cannot be read: " + copy;
        shown += " Był on uszkodzony już przed zapisem, a kopii " + copyShown + " nie można odczytać.";
        break;
    }
  }
  shown += kSchoolUnsaved;
  shown += std::string(" (") + StepShown(step) + ": " + std::strerror(err) + ")";
  throw ESaveStep(technical, shown, step, err);
}

// Pipes, devices and sockets would block the save or take the bytes away.
[[noreturn]] void RefuseKind(const std::filesystem::path& path, mode_t mode) {
  const std::string file = path.string(), fileShown = QuotedName(path);
  if (S_ISDIR(mode))
    throw ESaveStep("cannot save " + file + " (open): " + strerrordesc_np(EISDIR),
                    "Nie można zapisać pliku " + fileShown + ": to nie plik, tylko folder." + kSchoolUnsaved,
                    "open", EISDIR);
  const bool device = S_ISCHR(mode) || S_ISBLK(mode);
  const char* kind = S_ISFIFO(mode)   ? "a named pipe"
                     : S_ISSOCK(mode) ? "a socket"
                     : device         ? "a device"
                                      : "no regular file";
  const char* kindShown = S_ISFIFO(mode)   ? "to nie plik, tylko potok nazwany"
                          : S_ISSOCK(mode) ? "to nie plik, tylko gniazdo"
                          : device         ? "to nie plik, tylko urządzenie"
                                           : "to nie jest zwykły plik";
  throw ESaveStep("cannot save " + file + " (open): it is " + kind + ", not a file",
                  "Nie można zapisać pliku " + fileShown + ": " + kindShown + "." + kSchoolUnsaved, "open",
                  EINVAL);
}

bool SameFile(const std::filesystem::path& name, int fd) {
  struct stat a, b;
  return ::lstat(name.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_ino == b.st_ino &&
         a.st_dev == b.st_dev;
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

int TSafeFileLayer::StatFile(int dirfd, const char* path, int flags, struct statx& sx) {
  return ::statx(dirfd, path, flags, STATX_TYPE | STATX_MTIME | STATX_INO | STATX_BTIME, &sx);
}

TKeptCopies TSafeFileLayer::Copies() {
  return TKeptCopies([this](int dirfd, const char* path, int flags, struct statx& sx) {
    return StatFile(dirfd, path, flags, sx);
  });
}

std::vector<std::filesystem::path> TSafeFileLayer::KeptCopiesOf(const std::filesystem::path& path) {
  const std::filesystem::path target = FinalSaveTarget(path);
  const TKeptCopies copies = Copies();
  TFileIdentity id;
  mode_t type = 0;
  struct timespec changed {};
  if (!copies.IdentityOf(target, id, &type, &changed) || !S_ISREG(type)) return {};
  std::vector<std::filesystem::path> out;
  for (const TKeptCopy& k : TKeptCopies::InPreference(copies.Find(target, id), changed))
    out.push_back(k.path);
  return out;
}

std::filesystem::path TSafeFileLayer::KeptCopyOf(const std::filesystem::path& path) {
  return KeptCopyToName(path, *this);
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
    const std::string templ = (std::filesystem::path(dir) / (prefix + RandomPart())).string();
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
ssize_t TSafeFileLayer::ReadSome(int fd, uint8_t* data, size_t n, off_t at) {
  return ::pread(fd, data, n, at);
}

void TSafeFileLayer::WriteAll(int fd, const std::vector<uint8_t>& bytes,
                              const std::function<void(const char*, int, size_t)>& fail) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write", n < 0 ? errno : ENOSPC, done);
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
    DropKeptCopies(target, nullptr, bytes, false);
    return;
  }
  if (!S_ISREG(st.st_mode)) RefuseKind(target, st.st_mode);
  TFileIdentity id;
  if (!Copies().IdentityOf(target, id)) Fail("stat", target, errno);
  // A rename needs only the folder's permission; the file must refuse what a
  // plain write to it would refuse.
  int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (probe < 0) Fail("open", target, errno);
  ::close(probe);
  const bool torn = FoundTorn(target, id, whole);
  // A rename would split the links: the others would keep the old school.
  if (st.st_nlink > 1) {
    WriteInPlace(target, bytes, whole);
  } else {
    Replace(target, &st, bytes, whole);
  }
  DropKeptCopies(target, &id, bytes, torn);
}

bool TSafeFileLayer::FoundTorn(const std::filesystem::path& target, const TFileIdentity& id,
                               const TWholeCheck& whole) {
  if (!whole) return false;
  const std::vector<TKeptCopy> kept = Copies().Find(target, id);
  if (std::none_of(kept.begin(), kept.end(), [](const TKeptCopy& k) { return k.sure; })) return false;
  try {
    return !whole(ReadFileBytes(target, kMaxArchiveBytes, {}));
  } catch (const std::exception&) {
    return false;  // not judged: the copies stay
  }
}

// No copy kept for the file it replaced, nor for the file now under the
// name, names an older school any more where it holds what the file now
// holds, or where it is surely the old file's and this save mended the tear
// it was kept for; any other stays (another user's, another disk's, one on a
// file system without birth times, one a byte copy of the disk may share).
void TSafeFileLayer::DropKeptCopies(const std::filesystem::path& target, const TFileIdentity* old,
                                    const std::vector<uint8_t>& bytes, bool torn) {
  const TKeptCopies copies = Copies();
  if (old)
    for (const TKeptCopy& copy : copies.Find(target, *old)) copies.Drop(copy, torn, {&bytes});
  TFileIdentity now;
  if (!copies.IdentityOf(target, now) || (old && now == *old)) return;
  for (const TKeptCopy& copy : copies.Find(target, now)) copies.Drop(copy, false, {&bytes});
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
  auto abandon = [&](const char* step, int err, size_t = 0) {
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
      std::string name = (dir / (prefix + RandomPart())).string();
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
  const TKeptCopies copies = Copies();
  // Read as well as written: the old content goes into the copy first.
  int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("open", target, errno);
  bool open = true;
  std::vector<uint8_t> before;
  // The copy the save keeps: made now, an earlier one holding these very
  // bytes, or an earlier one holding the school of a file damaged since.
  enum { NoCopy, Made, SameBytes, Earlier } how = NoCopy;
  TKeptCopy copy;
  TOutcome::Holding earlier = TOutcome::Unreadable;  // what the earlier copy holds
  bool allocated = false, changed = false;
  int damaged = -1;  // judged once, where it matters
  auto isDamaged = [&] {
    if (damaged < 0) damaged = whole && !whole(before);
    return damaged == 1;
  };
  // An earlier copy read as any data file is, up to the archive's limit.
  auto judge = [&](const std::filesystem::path& p) {
    try {
      return whole(ReadFileBytes(p, kMaxArchiveBytes, {})) ? TOutcome::EarlierSchool : TOutcome::DamagedBytes;
    } catch (const std::exception&) {
      return TOutcome::Unreadable;
    }
  };
  auto abandon = [&](const char* step, int err, size_t written = 0) {
    changed = changed || written > 0;
    // Room taken but no byte written: the file goes back to its length.
    struct stat now;
    if (allocated && !changed && ::fstat(fd, &now) == 0 && uint64_t(now.st_size) != before.size())
      changed = Truncate(fd, off_t(before.size())) != 0;
    if (open) CloseFile(fd);
    open = false;
    TOutcome out;
    out.changed = changed;
    if (!changed) {
      // The file is as it was: a copy of it made now has no work to do.
      if (how == Made) copies.Drop(copy, true, {});
      if (how == Earlier && earlier == TOutcome::EarlierSchool) out.copy = copy.path;
    } else {
      out.copy = copy.path;
      out.holding = how == Earlier ? earlier : isDamaged() ? TOutcome::DamagedBytes : TOutcome::AsItWas;
    }
    Fail(step, target, err, out);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) abandon("stat", errno);
  if (!S_ISREG(st.st_mode)) {
    CloseFile(fd);
    RefuseKind(target, st.st_mode);
  }
  TFileIdentity id;
  if (!copies.IdentityOf(fd, id)) abandon("stat", errno);
  try {
    before.resize(size_t(st.st_size));
  } catch (const std::bad_alloc&) {
    abandon("read", ENOMEM);
  }
  for (size_t done = 0; done < before.size();) {
    ssize_t n = ReadSome(fd, before.data() + done, before.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) abandon("read", errno);
    if (n == 0) {
      before.resize(done);  // shortened meanwhile
      break;
    }
    done += size_t(n);
  }

  // The whole old file, flushed, before a byte of it is overwritten. Where
  // the file no longer loads whole (a save tore it) an earlier copy that
  // loads serves, the file's own before a loose match; else one holding
  // these bytes; else, for a damaged file, its own earlier copy, whatever
  // it holds.
  const std::vector<TKeptCopy> kept = TKeptCopies::InPreference(copies.Find(target, id), st.st_mtim);
  std::vector<TOutcome::Holding> judged;
  if (!kept.empty() && isDamaged())
    for (const TKeptCopy& k : kept) judged.push_back(judge(k.path));
  std::vector<TKeptCopy> holding;
  for (const TKeptCopy& k : kept)
    if (FileHolds(k.path, before)) holding.push_back(k);
  const auto school = std::find(judged.begin(), judged.end(), TOutcome::EarlierSchool);
  if (school != judged.end()) {
    copy = kept[size_t(school - judged.begin())];
    earlier = TOutcome::EarlierSchool;
    how = Earlier;
  } else if (const TKeptCopy* same = TKeptCopies::Newest(holding)) {
    copy = *same;
    how = SameBytes;
  } else if (!judged.empty() && kept.front().sure) {
    copy = kept.front();
    earlier = judged.front();
    how = Earlier;
  } else {
    std::string tried, triedShown;
    copy = {MakeCopy(target, id, before, tried, triedShown), true, {}};
    if (copy.path.empty()) {
      if (open) CloseFile(fd);
      throw ESaveStep(
          "cannot save " + target.string() +
              " (copy): the file would be written in place, and no copy of it could be kept (" + tried +
              "); the file is unchanged",
          "Nie można zapisać pliku " + QuotedName(target) +
              ": przed zapisem trzeba zachować kopię pliku, a nie udało się jej zachować. Plik na "
              "dysku pozostał bez zmian." +
              kSchoolUnsaved + " (kopia " + triedShown + ")",
          "copy", 0);
    }
    how = Made;
  }

  // The room first: a full disk then fails the save before a byte of the old
  // school is overwritten.
  if (bytes.size() > before.size()) {
    allocated = true;
    int err = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (err != 0 && err != EOPNOTSUPP && err != EINVAL) abandon("allocate", err);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) abandon("seek", errno);
  WriteAll(fd, bytes, abandon);
  changed = true;
  if (Truncate(fd, off_t(bytes.size())) != 0) abandon("truncate", errno);
  if (Flush(fd) != 0) abandon("flush", errno);
  open = false;
  if (CloseFile(fd) != 0) abandon("close", errno);
  // The new content is on the disk: the copy has done its work. One that
  // holds the file as this save found it served as this save's own.
  copies.Drop(copy, true, {&bytes});
}

std::filesystem::path TSafeFileLayer::MakeCopy(const std::filesystem::path& target, const TFileIdentity& id,
                                               const std::vector<uint8_t>& before, std::string& tried,
                                               std::string& triedShown) {
  const TKeptCopies copies = Copies();
  auto note = [&](const char* where, const std::string& whereShown, const std::string& why,
                  const std::string& whyShown) {
    tried += (tried.empty() ? "" : "; ") + std::string(where) + ", " + why;
    triedShown += (triedShown.empty() ? "" : "; ") + whereShown + ": " + whyShown;
  };
  // Only its owner may read it.
  auto keep = [&](const char* where, const std::string& whereShown, const std::filesystem::path& copy) {
    try {
      Replace(copy, nullptr, before, TWholeCheck(), 0600);
      return true;
    } catch (const ESaveStep& e) {
      note(where, whereShown, copy.string() + " (" + e.step + "): " + strerrordesc_np(e.SystemError()),
           std::string(StepShown(e.step)) + ": " + std::strerror(e.SystemError()));
      return false;
    }
  };
  // Beside the file where its folder may be written and the name is free or
  // holds a copy this one may replace; else in the user's own state folder.
  std::string why, whyShown;
  const std::filesystem::path beside = TKeptCopies::BesideName(target, id);
  if (::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int err = errno;
    note("beside it", "obok pliku", beside.string() + ": " + strerrordesc_np(err), std::strerror(err));
  } else if (copies.BesidePlace(target, id, before, why, whyShown).empty()) {
    note("beside it", "obok pliku", why, whyShown);
  } else if (keep("beside it", "obok pliku", beside)) {
    // The file's names in other folders find it through the index.
    copies.Index(beside, id);
    return beside;
  }
  const std::filesystem::path folder = TKeptCopies::StateFolder();
  const std::string inState = folder.empty() ? std::string("w folderze użytkownika") : "w " + folder.string();
  const std::filesystem::path state = copies.StatePlace(target, id, before, why, whyShown);
  if (state.empty()) {
    note("in the state folder", inState, why, whyShown);
    return {};
  }
  return keep("in the state folder", inState, state) ? state : std::filesystem::path();
}

IFileLayer& SafeFileLayer() {
  static TSafeFileLayer layer;
  return layer;
}
