// A file whose class room lists are longer or shorter than the lessons beside
// them: it loads as stored, the plan shows each lesson's room only where the
// list has one, the data check brings the lists to the lessons' length, and
// the saved file holds the repaired lists.
#include <gtest/gtest.h>

#include "data/archive.h"
#include "engine/kontrola.h"
#include "plan_fixture.h"

namespace {

TEST_F(PlanWindowTest, RoomListsOutOfStepLoadShowAndAreRepairedByTheDataCheck) {
  SmallSchool();
  SchoolBuilder()
      .Cell(0, 0, 2, 0, 0)
      .Cell(0, 1, 1, 1, 1)
      .Placed(Slot(0, 0), 0, 0)
      .Placed(Slot(0, 0), 0, 1)
      .Placed(Slot(0, 1), 1, 0);
  (*Oddzialy)[0].rooms[Slot(0, 0)].items.data = {0};            // two lessons, one room
  (*Oddzialy)[1].rooms[Slot(0, 1)].items.data = {kNone, 0, 1};  // one lesson, three rooms
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());

  CreateDataObjects();
  TArchiveTrailer trailer;
  const TLoadResult loaded = LoadArchive(image, kArchiveOwn, trailer);
  ASSERT_TRUE(loaded) << loaded.failure;
  ASSERT_EQ(RoomsOf(0, Slot(0, 0)), (std::vector<uint8_t>{0}));
  ASSERT_EQ(RoomsOf(1, Slot(0, 1)), (std::vector<uint8_t>{kNone, 0, 1}));

  // Class c at slot m is data cell (c + 1, m + 1); a lesson past the room
  // list's end shows no room, and rooms past the lessons show nothing.
  Open();
  EXPECT_EQ(Strips(1, Slot(0, 0) + 1),
            (std::vector<QString>{U("Matematyka\r\nKowalski\r\n101"), U("Fizyka\r\nNowak")}));
  EXPECT_EQ(Strips(2, Slot(0, 1) + 1), (std::vector<QString>{U("Matematyka\r\nKowalski")}));
  TRecordingCanvas canvas;
  grid->PaintCells(canvas, QRegion(grid->viewport()->rect()));

  TCheckResults results;
  EXPECT_TRUE(RunChecks(*Plan, results));
  EXPECT_EQ(ToQ(results.results[21]), U("1b, 102 (naprawiono)"));
  EXPECT_EQ(RoomsOf(0, Slot(0, 0)), (std::vector<uint8_t>{0, kNone}));
  EXPECT_EQ(RoomsOf(1, Slot(0, 1)), (std::vector<uint8_t>{kNone}));
  EXPECT_EQ(ClassesInRoom(0, Slot(0, 0)), (std::vector<uint8_t>{0}));
  EXPECT_TRUE(ClassesInRoom(1, Slot(0, 0)).empty());  // the lesson that lost its room in the file
  EXPECT_TRUE(ClassesInRoom(0, Slot(0, 1)).empty());
  EXPECT_TRUE(ClassesInRoom(1, Slot(0, 1)).empty());

  const std::vector<uint8_t> saved = WriteArchiveImage(trailer);
  CreateDataObjects();
  ASSERT_TRUE(LoadArchive(saved, kArchiveOwn, trailer));
  EXPECT_EQ(RoomsOf(0, Slot(0, 0)), (std::vector<uint8_t>{0, kNone}));
  EXPECT_EQ(RoomsOf(1, Slot(0, 1)), (std::vector<uint8_t>{kNone}));
}

}  // namespace
