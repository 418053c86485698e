// The plan window's mended faults: a selection in the margins acts on
// nothing, every batch repaints what it changed, the removal loop lets no new
// command in, and cells never read what the data no longer holds.
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <tuple>

#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "plan_fixture.h"

namespace {

// A left press and release at the widget's centre, posted: they arrive when
// a loop next lets events through.
void PostClick(QWidget* w) {
  const QPointF at = QRectF(w->rect()).center();
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at),
                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST_F(PlanWindowTest, ASelectionWhollyInTheMarginsActsOnNothing) {
  struct Case {
    const char* name;
    TGridRect data;  // data coordinates, the margins included
    size_t placed;
    int cls, slot;  // where the one lesson goes, when one does
  };
  const Case cases[] = {
      {"label column", {0, 1, 0, 2}, 0, -1, -1},
      {"header row", {1, 0, 2, 0}, 0, -1, -1},
      {"corner", {0, 0, 0, 0}, 0, -1, -1},
      {"label column and a class", {0, 1, 1, 1}, 1, 0, 0},
      {"header row and a slot", {2, 0, 2, 1}, 1, 1, 0},
  };
  SmallSchool();
  grid->FreezeMargins = 0;  // the margins can be selected only when they scroll
  Open();
  Automatic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Oddzialy->ClearPlan();
    Nauczle->ClearPlan();
    Sale->ClearPlan();
    grid->SetSelection(c.data);
    plan->SpeedButton2Click();  // Insert and the menu reach it wherever the cursor is
    EXPECT_EQ(LessonsPlaced(), c.placed);
    if (c.placed) {
      EXPECT_EQ(SubjectsOf(uint8_t(c.cls), uint32_t(c.slot)).size(), 1u);
    }
  }
}

TEST_F(PlanWindowTest, ASingleChangeAwayFromTheCursorRepaintsItsCellHeaderAndLabel) {
  SmallSchool();
  SchoolBuilder().Cell(1, 0, 0, 0);  // 1b learns nothing: only 1a at 8:00 can change
  (*Przedmioty)[1].row.cells[0].hours = 0;
  Open();
  Automatic();
  Select(0, 0, 1, 1);  // the cursor on 1b at 8:55
  RepaintSpy spy(*grid);
  plan->SpeedButton2Click();
  ASSERT_EQ(LessonsPlaced(), 1u);
  ASSERT_EQ(SubjectsOf(0, 0).size(), 1u);
  EXPECT_TRUE(spy.Covers(2, 2));  // the cell of 1a at 8:00
  EXPECT_TRUE(spy.Covers(2, 1));  // 1a's header and its count
  EXPECT_TRUE(spy.Covers(1, 2));  // 8:00's label and its free-room sign
}

TEST_F(PlanWindowTest, AChangeAtTheCursorRepaintsOnlyItsCellColumnAndRow) {
  SmallSchool();
  Open();
  Automatic();
  Select(1, 0, 1, 0);
  RepaintSpy spy(*grid);
  plan->SpeedButton2Click();
  ASSERT_EQ(SubjectsOf(1, 0).size(), 1u);
  EXPECT_EQ(spy.wholeGrid, 0);
  EXPECT_TRUE(spy.Covers(3, 2));
  EXPECT_TRUE(spy.Covers(3, 1));  // 1b's header
  EXPECT_TRUE(spy.Covers(1, 2));  // the slot's label
  EXPECT_FALSE(spy.Covers(2, 3));
}

