#include "app/keptcopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/diskentry.h"

namespace fs = std::filesystem;

namespace {
const char kSuffix[] = ".kopia";
const char kIndexPrefix[] = ".beside-";

uint64_t IdentityHash(std::initializer_list<uint64_t> parts) {
  uint64_t h = 14695981039346656037ull;
  for (uint64_t v : parts)
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  return h;
}

// The inode with the birth time; without one the inode and the device. Earlier
// builds named copies in the cache folder and the index links by it too.
uint64_t Key(const TFileIdentity& id) {
  if (id.born) return IdentityHash({uint64_t(id.ino), uint64_t(id.bornSec), uint64_t(id.bornNsec)});
  return IdentityHash({uint64_t(id.dev), uint64_t(id.ino)});
}

std::string Hex(uint64_t v, int width) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llx", width, static_cast<unsigned long long>(v));
  return buf;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsHex(const std::string& s) {
  return !s.empty() && s.size() <= 16 && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// The part of the file's name a copy in the state folder starts with: it
// tells the user which file it was.
std::string NamePart(const fs::path& target) { return target.filename().string().substr(0, 160); }

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') {
    const passwd* pw = ::getpwuid(::geteuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  return home ? fs::path(home) : fs::path();
}

// The copy's place with its folder's links resolved, as an index link records it.
fs::path Resolved(const fs::path& copy) {
  char* real = ::realpath(FolderOf(copy).c_str(), nullptr);
  if (!real) return {};
  fs::path out = fs::path(real) / copy.filename();
  std::free(real);
  return out;
}

template <typename F>
void EachEntry(const fs::path& folder, F f) {
  DIR* d = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) f(std::string(e->d_name));
  ::closedir(d);
}

// Whether an index link's copy is surely gone: its folder is there and no
// longer holds it. A folder that is not there (a disk unplugged) may come
// back with the copy.
bool CopyGone(const fs::path& copy) {
  struct stat st;
  if (::lstat(copy.c_str(), &st) == 0 || errno != ENOENT) return false;
  return ::stat(FolderOf(copy).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The state folder, made 0700 where it is missing (its parents too); empty
// with the reason (technical, naming the folder, and the planner's) when it
// cannot be had or another user could reach into it.
fs::path TrustedStateFolder(std::string& why, std::string& whyShown) {
  const fs::path folder = TKeptCopies::StateFolder();
  auto refuse = [&](const std::string& technical, const std::string& shown) {
    why = folder.string() + ": " + technical;
    whyShown = shown;
    return fs::path();
  };
  if (folder.empty()) {
    why = "none: the user has no home folder";
    whyShown = "brak folderu domowego";
    return {};
  }
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return refuse(strerrordesc_np(errno), std::strerror(errno));
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return refuse(strerrordesc_np(errno), std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return refuse(strerrordesc_np(ENOTDIR), std::strerror(ENOTDIR));
  if (st.st_uid != ::geteuid()) return refuse("owned by another user", "folder należy do innego użytkownika");
  if (st.st_mode & 022) return refuse("others may write to it", "inni mogą zapisywać w tym folderze");
  return folder;
}
}  // namespace

TKeptCopies::TKeptCopies(TStatFile stat) : stat_(std::move(stat)) {}

namespace {
bool FromStatx(int rc, const struct statx& sx, TFileIdentity& id) {
  if (rc != 0) return false;
  id = TFileIdentity();
  id.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  id.ino = ino_t(sx.stx_ino);
  if (sx.stx_mask & STATX_BTIME) {
    id.born = true;
    id.bornSec = sx.stx_btime.tv_sec;
    id.bornNsec = sx.stx_btime.tv_nsec;
  }
  return true;
}
}  // namespace

bool TKeptCopies::IdentityOf(const fs::path& file, TFileIdentity& id, mode_t* type,
                             struct timespec* changed) const {
  struct statx sx {};
  if (!FromStatx(stat_(AT_FDCWD, file.c_str(), 0, sx), sx, id)) return false;
  if (type) *type = (sx.stx_mask & STATX_TYPE) ? mode_t(sx.stx_mode & S_IFMT) : 0;
  if (changed) *changed = {sx.stx_mtime.tv_sec, long(sx.stx_mtime.tv_nsec)};
  return true;
}

bool TKeptCopies::IdentityOf(int fd, TFileIdentity& id) const {
  struct statx sx {};
  return FromStatx(stat_(fd, "", AT_EMPTY_PATH, sx), sx, id);
}

fs::path TKeptCopies::StateFolder() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tarmino";
  const fs::path home = HomeFolder();
  return home.empty() ? home : home / ".local" / "state" / "tarmino";
}

fs::path TKeptCopies::OldCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tarmino";
  const fs::path home = HomeFolder();
  return home.empty() ? home : home / ".cache" / "tarmino";
}

std::string TKeptCopies::BesideFileName(const TFileIdentity& id) {
  // Beside one of its names the copy is on the file's own disk, whose device
  // number the copy itself gives: the name leaves it out, as it can change.
  const uint64_t h = id.born ? Key(id) : IdentityHash({uint64_t(id.ino)});
  char buf[40];
  std::snprintf(buf, sizeof buf, ".tarm-%08x%s", unsigned(h), kSuffix);
  return buf;
}

fs::path TKeptCopies::BesideName(const fs::path& target, const TFileIdentity& id) {
  return FolderOf(target) / BesideFileName(id);
}

fs::path TKeptCopies::StateName(const fs::path& target, const TFileIdentity& id) {
  const fs::path folder = StateFolder();
  if (folder.empty()) return {};
  // The device goes with the copy: only a copy of this very disk is surely the file's.
  std::string name = NamePart(target);
  name += '-';
  name += Hex(Key(id), 16);
  name += '-';
  name += Hex(uint64_t(id.dev), 1);
  name += kSuffix;
  return folder / name;
}

fs::path TKeptCopies::IndexName(const TFileIdentity& id) {
  const fs::path folder = StateFolder();
  return folder.empty() ? folder : folder / (kIndexPrefix + Hex(Key(id), 16));
}

bool TKeptCopies::Own(const fs::path& p, struct stat& st) const {
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool TKeptCopies::OnDevice(const fs::path& copy, dev_t dev) const {
  struct statx sx {};
  TFileIdentity of;
  return FromStatx(stat_(AT_FDCWD, copy.c_str(), AT_SYMLINK_NOFOLLOW, sx), sx, of) && of.dev == dev;
}

void TKeptCopies::AddIndexed(const fs::path& folder, bool old, const TFileIdentity& id,
                             std::vector<TKeptCopy>& found) const {
  // Followed only where the identity is sure, and only to a copy on the
  // file's own disk: another user may have put a file under that name since.
  if (!id.born) return;
  const std::string name = kIndexPrefix + Hex(Key(id), 16);
  const std::string copyName = BesideFileName(id);
  EachEntry(folder, [&](const std::string& entry) {
    if (entry != name &&
        !(entry.size() == name.size() + 7 && entry.compare(0, name.size() + 1, name + "-") == 0))
      return;
    std::error_code ec;
    const fs::path copy = fs::read_symlink(folder / entry, ec);
    struct stat st;
    if (ec || copy.filename() != copyName || !Own(copy, st) || !OnDevice(copy, id.dev)) return;
    // An earlier build's link may be named by, never taken away.
    found.push_back({copy, !old, st.st_mtim});
  });
}

void TKeptCopies::AddState(const fs::path& folder, bool old, const fs::path& target, const TFileIdentity& id,
                           std::vector<TKeptCopy>& found) const {
  const std::string key = Hex(Key(id), 16);
  const std::string namePart = NamePart(target);
  EachEntry(folder, [&](const std::string& entry) {
    if (!EndsWith(entry, kSuffix)) return;
    const std::string stem = entry.substr(0, entry.size() - (sizeof kSuffix - 1));
    bool sure = false;
    if (EndsWith(stem, "-" + key)) {
      // An earlier build's: the device was not recorded.
    } else {
      const size_t dash = stem.rfind('-');
      if (old || dash == std::string::npos || !IsHex(stem.substr(dash + 1)) ||
          !EndsWith(stem.substr(0, dash), "-" + key))
        return;
      sure = id.born && std::strtoull(stem.c_str() + dash + 1, nullptr, 16) == uint64_t(id.dev);
    }
    // Without a birth time the key is only the device and a number that a
    // new file may take: the name must be the file's as well.
    if (!id.born && !(entry.compare(0, namePart.size(), namePart) == 0 && entry.size() > namePart.size() &&
                      (entry[namePart.size()] == '-' || entry[namePart.size()] == '~')))
      return;
    struct stat st;
    if (Own(folder / entry, st)) found.push_back({folder / entry, sure, st.st_mtim});
  });
}

std::vector<TKeptCopy> TKeptCopies::Find(const fs::path& target, const TFileIdentity& id) const {
  std::vector<TKeptCopy> all;
  const fs::path beside = BesideName(target, id);
  struct stat st;
  if (Own(beside, st)) all.push_back({beside, id.born && OnDevice(beside, id.dev), st.st_mtim});
  AddIndexed(StateFolder(), false, id, all);
  AddIndexed(OldCacheFolder(), true, id, all);
  AddState(StateFolder(), false, target, id, all);
  AddState(OldCacheFolder(), true, target, id, all);
  std::vector<TKeptCopy> found;
  for (const TKeptCopy& c : all) {
    auto known = std::find_if(found.begin(), found.end(),
                              [&](const TKeptCopy& k) { return SameEntry(k.path, c.path); });
    if (known == found.end())
      found.push_back(c);
    else
      known->sure = known->sure || c.sure;
  }
  return found;
}

namespace {
bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}
bool Newer(const TKeptCopy& a, const TKeptCopy& b) { return Later(a.kept, b.kept); }
}  // namespace

std::vector<TKeptCopy> TKeptCopies::InPreference(std::vector<TKeptCopy> copies,
                                                 const struct timespec& changed) {
  // A copy kept after the file last changed was not kept for the damage the
  // file shows: a byte copy of its disk on the same device number kept it.
  auto rank = [&](const TKeptCopy& c) { return c.sure ? (Later(c.kept, changed) ? 1 : 0) : 2; };
  std::stable_sort(copies.begin(), copies.end(), [&](const TKeptCopy& a, const TKeptCopy& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : Newer(a, b);
  });
  return copies;
}

const TKeptCopy* TKeptCopies::Newest(const std::vector<TKeptCopy>& copies) {
  const TKeptCopy* best = nullptr;
  for (const TKeptCopy& c : copies)
    if (!best || Newer(c, *best)) best = &c;
  return best;
}

fs::path TKeptCopies::BesidePlace(const fs::path& target, const TFileIdentity& id,
                                  const std::vector<uint8_t>& bytes, std::string& why,
                                  std::string& whyShown) const {
  const fs::path name = BesideName(target, id);
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  // A copy of other bytes stays, whoever's it is: a device number names a
  // slot, and another disk on it may show this file's identity.
  if (Own(name, st) && FileHolds(name, bytes)) return name;
  why = name.string() + ": the name is taken by another file";
  whyShown = "nazwa kopii jest zajęta przez inny plik";
  return {};
}

fs::path TKeptCopies::StatePlace(const fs::path& target, const TFileIdentity& id,
                                 const std::vector<uint8_t>& bytes, std::string& why,
                                 std::string& whyShown) const {
  const fs::path folder = TrustedStateFolder(why, whyShown);
  if (folder.empty()) return {};
  const fs::path first = StateName(target, id);
  struct stat st;
  if (::lstat(first.c_str(), &st) != 0 && errno == ENOENT) return first;
  if (Own(first, st) && FileHolds(first, bytes)) return first;
  // Taken by a copy this one may not replace: a name of its own.
  const std::string rest = first.filename().string().substr(NamePart(target).size());
  for (int tries = 0; tries < 100; ++tries) {
    const fs::path other = folder / (NamePart(target) + "~" + RandomPart() + rest);
    if (::lstat(other.c_str(), &st) != 0 && errno == ENOENT) return other;
  }
  why = first.string() + ": " + strerrordesc_np(EEXIST);
  whyShown = std::strerror(EEXIST);
  return {};
}

void TKeptCopies::Index(const fs::path& copy, const TFileIdentity& id) const {
  if (!id.born) return;
  std::string why, whyShown;
  if (TrustedStateFolder(why, whyShown).empty())
    return;  // the copy is still found beside the name it was saved by
  const fs::path where = Resolved(copy);
  if (where.empty()) return;
  const fs::path first = IndexName(id);
  for (int tries = 0; tries < 100; ++tries) {
    const fs::path entry = tries == 0 ? first : fs::path(first.string() + "-" + RandomPart());
    if (::symlink(where.c_str(), entry.c_str()) == 0 || errno != EEXIST) return;
    std::error_code ec;
    const fs::path to = fs::read_symlink(entry, ec);
    if (!ec && to == where) return;
    // A link whose copy is gone (removed by hand) gives way; one that leads
    // to a copy that stays, or into a folder that is not there, keeps it found.
    if (!ec && CopyGone(to)) {
      ::unlink(entry.c_str());
      if (::symlink(where.c_str(), entry.c_str()) == 0 || errno != EEXIST) return;
    }
  }
}

bool TKeptCopies::Drop(const TKeptCopy& copy, bool mended,
                       const std::vector<const std::vector<uint8_t>*>& elsewhere) const {
  bool may = copy.sure && mended;
  for (const std::vector<uint8_t>* bytes : elsewhere) may = may || FileHolds(copy.path, *bytes);
  if (!may) return false;
  const fs::path where = Resolved(copy.path);
  if (::unlink(copy.path.c_str()) != 0) return false;
  for (const fs::path& folder : {StateFolder(), OldCacheFolder()})
    EachEntry(folder, [&](const std::string& entry) {
      if (entry.compare(0, sizeof kIndexPrefix - 1, kIndexPrefix) != 0) return;
      std::error_code ec;
      const fs::path to = fs::read_symlink(folder / entry, ec);
      // Its own link, or one whose copy is gone; never one to a copy that
      // stays or may come back.
      if (!ec && ((!where.empty() && to == where) || CopyGone(to))) ::unlink((folder / entry).c_str());
    });
  return true;
}
