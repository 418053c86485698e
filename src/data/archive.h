// Loading and saving the whole archive: the directory, the version byte, the
// five sections, the automaton's jobs and the trailer's window records, in
// their order. Files are read whole into memory and written from a complete
// image; a load goes into a set of data objects of its own that replaces the
// live one only when the whole file has been read and checked.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/kelto.h"
#include "data/school.h"
#include "data/trailer.h"

constexpr int kArchiveOwn = 1;      // ".tmr"
constexpr int kArchiveSkorwel = 5;  // ".pro", import
constexpr int8_t kArchiveVersion = 56;

// Kind 1 reads 40..52 and 55..56, kind 5 reads 55..56.
bool IsAcceptedVersion(int kind, int8_t version);

struct TLoadResult {
  bool ok = false;
  int8_t version = 0;           // the file's version byte (0 when the file had none)
  bool trailerRead = false;     // the main window's rectangle, the window layouts and the plan options came
  bool newRecordsRead = false;  // and so did ffautomat's layout, the HTML settings and ffplansal's layout
  std::string failure;          // why it failed, for a log; the user sees the numbered messages
  explicit operator bool() const { return ok; }
};

// Reads a whole archive image of the kind (1 own file, 5 Skorwel import).
// The sections are read into a new set of data objects that starts as a copy
// of the live one, so whatever the file does not carry (an absent section, the
// fields an older version or an import lacks) keeps its value; the set is
// checked and only then replaces the live objects. For kind 1 `trailer` then
// takes the window records the file carries and keeps the others.
// On success Prog's `modified` is 0 and `fileVersion` the file's version.
// Any failure changes neither the data objects nor `trailer` and is reported:
// message 4 first for a version not accepted, then message 1 (kind 1) or 2 (kind 5).
TLoadResult LoadArchive(std::vector<uint8_t> bytes, int kind, TArchiveTrailer& trailer);
// The same for a file, read whole through the file layer; a file that cannot be
// read is a failed load.
TLoadResult LoadArchiveFile(const std::filesystem::path& path, int kind, TArchiveTrailer& trailer,
                            IFileLayer& files = DefaultFileLayer());

// The version-56 image of the live data objects and the trailer. Throws
// EStreamError only when the image outgrows its 32-bit directory.
std::vector<uint8_t> WriteArchiveImage(const TArchiveTrailer& trailer);
// Builds the whole image, then hands it to the file layer in one piece. On
// success Prog's `modified` is 0; a failure reports message 3 and answers false.
bool SaveArchiveFile(const std::filesystem::path& path, const TArchiveTrailer& trailer,
                     IFileLayer& files = DefaultFileLayer());

// The check a freshly read school passes before the load succeeds, run over
// the live objects: every slot record count fits the period and every stored
// index that the model uses to address a table lies inside it (a class's room
// list need not be as long as its lessons). Throws EStreamError naming
// the first fault.
void CheckLoadedSchool();
