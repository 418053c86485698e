// The plan window's way into the automaton: its button and its menu item
// (Ctrl+A) show the automaton window, whose runs repaint the plan job by job
// while the plan's command holds it, and the plan repaints once more after.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include "app/dialogs/fdodaj.h"
#include "data/automat.h"
#include "engine/windows/fautomat.h"
#include "plan_fixture.h"

namespace {

class PlanAutomatTest : public PlanWindowTest {
 protected:
  void SetUp() override {
    PlanWindowTest::SetUp();
    ffdodaj.Create();
    ffautomat.Create();
  }
  void TearDown() override {
    ffautomat.Destroy();
    ffdodaj.Destroy();
    PlanWindowTest::TearDown();
  }
  // One job per class over every slot, teacher, subject and room.
  static void JobPerClass() {
    for (uint8_t k = 0; k < Oddzialy->Count(); ++k) {
      TAuto job;
      job.classes.Append(k);
      for (uint32_t s = 0; s < Dni->totalSlots; ++s) job.slots.Append(uint8_t(s));
      for (uint32_t t = 0; t < Nauczle->Count(); ++t) job.teachers.Append(uint8_t(t));
      for (uint32_t p = 0; p < Przedmioty->Count(); ++p) job.subjects.Append(uint8_t(p));
      for (uint32_t r = 0; r < Sale->Count(); ++r) job.rooms.Append(uint8_t(r));
      Automat->items.push_back(job);
    }
  }
};

TEST_F(PlanAutomatTest, TheButtonAndTheMenuRunTheAutomatonAndThePlanFollowsEachJob) {
  SmallSchool();
  JobPerClass();
  Open();
  EXPECT_TRUE(plan->SpeedButton11->isEnabled());
  EXPECT_TRUE(plan->ProgramowanieAutomatu1->isEnabled());
  EXPECT_EQ(plan->ProgramowanieAutomatu1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

  const struct {
    const char* what;
    std::function<void()> open;
  } ways[] = {{"the button", [this] { plan->SpeedButton11->click(); }},
              {"the menu item", [this] { plan->ProgramowanieAutomatu1->trigger(); }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    plan->ClearPlan();
    Open();
    // Checked already: closing the automaton runs no preset, whose notice
    // would repaint the plan by itself.
    Automatic();
    RepaintSpy spy(*grid);
    modal::Arm([&](QDialog& d) {
      auto& a = static_cast<Tffautomat&>(d);
      EXPECT_TRUE(plan->Busy());
      spy.Clear();
      a.CellEdi1->SetCurY(0);
      a.SpeedButton3->click();
      EXPECT_GE(spy.wholeGrid, 2) << "the plan did not follow the jobs";
      spy.Clear();
      a.SpeedButton5->click();
      return d.result();
    });
    way.open();
    EXPECT_EQ(LessonsPlaced(), 4u);
    EXPECT_GE(spy.wholeGrid, 1) << "no repaint after the window closed";
    EXPECT_FALSE(plan->Busy());
    EXPECT_EQ((*Automat)[0].entered + (*Automat)[1].entered, 4u);
  }
}

}  // namespace
