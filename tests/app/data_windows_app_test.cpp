// The teachers, classes and rooms windows in the program: opened from the
// main window, closed with a load, their records in the data file, and the
// plan that depends on them.
#include <QTest>
#include <QToolButton>

#include "app/windows/fdni.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fprzydz.h"
#include "app/windows/fsale.h"
#include "app/windows/fspos.h"
#include "app/windows/fzesp.h"
#include "app_fixture.h"
#include "data/school.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"
#include "support/school_builder.h"

namespace {

class DataWindowsAppTest : public AppTest {
 protected:
  static TWindowLayout RecordOf(TDataListWindow& w) {
    TWindowLayout l;
    w.SaveLayout(l);
    return l;
  }
};

TEST_F(DataWindowsAppTest, TheMenuOpensThemAndALoadClosesThem) {
  GenerateSchool(SchoolProfile::small, 2);
  fplosa->saveFileName = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Save());
  ffmenu->RefreshCommands();
  const struct {
    QAction* item;
    QToolButton* button;
    QWidget* window;
  } cases[] = {
      {ffmenu->MenuDni, ffmenu->SpeedButton[2], ffdni},
      {ffmenu->MenuNauczyciele, ffmenu->SpeedButton[3], ffnaucz},
      {ffmenu->MenuOddzialy, ffmenu->SpeedButton[4], ffoddz},
      {ffmenu->MenuPrzedmioty, ffmenu->SpeedButton[5], ffprzedm},
      {ffmenu->MenuIzby, ffmenu->SpeedButton[6], ffsale},
      {ffmenu->MenuProg, ffmenu->SpeedButton[7], ffprzydz},
      {ffmenu->MenuSposreal, ffmenu->SpeedButton[8], ffspos},
      {ffmenu->MenuPrzydz, ffmenu->SpeedButton[9], ffprzydz},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window->objectName().toStdString());
    EXPECT_TRUE(c.item->isEnabled());
    EXPECT_TRUE(c.button->isEnabled());
    c.button->click();
    EXPECT_TRUE(c.window->isVisible());
  }
  // Opening a file closes every window but the main one.
  AnswerFile(Path("szkola.tmr"));
  ASSERT_TRUE(ffmenu->MenuOdczytClick());
  for (const auto& c : cases) EXPECT_FALSE(c.window->isVisible());
}

// Counts a window's hidings and showings.
class ShowCounter : public QObject {
 public:
  std::vector<QEvent::Type> seen;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) seen.push_back(e->type());
    return false;
  }
};

TEST_F(DataWindowsAppTest, ClosingTheRoomsWindowReopensAVisiblePlan) {
  GenerateSchool(SchoolProfile::small, 3);
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  ffmenu->MenuIzby->trigger();
  ASSERT_TRUE(ffsale->isVisible());
  ShowCounter counter;
  ffplan->installEventFilter(&counter);
  ffsale->close();
  ffplan->removeEventFilter(&counter);
  EXPECT_EQ(counter.seen, (std::vector<QEvent::Type>{QEvent::Hide, QEvent::Show}));
  EXPECT_TRUE(ffplan->isVisible());
  EXPECT_TRUE(errors.shown.empty());

  // The curriculum window reports its kind too: the plan is reopened.
  ffmenu->MenuProg->trigger();
  ASSERT_TRUE(ffprzydz->isVisible());
  counter.seen.clear();
  ffplan->installEventFilter(&counter);
  ffprzydz->close();
  ffplan->removeEventFilter(&counter);
  EXPECT_EQ(counter.seen, (std::vector<QEvent::Type>{QEvent::Hide, QEvent::Show}));

  // With the plan closed, closing the rooms window opens nothing.
  ffplan->close();
  ffmenu->MenuIzby->trigger();
  ffsale->close();
  EXPECT_FALSE(ffplan->isVisible());
}

