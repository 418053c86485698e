// Pictures of the plan window on the example school and of a manual choice,
// under the offscreen platform, kept in the test output folder for a
// reviewer to look at.
#include <QPixmap>

#include "gen_school.h"
#include "plan_fixture.h"
#include "support/test_paths.h"

namespace {

// The first empty class cell with a candidate free of warnings, as (class, slot).
std::pair<int, int> FirstCellWithAChoice() {
  Wsad.SetFromPlanRange(0, 0, 0, 0);  // every teacher, subject and room
  for (uint32_t m = 0; m < Dni->totalSlots; ++m)
    for (uint32_t c = 0; c < Oddzialy->Count(); ++c) {
      if ((*Oddzialy)[c].subjects[m].items.Size() != 0) continue;
      ListaWariantow.Reset(0, 0);
      Plan->CollectVariants(m, uint8_t(c), kNone);
      for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants)
        if (v.code == vcAccepted && v.flags == 0 && v.usable) return {int(c), int(m)};
    }
  return {-1, -1};
}

TEST_F(PlanWindowTest, PicturesOfTheExampleSchool) {
  GenerateSchool(SchoolProfile::example, 1);
  plan->resize(1180, 760);
  Open();
  plan->PrzedmKolor->trigger();
  Select(0, 0, 2, 1);
  QApplication::processEvents();
  const QPixmap shot = plan->grab();
  ASSERT_FALSE(shot.isNull());
  const std::string file = TestOutputDir() + "/plan_window.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file)));
  // The lessons are there to be seen: the class cells are not all one colour.
  const QImage image = shot.toImage();
  EXPECT_GE(image.width(), 1000);
  EXPECT_FALSE(Strips(1, 0).empty());

  // A manual choice for an empty cell, with the rooms beside it.
  const auto [cls, slot] = FirstCellWithAChoice();
  ASSERT_GE(cls, 0);
  Manual();
  Select(cls, slot, cls, slot);
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tfflistab&>(d);
    w.resize(640, 300);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(TestOutputDir() + "/variant_list.png")));
    if (fflistac->isVisible()) {
      EXPECT_TRUE(fflistac->grab().save(QString::fromStdString(TestOutputDir() + "/variant_rooms.png")));
    }
    w.Button2->click();
    return d.result();
  });
  QTest::keyClick(grid, Qt::Key_P);
}

}  // namespace
