// The variant list: what it accepts under the options, its orders, the
// automatic choice with its tie rule and the manual choice through a chooser.
#include "engine/warianty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/chooser.h"
#include "engine_fixture.h"
#include "support/school_builder.h"

namespace {

// Answers the queued choices in turn and remembers what it was shown.
class ScriptedChooser : public IVariantChooser {
 public:
  std::deque<TVariantChoice> answers;
  std::vector<std::vector<int32_t>> shownScores;
  std::vector<std::vector<uint8_t>> shownFirstRooms;
  TVariantChoice Choose(TListaWariantow& list) override {
    std::vector<int32_t> scores;
    std::vector<uint8_t> rooms;
    for (const auto& v : list.variants) {
      scores.push_back(v.score);
      rooms.push_back(v.rooms.empty() ? kNone : v.rooms[0].room);
    }
    shownScores.push_back(scores);
    shownFirstRooms.push_back(rooms);
    EXPECT_FALSE(answers.empty()) << "an unexpected choice";
    if (answers.empty()) return {};
    TVariantChoice c = answers.front();
    answers.pop_front();
    return c;
  }
};

class VariantListTest : public EngineTest {
 protected:
  TListaWariantow& list = ListaWariantow;
  uint32_t slot = 0;
  uint8_t cls = 0, subject = 0, room = 0, block = 0, flags = 0;

