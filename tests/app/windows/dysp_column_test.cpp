// The data windows' "Dyspozycja" column: a press or a key there opens the
// availability window on that row's teacher, class or room, and the data
// window's closing hides it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/windows/fdata.h"
#include "entry_fixture.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "support/school_builder.h"

namespace {

class DyspColumnTest : public EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    ffdysp.Create();
    SchoolBuilder()
        .Period(2, 3)
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Room("102")
        .Room("103")
        .Subject("Matematyka")
        .Cell(1, 0, 2, 1)
        .Placed(Slot(1, 2), 1, 0);
    (*Nauczle)[1].firstName = "Anna";
  }
  void TearDown() override {
    ffdysp.Destroy();
    EntryWindowTest::TearDown();
  }

  // A left press on data cell (x, y) as the user makes it: the cell becomes
  // current, then the press on the current cell acts.
  static void PressOn(TCellEdi& grid, int x, int y) {
    grid.SetCurX(x);
    grid.SetCurY(y);
    QApplication::processEvents();
    TRect r;
    ASSERT_TRUE(grid.CellRect(x, y, r));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
  }
};

TEST_F(DyspColumnTest, APressOnDyspozycjaOpensTheRowsAvailabilityAndClosingHidesIt) {
  const struct {
    const char* name;
    TDataListWindow* window;
    int column;
    int row;
    IndexKind kind;
    const char* caption;
    int kindReported;
  } cases[] = {
      {"teachers", ffnaucz, 3, 1, IndexKind::Teacher, "Anna Nowak (2 : 1)", 1},
      {"classes", ffoddz, 1, 1, IndexKind::Class, "1b (2 : 1)", 2},
      {"rooms", ffsale, 4, 2, IndexKind::Room, "103", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.window);
    ASSERT_FALSE(ffdysp->isVisible());
    PressOn(*c.window->CellEdi1, c.column, c.row);
    ASSERT_TRUE(ffdysp->isVisible());
    EXPECT_EQ(ffdysp->resourceKind, c.kind);
    EXPECT_EQ(ffdysp->resourceIndex, c.row);
    EXPECT_EQ(ffdysp->marks, nullptr);
    EXPECT_EQ(ffdysp->windowTitle(), QString::fromUtf8(c.caption));
    // Slot 0: Monday's first hour.
    EXPECT_EQ(ffdysp->CellEdi1->CurX(), 0);
    EXPECT_EQ(ffdysp->CellEdi1->CurY(), 0);
    shell.closed.clear();
    c.window->close();
    EXPECT_FALSE(ffdysp->isVisible());
    EXPECT_EQ(shell.closed, std::vector<int>{c.kindReported});
  }
}

TEST_F(DyspColumnTest, AKeyThereOpensItTooAndOtherColumnsDoNot) {
  Show(ffoddz);
  ffoddz->CellEdi1->SetCurX(0);
  ffoddz->CellEdi1->SetCurY(0);
  ffoddz->CellEdi1->setFocus();
  QTest::keyClick(ffoddz->CellEdi1, Qt::Key_X);
  EXPECT_FALSE(ffdysp->isVisible());
  ffoddz->CellEdi1->SetCurX(1);
  QTest::keyClick(ffoddz->CellEdi1, Qt::Key_X);
  ASSERT_TRUE(ffdysp->isVisible());
  EXPECT_EQ(ffdysp->resourceIndex, 0);
  // The first key typed into the name, as that column does.
  EXPECT_EQ(ffdysp->windowTitle().toStdString(), "1ax (0 : 0)");
  ffoddz->close();
}

}  // namespace
