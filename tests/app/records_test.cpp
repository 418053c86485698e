// The data file's window records as the windows keep them: a file read and
// saved twice gives the same bytes, whatever school was open before, and a
// record is the whole window, frame included.
#include <QTest>

#include "app/windows/fnaucz.h"
#include "app_fixture.h"
#include "data/archive.h"
#include "gen_school.h"

namespace {

class RecordsTest : public AppTest {
 protected:
  bool LoadFile(const char* name) {
    fplosa->openFileName1 = Path(name);
    return fplosa->Load(kArchiveOwn);
  }
  bool SaveFile(const char* name) {
    fplosa->saveFileName = Path(name);
    return fplosa->Save();
  }
  // The records in which two saved files differ, numbered as in the file
  // ("" when the files are equal).
  std::string Differences(const char* a, const char* b) {
    if (FileBytes(Path(a)) == FileBytes(Path(b))) return "";
    TArchiveTrailer ta, tb;
    if (!LoadArchiveFile(Path(a).toStdString(), kArchiveOwn, ta) ||
        !LoadArchiveFile(Path(b).toStdString(), kArchiveOwn, tb))
      return "unreadable";
    std::string out;
    if (!(ta.mainWindow == tb.mainWindow)) out += " record 1";
    for (size_t w = 0; w < size_t(TrailerWindow::count); ++w)
      if (!(ta.layouts[w] == tb.layouts[w])) out += " record " + std::to_string(w + 2);
    if (!(ta.planOptions == tb.planOptions)) out += " plan options";
    if (!(ta.html == tb.html)) out += " html";
    return out.empty() ? "the school" : out;
  }
  // The generator's file of a profile, as it writes it: empty window
  // records, except the example's, which a planner arranged.
  void WriteGenerated(SchoolProfile profile, uint64_t seed, const char* name) {
    GenerateSchool(profile, seed);
    ASSERT_TRUE(SaveArchiveFile(Path(name).toStdString(),
                                profile == SchoolProfile::example ? ExampleTrailer() : TArchiveTrailer()));
  }
};

struct RoundTripCase {
  SchoolProfile profile;
  uint64_t seed;
};

// Every profile of the generator. Under the sanitizers the limit school takes
// about a minute (half of it generating), the others a few seconds together:
// one test each, so that they run side by side.
const RoundTripCase kRoundTrips[] = {
    {SchoolProfile::small, 3}, {SchoolProfile::medium, 2}, {SchoolProfile::large, 1},
    {SchoolProfile::limit, 1}, {SchoolProfile::joint, 1},  {SchoolProfile::example, 1},
};

class RoundTripTest : public RecordsTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, AFileSavedTwiceGivesTheSameBytesWhateverWasOpenBefore) {
  // Another school first, with records of its own windows: its class and
  // subject counts are not those of the file below.
  GenerateSchool(SchoolProfile::small, 11);
  ASSERT_TRUE(SaveFile("other.tmr"));
  WriteGenerated(GetParam().profile, GetParam().seed, "generated.tmr");

  ASSERT_TRUE(LoadFile("other.tmr"));
  ASSERT_TRUE(LoadFile("generated.tmr"));
  ASSERT_TRUE(SaveFile("first.tmr"));
  ASSERT_TRUE(LoadFile("first.tmr"));
  ASSERT_TRUE(SaveFile("second.tmr"));
  EXPECT_EQ(Differences("first.tmr", "second.tmr"), "");

  // And read once more over the other school.
  ASSERT_TRUE(LoadFile("other.tmr"));
  ASSERT_TRUE(LoadFile("second.tmr"));
  ASSERT_TRUE(SaveFile("third.tmr"));
  EXPECT_EQ(Differences("first.tmr", "third.tmr"), "");
  EXPECT_TRUE(errors.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                           return std::string(ProfileName(info.param.profile));
                         });

TEST_F(RecordsTest, AWindowShowsAsLargeAsItsRecordAndMovedNeverGrows) {
  WriteGenerated(SchoolProfile::example, 1, "example.tmr");
  ASSERT_TRUE(LoadFile("example.tmr"));
  ASSERT_TRUE(SaveFile("loaded.tmr"));
  const TBoundsRect given = ExampleTrailer().Layout(TrailerWindow::ffnaucz).bounds;
  const QRect whole(given.left, given.top, given.right - given.left, given.bottom - given.top);
  ffmenu->MenuNauczycieleClick();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffnaucz));
  (void)QTest::qWaitFor([&] { return ffnaucz->frameGeometry() == whole; }, 2000);
  EXPECT_EQ(ffnaucz->frameGeometry(), whole);
  ASSERT_NE(ffnaucz->frameGeometry().size(), ffnaucz->size()) << "no frame to measure";

  // Shown and unmoved, it gives its record back.
  ASSERT_TRUE(SaveFile("shown.tmr"));
  EXPECT_EQ(Differences("loaded.tmr", "shown.tmr"), "");

  const QPoint to = ffnaucz->pos() + QPoint(15, 10);
  ffnaucz->move(to);
  (void)QTest::qWaitFor([&] { return ffnaucz->pos() == to; }, 2000);
  ASSERT_TRUE(SaveFile("moved.tmr"));
  for (const char* again : {"again.tmr", "once more.tmr"}) {
    SCOPED_TRACE(again);
    ASSERT_TRUE(LoadFile("moved.tmr"));
    ASSERT_TRUE(SaveFile(again));
    EXPECT_EQ(Differences("moved.tmr", again), "");
    TArchiveTrailer read;
    ASSERT_TRUE(LoadArchiveFile(Path(again).toStdString(), kArchiveOwn, read));
    const TBoundsRect& b = read.Layout(TrailerWindow::ffnaucz).bounds;
    EXPECT_EQ(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), whole.translated(15, 10));
    EXPECT_EQ(ffnaucz->frameGeometry(), whole.translated(15, 10));
  }
}

}  // namespace
