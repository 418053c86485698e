// The automaton in the program: opened from the plan, its jobs saving through
// the file module into a real file that loads back with their lessons and
// counts, and its record travelling in the data file.
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "data/school.h"
#include "engine/plopcje.h"
#include "engine/windows/fautomat.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"
#include "platform/qtext.h"
#include "support/school_builder.h"

namespace {

class AutomatAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Two classes over three days of two hours, each with its own teacher and
    // two hours of its own subject.
    SchoolBuilder()
        .Period(3, 2)
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cell(0, 0, 2, 0)
        .Cell(1, 1, 2, 1);
    PlanSettings.options.wpisujSale = false;
  }
  // A job over one class and everything else.
  static TAuto ClassJob(uint8_t cls, bool save) {
    TAuto job;
    job.name = cls == 0 ? "1a" : "1b";
    job.classes.Append(cls);
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) job.slots.Append(uint8_t(s));
    for (uint8_t t : {0, 1}) job.teachers.Append(t);
    for (uint8_t p : {0, 1}) job.subjects.Append(p);
    job.rooms.Append(0);
    job.saveToDisk = save ? 1 : 0;
    return job;
  }
  static size_t LessonsOf(uint8_t cls) {
    size_t n = 0;
    for (const TPozycjaDysp& p : (*Oddzialy)[cls].subjects.slots) n += p.items.Size();
    return n;
  }
};

TEST_F(AutomatAppTest, JobsSaveThroughTheFileModuleAndTheFileLoadsBackWhatTheyDid) {
  Automat->items = {ClassJob(0, true), ClassJob(1, true)};
  fplosa->saveFileName = Path("automat.tmr");
  ASSERT_TRUE(fplosa->Save());
  ASSERT_TRUE(ffmenu->MenuPlanClick());

  modal::Arm([&](QDialog& d) {
    auto& a = static_cast<Tffautomat&>(d);
    a.CellEdi1->SetCurY(0);
    a.SpeedButton3->click();  // from the first job to the last
    a.SpeedButton5->click();
    return d.result();
  });
  ffplan->SpeedButton11->click();
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(LessonsOf(0), 2u);
  EXPECT_EQ(LessonsOf(1), 2u);
  EXPECT_EQ((*Automat)[0].entered, 2u);
  EXPECT_EQ((*Automat)[1].entered, 2u);
  // The last job's save cleared the flag; closing the window leaves it so.
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_TRUE(PlanSettings.scopeFromCursor.Enabled());
  // The plan shows each job's lessons.
  int shown = 0;
  for (uint32_t m = 0; m < Dni->totalSlots; ++m) {
    TTekstOczka c(ffplan->CellEdi1->OczkoKolor(), Lewo);
    ffplan->CellEdi1Oczko(Tffplan::ColumnOfClass(1), Tffplan::RowOfSlot(int(m)), c);
    if (c.Count > 0 && ToQ(c.Text[0]).startsWith(QStringLiteral("Fizyka"))) ++shown;
  }
  EXPECT_EQ(shown, 2);

  // What the jobs saved comes back from the file (the version is the file's).
  Prog->fileVersion = 56;
  const std::string ran = FullDump();
  ffplan->close();
  Oddzialy->ClearPlan();
  fplosa->openFileName1 = Path("automat.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_EQ(FullDump(), ran);
  EXPECT_EQ((*Automat)[1].entered, 2u);
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(AutomatAppTest, ItsRecordTravelsInTheFile) {
  // The school as a user has it, opened from its file.
  fplosa->saveFileName = Path("okno.tmr");
  ASSERT_TRUE(fplosa->Save());
  fplosa->openFileName1 = Path("okno.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  ffautomat->setGeometry(60, 70, 520, 240);
  ffautomat->CellEdi1->SetColWidth(1, 230);
  ASSERT_TRUE(fplosa->Save());
  const std::vector<uint8_t> first = FileBytes(Path("okno.tmr"));
  EXPECT_FALSE(fplosa->records.Layout(TrailerWindow::ffautomat) == TWindowLayout());
  ffautomat->setGeometry(10, 10, 300, 200);
  ffautomat->CellEdi1->SetColWidth(1, 50);
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_EQ(ffautomat->CellEdi1->ColWidth(1), 230);
  ASSERT_TRUE(fplosa->Save());
  EXPECT_EQ(FileBytes(Path("okno.tmr")), first);
}

}  // namespace
