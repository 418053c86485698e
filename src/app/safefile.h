// The program's disk for its data files: a file is written whole into a
// temporary file beside it, flushed to the disk and only then renamed over the
// old one, so a save that fails at any step leaves the previous file as it was.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "data/kelto.h"

class TSafeFileLayer : public PlainFileLayer {
 public:
  // Throws EStreamError when any step fails; the old file and the folder are
  // then as before (no temporary file is left behind).
  void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) override;

 protected:
  // The steps, each as the system call it wraps (-1 and errno on failure), so
  // that a test can make any one of them fail.
  virtual int CreateTemp(std::string& pathTemplate);  // mkstemp
  virtual ssize_t WriteSome(int fd, const uint8_t* data, size_t n);
  virtual int Flush(int fd);  // fsync
  virtual int CloseFile(int fd);
  virtual int RenameFile(const std::string& from, const std::string& to);
};

// The one the program saves through.
IFileLayer& SafeFileLayer();
