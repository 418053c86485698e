#include "data/archive.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "data/datetext.h"
#include "data/fpl_err.h"

namespace {
constexpr int kSections = 5;

template <typename T>
std::unique_ptr<T> CopyOrNew(const T* live) {
  return live ? std::make_unique<T>(*live) : std::make_unique<T>();
}

// The set a load reads into. A section that a version-56 file of our own
// carries whole starts empty (every field it holds is overwritten anyway);
// everything else starts as a copy of the live objects, so that what the file
// does not carry keeps its value, as reading into the live objects would.
std::unique_ptr<TSchoolData> WorkingSet(const TKeltoOdczyt& in, int kind, int8_t version) {
  bool whole = kind == kArchiveOwn && version == kArchiveVersion;
  auto carried = [&](int i) { return whole && in.directory[size_t(i)] != kNoSection; };
  auto set = std::make_unique<TSchoolData>();
  set->dni = carried(0) ? std::make_unique<TDni>() : CopyOrNew(Dni);
  set->nauczle = carried(1) ? std::make_unique<TNauczle>() : CopyOrNew(Nauczle);
  set->oddzialy = carried(2) ? std::make_unique<TOddzialy>() : CopyOrNew(Oddzialy);
  set->sale = carried(3) ? std::make_unique<TSale>() : CopyOrNew(Sale);
  set->przedmioty = carried(4) ? std::make_unique<TPrzedmioty>() : CopyOrNew(Przedmioty);
  set->prog = CopyOrNew(Prog);
  bool jobsCarried = kind == kArchiveOwn && version >= 55;
  set->automat = jobsCarried ? std::make_unique<TAutomat>() : CopyOrNew(Automat);
  set->prog->fileVersion = version;
  return set;
}

// Entries of the list that files before version 56 carry after the sections;
// nothing in it is used.
void SkipLegacyList(TStream& s, int8_t version) {
  uint32_t minEach = version < 55 ? 1 + 4 + 3 : 1 + 4 + 1;
  uint32_t n = ReadCount(s, 0xFFFFFFFFu, minEach);
  AnsiString text;
  for (uint32_t i = 0; i < n; ++i) {
    ReadU8(s);
    ReadU32(s);
    ReadShortString(s, text);
    if (version < 55) {
      ReadShortString(s, text);
      ReadShortString(s, text);
    }
  }
}

// A file before version 55 carries no suggested rooms, so the cells keep the
// ones they had; a kept room that the file's room list does not have would
// address a room that is not there, so it becomes none.
void ClearKeptRoomsOutsideTheList() {
  for (TPrzedm& p : Przedmioty->items)
    for (uint32_t c = 0; c < Oddzialy->Count() && c < p.row.cells.size(); ++c)
      if (p.row.cells[c].room >= Sale->Count()) p.row.cells[c].room = kNone;
}

// Reads the sections and the trailer through the globals, which point at the
// working set while this runs.
void ReadArchive(TKeltoOdczyt& in, int kind, int8_t version, TArchiveTrailer& trailer, TLoadResult& result) {
  for (int8_t i = 0; i < kSections; ++i) {
    if (!in.OpenSection(i)) continue;
    switch (i) {
      case 0:
        Dni->Read(in, kind);
        break;
      case 1:
        Nauczle->Read(in, kind);
        break;
      case 2:
        Oddzialy->Read(in, kind);
        break;
      case 3:
        Sale->Read(in, kind);
        break;
      case 4:
        Przedmioty->Read(in, kind);
        break;
    }
  }
  if (kind != kArchiveOwn) return;
  if (version < 55) ClearKeptRoomsOutsideTheList();
  if (version <= 55) SkipLegacyList(in, version);
  Automat->Read(in, kind);
  trailer.Read(in, version);
  result.trailerRead = true;
  result.newRecordsRead = version > 55;
}

[[noreturn]] void Refuse(const std::string& what) { throw EStreamError(what); }

void CheckSlotRecords(const TDysp& d, uint32_t slots, uint32_t limit, bool noneAllowed,
                      const std::string& what) {
  // One record per slot; one more is what a record keeps after the period's
  // last slot was deleted, and it stays one ahead from then on.
  if (d.Size() != slots && d.Size() != slots + 1) Refuse(what + ": slot records do not match the period");
  for (uint32_t s = 0; s < slots; ++s)
    for (uint8_t v : d.slots[s].items.data)
      if (v >= limit && !(noneAllowed && v == kNone)) Refuse(what + ": index outside its list at a slot");
}
}  // namespace

bool IsAcceptedVersion(int kind, int8_t version) {
  if (kind == kArchiveSkorwel) return version >= 55 && version <= 56;
  if (kind == kArchiveOwn) return (version >= 55 && version <= 56) || (version >= 40 && version <= 52);
  return false;
}

