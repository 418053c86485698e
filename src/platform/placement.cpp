#include "platform/placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {
// Where a record put the window, so that saving can give the record back.
constexpr const char* kRecordProperty = "tarmRecord";
constexpr const char* kPlacedProperty = "tarmPlacedAt";

bool Empty(const TBoundsRect& b) { return b.right <= b.left || b.bottom <= b.top; }

QRect Current(const QWidget& w) { return QRect(w.pos(), w.size()); }

void Remember(QWidget& w, const TBoundsRect& record) {
  w.setProperty(kRecordProperty, QRect(QPoint(record.left, record.top), QPoint(record.right, record.bottom)));
  w.setProperty(kPlacedProperty, Current(w));
}

// The record the window was placed from, while it still stands there.
bool StillFromRecord(const QWidget& w, TBoundsRect& record) {
  const QVariant placed = w.property(kPlacedProperty);
  if (!placed.isValid() || placed.toRect() != Current(w)) return false;
  const QRect r = w.property(kRecordProperty).toRect();
  record = {r.left(), r.top(), r.right(), r.bottom()};
  return true;
}

QMargins FrameMargins(const QWidget& w) {
  const QRect client = w.geometry(), frame = w.frameGeometry();
  QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
             frame.bottom() - client.bottom());
  if (m.top() <= 0 && !(w.windowFlags() & Qt::FramelessWindowHint))
    m.setTop(w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w));
  return m;
}

QScreen* ScreenOf(const QWidget& w) {
  if (QScreen* s = QGuiApplication::screenAt(w.geometry().center())) return s;
  if (QScreen* s = w.screen()) return s;
  return QGuiApplication::primaryScreen();
}

class TScreenKeeper : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      const Qt::WindowType type = w->windowType();
      if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
        KeepOnScreen(*w);
    }
    return false;
  }
};
}  // namespace

void ApplyBounds(QWidget& window, const TBoundsRect& b) {
  constexpr int kMinSide = 40, kMaxSide = 10000;
  if (Empty(b)) return;
  const int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
  window.move(std::clamp(b.left, -kMaxSide, kMaxSide), std::clamp(b.top, -kMaxSide, kMaxSide));
  window.resize(int(std::clamp<int64_t>(w, kMinSide, kMaxSide)),
                int(std::clamp<int64_t>(h, kMinSide, kMaxSide)));
  Remember(window, b);
  KeepOnScreen(window);
}

TBoundsRect BoundsOf(const QWidget& window) {
  TBoundsRect record;
  if (StillFromRecord(window, record)) return record;
  const QPoint p = window.pos();
  return {p.x(), p.y(), p.x() + window.width(), p.y() + window.height()};
}

bool FromAWindow(const TWindowLayout& layout) { return !Empty(layout.bounds); }

void ApplyPlace(QWidget& window, const TBoundsRect& b) {
  if (Empty(b)) return;
  window.move(b.left, b.top);
  Remember(window, b);
  KeepOnScreen(window);
}

TBoundsRect FrameBoundsOf(const QWidget& window) {
  QRect g = window.frameGeometry();
  TBoundsRect record;
  // Only the place is the record's; the size is the window's own.
  if (StillFromRecord(window, record)) g.moveTopLeft(QPoint(record.left, record.top));
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

QRect FrameOnScreen(const QWidget& w) { return w.geometry().marginsAdded(FrameMargins(w)); }

void KeepOnScreen(QWidget& w) {
  if (!w.isWindow()) return;
  const QScreen* screen = ScreenOf(w);
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QRect frame = FrameOnScreen(w);
  const int left = std::max(avail.left(), std::min(frame.left(), avail.right() + 1 - frame.width()));
  const int top = std::max(avail.top(), std::min(frame.top(), avail.bottom() + 1 - frame.height()));
  const QPoint shift(left - frame.left(), top - frame.top());
  if (shift.isNull()) return;
  const bool fromRecord =
      w.property(kPlacedProperty).isValid() && w.property(kPlacedProperty).toRect() == Current(w);
  w.move(w.pos() + shift);
  if (fromRecord) w.setProperty(kPlacedProperty, Current(w));
}

void CentreOnScreen(QWidget& w) {
  const QScreen* screen = ScreenOf(w);
  if (!screen) return;
  QRect frame = w.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  w.move(frame.topLeft());
}

void CentreOver(QWidget& w, const QWidget& over) {
  // The frame as it will be, estimated before the window was first shown.
  QRect frame(QPoint(), FrameOnScreen(w).size());
  frame.moveCenter(over.frameGeometry().center());
  w.move(frame.topLeft());
  KeepOnScreen(w);
}

void KeepWindowsOnScreen() {
  static QPointer<QObject> keeper;
  if (keeper || !qApp) return;
  keeper = new TScreenKeeper;
  keeper->setParent(qApp);
  qApp->installEventFilter(keeper);
}
