// Loading and saving through the file module: what a save writes comes back
// whole, a failed load or save changes nothing, and the dialogs are the
// program's own.
#include <sys/stat.h>

#include "app_fixture.h"
#include "data/archive.h"
#include "data/school.h"
#include "engine/plopcje.h"
#include "engine/windows/fplopcje.h"
#include "gen_school.h"
#include "support/school_builder.h"

namespace {
// Window state that a file carries, changed away from every default.
void MarkWindowState(int seed) {
  ffmenu->move(40 + seed, 30 + seed);
  PlanSettings.options.SetSignal(3 + seed, false);
  PlanSettings.options.bezKasu = seed % 2 == 0;
  PlanSettings.options.reserved = 7 + seed;
  // Every window that exists is moved through its own record.
  for (auto& hook : fplosa->hooks.layouts) {
    TWindowLayout l;
    hook.save(l);
    l.bounds.left += 7 + seed;
    l.bounds.right += 7 + seed;
    l.bounds.top += 3;
    l.bounds.bottom += 3;
    hook.load(l);
  }
}

struct WindowState {
  QPoint mainPos;
  TPlanOptions options;
  TArchiveTrailer records;
};

WindowState CaptureWindows() {
  fplosa->GatherWindowRecords();
  return {ffmenu->pos(), PlanSettings.options, fplosa->records};
}

void ExpectSameWindows(const WindowState& a, const WindowState& b) {
  EXPECT_EQ(a.mainPos, b.mainPos);
  EXPECT_TRUE(a.options == b.options);
  EXPECT_TRUE(a.records == b.records);
}
}  // namespace

class PlosaTest : public AppTest {
 protected:
  // A small generated school, its windows marked, saved to the name.
  QString SavedSchool(const char* name, uint64_t seed) {
    GenerateSchool(SchoolProfile::small, seed);
    Prog->fileVersion = kArchiveVersion;  // as a file of our own leaves it
    MarkWindowState(int(seed));
    // The windows as a load leaves them: a window fits its grid to the school
    // when it takes its record.
    fplosa->GatherWindowRecords();
    fplosa->ApplyWindowRecords(true);
    fplosa->saveFileName = Path(name);
    EXPECT_TRUE(fplosa->Save());
    return fplosa->saveFileName;
  }
};

TEST_F(PlosaTest, SaveAndLoadGiveBackTheSchoolAndEveryWindowRecord) {
  const QString file = SavedSchool("a.tmr", 1);
  const std::string school = FullDump();
  const WindowState windows = CaptureWindows();
  const std::vector<uint8_t> bytes = FileBytes(file);
  ASSERT_GT(bytes.size(), 121u);
  EXPECT_EQ(int8_t(bytes[120]), kArchiveVersion);

  // Another school and other windows in between.
  GenerateSchool(SchoolProfile::small, 2);
  MarkWindowState(2);
  fplosa->records = TArchiveTrailer();
  Prog->modified = 1;

  fplosa->openFileName1 = file;
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(FullDump(), school);
  ExpectSameWindows(CaptureWindows(), windows);
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(fplosa->saveFileName, file);

  // Saved again, the file is the same to the byte: nothing was lost on the way.
  fplosa->saveFileName = Path("b.tmr");
  ASSERT_TRUE(fplosa->Save());
  EXPECT_EQ(FileBytes(Path("b.tmr")), bytes);
}