void CheckLoadedSchool() {
  const uint32_t slots = Dni->totalSlots;
  const uint32_t teachers = Nauczle->Count();
  const uint32_t classes = Oddzialy->Count();
  const uint32_t subjects = Przedmioty->Count();
  const uint32_t rooms = Sale->Count();

  for (uint32_t t = 0; t < teachers; ++t)
    CheckSlotRecords((*Nauczle)[t].dysp, slots, classes, false, "teacher " + std::to_string(t));
  for (uint32_t c = 0; c < classes; ++c) {
    const TOddz& k = (*Oddzialy)[c];
    std::string what = "class " + std::to_string(c);
    CheckSlotRecords(k.subjects, slots, subjects, false, what);
    // A room list longer or shorter than its lessons loads as it stands: every
    // reader takes 251 past its end, and the data check cuts or pads it.
    CheckSlotRecords(k.rooms, slots, rooms, true, what);
    if (k.lockedCells.Size() < slots) Refuse(what + ": lock bytes do not cover the period");
  }
  for (uint32_t r = 0; r < rooms; ++r)
    CheckSlotRecords((*Sale)[r].dysp, slots, classes, false, "room " + std::to_string(r));
  for (uint32_t p = 0; p < subjects; ++p) {
    const TPrzedm& subject = (*Przedmioty)[p];
    std::string what = "subject " + std::to_string(p);
    if (subject.splitWith >= subjects && subject.splitWith != kNone)
      Refuse(what + ": partner outside the list");
    // One cell per class, and the one a row keeps after its last class went.
    size_t cells = subject.row.cells.size();
    if (cells != classes && cells != classes + 1)
      Refuse(what + ": curriculum row does not match the classes");
    for (uint32_t c = 0; c < classes; ++c) {
      const TOczkoProg& cell = subject.row.cells[c];
      if (cell.teacher >= teachers && cell.teacher != kNone) Refuse(what + ": teacher outside the list");
      if (cell.room >= rooms && cell.room != kNone) Refuse(what + ": room outside the list");
    }
    for (const TUCharWektor& g : subject.groups.groups)
      for (uint8_t m : g.data)
        if (m >= classes) Refuse(what + ": group member outside the classes");
  }
}

