// Every kind of edit in the running program reaches a subscribed window once
// per edit with its kind, and marks the data modified as the edit should; a
// window's grid colour repaints only who shows it; after another file is
// loaded no window reads the school it replaced.
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/windows/fprzydz.h"
#include "app/windows/fspos.h"
#include "app_fixture.h"
#include "data/notify.h"
#include "data/school.h"
#include "engine/windows/fplopcje.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"
#include "platform/colorpicker.h"
#include "support/school_builder.h"

namespace {

// A window of a later step as it will listen: every notice, in order.
class ListeningWindow : public QWidget {
 public:
  std::vector<TChange> heard;
  TSubscription changes = Changes().Subscribe([this](TChange c) { heard.push_back(c); });
};

// The paints a grid gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(TCellEdi& grid) { grid.viewport()->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class NoticesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Two days of three hours, one teacher, two classes, one subject in both.
    SchoolBuilder()
        .Period(2, 3)
        .HourLabels(0, {"8:00", "8:55", "9:50"})
        .HourLabels(1, {"8:00", "8:55", "9:50"})
        .Teacher("Kowalski")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Subject("Matematyka")
        .Cell(0, 0, 2, 0)
        .Cell(1, 0, 2, 0);
    fplosa->saveFileName = Path("szkola.tmr");
    ASSERT_TRUE(fplosa->Save());
    fplosa->openFileName1 = Path("szkola.tmr");
  }
  void OpenPlan() {
    ASSERT_TRUE(ffplan->ShowPlan());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ffplan));
    QApplication::processEvents();
  }
  // Puts the plan's cursor on class c at slot m, as a click would.
  static void CursorAt(int c, int m) {
    ffplan->CellEdi1->SetSelection(
        {Tffplan::ColumnOfClass(c), Tffplan::RowOfSlot(m), Tffplan::ColumnOfClass(c), Tffplan::RowOfSlot(m)});
    QApplication::processEvents();
  }
};

TEST_F(NoticesTest, EachEditReachesASubscribedWindowOnceWithItsKind) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    TChange kind;
    bool modified;
  };
  const Case cases[] = {
      // The data windows will do their edits this way: the record's own
      // operation or field inside an edit scope of the window's kind.
      {"a teacher renamed",
       [] {
         TEditScope edit(TChange::Teachers, TEditScope::Direct);
         (*Nauczle)[0].surname = PL("Nowakowski");
       },
       TChange::Teachers, true},
      {"a class deleted",
       [] {
         TEditScope edit(TChange::Classes, TEditScope::Counted);
         Oddzialy->DeleteClass(1);
       },
       TChange::Classes, true},
      {"a lesson placed (P in the plan)",
       [] {
         CursorAt(0, 0);
         QTest::keyClick(ffplan->CellEdi1, Qt::Key_P);
       },
       TChange::Timetable, true},
      {"a ban set (Z in the plan)",
       [] {
         CursorAt(0, 2);
         QTest::keyClick(ffplan->CellEdi1, Qt::Key_Z);
       },
       TChange::Bans, true},
      // The retouch note editor leaves the data unmarked.
      {"a note stored",
       [] {
         TEditScope edit(TChange::Notes, TEditScope::Direct, TEditScope::Unmarked);
         (*Oddzialy)[0].retusz.SetText(PL("Wycieczka"), 3);
       },
       TChange::Notes, false},
      {"options changed (a box of the plan options)",
       [] { ffplopcj->BezKasuBox->setChecked(!ffplopcj->BezKasuBox->isChecked()); }, TChange::PlanOptions,
       false},
      {"the plan's grid colour picked", [] { ffplopcj->ColorGrid1Click(9); }, TChange::PlanOptions, true},
      {"a file loaded", [] { ASSERT_TRUE(fplosa->Load(kArchiveOwn)); }, TChange::SchoolReplaced, false},
  };
  OpenPlan();
  ffplan->CheckBox1->setChecked(true);  // automatic: no choice to answer
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListeningWindow window;
    Prog->modified = 0;
    c.edit();
    QApplication::processEvents();
    EXPECT_EQ(window.heard, std::vector<TChange>{c.kind});
    EXPECT_EQ(Prog->modified, c.modified ? 1 : 0);
  }
  EXPECT_TRUE(errors.shown.empty());
}