  void SetUp() override {
    EngineTest::SetUp();
    SchoolBuilder b;
    b.Period(2, 3).Teacher("A").Teacher("B").Class("1a").Class("1b").Subject("mat").Subject("pol");
    b.Cell(0, 0, 2, 1).Cell(0, 1, 2, 0).Cell(1, 0, 2, 0);
    Plan->Prepare();
  }
  void Automatic(bool rooms) {
    PlanSettings.options.szczegWOczku = false;
    PlanSettings.options.wpisujSale = rooms;
    list.Reset(1, 0);
  }
  void Manual(bool rooms) {
    PlanSettings.options.szczegWOczku = true;
    PlanSettings.options.wpisujSale = rooms;
    list.Reset(0, 0);
  }
  int32_t Choose() { return list.ChooseBest(slot, cls, subject, room, block, flags); }
  std::vector<int32_t> Scores() const {
    std::vector<int32_t> s;
    for (const auto& v : list.variants) s.push_back(v.score);
    return s;
  }
};

TEST_F(VariantListTest, AddVariantUnderTheOptions) {
  struct Case {
    const char* name;
    bool manual, rooms;
    uint8_t strict, stopAtFirst;
    bool foundBefore;  // a usable candidate was added before
    int32_t score, code;
    uint8_t flags;
    bool signal;  // the code's signal
    bool added;
    int32_t stored;
    uint8_t usable, found;
  };
  const Case cases[] = {
      {"accepted", true, false, 0, 0, false, 7, vcAccepted, 0, true, true, 7, 1, 1},
      {"score 0 becomes 1", true, false, 0, 0, false, 0, vcAccepted, 0, true, true, 1, 1, 1},
      {"flagged becomes 0", true, false, 0, 0, false, 7, vcAccepted, vfPrzedmWDniu, true, true, 0, 1, 1},
      {"flagged in strict", false, false, 1, 0, false, 7, vcAccepted, vfPrzebudowa, true, false, 0, 0, 0},
      {"rooms still to come", true, true, 0, 0, false, 5, vcAccepted, 0, true, true, 5, 0, 0},
      {"after the first usable", true, false, 0, 1, true, 5, vcAccepted, 0, true, false, 0, 0, 1},
      {"rejection listed", true, false, 0, 0, false, -1, vcBlokada, 0, true, true, -1, 0, 0},
      {"rejection, signal off", true, false, 0, 0, false, -1, vcBlokada, 0, false, false, 0, 0, 0},
      {"rejection, automatic", false, false, 1, 0, false, -1, vcBlokada, 0, true, false, 0, 0, 0},
      {"rejection after the first usable", true, false, 0, 1, true, -1, vcBlokada, 0, true, false, 0, 0, 1},
      {"accepted code, negative score", true, false, 0, 0, false, -1, vcAccepted, 0, true, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanSettings.options.szczegWOczku = c.manual;
    PlanSettings.options.wpisujSale = c.rooms;
    PlanSettings.options.SetSignal(vcBlokada, c.signal);
    list.Reset(c.strict, c.stopAtFirst);
    list.found = c.foundBefore;
    EXPECT_EQ(list.AddVariant(c.score, 4, 1, 0, 2, c.code, c.flags, 3, 1), c.added);
    ASSERT_EQ(list.Count(), c.added ? 1u : 0u);
    EXPECT_EQ(list.found, c.found);
    if (!c.added) continue;
    const TPozycjaMenuPrzedm& v = list.variants[0];
    EXPECT_EQ(v.score, c.stored);
    EXPECT_EQ(v.usable, c.usable);
    EXPECT_EQ(
        std::vector<int>({int(v.slot), v.cls, v.subject, v.block, v.code, v.flags, v.written, v.removed}),
        std::vector<int>({4, 1, 0, 2, c.code, c.flags, 3, 1}));
  }
}

TEST_F(VariantListTest, RoomsMakeTheirCandidateUsable) {
  Manual(true);
  list.AddRoomVariant(3, 0, vcAccepted, 0);  // no candidate yet: nothing
  EXPECT_EQ(list.Count(), 0u);

  list.AddVariant(5, 0, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(-1, 0, vcSalaNiedost, 0);  // listed, not usable
  EXPECT_EQ(list.variants[0].usable, 0);
  EXPECT_EQ(list.found, 0);
  PlanSettings.options.SetSignal(vcSalaZakaz, false);
  list.AddRoomVariant(-1, 1, vcSalaZakaz, 0);  // its signal off: not listed
  list.AddRoomVariant(0, 2, vcAccepted, 0);
  EXPECT_EQ(list.variants[0].RoomCount(), 2u);
  EXPECT_EQ(list.variants[0].usable, 1);
  EXPECT_EQ(list.found, 1);

  // A later candidate with a room is usable too, though one was found before.
  list.AddVariant(4, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(2, 1, vcAccepted, 0);
  EXPECT_EQ(list.variants[1].usable, 1);

  // A candidate that rebuilds another cell while that is not allowed is no
  // valid choice with any room: it is not usable (the manual list shows it
  // refused) and nothing is found; with the option cleared it is both.
  for (const bool noRebuilding : {true, false}) {
    SCOPED_TRACE(noRebuilding ? "Nie zmieniaj istniejących wpisów" : "rebuilding allowed");
    PlanSettings.options.bezKasu = noRebuilding;
    list.Reset(0, 0);
    list.AddVariant(5, 0, 0, 0, 1, vcAccepted, vfPrzebudowa, 1, 1);
    list.AddRoomVariant(1, 0, vcAccepted, 0);
    list.AddRoomVariant(2, 1, vcAccepted, 0);
    EXPECT_EQ(list.found, noRebuilding ? 0 : 1);
    EXPECT_EQ(list.variants[0].usable, noRebuilding ? 0 : 1);
  }
  PlanSettings.options.bezKasu = true;

  // Stop at the first: nothing more once found, rooms included.
  list.Reset(0, 1);
  list.AddVariant(5, 0, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(1, 0, vcAccepted, 0);
  list.AddRoomVariant(1, 1, vcAccepted, 0);
  EXPECT_FALSE(list.AddVariant(9, 0, 0, 1, 1, vcAccepted, 0, 1, 0));
  EXPECT_EQ(list.variants[0].RoomCount(), 1u);
}

// The usable mark says what the choice would do: a candidate that rebuilds
// another cell while "Nie zmieniaj istniejących wpisów" is on is refused,
// with rooms wanted or not, and counts as nothing found.
TEST_F(VariantListTest, ARefusedRebuildIsNotUsableWithOrWithoutRooms) {
  struct Case {
    bool rooms, noRebuilding;
    uint8_t usable;
  };
  const Case cases[] = {{false, true, 0}, {false, false, 1}, {true, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.rooms ? "rooms wanted" : "no rooms")
                                    << (c.noRebuilding ? ", no rebuilding" : ", rebuilding allowed"));
    Manual(c.rooms);
    PlanSettings.options.bezKasu = c.noRebuilding;
    ASSERT_TRUE(list.AddVariant(5, 0, 0, 0, 1, vcAccepted, vfPrzebudowa, 1, 1));
    if (c.rooms) list.AddRoomVariant(1, 0, vcAccepted, 0);
    EXPECT_EQ(list.variants[0].usable, c.usable);
    EXPECT_EQ(list.found, c.usable);
    EXPECT_EQ(list.variants[0].usable != 0, list.IsChoiceValid(0, c.rooms ? 0 : -1));
    // Stop at the first: a refused candidate does not stop the list.
    list.Reset(0, 1);
    list.AddVariant(5, 0, 0, 0, 1, vcAccepted, vfPrzebudowa, 1, 1);
    if (c.rooms) list.AddRoomVariant(1, 0, vcAccepted, 0);
    EXPECT_EQ(list.AddVariant(3, 1, 0, 0, 1, vcAccepted, 0, 1, 0), c.usable == 0);
  }
  PlanSettings.options.bezKasu = true;
}

TEST_F(VariantListTest, SortsByEveryColumnAndKeepsGenerationOrderOnTies) {
  Manual(false);
  // slot (day, hour), class, subject, block, score; teachers: 1a mat B, 1a pol A, 1b mat A.
  list.AddVariant(3, 4, 0, 0, 2, vcAccepted, 0, 1, 0);                   // 0: day 1 hour 1, teacher 1
  list.AddVariant(5, 1, 1, 0, 1, vcAccepted, 0, 1, 0);                   // 1: day 0 hour 1, teacher 0
  list.AddVariant(-1, kNoSlot, 0, 1, kNone, vcPrzedmPozaProg, 0, 0, 0);  // 2: day 0 hour 0, teacher 0
  list.AddVariant(5, 3, 0, 1, 1, vcAccepted, 0, 1, 0);                   // 3: day 1 hour 0, teacher 0
  std::vector<uint32_t> generated;
  for (const auto& v : list.variants) generated.push_back(v.slot);
  auto order = [&] {
    std::vector<int> o;
    for (const auto& v : list.variants)
      o.push_back(int(std::find(generated.begin(), generated.end(), v.slot) - generated.begin()));
    return o;
  };
  struct Case {
    int32_t mode;
    std::vector<int> order;
  };
  // Each sort starts from the order the one before left: entries equal in key
  // and score (1 and 3, both 5) keep that order, whichever it is.
  const Case cases[] = {
      {0, {1, 2, 3, 0}},  // day 0 (5, -1), day 1 (5, 3): the higher score first
      {1, {3, 2, 1, 0}},  // hour 0 (5, -1), hour 1 (5, 3)
      {7, {3, 1, 0, 2}},  // score descending: 3 stood before 1
      {2, {3, 0, 2, 1}},  // class 0 (5, 3, -1), class 1
      {3, {1, 0, 3, 2}},  // subject 0 (5, 3), subject 1 (5, -1)
      {4, {1, 3, 2, 0}},  // teacher 0 (5, 5: now 1 stood first, -1), teacher 1
      {5, {1, 3, 0, 2}},  // block 1 (5, 5), 2, 251
      {6, {2, 0, 1, 3}},  // score ascending
      {9, {1, 3, 0, 2}},  // no key: the higher score first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_TRUE(list.SortVariants(c.mode, true));
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(list.variantSort, c.mode);
  }
  // Not forced: the current mode and the columns "Komunikat" and "W/K" do nothing.
  list.SortVariants(0, true);
  const std::vector<int> byDay = order();
  EXPECT_FALSE(list.SortVariants(0, false));
  EXPECT_FALSE(list.SortVariants(6, false));
  EXPECT_FALSE(list.SortVariants(8, false));
  EXPECT_EQ(order(), byDay);
  EXPECT_EQ(list.variantSort, 0);
  EXPECT_TRUE(list.SortVariants(2, false));
}

// Enough equal entries that an unstable sort would reorder them: the same
// list sorts the same way on every platform.
TEST_F(VariantListTest, EqualEntriesKeepTheirOrderInALongList) {
  Manual(true);
  for (uint32_t i = 0; i < 60; ++i) {
    list.AddVariant(5, i, uint8_t((i * 7) % 3), 0, 1, vcAccepted, 0, 1, 0);
    list.AddRoomVariant(2, uint8_t(i % 50), vcAccepted, 0);
  }
  for (uint32_t i = 0; i < 60; ++i) list.AddRoomVariant(int32_t(i % 2), uint8_t(i), vcAccepted, 0);
  list.SortVariants(2, true);
  list.SortRooms(2, true);
  for (size_t i = 1; i < list.variants.size(); ++i) {
    const auto &a = list.variants[i - 1], &b = list.variants[i];
    ASSERT_TRUE(a.cls < b.cls || (a.cls == b.cls && a.slot < b.slot)) << i;
  }
  const auto& rooms = list.variants.back().rooms;  // the last generated: its own room and the 60 more
  for (size_t i = 1; i < rooms.size(); ++i)
    ASSERT_TRUE(rooms[i - 1].score > rooms[i].score ||
                (rooms[i - 1].score == rooms[i].score && (i == 1 || rooms[i - 1].room < rooms[i].room)))
        << i;
}

TEST_F(VariantListTest, SortsRoomsOfEveryCandidate) {
  Manual(true);
  list.AddVariant(5, 0, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(2, 3, vcAccepted, 0);
  list.AddRoomVariant(-1, 1, vcSalaNiedost, 0);
  list.AddRoomVariant(2, 0, vcAccepted, 0);
  list.AddRoomVariant(4, 2, vcAccepted, 0);
  list.AddVariant(5, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(1, 1, vcAccepted, 0);
  list.AddRoomVariant(3, 0, vcAccepted, 0);
  auto rooms = [&](size_t i) {
    std::vector<int> r;
    for (const auto& x : list.variants[i].rooms) r.push_back(x.room);
    return r;
  };
  EXPECT_TRUE(list.SortRooms(2, true));
  EXPECT_EQ(rooms(0), std::vector<int>({2, 3, 0, 1}));  // 4, 2, 2 (as generated), -1
  EXPECT_EQ(rooms(1), std::vector<int>({0, 1}));
  EXPECT_TRUE(list.SortRooms(0, false));
  EXPECT_EQ(rooms(0), std::vector<int>({0, 1, 2, 3}));
  EXPECT_FALSE(list.SortRooms(1, false));  // "Komunikat"
  EXPECT_FALSE(list.SortRooms(0, false));
  EXPECT_TRUE(list.SortRooms(1, true));
  EXPECT_EQ(rooms(0), std::vector<int>({1, 0, 3, 2}));  // -1, 2, 2 (as they stood), 4
}

// The rooms are sorted in runs of 16 merged pass by pass: with 17 to 32 or
// 65 to 128 rooms an odd number of passes ends in the scratch storage. The
// best room stands past the 16th; the automatic choice must still find it,
// and the whole list must come out in order.
TEST_F(VariantListTest, TheBestOfManyRoomsIsChosenWhereverItStands) {
  for (const uint32_t n : {17u, 30u, 60u, 100u}) {
    SCOPED_TRACE(testing::Message() << n << " rooms");
    Automatic(true);
    list.AddVariant(5, 0, 0, 0, 1, vcAccepted, 0, 1, 0);
    const uint8_t best = uint8_t(n - 3);
    for (uint32_t r = 0; r < n; ++r)
      list.AddRoomVariant(r == best ? 50 : int32_t((r * 7) % 13), uint8_t(r), vcAccepted, 0);
    EXPECT_EQ(Choose(), 5);
    EXPECT_EQ(room, best);
    const auto& rooms = list.variants[0].rooms;
    ASSERT_EQ(rooms.size(), n);
    EXPECT_TRUE(std::is_sorted(
        rooms.begin(), rooms.end(),
        [](const TPozycjaMenuSal& a, const TPozycjaMenuSal& b) { return RoomBefore(a, b, 2); }));
  }
}

TEST_F(VariantListTest, AutomaticChoiceTakesTheBestTotalAndTheFirstOnATie) {
  // Without rooms: 12 and 12, the first generated wins.
  Automatic(false);
  list.AddVariant(4, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddVariant(12, 2, 0, 1, 1, vcAccepted, 0, 1, 0);
  list.AddVariant(12, 3, 1, 0, 2, vcAccepted, 0, 2, 1);
  EXPECT_EQ(Choose(), 12);
  EXPECT_EQ(std::vector<int>({int(slot), cls, subject, room, block, flags}),
            std::vector<int>({2, 0, 1, kNone, 1, 0}));
  EXPECT_EQ(list.variantSort, 7);
  EXPECT_EQ(list.roomSort, 2);
  EXPECT_EQ(Scores(), std::vector<int32_t>({4, 12, 12}));  // not sorted

  // With rooms: 20 without any accepted room loses to 3 whose best room
  // scores 1; its rooms were sorted best first.
  Automatic(true);
  list.AddVariant(20, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddVariant(3, 2, 0, 1, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(0, 0, vcAccepted, 0);
  list.AddRoomVariant(1, 2, vcAccepted, 0);
  EXPECT_EQ(Choose(), 3);
  EXPECT_EQ(slot, 2u);
  EXPECT_EQ(room, 2);

  // Equal totals by different sums: 5 + 2 and 6 + 1; the first stays.
  Automatic(true);
  list.AddVariant(5, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(2, 1, vcAccepted, 0);
  list.AddVariant(6, 2, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(1, 0, vcAccepted, 0);
  EXPECT_EQ(Choose(), 5);
  EXPECT_EQ(room, 1);
}

TEST_F(VariantListTest, NothingToChoose) {
  Automatic(false);
  list.variantSort = 3;
  list.roomSort = 1;
  slot = 99;
  EXPECT_EQ(Choose(), -1);  // empty: nothing changes
  EXPECT_EQ(list.variantSort, 3);
  EXPECT_EQ(list.roomSort, 1);
  EXPECT_EQ(slot, 99u);

  Automatic(true);
  list.AddVariant(5, 1, 0, 0, 1, vcAccepted, 0, 1, 0);  // no room
  EXPECT_EQ(Choose(), -1);
}

TEST_F(VariantListTest, ManualChoiceGoesThroughTheChooser) {
  ScriptedChooser chooser;
  list.SetChooser(&chooser);
  Manual(true);
  list.AddVariant(-1, kNoSlot, 0, 1, kNone, vcPrzedmPozaProg, 0, 0, 0);
  list.AddVariant(4, 1, 0, 0, 1, vcAccepted, 0, 1, 0);  // no room: not usable
  list.AddVariant(6, 2, 1, 0, 1, vcAccepted, 0, 1, 0);
  list.AddRoomVariant(-1, 0, vcSalaNiedost, 0);
  list.AddRoomVariant(2, 1, vcAccepted, 0);
  list.AddRoomVariant(3, 2, vcAccepted, 0);

  // Shown best first, rooms best first, the unusable candidate at -1: rows
  // 0 (slot 2), 1 (the rejection), 2 (slot 1, no room); rooms of row 0:
  // 2 (3), 1 (2), 0 (rejected).
  chooser.answers = {{false, 0, 1}};
  EXPECT_EQ(Choose(), 6);
  EXPECT_EQ(chooser.shownScores.back(), std::vector<int32_t>({6, -1, -1}));
  EXPECT_EQ(chooser.shownFirstRooms.back()[0], 2);
  EXPECT_EQ(std::vector<int>({int(slot), cls, subject, room, block}), std::vector<int>({2, 1, 0, 1, 1}));

  struct Case {
    const char* name;
    TVariantChoice answer;
    int32_t result;
    int32_t cancelled;
  };
  const Case cases[] = {
      {"cancel", {true, 0, 0}, -2, 1},
      {"room row rejected", {false, 0, 2}, -1, 0},
      {"room row past the list", {false, 0, 3}, -1, 0},
      {"rejected row", {false, 1, 0}, -1, 0},
      {"unusable row", {false, 2, 0}, -1, 0},
      {"row past the list", {false, 7, 0}, -1, 0},
      {"negative row", {false, -1, 0}, -1, 0},
      {"best room", {false, 0, 0}, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chooser.answers = {c.answer};
    EXPECT_EQ(Choose(), c.result);
    EXPECT_EQ(list.cancelled, c.cancelled);
  }

  // No chooser: no choice can be made by hand; the batch stops.
  list.SetChooser(nullptr);
  EXPECT_EQ(Choose(), -2);
}

TEST_F(VariantListTest, IsChoiceValid) {
  Manual(false);
  list.AddVariant(4, 1, 0, 0, 1, vcAccepted, 0, 1, 0);
  list.AddVariant(4, 1, 0, 0, 1, vcAccepted, vfPrzebudowa, 1, 2);
  list.AddVariant(-1, 1, 0, 0, 1, vcBlokada, 0, 0, 0);
  struct Case {
    const char* name;
    bool rooms, noRebuild;
    int32_t row, roomRow;
    bool valid;
  };
  const Case cases[] = {
      {"plain", false, true, 0, -1, true},
      {"past the list", false, true, 3, -1, false},
      {"negative", false, true, -1, -1, false},
      {"rejected", false, true, 2, -1, false},
      {"rebuild forbidden", false, true, 1, -1, false},
      {"rebuild allowed", false, false, 1, -1, true},
      {"rooms wanted, none", true, true, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanSettings.options.wpisujSale = c.rooms;
    PlanSettings.options.bezKasu = c.noRebuild;
    EXPECT_EQ(list.IsChoiceValid(c.row, c.roomRow), c.valid);
  }
}

TEST(VariantFlagCaption, OneLabelPerBit) {
  EXPECT_EQ(VariantFlagCaption(vfPrzebudowa), PL("Przebudowa w innym oddziale"));
  EXPECT_EQ(VariantFlagCaption(vfOkienkoOddz), PL("Okienko oddziału"));
  int labelled = 0;
  for (int v = 0; v < 256; ++v) labelled += VariantFlagCaption(uint8_t(v)).empty() ? 0 : 1;
  EXPECT_EQ(labelled, kVariantFlagCount);
}

}  // namespace