// The plan's auxiliary windows keep more than their place: the grid's colour,
// font size and column widths travel too, and each window takes them back.
TEST_F(PlosaTest, TheAuxiliaryWindowsRecordsComeBackToTheByte) {
  const TrailerWindow seven[] = {TrailerWindow::ffdysp,      TrailerWindow::ffdyspOddz,
                                 TrailerWindow::ffdyspNaucz, TrailerWindow::ffdyspGdzie,
                                 TrailerWindow::fflupa,      TrailerWindow::ffwolnesale,
                                 TrailerWindow::ffkonc};
  // Each window's record as the window gives it, changed by n and taken back.
  auto mark = [&](int n) {
    for (size_t i = 0; i < std::size(seven); ++i) {
      TRecordHook<TWindowLayout>& hook = fplosa->hooks.Layout(seven[i]);
      ASSERT_TRUE(hook) << int(seven[i]);
      TWindowLayout l;
      hook.save(l);
      const int step = n + int(i);
      l.bounds.left += 5 + step;
      l.bounds.right += 5 + step;
      l.bounds.top += 2 + step;
      l.bounds.bottom += 2 + step;
      l.grid.OczkoKolor = 0x102030 * uint32_t(step);
      l.grid.fontSize = 8 + step;
      ASSERT_FALSE(l.grid.colWidths.empty());
      l.grid.colWidths[0] += 4 + step;
      hook.load(l);
    }
  };
  GenerateSchool(SchoolProfile::small, 1);
  Prog->fileVersion = kArchiveVersion;
  mark(1);
  fplosa->GatherWindowRecords();
  std::vector<TWindowLayout> given;
  for (TrailerWindow w : seven) given.push_back(fplosa->records.Layout(w));
  for (size_t i = 0; i < std::size(seven); ++i) {
    SCOPED_TRACE(int(seven[i]));
    EXPECT_EQ(given[i].grid.OczkoKolor, 0x102030u * uint32_t(1 + i));  // the window took its record
  }
  fplosa->ApplyWindowRecords(true);
  fplosa->saveFileName = Path("a.tmr");
  ASSERT_TRUE(fplosa->Save());
  const std::vector<uint8_t> bytes = FileBytes(Path("a.tmr"));

  // Another school and other records in between.
  GenerateSchool(SchoolProfile::small, 2);
  mark(20);
  fplosa->records = TArchiveTrailer();
  fplosa->openFileName1 = Path("a.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  for (size_t i = 0; i < std::size(seven); ++i) {
    SCOPED_TRACE(int(seven[i]));
    TWindowLayout now;
    fplosa->hooks.Layout(seven[i]).save(now);
    EXPECT_TRUE(now == given[i]);
  }
  fplosa->saveFileName = Path("b.tmr");
  ASSERT_TRUE(fplosa->Save());
  EXPECT_EQ(FileBytes(Path("b.tmr")), bytes);
}

TEST_F(PlosaTest, AFailedLoadLeavesDataAndWindowsUntouched) {
  const QString good = SavedSchool("good.tmr", 3);
  const std::vector<uint8_t> bytes = FileBytes(good);

  // The school on screen is another one, modified and with its own windows.
  GenerateSchool(SchoolProfile::small, 4);
  MarkWindowState(4);
  Prog->modified = 1;
  const int8_t version = Prog->fileVersion;
  ffmenu->SetStatusText(QStringLiteral("/somewhere/else.tmr"));

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int> messages;
  };
  std::vector<uint8_t> version53 = bytes;
  version53[120] = 53;
  const std::vector<Case> cases = {
      {"cut in the sections",
       std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)),
       {1}},
      // The main window's rectangle and most layouts were read before the end came.
      {"cut before the last byte", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), {1}},
      {"version 53", version53, {4, 1}},
      {"shorter than the directory", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60), {1}},
  };
  const std::string school = FullDump();
  const WindowState windows = CaptureWindows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.shown.clear();
    WriteBytes(Path("bad.tmr"), c.file);
    fplosa->openFileName1 = Path("bad.tmr");
    EXPECT_FALSE(fplosa->Load(kArchiveOwn));
    EXPECT_EQ(errors.Codes(), c.messages);
    EXPECT_EQ(FullDump(), school);
    ExpectSameWindows(CaptureWindows(), windows);
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(Prog->fileVersion, version);
    EXPECT_EQ(fplosa->saveFileName, good);
  }

  // Through the menu, the work let go at the save question: the status bar and
  // the open windows stay as they were.
  errors.shown.clear();
  ffplopcj->show();
  AnswerBox(QMessageBox::No);
  AnswerFile(Path("bad.tmr"));
  EXPECT_FALSE(ffmenu->MenuOdczytClick());
  EXPECT_EQ(errors.Codes(), std::vector<int>({1}));
  EXPECT_EQ(ffmenu->StatusText(), QStringLiteral("/somewhere/else.tmr"));
  EXPECT_TRUE(ffplopcj->isVisible());
  ffplopcj->hide();

  // A missing file is a failed load too.
  errors.shown.clear();
  fplosa->openFileName1 = Path("none.tmr");
  EXPECT_FALSE(fplosa->Load(kArchiveOwn));
  EXPECT_EQ(errors.Codes(), std::vector<int>({1}));
  EXPECT_EQ(FullDump(), school);
}

