// The teacher and room timetables in the program: their records in the data
// file, their headers against the data windows' grids as they are, and the
// colour picker marking the data.
#include <QTest>
#include <QToolButton>

#include "app/windows/fnaucz.h"
#include "app/windows/fsale.h"
#include "app_fixture.h"
#include "data/school.h"
#include "gen_school.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "platform/colorpicker.h"
#include "support/school_builder.h"

namespace {

using TimetablesAppTest = AppTest;

// Fills a header cell through the window's own cell callback, in the column that ColumnOfResource
// gives for resource r and in row 0, and returns the colour the callback leaves. The cell starts
// with the grid's current cell colour, so a callback that does not override it reports that
// colour.
TColor HeaderColour(TTimetableWindow& w, int r) {
  TTekstOczka cell(w.CellEdi1->OczkoKolor(), Lewo);
  w.CellEdi1Oczko(TTimetableWindow::ColumnOfResource(r), 0, cell);
  return cell.Color;
}

// Reloading the school first means the windows start from a file rather than from defaults. The
// test then changes both timetables' geometry and their column 1 width, saves, scrambles them,
// reloads and expects the saved values back. A last save must then match the first file byte for
// byte.
TEST_F(TimetablesAppTest, TheirRecordsTravelInTheFile) {
  // A school as the user has one: opened from its file.
  GenerateSchool(SchoolProfile::small, 4);
  fplosa->saveFileName = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Save());
  fplosa->openFileName1 = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  // SmallButtons 5 and 6 are clicked as they stand; the assert below checks that together they
  // have shown both timetables.
  ffplan->SmallButtons[5]->click();
  ffplan->SmallButtons[6]->click();
  ASSERT_TRUE(ffplannaucz->isVisible() && ffplansal->isVisible());
  const struct {
    const char* name;
    TTimetableWindow* window;
    TrailerWindow record;
    QRect geometry;
    int width;
  } cases[] = {
      {"teachers", ffplannaucz, TrailerWindow::ffplannaucz, QRect(120, 500, 640, 330), 95},
      {"rooms", ffplansal, TrailerWindow::ffplansal, QRect(780, 500, 600, 320), 140},
  };
  for (const auto& c : cases) {
    // Each window gets its own geometry and width, so a record read into the wrong window would
    // fail the checks after the reload.
    c.window->setGeometry(c.geometry);
    c.window->CellEdi1->SetColWidth(1, c.width);
  }
  fplosa->saveFileName = Path("plany.tmr");
  ASSERT_TRUE(fplosa->Save());
  // Kept so the save after the reload can be compared with it byte for byte.
  const std::vector<uint8_t> first = FileBytes(Path("plany.tmr"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A default layout here would mean the save wrote no record for this window.
    EXPECT_FALSE(fplosa->records.Layout(c.record) == TWindowLayout());
    // The windows are moved away from the saved values, so the reload has something to restore and
    // the checks below cannot pass by accident.
    c.window->setGeometry(10, 10, 300, 200);
    c.window->CellEdi1->SetColWidth(1, 40);
  }
  fplosa->openFileName1 = Path("plany.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the size is compared, not the position of the window.
    EXPECT_EQ(c.window->size(), c.geometry.size());
    EXPECT_EQ(c.window->CellEdi1->ColWidth(1), c.width);
  }
  ASSERT_TRUE(fplosa->Save());
  // Equal bytes show that a load followed by a save leaves every record, the timetables' included,
  // as it was.
  EXPECT_EQ(FileBytes(Path("plany.tmr")), first);
}

TEST_F(TimetablesAppTest, HeadersFollowTheDataWindowsGridsAndThePickerMarksTheData) {
  SchoolBuilder()
      .Period(1, 3)
      .Teacher("Kowalski")
      .Class("1a")
      .Room("101")
      .Subject("Matematyka")
      .Cell(0, 0, 1, 0, 0)
      .Placed(0, 0, 0);
  (*Nauczle)[0].colour = 0x00FF00;
  (*Sale)[0].colour = 0xFF0000;
  // Before any change to the data windows, each header shows its resource's own colour: green for
  // the teacher, red for the room.
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  ffplan->SmallButtons[5]->click();
  ffplan->SmallButtons[6]->click();
  EXPECT_EQ(HeaderColour(*ffplannaucz, 0), 0x00FF00u);
  EXPECT_EQ(HeaderColour(*ffplansal, 0), 0xFF0000u);
  // The records' colours are their data windows' own now: aqua headers.
  ffnaucz->CellEdi1->SetOczkoKolor(0x00FF00);
  ffsale->CellEdi1->SetOczkoKolor(0xFF0000);
  EXPECT_EQ(HeaderColour(*ffplannaucz, 0), kAqua);
  EXPECT_EQ(HeaderColour(*ffplansal, 0), kAqua);

  // Cleared so the check at the end shows that the picker click alone marked the data.
  Prog->modified = 0;
  // Palette index 10 is used as it stands; TPaletteColor(10) gives the colour the grid is then
  // expected to have.
  ffplansal->ColorGrid1->SetForegroundIndex(10);
  ffplansal->ColorGrid1Click();
  EXPECT_EQ(ffplansal->CellEdi1->OczkoKolor(), TPaletteColor(10).Color);
  EXPECT_EQ(Prog->modified, 1);
}

}  // namespace
