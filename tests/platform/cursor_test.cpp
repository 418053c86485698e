// The hourglass guard and the screen cursor under it.
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>

namespace {

// The shape Qt really shows over the application; -1 when none is forced.
int QtOverride() {
  // overrideCursor gives the top entry of Qt's override stack, or null when the stack is empty.
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? int(c->shape()) : -1;
}

class CursorTest : public ::testing::Test {
 protected:
  // Each test starts with Qt's stack empty, so an entry left by one test cannot pass for the next
  // one's.
  void SetUp() override { ASSERT_EQ(QtOverride(), -1); }
  void TearDown() override {
    // The screen cursor is cleared before the check, so a test that set one on purpose does not
    // fail here.
    screen::SetCursor(std::nullopt);
    EXPECT_EQ(QtOverride(), -1) << "an override cursor was left on Qt's stack";
  }
};

TEST_F(CursorTest, GuardShowsTheHourglassAndGivesBackNone) {
  {
    KlepsydrKursor k;
    EXPECT_EQ(screen::CurrentCursor(), Qt::WaitCursor);
    EXPECT_EQ(QtOverride(), int(Qt::WaitCursor));
  }
  EXPECT_EQ(screen::CurrentCursor(), std::nullopt);
  EXPECT_EQ(QtOverride(), -1);
}

// The inner guard hands back the hourglass the outer one set, and the outer one hands back the
// arrow set before both.
TEST_F(CursorTest, NestedGuardsEachRestoreWhatTheySaw) {
  screen::SetCursor(Qt::ArrowCursor);
  {
    KlepsydrKursor outer;
    {
      KlepsydrKursor inner;
      EXPECT_EQ(QtOverride(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(screen::CurrentCursor(), Qt::WaitCursor);
    EXPECT_EQ(QtOverride(), int(Qt::WaitCursor));
  }
  EXPECT_EQ(screen::CurrentCursor(), Qt::ArrowCursor);
  EXPECT_EQ(QtOverride(), int(Qt::ArrowCursor));
}

TEST_F(CursorTest, AnExceptionLeavingTheScopeRestoresTheCursor) {
  screen::SetCursor(Qt::CrossCursor);
  // The guard's destructor runs while the exception unwinds, before the catch is reached.
  try {
    KlepsydrKursor k;
    throw std::runtime_error("load failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(screen::CurrentCursor(), Qt::CrossCursor);
  EXPECT_EQ(QtOverride(), int(Qt::CrossCursor));
}

// Six guards push and pop in pairs; after that, one more guard must leave an entry it did not push
// where it was.
TEST_F(CursorTest, ManyGuardsLeaveQtsStackAsTheyFoundIt) {
  for (int i = 0; i < 3; ++i) {
    KlepsydrKursor a;
    KlepsydrKursor b;
  }
  screen::SetCursor(std::nullopt);
  EXPECT_EQ(QtOverride(), -1);
  QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));  // someone else's entry below ours stays
  { KlepsydrKursor k; }
  // The I-beam is on top again, so the guard popped only its own entry.
  EXPECT_EQ(QtOverride(), int(Qt::IBeamCursor));
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace
