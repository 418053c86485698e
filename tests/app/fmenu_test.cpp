// The main window's commands: the save prompts, the Skorwel import, the
// preconditions of the data commands, the reopening after a data window
// closed, the progress bar, its own record and the handler boundary.
#include <QCloseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>
#include <stdexcept>

#include "app_fixture.h"
#include "data/school.h"
#include "gen_school.h"
#include "support/school_builder.h"
#include "support/test_paths.h"

namespace {
// A window of a later unit, as the main window sees it: what was asked of it.
struct FakeWindow {
  // Set by the show hook and cleared by the close hook, so the visible hook reports what the main
  // window last asked; tests also set it directly to pretend a window is already open.
  bool shown = false;
  // Points at the fixture's one log. Each hook appends "<name> show <mode>" or "<name> close", so
  // tests can check the order of calls across all fake windows.
  std::vector<std::string>* log;
  std::string name;
  // The lambdas capture this, so the FakeWindow must outlive every use of the hooks; fixture
  // members and test locals that live through the call satisfy this.
  TMenuWindow Hooks() {
    return {[this](int mode) {
              shown = true;
              log->push_back(name + " show " + std::to_string(mode));
            },
            [this] { return shown; },
            [this] {
              shown = false;
              log->push_back(name + " close");
            }};
  }
};

// Closing the main window by any road comes to its close event.
bool SendClose() {
  // A QEvent starts out accepted, so a true result means the close handler did not ignore the
  // event and the main window let itself close.
  QCloseEvent e;
  QCoreApplication::sendEvent(ffmenu, &e);
  return e.isAccepted();
}
}  // namespace

// Replaces the later units' windows with logging fakes and counts plan clears, on top of the
// common application fixture.
class FmenuTest : public AppTest {
 protected:
  // One log is shared by all fakes, so a single vector shows the order of closes and reopenings
  // across windows.
  std::vector<std::string> log;
  FakeWindow przydz{false, &log, "przydz"}, spos{false, &log, "spos"}, plan{false, &log, "plan"};
  // Counts clear-plan requests that reached the hook. The wrapper still forwards to any earlier
  // hook, so the plan is really cleared as before.
  int planCleared = 0;

  void SetUp() override {
    AppTest::SetUp();
    // Windows that come with later units stand in here; a real one is kept.
    ffmenu->windows.przydz = przydz.Hooks();
    ffmenu->windows.spos = spos.Hooks();
    // A plan window the fixture already built is kept, so the plan command opens it for real; only
    // a missing one gets the fake.
    if (!ffmenu->windows.plan) ffmenu->windows.plan = plan.Hooks();
    // The old hook is copied before the member is reassigned, because the wrapper calls it;
    // capturing the member itself would make the wrapper call itself.
    auto clear = ffmenu->windows.clearPlan;
    ffmenu->windows.clearPlan = [this, clear] {
      ++planCleared;
      if (clear) clear();
    };
  }

  // A school whose work is not saved yet, with a file of its own on disk.
  void UnsavedSchool() {
    GenerateSchool(SchoolProfile::small, 11);
    fplosa->saveFileName = Path("work.tmr");
    // The file on disk now holds the unchanged school, and saved keeps those bytes, so later
    // checks can tell whether a prompt wrote over it.
    ASSERT_TRUE(fplosa->Save());
    saved = FileBytes(Path("work.tmr"));
    (*Nauczle)[0].surname = PL("Zmieniony");
    Prog->modified = 1;
    ffmenu->SetStatusText(Path("work.tmr"));
    school = FullDump();
  }
  std::vector<uint8_t> saved;
  std::string school;
};