TEST_F(PlosaTest, OpeningAFileClosesTheOtherWindowsAndNamesIt) {
  const QString file = SavedSchool("c.tmr", 5);
  const std::string school = FullDump();
  CreateDataObjects();
  ffplopcj->show();
  ffmenu->SetStatusText(QString());
  AnswerFile(file);
  ASSERT_TRUE(ffmenu->MenuOdczytClick());
  EXPECT_EQ(FullDump(), school);
  EXPECT_EQ(ffmenu->StatusText(), file);
  EXPECT_FALSE(ffplopcj->isVisible());
  EXPECT_EQ(ffmenu->ProgressMax(), uint16_t(Prog->TotalCurriculumHours()));
}

TEST_F(PlosaTest, ASaveThatFailsAtAnyStepLeavesTheOldFileByteForByte) {
  const QString file = SavedSchool("plan.tmr", 6);
  ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0640), 0);
  const std::vector<uint8_t> old = FileBytes(file);
  const QStringList folder = FolderEntries(dir.path());

  // Work that the failed saves must not write out nor mark as saved.
  GenerateSchool(SchoolProfile::small, 7);
  fplosa->saveFileName = file;
  ffmenu->SetStatusText(file);
  const struct {
    const char* name;
    FailingDisk::Step step;
    const char* reason;  // how the error window's detail line ends
  } cases[] = {
      {"creating the temporary file", FailingDisk::Create, "(utworzenie pliku: No space left on device)"},
      {"keeping the permissions", FailingDisk::Mode, "(nadanie uprawnień: Input/output error)"},
      {"writing", FailingDisk::Write, "(zapis: Input/output error)"},
      {"writing half", FailingDisk::PartialWrite, "(zapis: No space left on device)"},
      {"flushing", FailingDisk::Sync, "(zapis na dysk: Input/output error)"},
      {"naming the temporary file", FailingDisk::Link, "(nadanie nazwy: Too many links)"},
      {"closing", FailingDisk::Close, "(zamknięcie pliku: Input/output error)"},
      {"renaming", FailingDisk::Rename, "(zamiana plików: Invalid cross-device link)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.shown.clear();
    Prog->modified = 1;
    FailingDisk disk(c.step);
    fplosa->files = &disk;
    EXPECT_FALSE(ffmenu->MenuZapisClick());
    fplosa->files = &SafeFileLayer();
    ASSERT_EQ(errors.Codes(), std::vector<int>({3}));
    // The planner reads that the file is as it was, and the step's reason.
    EXPECT_EQ(errors.shown[0].detail,
              "Nie można zapisać pliku „" + file.toStdString() + "”" +
                  ". Plik na dysku pozostał bez zmian. Szkoła w programie jest cała, ale "
                  "niezapisana. " +
                  c.reason);
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_EQ(FolderEntries(dir.path()), folder) << "a temporary file was left behind";
    EXPECT_EQ(Prog->modified, 1);
  }

  // The same save on a sound disk replaces the file and keeps its permissions.
  errors.shown.clear();
  ASSERT_TRUE(ffmenu->MenuZapisClick());
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_NE(FileBytes(file), old);
  EXPECT_EQ(FolderEntries(dir.path()), folder);
  EXPECT_EQ(Prog->modified, 0);
  struct stat st;
  ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(PlosaTest, SavingWithoutAFileName) {
  GenerateSchool(SchoolProfile::small, 8);
  Prog->modified = 1;
  fplosa->saveFileName.clear();

  // Called by the program itself (the automaton's jobs) it is a failed save.
  EXPECT_FALSE(fplosa->Save());
  EXPECT_EQ(errors.Codes(), std::vector<int>({3}));
  EXPECT_EQ(Prog->modified, 1);

  // The user's command asks for a name first; cancelled, nothing is written.
  errors.shown.clear();
  AnswerFile(QString());
  EXPECT_FALSE(ffmenu->MenuZapisClick());
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_TRUE(fplosa->saveFileName.isEmpty());

  AnswerFile(Path("new.tmr"));
  ASSERT_TRUE(ffmenu->MenuZapisClick());
  EXPECT_EQ(fplosa->saveFileName, Path("new.tmr"));
  EXPECT_EQ(ffmenu->StatusText(), Path("new.tmr"));
  EXPECT_FALSE(FileBytes(Path("new.tmr")).empty());
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(PlosaTest, SaveAsThatFailsKeepsTheFileName) {
  const QString file = SavedSchool("kept.tmr", 9);
  ffmenu->SetStatusText(file);
  FailingDisk disk(FailingDisk::Rename);
  fplosa->files = &disk;
  AnswerFile(Path("other.tmr"));
  EXPECT_FALSE(ffmenu->MenuZapisJakoClick());
  fplosa->files = &SafeFileLayer();
  EXPECT_EQ(errors.Codes(), std::vector<int>({3}));
  EXPECT_EQ(fplosa->saveFileName, file);
  EXPECT_EQ(ffmenu->StatusText(), file);
  EXPECT_FALSE(QFile::exists(Path("other.tmr")));
}

TEST_F(PlosaTest, TheDialogsAreTheProgramsOwn) {
  const struct {
    const char* name;
    std::function<bool()> run;
    const char* title;
    QStringList filters;
  } cases[] = {
      {"open",
       [] { return fplosa->Open(kArchiveOwn); },
       "Odczyt pliku planu lekcji",
       {QStringLiteral("Pliki Tarmino (*.tmr)"), QStringLiteral("Wszystkie pliki (*.*)")}},
      {"import",
       [] { return fplosa->Open(kArchiveSkorwel); },
       "Odczyt danych z Skorwel",
       {QStringLiteral("Pliki Skorwel (*.pro)"), QStringLiteral("Wszystkie pliki (*.*)")}},
      {"save as",
       [] { return fplosa->SaveAs(); },
       "Zapis pliku z rozkładem lekcji",
       {QStringLiteral("Pliki Tarmino (*.tmr)")}},
  };
  GenerateSchool(SchoolProfile::small, 10);
  const std::string school = FullDump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SeenDialog seen;
    AnswerFile(QString(), &seen);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
    EXPECT_EQ(seen.filters, c.filters);
    EXPECT_EQ(FullDump(), school);
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
    EXPECT_TRUE(errors.shown.empty());
  }
}

TEST_F(PlosaTest, TheExampleFileIsLookedForBesideTheProgram) {
  fplosa->SetExampleFile();
  EXPECT_EQ(fplosa->openFileName1, dir.filePath(QStringLiteral("Przyklad.tmr")));
  // Missing, the program starts with the empty school and an empty status bar.
  ffmenu->FormShow();
  EXPECT_EQ(errors.Codes(), std::vector<int>({1}));
  EXPECT_EQ(Nauczle->Count(), 0u);
  EXPECT_TRUE(ffmenu->StatusText().isEmpty());
}
