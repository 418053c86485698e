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
#include "data/limits.h"
#include "data/school.h"
#include "data/trailer.h"

constexpr int kArchiveOwn = 1;      // ".tmr"
constexpr int kArchiveSkorwel = 5;  // ".pro", import
constexpr int8_t kArchiveVersion = 56;

// The largest file a school within the model's limits makes: 300 days of 15
// hours, 250 teachers, classes, subjects and rooms, a slot record for every
// slot and the one a record keeps past the last, each slot listing every index
// of its kind once and "none", a retouch text of 127 bytes at every slot, every
// class in a group of every class, 100 jobs (as many as the automaton window
// adds) naming everything, and the window records with a width for every
// column and a height for every row. About 1.6 GB, inside the 32-bit
// directory; anything larger is no archive and is refused unread.
namespace archive_bound {
constexpr uint64_t kText = 1 + 127;
constexpr uint64_t kSlotRecords = kMaxSlots + 1;
constexpr uint64_t kSlotRecord = 1 + 4 + (kMaxItems + 1);
constexpr uint64_t kDysp = 4 + kSlotRecords * kSlotRecord;
constexpr uint64_t kRetouch = 4 + kSlotRecords * (4 + kText);
constexpr uint64_t kDays = 4 + kMaxDays * (4 + kMaxHoursPerDay * kText + 4) + 1 + 3 * 2;
constexpr uint64_t kTeacher = 2 * kText + 4 + kDysp + kRetouch + 4;
constexpr uint64_t kClass = kText + 2 * kDysp + (4 + kSlotRecords) + kRetouch + 4;
constexpr uint64_t kRoom = kText + 6 + kDysp + kRetouch + 4;
constexpr uint64_t kGroups = 4 + kMaxItems * (4 + kMaxItems);
constexpr uint64_t kSubject = kText + 1 + (4 + (kMaxItems + 1) * 9) + kGroups + 4;
constexpr uint64_t kMaxJobs = 100;
constexpr uint64_t kJob = kText + 4 * (4 + kMaxItems) + (4 + kMaxSlots) + 4 + 1 + 4;
constexpr uint64_t kGridLayout =
    4 + 31 + 4 + 4 + 4 + 4 * 4 + 4 + (4 + 4 * (kMaxItems + 2)) + (4 + 4 * (kMaxSlots + 2));
constexpr uint64_t kWindowRecords = 16 + 25 * (16 + kGridLayout) + 37;
constexpr uint64_t kHtmlSettings = 16 + 3 * 65536 + 3 * 4 + 2;  // three small labels, generously
}  // namespace archive_bound
constexpr uint64_t kMaxArchiveBytes = kDirectoryBytes + 1 + archive_bound::kDays + 4 +
                                      kMaxItems * (archive_bound::kTeacher + archive_bound::kClass +
                                                   archive_bound::kRoom + archive_bound::kSubject) +
                                      4 * 4 + 4 + archive_bound::kMaxJobs * archive_bound::kJob +
                                      archive_bound::kWindowRecords + archive_bound::kHtmlSettings;
static_assert(kMaxArchiveBytes < uint64_t(INT32_MAX), "every section must start inside the 32-bit directory");

// Kind 1 reads 40..52 and 55..56, kind 5 reads 55..56.
bool IsAcceptedVersion(int kind, int8_t version);

struct TLoadResult {
  bool ok = false;
  int8_t version = 0;           // the file's version byte (0 when the file had none)
  bool trailerRead = false;     // the main window's rectangle, the window layouts and the plan options came
  bool newRecordsRead = false;  // and so did ffautomat's layout, the HTML settings and ffplansal's layout
  std::string failure;          // why it failed, for the log
  std::string shown;            // the same in the planner's words (Polish, UTF-8), for the error window
  // A failed load's copy of the file that an interrupted save kept and that
  // holds the school, as `shown` names it; empty when there is none.
  std::filesystem::path keptCopy;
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
// read is a failed load, and so is one larger than kMaxArchiveBytes (refused
// by its size, or for an input that is no regular file once it has given that
// much) and one whose version byte is refused (seen before the rest is read).
TLoadResult LoadArchiveFile(const std::filesystem::path& path, int kind, TArchiveTrailer& trailer,
                            IFileLayer& files = DefaultFileLayer());

// Whether the bytes load as an own file, checked as a load checks them; the
// live data objects stay as they are and nothing is reported.
bool IsLoadableArchive(const std::vector<uint8_t>& bytes);

// The copy a failed load of `path` names of those the layer kept for it: the
// first in the layer's order that loads, else the newest; empty when none.
std::filesystem::path KeptCopyToName(const std::filesystem::path& path, IFileLayer& files);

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