// Runs each of the three commands against each of the five answers, fifteen runs in all, each on a
// fresh unsaved school. Only a Yes that saved and a No may go on.
TEST_F(FmenuTest, SavePromptsGoOnOnlyWhenTheWorkIsSafe) {
  enum Answer { YesSaved, YesSaveFails, YesNoNameCancelled, No, Cancel };
  const struct {
    const char* name;
    Answer answer;
    bool goesOn;
  } answers[] = {
      {"Yes, saved", YesSaved, true},
      {"Yes, the save fails", YesSaveFails, false},
      {"Yes, no file name and the name dialog is cancelled", YesNoNameCancelled, false},
      {"No", No, true},
      {"Cancel", Cancel, false},
  };
  // The closing command's prompt carries a different title from the other two, so each command
  // lists the title it expects.
  const struct {
    const char* name;
    const char* title;
    std::function<bool()> run;
  } commands[] = {
      {"new school", "Tarmino 5.0", [] { return ffmenu->Nowy1Click(); }},
      {"clear the plan", "Tarmino 5.0", [] { return ffmenu->Kasujtylkoplandanepozostaw1Click(); }},
      {"closing", "Korvex 5.0", [] { return SendClose(); }},
  };
  for (const auto& command : commands) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(command.name) + ": " + a.name);
      UnsavedSchool();
      errors.shown.clear();
      planCleared = 0;
      // The spy is created in each run, so its count covers only this command's closed signals.
      QSignalSpy closed(ffmenu, &Tffmenu::closed);
      // Built every run but installed only for the failing-save answer; the other answers keep the
      // fixture's file layer.
      FailingDisk failing(FailingDisk::Rename);
      if (a.answer == YesSaveFails) fplosa->files = &failing;
      // With no save name, the save must ask for one, and AnswerFile(QString()) then cancels that
      // dialog.
      if (a.answer == YesNoNameCancelled) fplosa->saveFileName.clear();

      SeenDialog seen;
      // Armed before the command runs; seen records the title and text of the question box it
      // answers.
      AnswerBox(a.answer == No       ? QMessageBox::No
                : a.answer == Cancel ? QMessageBox::Cancel
                                     : QMessageBox::Yes,
                &seen);
      if (a.answer == YesNoNameCancelled) AnswerFile(QString());
      const bool wentOn = command.run();
      // Put back at once, because failing is destroyed at the end of this iteration and must not
      // stay installed for later reads or runs.
      fplosa->files = &SafeFileLayer();

      EXPECT_EQ(seen.title, QString::fromUtf8(command.title));
      EXPECT_EQ(seen.text, QString::fromUtf8("Zapisać zmiany na dysku?"));
      EXPECT_EQ(wentOn, a.goesOn);
      // Only a failed save shows a numbered message, code 3. A cancelled name dialog shows none.
      EXPECT_EQ(errors.Codes(), a.answer == YesSaveFails ? std::vector<int>({3}) : std::vector<int>());
      // A Yes that went on wrote the work first; otherwise the old file stands.
      if (a.answer == YesSaved)
        EXPECT_NE(FileBytes(Path("work.tmr")), saved);
      else
        EXPECT_EQ(FileBytes(Path("work.tmr")), saved);
      if (std::string(command.name) == "new school") {
        // A new school that went on leaves no teachers and an empty status bar. One that stopped
        // leaves both as they were.
        EXPECT_EQ(Nauczle->Count() == 0, a.goesOn);
        EXPECT_EQ(ffmenu->StatusText().isEmpty(), a.goesOn);
      } else if (std::string(command.name) == "clear the plan") {
        EXPECT_EQ(planCleared, a.goesOn ? 1 : 0);
      } else {
        EXPECT_EQ(closed.count(), a.goesOn ? 1 : 0);
      }
      // Every stopped command must leave the work and its modified flag untouched, so nothing
      // unsaved is lost.
      if (!a.goesOn) {
        EXPECT_EQ(FullDump(), school) << "the work was thrown away";
        EXPECT_EQ(Prog->modified, 1);
      }
    }
  }
}

