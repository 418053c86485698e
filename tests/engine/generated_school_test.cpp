// The generator's schools as the engine's tests and benchmarks take them:
// the lessons it places leave no block longer than the hours still to
// place, and the joint profile holds groups of 30 classes and more.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/archive.h"
#include "data/school.h"
#include "engine/kontrola.h"
#include "engine/plan.h"
#include "gen_school.h"
#include "support/school_builder.h"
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

// The example file is the first school a planner opens: the data check on it
// finds nothing to repair, so it changes nothing and the file stays
// unmodified, whether the school comes from the generator or from its file.
TEST_F(GeneratedSchoolTest, TheExampleSchoolPassesEveryRowOfTheDataCheck) {
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "read from the example file" : "as generated");
    GenerateSchool(SchoolProfile::example, 1);
    if (fromFile) {
      std::vector<uint8_t> image = WriteArchiveImage(ExampleTrailer());
      TArchiveTrailer trailer;
      ASSERT_TRUE(LoadArchive(std::move(image), 1, trailer));
    }
    // The school without the curriculum's iteration state, which the check moves.
    auto data = [] {
      const std::string dump = SchoolDump();
      return dump.substr(0, dump.rfind("prog:"));
    };
    const std::string before = data();
    TCheckResults out;
    EXPECT_FALSE(RunChecks(*Plan, out));
    for (int row = 0; row < kCheckRows; ++row)
      EXPECT_EQ(out.passed[size_t(row)], 1) << row << CheckRowName(row) << ": " << out.results[size_t(row)];
    EXPECT_EQ(Prog->modified, 0);
    EXPECT_EQ(data(), before);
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