namespace {
// The rest of the image read into a working set that takes the live data
// objects' place, and checked; on any failure the live objects are put back
// and the failure goes on. The set it replaced comes back.
std::unique_ptr<TSchoolData> ReadCheckedSchool(TKeltoOdczyt& in, int kind, int8_t version,
                                               TArchiveTrailer& trailer, TLoadResult& result) {
  std::unique_ptr<TSchoolData> previous = ReplaceDataObjects(WorkingSet(in, kind, version));
  try {
    ReadArchive(in, kind, version, trailer, result);
    CheckLoadedSchool();
  } catch (...) {
    ReplaceDataObjects(std::move(previous));
    throw;
  }
  return previous;
}

// What a failed load tells: the technical reason for the log, and for the
// planner in Polish what happened to the file, that the school in the program
// is as it was, and the copy an interrupted save kept, if one did.
// "plik „…”", or the noun alone for an image that came from no file.
std::string Named(const char* noun, const std::filesystem::path& path) {
  std::string text = noun;
  if (!path.empty()) {
    text += ' ';
    text += QuotedName(path);
  }
  return text;
}

// The versions a kind accepts as the planner reads them: "40–52, 55 i 56".
std::string AcceptedVersionsText(int kind) {
  std::vector<std::string> runs;
  for (int v = 0; v <= 127; ++v) {
    if (!IsAcceptedVersion(kind, int8_t(v))) continue;
    int last = v;
    while (last < 127 && IsAcceptedVersion(kind, int8_t(last + 1))) ++last;
    // Two in a row are named each; a longer run by its ends.
    if (last > v + 1) {
      runs.push_back(std::to_string(v) + "–" + std::to_string(last));
    } else {
      for (int w = v; w <= last; ++w) runs.push_back(std::to_string(w));
    }
    v = last;
  }
  std::string text;
  for (size_t i = 0; i < runs.size(); ++i)
    text += (i == 0 ? "" : i + 1 == runs.size() ? " i " : ", ") + runs[i];
  return text;
}

struct TNote {
  std::string technical, shown;
  std::filesystem::path whole = {};  // the copy named as holding the school
};
using TNoteOf = std::function<TNote()>;

// Runs a step of the load and turns what it throws into the result's reasons.
// An EStreamError with no words for the planner is the reader's (the file's
// content is wrong) or, when `reading`, a file layer's of its own.
template <typename Step>
void Attempt(TLoadResult& result, const std::filesystem::path& path, int kind, bool reading, bool empty,
             Step step) {
  const std::string damaged =
      Named("Plik", path) + " jest uszkodzony albo nie jest plikiem z danymi o szkole.";
  try {
    step();
  } catch (const EKeltoError& e) {
    if (e.Code() == 4) {
      result.failure = "version " + std::to_string(result.version) + " is not one this program reads";
      result.shown = Named("Plik", path) + " jest w wersji " + std::to_string(result.version) +
                     ", której ten program nie odczytuje (odczytuje wersje " + AcceptedVersionsText(kind) +
                     ").";
    } else {
      result.failure = "message " + std::to_string(e.Code());
      result.shown = damaged;
    }
  } catch (const std::bad_alloc&) {
    result.failure = "out of memory";
    result.shown = "Za mało pamięci, by wczytać " + Named("plik", path) + ".";
  } catch (const EStreamError& e) {
    result.failure = e.what();
    if (!e.Shown().empty())
      result.shown = e.Shown();
    else if (reading)
      result.shown = "Nie udało się odczytać " + Named("pliku", path) + ".";
    else if (empty)
      result.shown = Named("Plik", path) + " jest pusty.";
    else
      result.shown = damaged;
  } catch (const std::exception& e) {
    result.failure = e.what();
    result.shown = damaged;
  }
}

void ReportFailure(TLoadResult& result, int kind, const TNoteOf& note) {
  result.ok = false;
  result.trailerRead = result.newRecordsRead = false;
  result.shown += " Szkoła w programie pozostała bez zmian.";
  if (note) {
    const TNote n = note();
    result.failure += n.technical;
    if (!n.shown.empty()) result.shown += " " + n.shown;
    result.keptCopy = n.whole;
  }
  EKeltoError(kind == kArchiveSkorwel ? 2 : 1, true, result.failure, result.shown);
}

// `note` adds to a failure's reasons (the copy an interrupted save left).
TLoadResult LoadImage(std::vector<uint8_t> bytes, int kind, TArchiveTrailer& trailer,
                      const std::filesystem::path& path, const TNoteOf& note) {
  TLoadResult result;
  const bool empty = bytes.empty();
  Attempt(result, path, kind, false, empty, [&] {
    TKeltoOdczyt in(std::move(bytes));
    int8_t version = in.ReadByte();
    result.version = version;
    if (!IsAcceptedVersion(kind, version)) throw EKeltoError(4);

    TArchiveTrailer newTrailer = trailer;
    ReadCheckedSchool(in, kind, version, newTrailer, result);
    Prog->modified = 0;
    trailer = std::move(newTrailer);
    result.ok = true;
  });
  if (!result.ok) ReportFailure(result, kind, note);
  return result;
}

// The copy to name, and whether it loads (then it was read whole already).
struct TCopyToName {
  std::filesystem::path path;
  bool loads = false;
};

TCopyToName PickKeptCopy(const std::filesystem::path& path, IFileLayer& files) {
  const std::vector<std::filesystem::path> copies = files.KeptCopiesOf(path);
  for (const std::filesystem::path& copy : copies) {
    try {
      if (IsLoadableArchive(files.ReadFileBytes(copy, kMaxArchiveBytes, {}))) return {copy, true};
    } catch (const std::exception&) {
      // judged below with the rest
    }
  }
  // None loads: the newest, the earlier one of a tie.
  const std::filesystem::path* newest = nullptr;
  int64_t newestAt = 0;
  for (const std::filesystem::path& copy : copies) {
    const int64_t at = files.KeptAt(copy);
    if (!newest || at > newestAt) {
      newest = &copy;
      newestAt = at;
    }
  }
  return {newest ? *newest : std::filesystem::path(), false};
}

// The copy of the file that an interrupted save kept, judged as a load would
// judge it: read only up to an archive's size, and loaded into a set of its
// own (the live objects stay). A copy that loads is the school as it was, one
// that does not holds the bytes of a file that was already damaged, and one
// that cannot be read says so with the system's reason.
TNote KeptCopyNote(const std::filesystem::path& path, IFileLayer& files) {
  const TCopyToName named = PickKeptCopy(path, files);
  const std::filesystem::path& copy = named.path;
  if (copy.empty()) return {};
  enum { kWhole, kDamaged, kUnreadable } judged = named.loads ? kWhole : kUnreadable;
  std::string reason, shownReason;
  // One that loads was read whole already; another is read again for why not.
  if (!named.loads) {
    try {
      judged = IsLoadableArchive(files.ReadFileBytes(copy, kMaxArchiveBytes, {})) ? kWhole : kDamaged;
    } catch (const std::bad_alloc&) {
      reason = "out of memory";
      shownReason = "za mało pamięci";
    } catch (const EStreamError& e) {
      reason = e.what();
      // The system could not read it; else it is larger than any archive and
      // holds no school.
      if (e.SystemError() != 0)
        shownReason = std::strerror(e.SystemError());
      else
        judged = kDamaged;
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  // The time lets the planner see a copy older than their last good save.
  const int64_t kept = files.KeptAt(copy);
  const std::string moment = kept < 0 ? std::string() : MomentText(kept);
  const std::string keptAt = moment.empty() ? std::string() : " (kept " + moment + ")";
  const std::string save = "Przerwany zapis" + (moment.empty() ? std::string() : " z " + moment);
  switch (judged) {
    case kWhole:
      return {"; an interrupted save kept the file as it was: " + copy.string() + keptAt,
              save + " zachował kopię pliku sprzed zapisu: " + QuotedName(copy) +
                  ". Otwórz tę kopię poleceniem „Odczytaj wszystko” i zapisz ją poleceniem „Zapisz pod nową "
                  "nazwą” jako " +
                  QuotedName(path) + ".",
              copy};
    case kDamaged:
      return {
          "; an interrupted save kept the bytes of a file already damaged: " + copy.string() + keptAt,
          save + " zachował w " + QuotedName(copy) +
              " zawartość pliku sprzed zapisu, ale plik był już wtedy uszkodzony i tej kopii też nie da się "
              "wczytać."};
    case kUnreadable:
      break;
  }
  return {"; an interrupted save kept a copy that cannot be read: " + copy.string() + keptAt + ": " + reason,
          save + " zachował kopię pliku sprzed zapisu: " + QuotedName(copy) +
              ", ale tej kopii nie udało się odczytać" +
              (shownReason.empty() ? std::string() : " (" + shownReason + ")") + "."};
}
}  // namespace

std::filesystem::path KeptCopyToName(const std::filesystem::path& path, IFileLayer& files) {
  return PickKeptCopy(path, files).path;
}

TLoadResult LoadArchive(std::vector<uint8_t> bytes, int kind, TArchiveTrailer& trailer) {
  return LoadImage(std::move(bytes), kind, trailer, {}, nullptr);
}

TLoadResult LoadArchiveFile(const std::filesystem::path& path, int kind, TArchiveTrailer& trailer,
                            IFileLayer& files) {
  std::vector<uint8_t> bytes;
  TLoadResult result;
  IFileLayer::THeadCheck head;
  head.bytes = kDirectoryBytes + 1;
  head.check = [&](const std::vector<uint8_t>& first) {
    if (first.size() < head.bytes) return;  // too short: the reader says why
    result.version = int8_t(first[kDirectoryBytes]);
    if (!IsAcceptedVersion(kind, result.version)) throw EKeltoError(4);
  };
  bool read = false;
  Attempt(result, path, kind, true, false, [&] {
    bytes = files.ReadFileBytes(path, kMaxArchiveBytes, head);
    read = true;
  });
  auto note = [&] { return KeptCopyNote(path, files); };
  if (!read) {
    ReportFailure(result, kind, note);
    return result;
  }
  return LoadImage(std::move(bytes), kind, trailer, path, note);
}

bool IsLoadableArchive(const std::vector<uint8_t>& bytes) {
  try {
    TKeltoOdczyt in(bytes);
    const int8_t version = in.ReadByte();
    if (!IsAcceptedVersion(kArchiveOwn, version)) return false;
    TArchiveTrailer trailer;
    TLoadResult result;
    ReplaceDataObjects(ReadCheckedSchool(in, kArchiveOwn, version, trailer, result));
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<uint8_t> WriteArchiveImage(const TArchiveTrailer& trailer) {
  TKeltoZapis out;
  WriteI8(out, kArchiveVersion);
  out.BeginSection(0);
  Dni->Write(out);
  out.BeginSection(1);
  Nauczle->Write(out);
  out.BeginSection(2);
  Oddzialy->Write(out);
  out.BeginSection(3);
  Sale->Write(out);
  // Subjects last, so that the jobs and the trailer follow them.
  out.BeginSection(4);
  Przedmioty->Write(out);
  Automat->Write(out);
  trailer.Write(out);
  return out.Close();
}

bool SaveArchiveFile(const std::filesystem::path& path, const TArchiveTrailer& trailer, IFileLayer& files) {
  try {
    std::vector<uint8_t> image = WriteArchiveImage(trailer);
    files.WriteCheckedFileBytes(path, image, IsLoadableArchive);
  } catch (const std::bad_alloc&) {
    EKeltoError(3, true, "out of memory; the file is unchanged",
                "Zabrakło pamięci, by zapisać plik " + path.string() +
                    ". Plik na dysku pozostał bez zmian. Szkoła w programie jest cała, ale niezapisana.");
    return false;
  } catch (const EStreamError& e) {
    EKeltoError(3, true, e.what(), e.Shown());
    return false;
  } catch (const std::exception& e) {
    EKeltoError(3, true, e.what());
    return false;
  }
  Prog->modified = 0;
  return true;
}
