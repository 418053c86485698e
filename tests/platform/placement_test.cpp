// A window's record is the whole window, frame included: applied, it gives
// the frame those bounds; saved unmoved, it comes back to the byte; moved and
// saved, it never grows; a flags change between showings leaves it where the
// window stands. The offscreen platform frames a window at once, so the
// flags test runs again, as a child, under a real X server and window
// manager where those are installed.
#include "platform/placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>

#include "platform/modal.h"
#include "platform/ownerwindow.h"
#include "support/window_manager.h"

namespace {

QRect RectOf(const TBoundsRect& b) { return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top); }
TBoundsRect BoundsFrom(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

void Show(QWidget& w) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::processEvents();
}

// A window manager frames a window a moment after it shows, and may report
// it unframed meanwhile; the offscreen platform frames it at once.
QRect SettledFrame(const QWidget& w, const QRect& expected) {
  (void)QTest::qWaitFor([&] { return w.frameGeometry() == expected; }, 10000);
  return w.frameGeometry();
}

// How often a flags test runs its rows: a window manager mishandles a
// window mapped again soon after an unmapping only now and then.
int FlagsRuns() { return UnderAWindowManager() ? 25 : 1; }

// Within the smallest screen a test runs on.
const TBoundsRect kRecord = {60, 70, 60 + 420, 70 + 300};

// The tests show nothing unless the window system frames its windows.
bool Framed(const QWidget& w) { return w.frameGeometry().size() != w.geometry().size(); }

struct ApplyCase {
  const char* name;
  bool shownBefore;  // the window has its frame when the record comes
  bool shownAfter;
  bool atTopEdge;  // the frame's top at the screen's: no room above it for a title bar
};

// At the top-left corner of the screen's available area, or well inside it.
TBoundsRect RecordFor(const ApplyCase& c) {
  if (!c.atTopEdge) return kRecord;
  const QPoint at = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(3, 2);
  return {at.x(), at.y(), at.x() + 420, at.y() + 300};
}

TEST(PlacementTest, ARecordGivesTheWholeWindowItsBoundsAndComesBackUnmoved) {
  const ApplyCase cases[] = {
      {"framed when the record comes", true, true, false},
      {"framed only after the record", false, true, false},
      {"never shown", false, false, false},
      {"framed when the record comes, at the top edge", true, true, true},
      {"framed only after the record, at the top edge", false, true, true},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget w;
    w.move(10, 20);
    w.resize(200, 150);
    if (c.shownBefore) {
      Show(w);
      (void)QTest::qWaitFor([&] { return Framed(w); }, 2000);
      ASSERT_TRUE(Framed(w)) << "this window system gives no frame to measure";
      w.hide();
    }
    const TBoundsRect record = RecordFor(c);
    ApplyBounds(w, record);
    if (c.shownAfter) {
      Show(w);
      EXPECT_EQ(SettledFrame(w, RectOf(record)), RectOf(record));
      ASSERT_TRUE(Framed(w)) << "this window system gives no frame to measure";
      EXPECT_LT(w.width(), record.right - record.left);
    }
    EXPECT_EQ(BoundsOf(w), record);
  }
}

TEST(PlacementTest, AMovedWindowSavesItsWholeBoundsAndNeverGrows) {
  QWidget w;
  ApplyBounds(w, kRecord);
  Show(w);
  ASSERT_EQ(SettledFrame(w, RectOf(kRecord)), RectOf(kRecord));
  TBoundsRect saved = kRecord;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const QPoint to = w.pos() + QPoint(7, 5);
    w.move(to);
    (void)QTest::qWaitFor([&] { return w.pos() == to; }, 2000);
    saved = BoundsOf(w);
    EXPECT_EQ(RectOf(saved), w.frameGeometry());
    EXPECT_EQ(RectOf(saved).size(), RectOf(kRecord).size());
    // Read again into the window, as a load does, and into a fresh one.
    ApplyBounds(w, saved);
    EXPECT_EQ(SettledFrame(w, RectOf(saved)), RectOf(saved));
    QWidget fresh;
    ApplyBounds(fresh, saved);
    Show(fresh);
    EXPECT_EQ(SettledFrame(fresh, RectOf(saved)), RectOf(saved));
    EXPECT_EQ(BoundsOf(fresh), saved);
  }
  // Resized by the user: the new whole size.
  w.resize(w.width() + 30, w.height() + 20);
  EXPECT_EQ(RectOf(BoundsOf(w)), w.frameGeometry());
}

