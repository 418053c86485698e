// The generator's schools as the engine's tests and benchmarks take them:
// the lessons it places leave no block longer than the hours still to
// place, and the joint profile holds groups of 30 classes and more.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/school.h"
#include "engine/kontrola.h"
#include "gen_school.h"
#include "support/school_fixture.h"

namespace {

using GeneratedSchoolTest = SchoolTest;

TEST_F(GeneratedSchoolTest, PlacedLessonsLeaveEveryBlockRoomToBePlaced) {
  struct Case {
    SchoolProfile profile;
    uint64_t seed;
  } cases[] = {{SchoolProfile::small, 1},     {SchoolProfile::small, 2},    {SchoolProfile::small, 2001},
               {SchoolProfile::medium, 2001}, {SchoolProfile::large, 2001}, {SchoolProfile::joint, 2001},
               {SchoolProfile::example, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ProfileName(c.profile) << " seed " << c.seed);
    GenerateSchool(c.profile, c.seed);
    uint8_t cls = 0, subject = 0;
    EXPECT_TRUE(CheckBlockSize(cls, subject)) << "class " << int(cls) << " subject " << int(subject);
    // Lessons were placed, blocks among them.
    EXPECT_GT(Prog->TotalPlacedHours(), Prog->TotalCurriculumHours() / 4);
  }
}

TEST_F(GeneratedSchoolTest, TheJointProfileTeachesRunsOf30ClassesAndMoreTogether) {
  GenerateSchool(SchoolProfile::joint, 2001);
  size_t widest = 0;
  uint32_t wideSubjects = 0;
  TUCharWektor members;
  for (uint32_t p = 0; p < Przedmioty->Count(); ++p) {
    (*Przedmioty)[p].groups.GroupOf(0, members);
    widest = std::max<size_t>(widest, members.Size());
    wideSubjects += members.Size() >= 30;
  }
  EXPECT_GE(widest, 30u);
  EXPECT_LE(widest, 39u);
  EXPECT_GE(wideSubjects, 3u);
  EXPECT_GT(Oddzialy->Count(), 150u);
}

}  // namespace
