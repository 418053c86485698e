// Change notices and edit scopes: one notice per kind and outermost scope,
// the modified flag and the data generation as each edit asks, and
// subscriptions that end with their owners.
#include "data/notify.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "support/school_fixture.h"

namespace {

// heard is declared before listening, so listening is destroyed first. The subscription therefore
// ends before the vector its callback appends to goes away.
class NotifyTest : public SchoolTest {
 protected:
  std::vector<TChange> heard;
  TSubscription listening = Changes().Subscribe([this](TChange c) { heard.push_back(c); });
};

TEST_F(NotifyTest, NestedScopesSendEachKindOnceWhenTheOutermostCloses) {
  {
    // Both scopes use Counted writes. The inner scope reports Teachers again, a kind the outer one
    // already holds, and only one Teachers notice may result.
    TEditScope outer(TChange::Teachers, TEditScope::Counted);
    {
      TEditScope inner(TChange::Timetable, TEditScope::Counted);
      inner.Changed(TChange::Teachers, TEditScope::Counted);
    }
    // Notices are held while any scope is open and sent only when the outermost scope closes.
    EXPECT_TRUE(heard.empty()) << "an inner scope sent before the edit ended";
    EXPECT_TRUE(TEditScope::Open());
  }
  EXPECT_FALSE(TEditScope::Open());
  // In the kinds' own order, whatever order they changed in.
  EXPECT_EQ(heard, (std::vector<TChange>{TChange::Teachers, TChange::Timetable}));

  // A replaced school stands for every kind: a load that also set the
  // options is one notice.
  heard.clear();
  {
    // The load scope gives no kind of its own. The nested options scope reports PlanOptions, but
    // SchoolReplaced covers every kind, so it is the only notice heard.
    TEditScope load(TEditScope::Unmarked);
    { TEditScope options(TChange::PlanOptions, TEditScope::Counted, TEditScope::Unmarked); }
    load.Changed(TChange::SchoolReplaced, TEditScope::Counted);
  }
  EXPECT_EQ(heard, std::vector<TChange>{TChange::SchoolReplaced});
}

TEST_F(NotifyTest, ModifiedFlagAndGenerationFollowTheEdit) {
  // Each case gives an optional outer scope's marking, the inner scope's marking, the kind of
  // write passed to Changed, and whether Changed is called. It also gives the expected modified
  // flag, generation bump and notice.
  struct Case {
    const char* name;
    std::optional<TEditScope::Marking> outer;  // none: no outer scope
    TEditScope::Marking inner;
    TEditScope::Writes writes;
    bool changed;
    bool modified, bumped, told;
  };
  // Read across the rows: only Direct writes bump the generation, and Counted ones do not. The
  // modified flag follows the marking of the scope that records the change, not the outer scope.
  // With no change, nothing happens at all.
  const Case cases[] = {
      {"a marked direct edit", {}, TEditScope::Marked, TEditScope::Direct, true, true, true, true},
      {"an unmarked edit (a load, the start date)",
       {},
       TEditScope::Unmarked,
       TEditScope::Direct,
       true,
       false,
       true,
       true},
      {"written by the engine's transaction",
       {},
       TEditScope::Marked,
       TEditScope::Counted,
       true,
       true,
       false,
       true},
      {"a marked edit inside an unmarked one", TEditScope::Unmarked, TEditScope::Marked, TEditScope::Counted,
       true, true, false, true},
      {"an unmarked edit inside a marked one that changed nothing itself", TEditScope::Marked,
       TEditScope::Unmarked, TEditScope::Counted, true, false, false, true},
      {"nothing changed", {}, TEditScope::Marked, TEditScope::Direct, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag lives on Prog and outlasts a case, so it is cleared before each one.
    Prog->modified = 0;
    heard.clear();
    const uint64_t before = DataGeneration();
    {
      std::optional<TEditScope> outer;
      // The outer scope is built first and the inner one after it in the same block. The inner
      // scope therefore closes first and stays nested, as in a real edit.
      if (c.outer) outer.emplace(*c.outer);
      TEditScope inner(c.inner);
      if (c.changed) inner.Changed(TChange::Bans, c.writes);
    }
    EXPECT_EQ(Prog->modified, c.modified ? 1 : 0);
    EXPECT_EQ(DataGeneration() != before, c.bumped);
    EXPECT_EQ(heard.size(), c.told ? 1u : 0u);
  }
}

TEST_F(NotifyTest, AScopeLeftByAnErrorStillTellsWhatWasDone) {
  try {
    // The scope is destroyed while the exception unwinds. It must still send its notice, set the
    // modified flag and leave no scope open.
    TEditScope edit(TChange::Rooms, TEditScope::Direct);
    throw std::runtime_error("message shown, command ends");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(heard, std::vector<TChange>{TChange::Rooms});
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_FALSE(TEditScope::Open());
}

TEST_F(NotifyTest, ASubscriptionEndsWithItsOwnerEvenDuringANotice) {
  std::vector<int> calls;
  std::optional<TSubscription> second;
  // The first subscriber ends the second one's subscription while told.
  TSubscription first = Changes().Subscribe([&](TChange) {
    calls.push_back(1);
    second.reset();
  });
  second.emplace(Changes().Subscribe([&](TChange) { calls.push_back(2); }));
  const size_t subscribed = Changes().Subscribers();
  { TEditScope edit(TChange::Notes, TEditScope::Direct); }
  EXPECT_EQ(calls, std::vector<int>{1});
  // The subscriber count drops by one from second's reset inside the notice.
  EXPECT_EQ(Changes().Subscribers(), subscribed - 1);

  // A moved subscription is one subscription; the moved-from one is empty.
  TSubscription moved = std::move(first);
  EXPECT_TRUE(moved.Active());
  EXPECT_FALSE(first.Active());
  moved.Reset();
  EXPECT_EQ(Changes().Subscribers(), subscribed - 2);
  calls.clear();
  { TEditScope edit(TChange::Notes, TEditScope::Direct); }
  EXPECT_TRUE(calls.empty());
}

TEST(ChangeKinds, TheFirstSevenAreTheClosingWindowsKinds) {
  // DataKindOf maps the first seven change kinds to 0 through 6 in order. Kinds after them, such
  // as Timetable and SchoolReplaced, map to -1.
  EXPECT_EQ(DataKindOf(TChange::Days), 0);
  EXPECT_EQ(DataKindOf(TChange::Rooms), 4);
  EXPECT_EQ(DataKindOf(TChange::Curriculum), 5);
  EXPECT_EQ(DataKindOf(TChange::Plan), 6);
  EXPECT_EQ(DataKindOf(TChange::Timetable), -1);
  EXPECT_EQ(DataKindOf(TChange::SchoolReplaced), -1);
}

}  // namespace