// While the removal loop lets events through, a key, a press or a menu item
// in the plan must not start a command, flip a toggle or a tick, open a
// dialog or close the plan, and no other window takes any input.
TEST_F(PlanWindowTest, TheRemovalLoopRefusesEveryNewCommand) {
  class Other : public QWidget {
   public:
    int keys = 0;

   protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } other;  // stands in for the main window
  other.resize(100, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  SmallSchool();
  SchoolBuilder()
      .Subject("Chemia")
      .Cell(0, 2, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 0), 0, 2);
  Open();
  // A colour rule other than the first, as a user picks it: a pressed rule
  // goes back to this one, not to the first.
  plan->SalaKolor->trigger();
  // A print, a page for the web or the options that got through would open
  // their dialogs unanswered.
  ffdruk.Create();
  ffhtml.Create();
  Manual();  // an insert that got through would open the variant list unanswered
  Select(0, 0, 0, 0);
  plan->SmallButtons[1]->setChecked(true);  // one toggle down, the others up
  plan->SyncAuxiliaryWindows();
  std::vector<bool> toggles;
  for (QToolButton* t : plan->SmallButtons) toggles.push_back(t->isChecked());
  const auto ticks = [this] {
    std::vector<bool> on;
    for (QAction* a : plan->menuBar()->actions())
      if (a->menu())
        for (QAction* item : a->menu()->actions()) on.push_back(item->isChecked());
    return on;
  };
  const std::vector<bool> ticksBefore = ticks();
  const TTimetableView viewBefore = plan->View();
  const TPlanOptions optionsBefore = PlanSettings.options;
  for (QToolButton* t : plan->SmallButtons) PostClick(t);
  for (QWidget* w : {static_cast<QWidget*>(plan->SpeedButton9), static_cast<QWidget*>(plan->SpeedButton12),
                     static_cast<QWidget*>(plan->SpeedButton8), static_cast<QWidget*>(plan->CheckBox1)})
    PostClick(w);
  // The menu's items, as a press in an open menu triggers them; the ticks of
  // "Co widać?" last, so that no later item put back reads the whole view
  // again and hides a view left flipped.
  for (QAction* a : {plan->Drukuj1, plan->Modyfikuj1, plan->Ustawdopracyautomatycznej1, plan->NauczKolor,
                     plan->auxiliaryItems[2], plan->Blokujoczko1, plan->Odblokujwszystkieoczka1,
                     plan->Wstawzakazwpisu1, plan->Pokazujsale, plan->Pokazujnauczyciela})
    QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
  bool busySeen = false;
  QTimer::singleShot(0, [&] { busySeen = plan->Busy(); });
  QCoreApplication::postEvent(
      grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p")));
  QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QMetaObject::invokeMethod(plan, "close", Qt::QueuedConnection);
  QCoreApplication::postEvent(
      &other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  QMetaObject::invokeMethod(&other, "close", Qt::QueuedConnection);
  plan->SpeedButton3Click();

  EXPECT_TRUE(busySeen);
  EXPECT_EQ(LessonsPlaced(), 0u);
  EXPECT_EQ(modal::UnansweredCount(), 0);  // no insert, print, page or options ran
  for (size_t i = 0; i < toggles.size(); ++i) EXPECT_EQ(plan->SmallButtons[i]->isChecked(), toggles[i]) << i + 1;
  EXPECT_EQ(ticks(), ticksBefore);
  EXPECT_TRUE(plan->SalaKolor->isChecked());
  // What the other windows are handed is the view in force, not the pressed one.
  const auto fields = [](const TTimetableView& v) {
    return std::make_tuple(v.showClass, v.showSubject, v.showTeacher, v.showRoom, int(v.colour));
  };
  EXPECT_EQ(fields(plan->View()), fields(viewBefore));
  EXPECT_EQ(int(plan->View().colour), int(TTimetableView::RoomColour));
  EXPECT_FALSE(plan->CheckBox1->isChecked());
  EXPECT_TRUE(PlanSettings.options == optionsBefore);
  EXPECT_EQ((*Oddzialy)[0].lockedCells[0], 0);
  EXPECT_EQ((*Oddzialy)[0].subjects[0].forbidden, 0);
  EXPECT_TRUE(plan->isVisible());
  EXPECT_EQ(other.keys, 0);
  EXPECT_TRUE(other.isVisible());
  EXPECT_FALSE(plan->Busy());
  // Afterwards the window takes commands again.
  Automatic();
  QTest::keyClick(grid, Qt::Key_P);
  EXPECT_EQ(LessonsPlaced(), 1u);
  ffhtml.Destroy();
  ffdruk.Destroy();
}

// A data window beside the plan deletes a class and an hour: the plan shows
// nothing for them, and its next command follows the data.
TEST_F(PlanWindowTest, CellsNeverReadWhatTheDataNoLongerHolds) {
  SmallSchool();
  Open();
  Oddzialy->DeleteClass(1);
  Dni->days[1].DeleteHour(1, 3);
  ASSERT_EQ(Dni->totalSlots, 7u);
  EXPECT_EQ(grid->Ilx(), 3);  // not told yet
  TRecordingCanvas canvas;
  grid->PaintCells(canvas, QRegion(grid->viewport()->rect()));
  for (const QString& t : canvas.Texts()) EXPECT_NE(t, U("1b"));
  EXPECT_TRUE(Strips(2, 0).at(0).isEmpty());
  EXPECT_TRUE(Strips(0, 8).at(0).isEmpty());
  AnsiString copied;
  plan->CellEdi1OczkoToClipboard(2, 3, copied);
  EXPECT_TRUE(copied.empty());

  Automatic();
  Select(0, 0, 0, 0);
  QTest::keyClick(grid, Qt::Key_P);
  EXPECT_EQ(grid->Ilx(), 2);
  EXPECT_EQ(grid->Ily(), 8);
  EXPECT_TRUE(Plan->IsFresh());
  EXPECT_EQ(SubjectsOf(0, 0).size(), 1u);
}

TEST_F(PlanWindowTest, IndexesOutsideTheListsShowNothing) {
  SmallSchool();
  // A subject and a room that no longer exist, as a damaged file may leave them.
  (*Oddzialy)[0].subjects[0].items.data = {9};
  (*Oddzialy)[0].rooms[0].items.data = {7};
  (*Oddzialy)[0].subjects[1].items.data = {0};
  (*Oddzialy)[0].rooms[1].items.data = {9};
  Open();
  plan->SalaKolor->trigger();
  TColor colour = 0;
  EXPECT_EQ(Strips(1, 1, &colour), std::vector<QString>{QString()});
  EXPECT_EQ(colour, grid->OczkoKolor());
  EXPECT_EQ(Strips(1, 2, &colour), std::vector<QString>{U("Matematyka\r\nKowalski")});
  EXPECT_EQ(colour, grid->OczkoKolor());
  TRecordingCanvas canvas;
  grid->PaintCells(canvas, QRegion(grid->viewport()->rect()));  // and painting them reads nothing outside
}

}  // namespace
