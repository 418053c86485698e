// The automaton's run over small schools: the jobs from a row to the end in
// order, their counts, the saves after the jobs that ask, the strict
// automatic choice whatever the options say, and the scope of batch work
// given back however the run ends.
#include "engine/automat_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/automat.h"
#include "data/notify.h"
#include "data/school.h"
#include "engine/chooser.h"
#include "engine/kontrola.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/progress.h"
#include "engine/warianty.h"
#include "engine/wsad.h"
#include "gen_school.h"
#include "invariants.h"
#include "support/program_state.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// What the run told its view, as "start 2", "done 2", and what the saves saw.
class Recorder : public IAutomatReport, public IAutomatSave {
 public:
  std::vector<std::string> events;
  std::vector<bool> saveResults;  // per save call; beyond the end: true
  struct SaveSeen {
    uint32_t row;
    bool scopeOpen;
    uint8_t modified;
  };
  std::vector<SaveSeen> saves;
  uint32_t running = 0;
  // Lessons of the running job's class when it was reported done.
  std::vector<size_t> lessonsAtDone;

  void JobStarting(uint32_t row) override {
    running = row;
    events.push_back("start " + std::to_string(row));
  }
  void JobDone(uint32_t row) override {
    events.push_back("done " + std::to_string(row));
    lessonsAtDone.push_back(LessonsOf(uint8_t(row)));
  }
  bool SaveDataFile() override {
    saves.push_back({running, TEditScope::Open(), Prog->modified});
    events.push_back("save " + std::to_string(running));
    const size_t i = saves.size() - 1;
    return i < saveResults.size() ? saveResults[i] : true;
  }
  static size_t LessonsOf(uint8_t cls) {
    size_t n = 0;
    for (const TPozycjaDysp& p : (*Oddzialy)[cls].subjects.slots) n += p.items.Size();
    return n;
  }
};

// Counts the manual choices asked for and answers each with the first row
// that may be applied.
class CountingChooser : public IVariantChooser {
 public:
  int calls = 0;
  TVariantChoice Choose(TListaWariantow& list) override {
    ++calls;
    for (int32_t row = 0; row < int32_t(list.Count()); ++row)
      if (list.IsChoiceValid(row, -1)) return {false, row, -1};
    return {};
  }
};

// Fails the batch at its n-th placed block.
class FailingProgress : public IBatchProgress {
 public:
  int left;
  explicit FailingProgress(int n) : left(n) {}
  void UpdateProgress(uint32_t, int64_t) override {
    if (--left == 0) throw std::runtime_error("the batch failed");
  }
};

// A job over one class and everything else of the school.
TAuto ClassJob(uint8_t cls) {
  TAuto job;
  job.classes.Append(cls);
  for (uint32_t s = 0; s < Dni->totalSlots; ++s) job.slots.Append(uint8_t(s));
  for (uint32_t t = 0; t < Nauczle->Count(); ++t) job.teachers.Append(uint8_t(t));
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p) job.subjects.Append(uint8_t(p));
  return job;
}

class AutomatRunTest : public SchoolTest {
 protected:
  Recorder recorder;

  void SetUp() override {
    SchoolTest::SetUp();
    PlanSettings.AutomaticPreset();
    PlanSettings.options.wpisujSale = false;
  }
  void TearDown() override {
    SetBatchProgress(nullptr);
    ListaWariantow.SetChooser(nullptr);
    SchoolTest::TearDown();
  }

  // Five classes, each with its own teacher and subject of k + 1 hours over
  // five days of two hours; job k runs class k.
  static void FiveClasses() {
    SchoolBuilder b;
    b.Period(5, 2);
    const char* names[5] = {"1a", "1b", "1c", "1d", "1e"};
    for (int k = 0; k < 5; ++k) b.Teacher(names[k]).Class(names[k]);
    for (int k = 0; k < 5; ++k) b.Subject(names[k]).Cell(uint8_t(k), uint8_t(k), uint8_t(k + 1), uint8_t(k));
    for (int k = 0; k < 5; ++k) Automat->items.push_back(ClassJob(uint8_t(k)));
  }
  // The scope as a plan selection leaves it, to tell it from a job's.
  static void PlanScope() {
    Wsad.SetFromPlanRange(0, 0, 1, 3);
    ASSERT_TRUE(PlanSettings.scopeFromCursor.Checked());
  }
  struct ScopeState {
    std::vector<uint32_t> counts;
    bool checked, enabled;
    bool operator==(const ScopeState&) const = default;
  };
  static ScopeState Scope() {
    ScopeState s{{}, PlanSettings.scopeFromCursor.Checked(), PlanSettings.scopeFromCursor.Enabled()};
    for (int d = 0; d < kWsadDimensions; ++d) s.counts.push_back(Wsad.CountOf(WsadDimension(d)));
    return s;
  }
};

