// The program's disk for its data files: a file is written whole into a
// temporary file beside it, flushed to the disk and only then renamed over the
// old one, so a save that fails at any step leaves the previous file as it was.
// Where a rename would change what the file is (another owner, more than one
// hard link, a folder the user may not write, attributes or an access list
// that cannot be carried over) the image is written over the file in place
// instead, after a whole copy of the old file is flushed beside it (or in the
// user's state folder); app/keptcopy.h says where copies lie and when one may go.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/keptcopy.h"
#include "data/kelto.h"

class TSafeFileLayer : public PlainFileLayer {
 public:
  // Throws EStreamError naming the step and the system's reason when any step
  // fails (what() for the log, Shown() in the planner's words): whether the
  // file is unchanged or was written only in part, and then the copy of the
  // old file that stays. Anything but a regular file (or a new name) is refused.
  void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) override;
  // An earlier copy stays, rather than take bytes of the file that fail
  // `whole` (a save before tore it).
  void WriteCheckedFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                             const TWholeCheck& whole) override;
  // The copies interrupted in-place saves left of the file `path` names,
  // whichever of its names each was saved by: those surely kept for that
  // very file newest first (any kept after the file last changed behind
  // the others), then the loose matches newest first.
  std::vector<std::filesystem::path> KeptCopiesOf(const std::filesystem::path& path) override;
  // The one of them a failed load names.
  std::filesystem::path KeptCopyOf(const std::filesystem::path& path) override;
  // The copy's modification time: it is written once, when it is kept.
  int64_t KeptAt(const std::filesystem::path& copy) override;

  // The name pattern of this layer's temporary files for a target: a short
  // prefix in the target's folder, whatever the target's name's length.
  static std::string TempPrefix(const std::filesystem::path& target);

 protected:
  // The steps, each as the system call it wraps (-1 and errno on failure), so
  // that a test can make any one of them fail.
  // A temporary file in the folder, created with `mode` (the umask or the
  // folder's default access list applied): unnamed where the system allows
  // (`name` left empty), else under `prefix` plus six random characters.
  virtual int CreateTemp(const std::string& dir, const std::string& prefix, std::string& name, mode_t mode);
  // open(O_TMPFILE); a file system without unnamed files fails it.
  virtual int OpenUnnamed(const std::string& dir, mode_t mode);
  virtual int SetAttribute(int fd, const char* name, const void* value, size_t size);  // fsetxattr
  virtual int SetOwner(int fd, uid_t uid, gid_t gid);                                  // fchown
  virtual int SetMode(int fd, mode_t mode);                                            // fchmod
  virtual ssize_t WriteSome(int fd, const uint8_t* data, size_t n);
  virtual int Truncate(int fd, off_t length);  // ftruncate, in place only
  virtual int Flush(int fd);                   // fsync
  virtual int CloseFile(int fd);
  // Gives the unnamed temporary file a name just before the rename.
  virtual int LinkTemp(int fd, const std::string& name);
  virtual int RenameFile(const std::string& from, const std::string& to);
  virtual ssize_t ReadSome(int fd, uint8_t* data, size_t n, off_t at);  // pread, in place only
  // statx: every identity the layer takes, of the file (by name or
  // descriptor) and of its copies, comes from here.
  virtual int StatFile(int dirfd, const char* path, int flags, struct statx& sx);
  // The kept copies as this layer sees the files' identities.
  TKeptCopies Copies();
  // Whether CreateTemp tries the unnamed file first; a test turns it off to
  // meet a system without it.
  bool unnamedTemp_ = true;

 private:
  // `old` null: a new file of `mode`, with none as a plain create makes it;
  // else the old file's owner, mode and attributes are carried over, and
  // where they cannot be it goes in place.
  // `whole` judges the file's old bytes where the save goes in place.
  void Replace(const std::filesystem::path& target, const struct stat* old, const std::vector<uint8_t>& bytes,
               const TWholeCheck& whole = TWholeCheck(), mode_t mode = 0);
  void WriteInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                    const TWholeCheck& whole);
  // A new copy of `before`, beside the file and else in the state folder;
  // empty when neither took it, `tried` then saying where and why
  // (technical, and `triedShown` in the planner's words).
  std::filesystem::path MakeCopy(const std::filesystem::path& target, const TFileIdentity& id,
                                 const std::vector<uint8_t>& before, std::string& tried,
                                 std::string& triedShown);
  // Whether the file as the save finds it fails `whole` (an earlier save
  // tore it); judged only where a copy surely its own was kept, the file
  // read as a data file is. Never for a save without a check.
  bool FoundTorn(const std::filesystem::path& target, const TFileIdentity& id, const TWholeCheck& whole);
  // After a good save: the copies kept for the file that may go now, those
  // surely its own too where the save found it `torn`.
  void DropKeptCopies(const std::filesystem::path& target, const TFileIdentity* old,
                      const std::vector<uint8_t>& bytes, bool torn);
  // Whether every extended attribute (the access list among them) of `from`
  // now stands on the new file, and nothing more.
  bool CopyAttributes(const std::filesystem::path& from, int fd);
  // Every byte, an interrupted write retried; `fail` throws, `done` saying
  // how many were written.
  void WriteAll(int fd, const std::vector<uint8_t>& bytes,
                const std::function<void(const char*, int, size_t done)>& fail);
};

// The file a save through `path` writes: the end of a chain of links, which
// need not exist yet (a dangling link), so that every link stays a link.
std::filesystem::path FinalSaveTarget(const std::filesystem::path& path);

// The one the program saves through.
IFileLayer& SafeFileLayer();