TEST_F(FmenuTest, OpeningAFileAsksFirstAndStopsWhereTheWorkIsNotSafe) {
  // The file the open dialog chooses: another school.
  GenerateSchool(SchoolProfile::small, 21);
  fplosa->saveFileName = Path("other.tmr");
  ASSERT_TRUE(fplosa->Save());
  fplosa->openFileName1 = Path("other.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  const std::string other = SchoolDump();  // as a load leaves it
  // Half of a valid file is the broken input for the case whose load fails with message 1.
  std::vector<uint8_t> cut = FileBytes(Path("other.tmr"));
  cut.resize(cut.size() / 2);
  WriteBytes(Path("cut.tmr"), cut);

  const struct {
    const char* name;
    bool modified;
    QMessageBox::StandardButton answer;  // to the save question
    bool saveFails, noFileName;
    const char* file;                  // the open dialog chooses
    std::vector<std::string> dialogs;  // in the order they came
    bool saved, loaded;
    std::vector<int> messages;
  } cases[] = {
      {"not modified", false, QMessageBox::NoButton, false, false, "other.tmr", {"open"}, false, true, {}},
      {"Yes", true, QMessageBox::Yes, false, false, "other.tmr", {"question", "open"}, true, true, {}},
      {"No", true, QMessageBox::No, false, false, "other.tmr", {"question", "open"}, false, true, {}},
      {"No, the load fails",
       true,
       QMessageBox::No,
       false,
       false,
       "cut.tmr",
       {"question", "open"},
       false,
       false,
       {1}},
      {"Cancel", true, QMessageBox::Cancel, false, false, "other.tmr", {"question"}, false, false, {}},
      {"Yes, the save fails",
       true,
       QMessageBox::Yes,
       true,
       false,
       "other.tmr",
       {"question"},
       false,
       false,
       {3}},
      {"Yes, no file name and the name dialog is cancelled",
       true,
       QMessageBox::Yes,
       false,
       true,
       "other.tmr",
       {"question", "save"},
       false,
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnsavedSchool();
    // Clearing modified means the command should skip the question and go straight to the open
    // dialog.
    if (!c.modified) Prog->modified = 0;
    const std::string before = SchoolDump();
    const QString status = ffmenu->StatusText();
    errors.shown.clear();
    FailingDisk failing(FailingDisk::Rename);
    if (c.saveFails) fplosa->files = &failing;
    if (c.noFileName) fplosa->saveFileName.clear();
    // The work as a save of its own writes it, the case left as it was.
    std::vector<uint8_t> work;
    // The expected bytes come from saving the same work under another name. Modified is set back
    // to 1 so the command still sees unsaved work, and the dump check shows the side save changed
    // nothing.
    if (c.saved) {
      fplosa->saveFileName = Path("expected.tmr");
      ASSERT_TRUE(fplosa->Save());
      work = FileBytes(Path("expected.tmr"));
      fplosa->saveFileName = Path("work.tmr");
      Prog->modified = 1;
      ASSERT_EQ(SchoolDump(), before);
    }

    // Every dialog is answered as the case says; what came, and whether the
    // file was already written when the open dialog came, is kept.
    std::vector<std::string> came;
    SeenDialog question;
    bool savedBeforeOpen = false;
    // One handler is armed for each dialog the case lists, and came records the dialogs that
    // actually appeared, in order.
    for (size_t i = 0; i < c.dialogs.size(); ++i)
      modal::Arm([&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
          came.push_back("question");
          question.title = box->windowTitle();
          question.text = box->text();
          return int(c.answer);
        }
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) {
          came.push_back("other");
          return int(QDialog::Rejected);
        }
        if (fd->acceptMode() == QFileDialog::AcceptSave) {
          came.push_back("save");
          return int(QDialog::Rejected);
        }
        came.push_back("open");
        // Comparing the file at the moment the open dialog appears shows whether the save happened
        // before it, not after.
        savedBeforeOpen = FileBytes(Path("work.tmr")) != saved;
        // Selecting the path and returning Accepted makes the open dialog yield that file.
        fd->selectFile(Path(c.file));
        return int(QDialog::Accepted);
      });
    const bool ran = ffmenu->MenuOdczytClick();
    fplosa->files = &SafeFileLayer();

    EXPECT_EQ(came, c.dialogs);
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the case did not expect";
    // Clears any handlers left over, so the next case starts with none armed.
    modal::Reset();
    if (c.modified) {
      EXPECT_EQ(question.title, QStringLiteral("Tarmino 5.0"));
      EXPECT_EQ(question.text, QString::fromUtf8("Zapisać zmiany na dysku?"));
    }
    EXPECT_EQ(ran, c.loaded);
    EXPECT_EQ(errors.Codes(), c.messages);
    EXPECT_EQ(savedBeforeOpen, c.saved) << "the work is written before the open dialog";
    if (c.loaded) {
      EXPECT_EQ(SchoolDump(), other);
      EXPECT_EQ(ffmenu->StatusText(), Path("other.tmr"));
    } else {
      EXPECT_EQ(SchoolDump(), before) << "the work was thrown away";
      EXPECT_EQ(Prog->modified, 1);
      EXPECT_EQ(ffmenu->StatusText(), status);
    }
    // What was written is the work as it stood.
    EXPECT_EQ(FileBytes(Path("work.tmr")), c.saved ? work : saved);
  }
}

