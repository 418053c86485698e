// The automaton window's scope summary of one job.
#include "data/automat.h"

#include <gtest/gtest.h>

#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// One class, three slots, two teachers, one room and two subjects: the counts a job's lists must
// match to count as whole.
class AutomatTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    SchoolBuilder().Period(1, 3).Teacher("A").Teacher("B").Class("1a").Room("1").Subject("M").Subject("F");
  }
};

struct RowCase {
  const char* name;
  uint32_t classes, slots, teachers, subjects, rooms;
  TColor colour;
};

TEST_F(AutomatTest, ScopeColumnShowsTheSizesOnTheirColour) {
  // An empty list gives red, lists of exactly the school's counts give green, and any other size,
  // shorter or longer, leaves the cell's own colour.
  const RowCase cases[] = {
      {"new job", 0, 0, 0, 0, 0, kRed},
      {"one list empty", 1, 3, 2, 2, 0, kRed},
      {"every list whole", 1, 3, 2, 2, 1, kGreen},
      {"one list short", 1, 2, 2, 2, 1, 0x123456},
      {"one list longer than its list", 1, 3, 3, 2, 1, 0x123456},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TAuto job;
    job.classes.SetIdentity(c.classes);
    job.slots.SetIdentity(c.slots);
    job.teachers.SetIdentity(c.teachers);
    job.subjects.SetIdentity(c.subjects);
    job.rooms.SetIdentity(c.rooms);
    TTekstOczka cell(0x123456, Lewo);
    // Count starts at 1, so the expected 5 shows FillListRow sets it, one text per list.
    cell.Count = 1;
    job.FillListRow(cell);
    EXPECT_EQ(cell.Color, c.colour);
    EXPECT_EQ(cell.Count, 5);
    const uint32_t sizes[5] = {c.classes, c.slots, c.teachers, c.subjects, c.rooms};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cell.Text[size_t(i)], std::to_string(sizes[i]));
  }
}

TEST_F(AutomatTest, WholeJobStopsBeingGreenWhenATeacherIsAdded) {
  TAuto job;
  job.classes.SetIdentity(1);
  job.slots.SetIdentity(3);
  job.teachers.SetIdentity(2);
  job.subjects.SetIdentity(2);
  job.rooms.SetIdentity(1);
  SchoolBuilder().Teacher("C");
  // With a third teacher the job's two teachers fall short; the cell starts on the job's own
  // colour, and the test expects kYellow.
  TTekstOczka cell(job.colour, Lewo);
  job.FillListRow(cell);
  EXPECT_EQ(cell.Color, kYellow);
}

}  // namespace
