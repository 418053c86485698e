// The lines of text the painter canvas shapes and keeps: the grid's short
// texts are shaped once, and no run of long texts grows the cache past its bound.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// Wide enough for any of these texts on one line, so each takes the shaped path.
const QRect kWideRect(0, 0, 1 << 24, 40);

// A text of `length` characters that no other n gives.
QString DistinctText(int n, int length) {
  QString t = QStringLiteral("%1 ").arg(n);
  const QString words = QStringLiteral("Matematyka 1a KOW sala 104, ");
  while (t.size() < length) t += words;
  t.truncate(length);
  return t;
}

class ShapedTextCache : public ::testing::Test {
 protected:
  void Paint(const QString& text) {
    QPainter p(&image_);
    TPainterCanvas canvas(p);
    canvas.Text(kWideRect, text, Qt::AlignLeft);
  }
  QImage image_{200, 40, QImage::Format_RGB32};
};

TEST_F(ShapedTextCache, ManyDistinctLongTextsStayWithinTheBound) {
  struct Case {
    const char* what;
    int length;
    int count;
  } cases[] = {
      {"pasted texts too long to keep", 10000, 2000},
      {"long texts each small enough to keep", 1000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t most = 0;
    for (int n = 0; n < c.count; ++n) {
      Paint(DistinctText(n, c.length));
      most = std::max(most, ShapedTextCacheBytes());
    }
    EXPECT_LE(most, kShapedTextCacheMaxBytes);
  }
}

TEST_F(ShapedTextCache, ShortTextPaintedAgainIsServedFromTheCache) {
  const QString subject = QStringLiteral("mat cache-test"), room = QStringLiteral("sala 104 cache-test");
  const size_t before = ShapedTextCacheBytes();
  Paint(subject);
  const size_t withSubject = ShapedTextCacheBytes();
  EXPECT_GT(withSubject, before) << "the first paint keeps the line";
  Paint(room);
  const size_t withBoth = ShapedTextCacheBytes();
  EXPECT_GT(withBoth, withSubject);
  for (int again = 0; again < 3; ++again) {
    Paint(subject);
    Paint(room);
    EXPECT_EQ(ShapedTextCacheBytes(), withBoth) << "paint " << again;
  }
}

TEST_F(ShapedTextCache, PastedTextDoesNotPushTheShortOnesOut) {
  const QString subject = QStringLiteral("fiz pasted-test");
  Paint(subject);
  const size_t kept = ShapedTextCacheBytes();
  for (int n = 0; n < 50; ++n) {
    Paint(DistinctText(n, 10000));
    Paint(subject);
    ASSERT_EQ(ShapedTextCacheBytes(), kept) << "after pasted text " << n;
  }
}

}  // namespace