// Each command runs straight after a load, so modified is 0 and both must go on without any
// question box.
TEST_F(FmenuTest, NoPromptWhileNothingIsModified) {
  UnsavedSchool();
  fplosa->openFileName1 = Path("work.tmr");
  // A load leaves nothing to save, and neither does a new school.
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_TRUE(ffmenu->Kasujtylkoplandanepozostaw1Click());
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_TRUE(ffmenu->Nowy1Click());
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_TRUE(SendClose());
  // No dialog came: the fixture counts any unexpected one.
}

TEST_F(FmenuTest, TheSkorwelImportStopsWhereTheUserStopsIt) {
  const QString pro = QString::fromStdString(TestDataDir()) + QStringLiteral("/skorwel.pro");
  ASSERT_TRUE(QFile::exists(pro)) << pro.toStdString();

  // No to the question: nothing happens.
  UnsavedSchool();
  // The first box is the import question; No stops before any save prompt.
  AnswerBox(QMessageBox::No);
  EXPECT_FALSE(ffmenu->ZainicjujzSkorwel1Click());
  EXPECT_EQ(FullDump(), school);

  // Cancel at the nested save prompt: no new school and no import dialog.
  SeenDialog question;
  // Two answers are queued in order: Yes for the import question and Cancel for the nested save
  // prompt that follows it.
  AnswerBox(QMessageBox::Yes, &question);
  AnswerBox(QMessageBox::Cancel);
  EXPECT_FALSE(ffmenu->ZainicjujzSkorwel1Click());
  EXPECT_EQ(question.title, QStringLiteral("Tarmino 5.0"));
  EXPECT_EQ(question.text, QString::fromUtf8("Wprowadzić do tabel dane z Skorwel?"));
  EXPECT_EQ(FullDump(), school);
  EXPECT_EQ(ffmenu->StatusText(), Path("work.tmr"));

  // Yes and No: a new school takes the import; the status bar names no file and
  // saving has none to write to.
  AnswerBox(QMessageBox::Yes);
  AnswerBox(QMessageBox::No);
  AnswerFile(pro);
  ASSERT_TRUE(ffmenu->ZainicjujzSkorwel1Click());
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_GT(Nauczle->Count(), 0u);
  EXPECT_EQ(Sale->Count(), 0u);
  EXPECT_TRUE(ffmenu->StatusText().isEmpty());
  EXPECT_TRUE(fplosa->saveFileName.isEmpty());
  // Declining the save leaves the old file exactly as it was.
  EXPECT_EQ(FileBytes(Path("work.tmr")), saved);
}

