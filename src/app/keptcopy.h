// The copies an in-place save keeps of the old file: which file a copy was
// kept for, where copies lie and how they are named, and when one may go.
// The rule: a new copy never takes the name of a copy of other bytes. A copy
// goes only when its bytes are what the file now holds, or when it is surely
// this file's (same device number, inode and birth time) and either the save
// made it or the save found the file torn and mended it: a device number
// names a slot, not a disk, so another disk on it (a byte copy) may show the
// same identity. Every other copy stays, whatever its name says. Without a
// birth time no identity is sure. Only this user's own regular files count
// as copies.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What tells a file from any other its file system holds or held: the inode
// and, where the file system gives it, the birth time, which a new file that
// gets a freed inode number does not share.
struct TFileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  bool born = false;  // the birth time is known
  int64_t bornSec = 0;
  uint32_t bornNsec = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// statx(2) as the layer calls it; a test gives its own identities through it.
using TStatFile = std::function<int(int dirfd, const char* path, int flags, struct statx& sx)>;

struct TKeptCopy {
  std::filesystem::path path;
  bool sure = false;  // surely kept for this very file: it may go once the file is whole
  struct timespec kept {};
};

class TKeptCopies {
 public:
  explicit TKeptCopies(TStatFile stat);

  // The identity of a file by name (links followed) or descriptor; false
  // with errno when it cannot be had. `type`, where asked, gets the file's
  // type bits (0 when the system gave none), `changed` its last change.
  bool IdentityOf(const std::filesystem::path& file, TFileIdentity& id, mode_t* type = nullptr,
                  struct timespec* changed = nullptr) const;
  bool IdentityOf(int fd, TFileIdentity& id) const;

  // Every copy of this user kept for the file `id` named `target`: beside
  // it, beside another of its names (through the index), in the state
  // folder, and in the cache folder of earlier builds. A copy that is not
  // sure matches loosely (a disk mounted under another device number, a
  // file system without birth times): it may be named, never removed.
  std::vector<TKeptCopy> Find(const std::filesystem::path& target, const TFileIdentity& id) const;
  static const TKeptCopy* Newest(const std::vector<TKeptCopy>& copies);
  // The copies in the order they are weighed for a damaged file that last
  // changed at `changed`: the sure ones newest first, those kept after that
  // change behind the others; then the loose ones newest first.
  static std::vector<TKeptCopy> InPreference(std::vector<TKeptCopy> copies, const struct timespec& changed);

  // Where a new copy of `bytes` may go beside the file: its name, where that
  // is free or holds these very bytes; else empty, `why` (technical and the
  // planner's) saying the name is taken.
  std::filesystem::path BesidePlace(const std::filesystem::path& target, const TFileIdentity& id,
                                    const std::vector<uint8_t>& bytes, std::string& why,
                                    std::string& whyShown) const;
  // The same in the state folder, made where it is missing; a name of its
  // own where the first one holds other bytes. Empty with `why` when the
  // folder cannot be had or may not be trusted (owned by another user, or
  // open to others' writes).
  std::filesystem::path StatePlace(const std::filesystem::path& target, const TFileIdentity& id,
                                   const std::vector<uint8_t>& bytes, std::string& why,
                                   std::string& whyShown) const;
  // Records a copy just kept beside the file, for its names in other folders.
  // A link already under the name gives way only where its copy is gone.
  void Index(const std::filesystem::path& copy, const TFileIdentity& id) const;

  // Removes the copy if it may go: surely this file's where `mended` (the
  // save made it, or found the file torn and mended it), or holding one of
  // `elsewhere` (bytes the file now holds); and the index links that led to
  // it, with those whose copy is gone from a folder that is there. True
  // when it went.
  bool Drop(const TKeptCopy& copy, bool mended,
            const std::vector<const std::vector<uint8_t>*>& elsewhere) const;

  // The names, for the layer and its tests.
  static std::filesystem::path BesideName(const std::filesystem::path& target, const TFileIdentity& id);
  // That copy's name without its folder.
  static std::string BesideFileName(const TFileIdentity& id);
  static std::filesystem::path StateName(const std::filesystem::path& target, const TFileIdentity& id);
  static std::filesystem::path IndexName(const TFileIdentity& id);
  // $XDG_STATE_HOME/tarmino (an absolute one), else ~/.local/state/tarmino.
  static std::filesystem::path StateFolder();
  // Where earlier builds kept copies and index links: ~/.cache/tarmino.
  static std::filesystem::path OldCacheFolder();

 private:
  bool Own(const std::filesystem::path& p, struct stat& st) const;
  bool OnDevice(const std::filesystem::path& copy, dev_t dev) const;
  void AddIndexed(const std::filesystem::path& folder, bool old, const TFileIdentity& id,
                  std::vector<TKeptCopy>& found) const;
  void AddState(const std::filesystem::path& folder, bool old, const std::filesystem::path& target,
                const TFileIdentity& id, std::vector<TKeptCopy>& found) const;
  TStatFile stat_;
};