TEST(PlacementTest, AFixedWindowGivesItsRecordBackWhetherOrNotItWasFramed) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "never shown");
    QWidget w;
    w.setFixedSize(300, 200);
    ApplyPlace(w, kRecord);
    if (shown) {
      Show(w);
      ASSERT_TRUE(Framed(w));
      const QPoint at(kRecord.left, kRecord.top);
      (void)QTest::qWaitFor([&] { return Framed(w) && w.frameGeometry().topLeft() == at; }, 2000);
      EXPECT_EQ(w.frameGeometry().topLeft(), at);
    }
    EXPECT_EQ(FrameBoundsOf(w), kRecord);
    if (!shown) continue;
    const QPoint to = w.pos() + QPoint(9, 4);
    w.move(to);
    (void)QTest::qWaitFor([&] { return w.pos() == to; }, 2000);
    EXPECT_EQ(FrameBoundsOf(w), BoundsFrom(w.frameGeometry()));
  }
}

struct FlagsCase {
  const char* name;
  bool onTop[3];  // a stay-on-top window is up at each showing
};

// A modal window is made to stay on top for a showing while a stay-on-top
// window is up, and given its flags back afterwards: each change makes its
// native window anew. Moved by the user, its record is its frame where it
// stood; loaded back, it opens there.
TEST(PlacementTest, AFlagsChangeAroundAShowingKeepsTheRecordWhereTheWindowStands) {
  const FlagsCase cases[] = {
      {"on top from the first showing", {true, true, true}},
      {"on top from the second showing", {false, true, true}},
      {"on top only at the last showing", {false, false, true}},
      {"on top at the first and the last", {true, false, true}},
  };
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  // Close to the top edge, as the example keeps the variant list.
  const QPoint at = avail.topLeft() + QPoint(100, 2);
  const TBoundsRect record = {at.x(), at.y(), at.x() + 420, at.y() + 240};
  const QPoint to = avail.topLeft() + QPoint(300, 300);
  QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  onTop.resize(120, 80);
  onTop.move(avail.right() - 200, avail.bottom() - 200);
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE(c.name);
    modal::Reset();
    QDialog d;
    ApplyBounds(d, record);
    const Qt::WindowFlags flags = d.windowFlags();
    auto showing = [&](int n, const std::function<void(QDialog&)>& answer) {
      onTop.setVisible(c.onTop[n]);
      if (c.onTop[n]) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&onTop));
      }
      modal::Arm([&](QDialog& shown) {
        EXPECT_EQ(bool(shown.windowFlags() & Qt::WindowStaysOnTopHint), c.onTop[n]);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        answer(shown);
        return int(QDialog::Rejected);
      });
      modal::Exec(d);
      EXPECT_EQ(d.windowFlags(), flags);
    };
    showing(0, [&](QDialog& shown) { EXPECT_EQ(SettledFrame(shown, RectOf(record)), RectOf(record)); });
    QRect standing;
    showing(1, [&](QDialog& shown) {
      EXPECT_EQ(SettledFrame(shown, RectOf(record)), RectOf(record)) << "opened away from its record";
      shown.move(to);
      (void)QTest::qWaitFor([&] { return shown.frameGeometry().topLeft() == to; }, 10000);
      standing = shown.frameGeometry();
    });
    EXPECT_EQ(standing.topLeft(), to);
    const TBoundsRect saved = BoundsOf(d);
    EXPECT_EQ(RectOf(saved), standing) << "the record is not where the window stood";
    // Loaded back, as opening the file does.
    ApplyBounds(d, saved);
    showing(2, [&](QDialog& shown) {
      EXPECT_EQ(SettledFrame(shown, standing), standing) << "opened away from its record";
    });
    EXPECT_EQ(BoundsOf(d), saved);
  }
  onTop.hide();
}