TEST_F(AutomatRunTest, RunsFromTheGivenRowToTheLastInOrderAndStoresTheCounts) {
  FiveClasses();
  (*Automat)[0].entered = 77;
  (*Automat)[1].entered = 88;
  Prog->modified = 0;

  const TAutomatRun run = RunAutomat(*Automat, 2, &recorder, &recorder);

  EXPECT_EQ(run.jobsRun, 3u);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start 2", "done 2", "start 3", "done 3", "start 4", "done 4"}));
  // Each job had placed its class's lessons when it was reported done.
  EXPECT_EQ(recorder.lessonsAtDone, (std::vector<size_t>{3, 4, 5}));
  EXPECT_EQ((*Automat)[0].entered, 77u);
  EXPECT_EQ((*Automat)[1].entered, 88u);
  EXPECT_EQ(Recorder::LessonsOf(0) + Recorder::LessonsOf(1), 0u);
  for (uint8_t k = 2; k < 5; ++k) {
    SCOPED_TRACE(int(k));
    EXPECT_EQ((*Automat)[k].entered, Recorder::LessonsOf(k));
  }
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_PLAN_INVARIANTS(*Plan);
}

TEST_F(AutomatRunTest, SavesAfterTheJobsThatAskOutsideTheirEditAndGoesOnAfterAFailedSave) {
  FiveClasses();
  (*Automat)[1].saveToDisk = 1;
  (*Automat)[3].saveToDisk = 1;
  recorder.saveResults = {false};  // the first save fails; it has shown its message

  const TAutomatRun run = RunAutomat(*Automat, 0, &recorder, &recorder);

  EXPECT_EQ(run.jobsRun, 5u);
  EXPECT_EQ(run.savesFailed, 1u);
  ASSERT_EQ(recorder.saves.size(), 2u);
  EXPECT_EQ(recorder.saves[0].row, 1u);
  EXPECT_EQ(recorder.saves[1].row, 3u);
  for (const Recorder::SaveSeen& s : recorder.saves) {
    SCOPED_TRACE(s.row);
    // The job's edit has closed and marked the data: a save clears the flag for good.
    EXPECT_FALSE(s.scopeOpen);
    EXPECT_EQ(s.modified, 1);
  }
  // Saved before the job is reported done; the later jobs ran all the same.
  EXPECT_EQ(recorder.events[3], "save 1");
  EXPECT_EQ(recorder.events[4], "done 1");
  EXPECT_EQ((*Automat)[4].entered, 5u);
}

TEST_F(AutomatRunTest, NoJobsOrARowBeyondThemDoesNothing) {
  FiveClasses();
  const std::vector<TAuto> five = Automat->items;
  PlanScope();
  const ScopeState before = Scope();
  Prog->modified = 0;
  struct Case {
    const char* what;
    bool empty;
    uint32_t from;
  } cases[] = {{"no jobs", true, 0}, {"beyond the last job", false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Automat->items = c.empty ? std::vector<TAuto>() : five;
    const TAutomatRun run = RunAutomat(*Automat, c.from, &recorder, &recorder);
    EXPECT_EQ(run.jobsRun, 0u);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Prog->modified, 0);
    EXPECT_EQ(Scope(), before);
    EXPECT_EQ(Wsad.SavedDepth(), 0u);
    for (uint8_t k = 0; k < 5; ++k) EXPECT_EQ(Recorder::LessonsOf(k), 0u);
  }
}

