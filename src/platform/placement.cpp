#include "platform/placement.h"

#include <QWidget>
#include <algorithm>

namespace {
bool Empty(const TBoundsRect& b) { return b.right <= b.left || b.bottom <= b.top; }
}  // namespace

void ApplyBounds(QWidget& window, const TBoundsRect& b) {
  constexpr int kMinSide = 40, kMaxSide = 10000;
  const int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
  window.move(std::clamp(b.left, -kMaxSide, kMaxSide), std::clamp(b.top, -kMaxSide, kMaxSide));
  if (w <= 0 || h <= 0) return;
  window.resize(int(std::clamp<int64_t>(w, kMinSide, kMaxSide)),
                int(std::clamp<int64_t>(h, kMinSide, kMaxSide)));
}

TBoundsRect BoundsOf(const QWidget& window) {
  const QPoint p = window.pos();
  return {p.x(), p.y(), p.x() + window.width(), p.y() + window.height()};
}

void ApplyPlace(QWidget& window, const TBoundsRect& b) {
  if (Empty(b)) return;
  window.move(b.left, b.top);
}

TBoundsRect FrameBoundsOf(const QWidget& window) {
  const QRect g = window.frameGeometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}
