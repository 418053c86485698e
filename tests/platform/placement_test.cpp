// A window's record is the whole window, frame included: applied, it gives
// the frame those bounds; saved unmoved, it comes back to the byte; moved and
// saved, it never grows.
#include "platform/placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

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
  (void)QTest::qWaitFor([&] { return w.frameGeometry() == expected; }, 2000);
  return w.frameGeometry();
}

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

}  // namespace