// The options may stand in the manual mode while the automaton runs (closed
// with Esc out of step with "Wpisuj automatycznie"): the run still chooses
// automatically and strictly, and leaves the options as it found them.
TEST_F(AutomatRunTest, ChoosesAutomaticallyAndStrictlyWithTheOptionsInManualMode) {
  SchoolBuilder().Period(1, 3).Teacher("Kowalski").Class("1a").Subject("Matematyka").Cell(0, 0, 3, 0);
  Automat->items.push_back(ClassJob(0));
  CountingChooser chooser;
  ListaWariantow.SetChooser(&chooser);
  PlanSettings.ManualPreset();
  PlanSettings.options.wpisujSale = false;
  const TPlanOptions before = PlanSettings.options;
  ASSERT_TRUE(PlanSettings.ManualChoice());

  RunAutomat(*Automat, 0, &recorder, &recorder);

  EXPECT_EQ(chooser.calls, 0) << "the variant window was asked";
  // Strict: a second lesson of the subject that day is flagged, so dropped.
  EXPECT_EQ(Recorder::LessonsOf(0), 1u);
  EXPECT_EQ((*Automat)[0].entered, 1u);
  EXPECT_EQ(PlanSettings.options, before);
  EXPECT_EQ(PlanSettings.options.ToRecord(), before.ToRecord());
  EXPECT_FALSE(PlanSettings.autoEntry.Checked());
  EXPECT_TRUE(PlanSettings.ManualChoice());  // the override ended with the run
}

TEST_F(AutomatRunTest, AFailingBatchEndsTheRunAndTheScopeComesBackPaired) {
  FiveClasses();
  PlanScope();
  const ScopeState opening = Scope();
  // The window holds the scope in force before it opened, as Execute does.
  auto window = std::make_unique<TWsad::Saved>(Wsad);
  // The user edited a job's scope meanwhile: the box is off and disabled.
  Wsad.LoadFromAuto(ClassJob(4));
  const ScopeState beforeRun = Scope();
  ASSERT_NE(beforeRun, opening);
  // Job 0 places its one block, job 1 fails at its first.
  FailingProgress failing(2);
  SetBatchProgress(&failing);
  Prog->modified = 0;

  EXPECT_THROW(RunAutomat(*Automat, 0, &recorder, &recorder), std::runtime_error);

  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start 0", "done 0", "start 1"}));
  EXPECT_EQ((*Automat)[0].entered, 1u);
  EXPECT_EQ((*Automat)[1].entered, 0u);
  EXPECT_EQ(Prog->modified, 1);  // what the failing job did before it failed is marked
  EXPECT_FALSE(TEditScope::Open());
  // The run's own push is popped: the scope as the run found it ...
  EXPECT_EQ(Wsad.SavedDepth(), 1u);
  EXPECT_EQ(Scope(), beforeRun);
  // ... and closing the window gives back the one before it opened.
  window.reset();
  EXPECT_EQ(Wsad.SavedDepth(), 0u);
  EXPECT_EQ(Scope(), opening);
  SetBatchProgress(nullptr);
  Plan->EnsureFresh();
  EXPECT_PLAN_INVARIANTS(*Plan);
}

}  // namespace

namespace {
// The data check is the oracle of a run: whatever the automaton placed, the
// timetable and the engine's tables agree with the data afterwards.
TEST(AutomatRunOracle, TheDataChecksConsistencyRowsPassAfterARun) {
  for (uint64_t seed : {3u, 7u}) {
    SCOPED_TRACE(seed);
    ResetProgramState();
    GenerateSchool(SchoolProfile::small, seed);
    PlanSettings.options.wpisujSale = true;
    TAutomat jobs;
    for (uint32_t c = 0; c < Oddzialy->Count(); ++c) {
      TAuto job;
      job.classes.Append(uint8_t(c));
      for (uint32_t s = 0; s < Dni->totalSlots; ++s) job.slots.Append(uint8_t(s));
      for (uint32_t t = 0; t < Nauczle->Count(); ++t) job.teachers.Append(uint8_t(t));
      for (uint32_t p = 0; p < Przedmioty->Count(); ++p) job.subjects.Append(uint8_t(p));
      for (uint32_t r = 0; r < Sale->Count(); ++r) job.rooms.Append(uint8_t(r));
      jobs.items.push_back(job);
    }
    RunAutomat(jobs, 0, nullptr, nullptr);
    uint32_t entered = 0;
    for (const TAuto& j : jobs.items) entered += j.entered;
    EXPECT_GT(entered, 0u);
    TCheckResults results;
    RunChecks(*Plan, results);
    for (int row : {12, 13, 14, 15, 16, 17, 20, 21, 22})
      EXPECT_EQ(results.passed[size_t(row)], 1) << "row " << row << ": " << results.results[size_t(row)];
    EndProgramState();
  }
}
}  // namespace