TEST_F(DataWindowsAppTest, TheirRecordsTravelInTheFile) {
  // A school as the user has one: opened from its file.
  GenerateSchool(SchoolProfile::small, 4);
  fplosa->saveFileName = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Save());
  fplosa->openFileName1 = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  // Away from every default: places, sizes, column widths and cell colours.
  int shift = 0;
  for (TDataListWindow* w :
       {static_cast<TDataListWindow*>(ffnaucz.get()), static_cast<TDataListWindow*>(ffoddz.get()),
        static_cast<TDataListWindow*>(ffsale.get())}) {
    shift += 20;
    w->setGeometry(100 + shift, 120 + shift, 480 + shift, 300);
    w->CellEdi1->SetColWidth(0, 111 + shift);
    w->CellEdi1->SetOczkoKolor(0x00FF00);
  }
  fflistaa->setGeometry(300, 200, 240, 320);
  fflistaa->CellEdi1->SetColWidth(0, 170);
  ffprzedm->setGeometry(90, 90, 520, 310);
  ffprzedm->CellEdi1->SetColWidth(0, 190);
  ffdni->setGeometry(70, 80, 600, 330);
  ffdni->CellEdi1->SetColWidth(0, 75);
  ffzesp->setGeometry(50, 60, 640, 360);
  ffzesp->CellEdi1->SetColWidth(1, 95);
  ffprzydz->setGeometry(40, 50, 620, 380);
  ffprzydz->CellEdi1->SetColWidth(0, 66);
  ffspos->setGeometry(120, 130, 500, 320);
  ffspos->CellEdi1->SetColWidth(0, 77);
  fplosa->saveFileName = Path("okna.tmr");
  ASSERT_TRUE(fplosa->Save());
  const std::vector<uint8_t> first = FileBytes(Path("okna.tmr"));
  for (TrailerWindow k : {TrailerWindow::ffnaucz, TrailerWindow::ffoddz, TrailerWindow::ffsale,
                          TrailerWindow::fflistaa, TrailerWindow::ffdni, TrailerWindow::ffprzedm,
                          TrailerWindow::ffzesp, TrailerWindow::ffprzydz, TrailerWindow::ffspos})
    EXPECT_FALSE(fplosa->records.Layout(k) == TWindowLayout()) << int(k);

  // Moved away, then the file again: the windows come back as saved, and
  // saving once more writes the same bytes.
  ffnaucz->setGeometry(10, 10, 300, 200);
  ffnaucz->CellEdi1->SetColWidth(0, 40);
  fflistaa->CellEdi1->SetColWidth(0, 60);
  ffdni->CellEdi1->SetColWidth(0, 30);
  ffzesp->CellEdi1->SetColWidth(1, 30);
  ffprzydz->CellEdi1->SetColWidth(0, 20);
  ffspos->CellEdi1->SetColWidth(0, 20);
  fplosa->openFileName1 = Path("okna.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_EQ(ffnaucz->CellEdi1->ColWidth(0), 131);
  EXPECT_EQ(ffnaucz->size(), QSize(500, 300));
  EXPECT_EQ(fflistaa->CellEdi1->ColWidth(0), 170);
  EXPECT_EQ(ffdni->CellEdi1->ColWidth(0), 75);
  EXPECT_EQ(ffzesp->CellEdi1->ColWidth(1), 95);
  EXPECT_EQ(ffprzydz->CellEdi1->ColWidth(0), 66);
  EXPECT_EQ(ffspos->CellEdi1->ColWidth(0), 77);
  ASSERT_TRUE(fplosa->Save());
  EXPECT_EQ(FileBytes(Path("okna.tmr")), first);
}

TEST_F(DataWindowsAppTest, ThePlansColourRuleFollowsTheTeachersGrid) {
  SchoolBuilder()
      .Period(1, 3)
      .Teacher("Kowalski")
      .Class("1a")
      .Subject("Matematyka")
      .Cell(0, 0, 1, 0)
      .Placed(0, 0, 0);
  (*Nauczle)[0].colour = 0x00FF00;
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  ffplan->NauczKolor->trigger();
  const auto colourOfTheLesson = [] {
    TTekstOczka cell(ffplan->CellEdi1->OczkoKolor(), Lewo);
    ffplan->CellEdi1Oczko(Tffplan::ColumnOfClass(0), Tffplan::RowOfSlot(0), cell);
    return cell.Color;
  };
  EXPECT_EQ(colourOfTheLesson(), 0x00FF00u);
  // The teacher's colour is the teachers grid's own now: the lesson is not coloured.
  ffnaucz->CellEdi1->SetOczkoKolor(0x00FF00);
  EXPECT_EQ(colourOfTheLesson(), ffplan->CellEdi1->OczkoKolor());
  // The same with the subjects' colours and the subjects grid.
  (*Przedmioty)[0].colour = 0xFF0000;
  ffplan->PrzedmKolor->trigger();
  EXPECT_EQ(colourOfTheLesson(), 0xFF0000u);
  ffprzedm->CellEdi1->SetOczkoKolor(0xFF0000);
  EXPECT_EQ(colourOfTheLesson(), ffplan->CellEdi1->OczkoKolor());
}

}  // namespace