// Each case builds a school missing one thing and expects exactly one message code, the first
// check that fails, with no window opened.
TEST_F(FmenuTest, DataCommandsCheckWhatTheyNeedInOrder) {
  const struct {
    const char* name;
    std::function<void()> school;
    std::function<void()> command;
    std::vector<int> messages;
  } cases[] = {
      {"teachers without hours", [] {}, [] { ffmenu->MenuNauczycieleClick(); }, {10}},
      {"classes without hours", [] {}, [] { ffmenu->MenuOddzialyClick(); }, {10}},
      {"rooms without hours", [] {}, [] { ffmenu->MenuIzbyClick(); }, {10}},
      {"plan without hours", [] {}, [] { ffmenu->MenuPlanClick(); }, {10}},
      {"subjects without classes",
       [] { SchoolBuilder().Period(5, 6); },
       [] { ffmenu->MenuPrzedmiotyClick(); },
       {20}},
      {"assignment without teachers",
       [] { SchoolBuilder().Period(5, 6).Class("1a").Subject("Fizyka"); },
       [] { ffmenu->MenuPrzydzClick(); },
       {14}},
      {"assignment without subjects",
       [] { SchoolBuilder().Period(5, 6).Teacher("Nowak").Class("1a"); },
       [] { ffmenu->MenuPrzydzClick(); },
       {25}},
      {"curriculum without classes",
       [] { SchoolBuilder().Period(5, 6).Subject("Fizyka"); },
       [] { ffmenu->MenuProgClick(); },
       {20}},
      {"plan without teachers",
       [] { SchoolBuilder().Period(5, 6).Class("1a").Subject("Fizyka"); },
       [] { ffmenu->MenuPlanClick(); },
       {14}},
      {"plan without subjects",
       [] { SchoolBuilder().Period(5, 6).Teacher("Nowak").Class("1a"); },
       [] { ffmenu->MenuPlanClick(); },
       {25}},
      {"plan without classes",
       [] { SchoolBuilder().Period(5, 6).Teacher("Nowak").Subject("Fizyka"); },
       [] { ffmenu->MenuPlanClick(); },
       {20}},
      {"plan with a cell nobody teaches",
       [] {
         SchoolBuilder()
             .Period(5, 6)
             .Teacher("Nowak")
             .Class("1a")
             .Class("1b")
             .Subject("Fizyka")
             .Cell(0, 0, 2, 0)
             .Cell(1, 0, 3);
       },
       [] { ffmenu->MenuPlanClick(); },
       {30}},
      {"plan with a cell whose teacher is gone",
       [] { SchoolBuilder().Period(5, 6).Teacher("Nowak").Class("1a").Subject("Fizyka").Cell(0, 0, 2, 3); },
       [] { ffmenu->MenuPlanClick(); },
       {30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroying and recreating the data gives every case an empty school before its builder runs.
    Tffmenu::DestroyData();
    Tffmenu::CreateData();
    c.school();
    errors.shown.clear();
    log.clear();
    // The return value is ignored here; the messages and the window log decide the case.
    c.command();
    EXPECT_EQ(errors.Codes(), c.messages);
    EXPECT_TRUE(log.empty()) << "the window opened anyway";
    EXPECT_FALSE(ffmenu->windows.plan.visible()) << "the plan opened anyway";
  }

  // The days window needs nothing.
  Tffmenu::DestroyData();
  Tffmenu::CreateData();
  // Only this check needs the days window, so its fake is installed here rather than in SetUp.
  FakeWindow dni{false, &log, "dni"};
  ffmenu->windows.dni = dni.Hooks();
  errors.shown.clear();
  log.clear();
  ffmenu->MenuDniClick();
  EXPECT_EQ(log, std::vector<std::string>({"dni show 0"}));
  EXPECT_TRUE(errors.shown.empty());

  // Everything there: the plan opens.
  SchoolBuilder().Period(5, 6).Teacher("Nowak").Class("1a").Subject("Fizyka").Cell(0, 0, 2, 0);
  errors.shown.clear();
  EXPECT_TRUE(ffmenu->MenuPlanClick());
  EXPECT_TRUE(errors.shown.empty());
  // The assignment and curriculum commands set the shared assignmentMode to 1 and 0; the reopening
  // test shows the przydz window shown again with that value.
  ffmenu->MenuPrzydzClick();
  EXPECT_EQ(ffmenu->assignmentMode, 1);
  ffmenu->MenuProgClick();
  EXPECT_EQ(ffmenu->assignmentMode, 0);
}

TEST_F(FmenuTest, AClosingDataWindowReopensTheWindowsThatDependOnIt) {
  const struct {
    const char* name;
    TChange kind;
    bool przydzOpen, sposOpen, planOpen;
    std::vector<std::string> expected;
  } cases[] = {
      {"rooms, curriculum and plan open",
       TChange::Rooms,
       true,
       true,
       true,
       {"przydz close", "przydz show 1", "plan close", "plan show 0"}},
      {"days, only the plan open", TChange::Days, false, true, true, {"plan close", "plan show 0"}},
      {"curriculum",
       TChange::Curriculum,
       true,
       true,
       true,
       {"spos close", "spos show 0", "plan close", "plan show 0"}},
      {"curriculum, nothing open", TChange::Curriculum, false, false, false, {}},
      {"the plan itself", TChange::Plan, true, true, true, {}},
  };
  // The order of the calls is what is shown here, so the plan window stands in too.
  ffmenu->windows.plan = plan.Hooks();
  // With the mode at 1, a reopened przydz window is shown with mode 1, as "przydz show 1" in the
  // first case expects.
  ffmenu->assignmentMode = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Open states are set directly on the fakes, so each case starts from exactly the windows it
    // names.
    przydz.shown = c.przydzOpen;
    spos.shown = c.sposOpen;
    plan.shown = c.planOpen;
    log.clear();
    ffmenu->DataChanged(c.kind);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(FmenuTest, TheProgressBarShowsPlacedAgainstCurriculumHours) {
  GenerateSchool(SchoolProfile::small, 12);
  // Arguments of -1, -1 make the window take both values from the school: the maximum from
  // curriculum hours and the position from placed hours.
  ffmenu->UpdateProgress(-1, -1);
  EXPECT_EQ(ffmenu->ProgressMax(), uint16_t(Prog->TotalCurriculumHours()));
  EXPECT_EQ(ffmenu->ProgressPosition(), uint16_t(Prog->TotalPlacedHours()));
  EXPECT_GT(ffmenu->ProgressMax(), 0);

  // The position is the maximum minus the second argument: 120-20=100 and 10-(-2)=12. Both values
  // are kept in 16 bits, so 70000 becomes 4464 and 69000 becomes 3464.
  const struct {
    const char* name;
    std::function<void()> report;
    uint16_t max, pos;
  } cases[] = {
      {"a batch reports", [] { static_cast<IBatchProgress*>(ffmenu)->UpdateProgress(120u, int64_t(20)); },
       120, 100},
      {"more placed than asked for",
       [] { static_cast<IBatchProgress*>(ffmenu)->UpdateProgress(10u, int64_t(-2)); }, 10, 12},
      {"16-bit values", [] { ffmenu->UpdateProgress(70000, 1000); }, uint16_t(70000 % 65536),
       uint16_t(69000 % 65536)},
      {"a new school", [] { ffmenu->Nowy1Click(); }, 0, 0},
  };
  // With nothing modified, the new-school case goes on without a prompt and resets both values to
  // 0.
  Prog->modified = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.report();
    EXPECT_EQ(ffmenu->ProgressMax(), c.max);
    EXPECT_EQ(ffmenu->ProgressPosition(), c.pos);
    // A QProgressBar whose minimum and maximum are equal at 0 shows a busy indicator, so the range
    // must stay at least one wide.
    EXPECT_GE(ffmenu->ProgressBar1->maximum(), ffmenu->ProgressBar1->minimum() + 1) << "no busy bar";
  }
}

TEST_F(FmenuTest, TheMainWindowTakesItsPlaceFromTheFileAndKeepsItsSize) {
  const QSize designed = ffmenu->size();
  // The record is left, top, right, bottom. Only its corner moves the window; its size is ignored,
  // and the window keeps its designed size.
  ffmenu->LoadLayout({120, 80, 120 + 900, 80 + 700});
  EXPECT_EQ(ffmenu->pos(), QPoint(120, 80));
  EXPECT_EQ(ffmenu->size(), designed);
  // Unmoved, it gives the file its record back to the byte; moved, its own
  // frame where it stands.
  TBoundsRect r;
  ffmenu->SaveLayout(r);
  // Left in place, the window hands back the stored record unchanged, even though 900 by 700 need
  // not match its frame.
  EXPECT_EQ(r, TBoundsRect({120, 80, 120 + 900, 80 + 700}));
  ffmenu->move(125, 90);
  ffmenu->SaveLayout(r);
  EXPECT_EQ(r.left, 125);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right - r.left, ffmenu->frameGeometry().width());
  EXPECT_EQ(r.bottom - r.top, ffmenu->frameGeometry().height());
  EXPECT_EQ(ffmenu->size(), designed);

  // A record that never held a window's place moves nothing.
  ffmenu->LoadLayout({0, 0, 0, 0});
  EXPECT_EQ(ffmenu->pos(), QPoint(125, 90));
}

// Checks three kinds of failure: a plain exception inside a command, a numbered error, and an
// exception thrown from any event handler.
TEST_F(FmenuTest, AFailureInsideACommandIsShownAndTheProgramGoesOn) {
  SchoolBuilder().Period(5, 6);
  ffmenu->windows.naucz = {[](int) { throw std::runtime_error("grid exploded"); }, [] { return false; },
                           [] {}};
  // The commands are refreshed after the hook change, so the teachers action becomes enabled
  // before it is triggered.
  ffmenu->RefreshCommands();
  ASSERT_TRUE(ffmenu->MenuNauczyciele->isEnabled());
  SeenDialog seen;
  AnswerBox(QMessageBox::Ok, &seen);
  // Triggered through the action, so the throw passes through the command's own handling and shows
  // up as a box with the exception text.
  ffmenu->MenuNauczyciele->trigger();
  EXPECT_EQ(seen.text, QStringLiteral("grid exploded"));
  EXPECT_TRUE(errors.shown.empty()) << "not a numbered message, and not 34";

  // A numbered error was shown when it was made; nothing more is shown.
  ffmenu->windows.naucz.show = [](int) { throw EKeltoError(22); };
  // Index 3 is the teachers button in the hint table below, so the same command is reached through
  // the tool bar.
  ffmenu->SpeedButton[3]->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>({22}));

  // One that leaves an event handler of any window stops at the application.
  struct Throwing : QObject {
    bool event(QEvent*) override { throw std::logic_error("handler failed"); }
  } receiver;
  AnswerBox(QMessageBox::Ok, &seen);
  QEvent e(QEvent::User);
  // sendEvent delivers through the application's notify, so the exception from event() reaches the
  // application's handler, which shows its text in a box.
  QCoreApplication::sendEvent(&receiver, &e);
  EXPECT_EQ(seen.text, QStringLiteral("handler failed"));
}