// A colour picked for a window's grid is kept in that window's record: the
// data file changes and the windows that show other windows' grid colours
// (the plan and the timetables) repaint, but the missing-lessons window does
// not ask the engine for its marks again, nor repaint.
TEST_F(NoticesTest, AGridColourPickedInAWindowIsItsRecordAndAsksTheEngineNothing) {
  struct Case {
    const char* name;
    TColorPicker* picker;
    std::function<void()> click;
  };
  OpenPlan();
  CursorAt(0, 0);
  for (int toggle : {5, 6, 7}) ffplan->SmallButtons[size_t(toggle - 1)]->click();
  QApplication::processEvents();
  ASSERT_TRUE(ffkonc->isVisible());
  ASSERT_TRUE(ffplannaucz->isVisible());
  ASSERT_TRUE(ffplansal->isVisible());
  const Case cases[] = {
      {"curriculum", ffprzydz->ColorGrid1, [] { ffprzydz->ColorGrid1Click(); }},
      {"block split", ffspos->ColorGrid1, [] { ffspos->ColorGrid1Click(); }},
      {"teacher timetable", ffplannaucz->ColorGrid1, [] { ffplannaucz->ColorGrid1Click(); }},
      {"room timetable", ffplansal->ColorGrid1, [] { ffplansal->ColorGrid1Click(); }},
      {"free rooms", ffwolnesale->ColorGrid1, [] { ffwolnesale->ColorGrid1Click(); }},
      {"availability", ffdysp->ColorGrid1, [] { ffdysp->ColorGrid1Click(); }},
  };
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Marks the engine never gives: a search would replace them.
    const std::vector<uint8_t> unasked(Dni->totalSlots, 0x7F);
    ffkonc->marks.data = unasked;
    QApplication::processEvents();
    PaintCounter plan(*ffplan->CellEdi1), teachers(*ffplannaucz->CellEdi1), rooms(*ffplansal->CellEdi1),
        missing(*ffkonc->CellEdi1);
    ListeningWindow window;
    Prog->modified = 0;
    c.picker->SetForegroundIndex(index++);
    c.click();
    QApplication::processEvents();
    EXPECT_EQ(window.heard, std::vector<TChange>{TChange::WindowRecord});
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(ffkonc->marks.data, unasked);
    EXPECT_EQ(missing.paints, 0);
    EXPECT_GT(plan.paints, 0);
    EXPECT_GT(teachers.paints, 0);
    EXPECT_GT(rooms.paints, 0);
  }
  EXPECT_TRUE(errors.shown.empty());
}

TEST_F(NoticesTest, TheImportIsOneReplacementOfTheSchool) {
  GenerateSchool(SchoolProfile::small, 3);
  Prog->modified = 0;
  ListeningWindow window;
  AnswerBox(QMessageBox::Yes);  // "Wprowadzić do tabel dane z Skorwel?"
  AnswerFile(QString::fromUtf8(TARM_TEST_DATA_DIR "/skorwel.pro"));
  ASSERT_TRUE(ffmenu->ZainicjujzSkorwel1Click());
  EXPECT_EQ(window.heard, std::vector<TChange>{TChange::SchoolReplaced});
}

// The sanitizer build runs this: the old school is freed by the load, and a
// window that kept anything of it would read freed memory here.
TEST_F(NoticesTest, AfterALoadThePlanReadsOnlyTheNewSchool) {
  GenerateSchool(SchoolProfile::small, 5);
  fplosa->saveFileName = Path("duza.tmr");
  ASSERT_TRUE(fplosa->Save());
  // Back to the small school of two classes, the plan open over it.
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  OpenPlan();
  CursorAt(1, 5);
  ffplan->grab();

  fplosa->openFileName1 = Path("duza.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  ASSERT_TRUE(ffplan->isVisible());
  EXPECT_EQ(ffplan->CellEdi1->Ilx(), int(Oddzialy->Count()) + 1);
  EXPECT_EQ(ffplan->CellEdi1->Ily(), int(Dni->totalSlots) + 1);
  ffplan->grab();
  ffplan->CheckBox1->setChecked(true);
  QTest::keyClick(ffplan->CellEdi1, Qt::Key_P);
  QTest::keyClick(ffplan->CellEdi1, Qt::Key_Delete);
  ffplan->grab();
  EXPECT_TRUE(errors.shown.empty());
}

}  // namespace