struct InPlaceCase {
  const char* name;
  bool shown;  // on screen as its flags change, and shown again after
  Qt::WindowFlags add;
};

// A window the user moved, framed, has its flags changed (on top for a
// while, or made a dialog to have an owner): it shows again with its frame
// where it stood, whether it was on screen then or hidden, and its record
// is that frame. A window manager leaves a window unframed only now and
// then, so the rows run many times, up to the first failure.
TEST(PlacementTest, AFlagsChangeLeavesTheFrameWhereItStood) {
  const InPlaceCase cases[] = {
      {"shown, on top", true, Qt::WindowStaysOnTopHint},
      {"shown, a dialog", true, Qt::Dialog},
      {"hidden, on top", false, Qt::WindowStaysOnTopHint},
      {"hidden, a dialog", false, Qt::Dialog},
  };
  const QPoint to = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(240, 180);
  for (int run = 0; run < FlagsRuns(); ++run)
    for (const InPlaceCase& c : cases) {
      if (testing::Test::HasFailure()) return;
      SCOPED_TRACE(run);
      SCOPED_TRACE(c.name);
      QWidget w;
      ApplyBounds(w, kRecord);
      Show(w);
      ASSERT_EQ(SettledFrame(w, RectOf(kRecord)), RectOf(kRecord));
      ASSERT_TRUE(Framed(w));
      w.move(to);
      (void)QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == to; }, 10000);
      const QRect standing = w.frameGeometry();
      ASSERT_EQ(standing.topLeft(), to);
      if (!c.shown) w.hide();
      const Qt::WindowType type = (c.add & Qt::Dialog) ? Qt::Dialog : w.windowType();
      SetWindowFlagsInPlace(w,
                            (w.windowFlags() & ~Qt::WindowType_Mask) | type | (c.add & ~Qt::WindowType_Mask));
      EXPECT_EQ(RectOf(BoundsOf(w)), standing) << "the record moved with the flags";
      Show(w);
      EXPECT_EQ(SettledFrame(w, standing), standing) << "shown away from where it stood";
      EXPECT_EQ(RectOf(BoundsOf(w)), standing);
    }
}

// A shown window made owned changes its type, which takes it off the screen
// for a moment: it comes back with its frame where it stood, placed by its
// record or moved there by the user, and its record stays that frame. A
// window manager's framing races with it, so it runs ten times.
TEST(PlacementTest, AWindowMadeOwnedWhileShownKeepsItsFrame) {
  QWidget owner;
  owner.resize(500, 400);
  owner.move(400, 300);
  Show(owner);
  const QPoint movedTo = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(240, 180);
  for (bool moved : {false, true}) {
    for (int run = 0; run < 10; ++run) {
      SCOPED_TRACE(moved ? "moved by the user" : "where its record put it");
      SCOPED_TRACE(run);
      QWidget w;
      ApplyBounds(w, kRecord);
      Show(w);
      ASSERT_EQ(SettledFrame(w, RectOf(kRecord)), RectOf(kRecord));
      ASSERT_TRUE(Framed(w));
      if (moved) {
        w.move(movedTo);
        (void)QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == movedTo; }, 10000);
        ASSERT_EQ(w.frameGeometry().topLeft(), movedTo);
      }
      const QRect standing = w.frameGeometry();
      const TBoundsRect record = BoundsOf(w);
      SetOwnerWindow(w, &owner);
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      EXPECT_EQ(w.windowType(), Qt::Dialog);
      EXPECT_EQ(SettledFrame(w, standing), standing) << "it moved as it was made owned";
      EXPECT_TRUE(Framed(w)) << "the window manager left it unframed";
      EXPECT_EQ(BoundsOf(w), record) << "the record followed the window";
    }
  }
}

}  // namespace

// Offscreen, a window has its frame from the start; under a window manager a
// native window made anew has none until it is framed again. The flags tests
// run once more on a display of their own with a window manager on it.
TEST(PlacementUnderAWindowManager, TheFlagsTestPassesFramedByARealOne) {
  RunUnderAWindowManager(
      QStringLiteral("PlacementTest.AFlags*:PlacementTest.AWindowMadeOwnedWhileShownKeepsItsFrame"));
}