TEST_F(FmenuTest, ToolButtonsShowTheirHintsAndGlyphsAndActAsTheirMenuItems) {
  const char* hints[12] = {"Zapis danych w archiwum",
                           "Ustawienia drukarki",
                           "Momenty rozpoczynania lekcji",
                           "Nauczyciele",
                           "Uczniowie",
                           "Przedmioty",
                           "Izby lekcyjne",
                           "Program nauczania",
                           "Sposób realizacji przedmiotu",
                           "Przydział czynności",
                           "Plan",
                           "Koniec pracy"};
  // All twelve buttons must have the hint from the table, a glyph and a 32 by 32 size.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    QToolButton* b = ffmenu->SpeedButton[size_t(i)];
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(hints[i]));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->geometry().size(), QSize(32, 32));
  }
  // The plan button runs the plan command with its checks.
  ffmenu->RefreshCommands();
  // The plan button must go through the same checks as MenuPlanClick, so on the fixture's school
  // it shows the code-10 message the data test expects for the plan command.
  ASSERT_TRUE(ffmenu->SpeedButton[10]->isEnabled());
  ffmenu->SpeedButton[10]->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>({10}));
}

TEST_F(FmenuTest, CommandsOfWindowsNotYetBuiltAreDisabled) {
  // Empty hooks stand for windows not yet built, so their commands must be disabled.
  ffmenu->windows = TMenuWindows();
  ffmenu->RefreshCommands();
  for (QAction* a : {ffmenu->MenuDni, ffmenu->MenuNauczyciele, ffmenu->MenuOddzialy, ffmenu->MenuPrzedmioty,
                     ffmenu->MenuIzby, ffmenu->MenuProg, ffmenu->MenuSposreal, ffmenu->MenuPrzydz,
                     ffmenu->Kontolapoprawnoci1, ffmenu->MenuPlan, ffmenu->Kasujtylkoplandanepozostaw1,
                     ffmenu->MenuDruk, ffmenu->Internet1, ffmenu->MenuSpisTresci}) {
    SCOPED_TRACE(a->text().toStdString());
    EXPECT_FALSE(a->isEnabled());
  }
  // The file commands and exit need no data window, so they stay enabled.
  for (QAction* a : {ffmenu->Nowy1, ffmenu->MenuOdczyt, ffmenu->ZainicjujzSkorwel1, ffmenu->MenuZapis,
                     ffmenu->MenuZapisJako, ffmenu->MenuKoniec})
    EXPECT_TRUE(a->isEnabled());
  // The plan tool button follows its menu command and is disabled too.
  EXPECT_FALSE(ffmenu->SpeedButton[10]->isEnabled());
}

TEST_F(FmenuTest, CtrlKRunsTheDataCheck) {
  GenerateSchool(SchoolProfile::small, 5);
  ffmenu->RefreshCommands();
  ASSERT_TRUE(ffmenu->Kontolapoprawnoci1->isEnabled());
  EXPECT_EQ(ffmenu->Kontolapoprawnoci1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  QString title;
  // One handler records the title of the dialog the data check opens and accepts it.
  modal::Arm([&](QDialog& d) {
    title = d.windowTitle();
    return int(QDialog::Accepted);
  });
  ffmenu->Kontolapoprawnoci1->trigger();
  EXPECT_EQ(title, QStringLiteral("Korvex 2001"));
}
