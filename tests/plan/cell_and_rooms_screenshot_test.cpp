// Pictures of the one-cell editor and the free-rooms window on the example
// school, alone and laid over the plan as a 1600 x 1000 screen shows them,
// kept in the test output folder for a reviewer to look at.
#include <QPainter>
#include <QPixmap>

#include "gen_school.h"
#include "plan/flupa.h"
#include "plan/fwolsale.h"
#include "plan_fixture.h"
#include "support/test_paths.h"

namespace {

// The busiest class cell of the school, as (class, slot).
std::pair<uint8_t, uint32_t> BusiestCell() {
  std::pair<uint8_t, uint32_t> best{0, 0};
  uint32_t most = 0;
  for (uint32_t c = 0; c < Oddzialy->Count(); ++c)
    for (uint32_t m = 0; m < Dni->totalSlots; ++m)
      if ((*Oddzialy)[c].subjects[m].items.Size() > most) {
        most = (*Oddzialy)[c].subjects[m].items.Size();
        best = {uint8_t(c), m};
      }
  return best;
}

TEST_F(PlanWindowTest, PicturesOfTheOneCellEditorAndTheFreeRooms) {
  GenerateSchool(SchoolProfile::example, 1);
  Tfflupa& lupa = fflupa.Create();
  Tffwolnesale& rooms = ffwolnesale.Create();
  const TArchiveTrailer trailer = ExampleTrailer();
  plan->LoadLayout(trailer.Layout(TrailerWindow::ffplan));
  Open();
  const auto [cls, slot] = BusiestCell();
  ASSERT_GT(Tfflupa::CountLessons(slot, cls), 0u);
  Select(cls, int(slot), cls, int(slot));
  lupa.ShowForCell(slot, cls);
  rooms.ShowForSlot(slot);
  rooms.CellEdi1TopInfoAkcja(0, kButtonLeft, 0);  // by room: free and red rows mixed
  QApplication::processEvents();

  const QPixmap lupaShot = lupa.grab(), roomsShot = rooms.grab();
  EXPECT_TRUE(lupaShot.save(QString::fromStdString(TestOutputDir() + "/one_cell_editor.png")));
  EXPECT_TRUE(roomsShot.save(QString::fromStdString(TestOutputDir() + "/free_rooms.png")));
  EXPECT_EQ(lupaShot.size(), QSize(467, 139));
  EXPECT_EQ(roomsShot.size(), QSize(370, 288));

  // The screen: the plan where the example file puts it, the two windows at
  // their designed places over it.
  QPixmap screen(1600, 1000);
  screen.fill(Qt::darkGray);
  {
    QPainter p(&screen);
    const TBoundsRect& b = trailer.Layout(TrailerWindow::ffplan).bounds;
    p.drawPixmap(b.left, b.top + 30, plan->grab());
    p.drawPixmap(256, 175 + 30, lupaShot);
    p.drawPixmap(461, 0 + 30, roomsShot);
  }
  EXPECT_TRUE(screen.save(QString::fromStdString(TestOutputDir() + "/cell_and_rooms_screen.png")));
  // Gone before the application, in the reverse order.
  ffwolnesale.Destroy();
  fflupa.Destroy();
}

}  // namespace
