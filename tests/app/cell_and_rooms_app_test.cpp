// The one-cell editor and the free-rooms window in the program: created by
// the owner, closed by a load, and their records through the data file:
// saved, loaded and saved again to the same bytes.
#include <QTest>

#include "app_fixture.h"
#include "data/school.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/flupa.h"
#include "plan/fwolsale.h"

namespace {

using CellAndRoomsAppTest = AppTest;

TEST_F(CellAndRoomsAppTest, TheirRecordsTravelInTheFileAndALoadClosesThem) {
  // A school as the user has one: opened from its file.
  GenerateSchool(SchoolProfile::small, 3);
  fplosa->saveFileName = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Save());
  AnswerFile(Path("szkola.tmr"));
  ASSERT_TRUE(ffmenu->MenuOdczytClick());
  ASSERT_TRUE(fflupa);
  ASSERT_TRUE(ffwolnesale);
  fflupa->ShowForCell(1, 0);
  ffwolnesale->ShowForSlot(1);
  fflupa->setGeometry(220, 240, 500, 170);
  fflupa->CellEdi1->SetColWidth(0, 130);
  ffwolnesale->setGeometry(700, 60, 400, 320);
  ffwolnesale->CellEdi1->SetColWidth(2, 95);
  ffwolnesale->CellEdi1->SetOczkoKolor(0xC0C0C0);
  fplosa->saveFileName = Path("okna.tmr");
  ASSERT_TRUE(fplosa->Save());
  const std::vector<uint8_t> first = FileBytes(Path("okna.tmr"));
  EXPECT_FALSE(fplosa->records.Layout(TrailerWindow::fflupa) == TWindowLayout());
  EXPECT_FALSE(fplosa->records.Layout(TrailerWindow::ffwolnesale) == TWindowLayout());

  // Moved away, then the file again: the windows close, come back as saved,
  // and saving once more writes the same bytes.
  fflupa->CellEdi1->SetColWidth(0, 40);
  ffwolnesale->CellEdi1->SetColWidth(2, 30);
  ffwolnesale->CellEdi1->SetOczkoKolor(0x00FFFF);
  AnswerFile(Path("okna.tmr"));
  ASSERT_TRUE(ffmenu->MenuOdczytClick());
  EXPECT_FALSE(fflupa->isVisible());
  EXPECT_FALSE(ffwolnesale->isVisible());
  EXPECT_EQ(fflupa->CellEdi1->ColWidth(0), 130);
  EXPECT_EQ(ffwolnesale->CellEdi1->ColWidth(2), 95);
  EXPECT_EQ(ffwolnesale->CellEdi1->OczkoKolor(), 0xC0C0C0u);
  ASSERT_TRUE(fplosa->Save());
  const std::vector<uint8_t> second = FileBytes(Path("okna.tmr"));
  EXPECT_TRUE(second == first);
}

}  // namespace
