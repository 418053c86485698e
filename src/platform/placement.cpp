#include "platform/placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// Where a record put the window, so that saving can give the record back.
constexpr const char* kRecordProperty = "tarmRecord";
constexpr const char* kPlacedProperty = "tarmPlacedAt";
// The record gives the window's size too, frame included.
constexpr const char* kSizedProperty = "tarmSizedByRecord";
constexpr const char* kFitterProperty = "tarmRecordFitter";
// The frame of the window's last framed showing, as a rectangle's coordinates.
constexpr const char* kFrameProperty = "tarmLastFrame";
constexpr const char* kTrackerProperty = "tarmFrameTracker";
constexpr int kMinSide = 40, kMaxSide = 10000;

bool Empty(const TBoundsRect& b) { return b.right <= b.left || b.bottom <= b.top; }

// The window's frame corner with its inner size: what a placement compares.
QRect Current(const QWidget& w);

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

// The frame as the window system has given it: none before the window was
// first shown.
QMargins FrameStrut(const QWidget& w) {
  const QRect client = w.geometry(), frame = w.frameGeometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

// Qt knows the frame of a window on screen once the window manager framed
// it. A hidden window may be handed back to the screen's root, and a native
// window made anew (a flags change makes one) has none until it is framed
// again: then the frame of its last framed showing tells where it stands.
QMargins KnownFrame(const QWidget& w) {
  const QMargins now = FrameStrut(w);
  if (!now.isNull() && w.isVisible()) return now;
  const QVariant last = w.property(kFrameProperty);
  if (!last.isValid()) return now;
  const QRect r = last.toRect();
  return QMargins(r.left(), r.top(), r.right(), r.bottom());
}

// Where the frame's corner stands. With a frame Qt knows, or before the
// window was ever framed, Qt's position is the frame's; a window whose frame
// Qt has lost holds its inner area.
QPoint Corner(const QWidget& w) {
  if (!FrameStrut(w).isNull()) return w.pos();
  const QMargins m = KnownFrame(w);
  return w.geometry().topLeft() - QPoint(m.left(), m.top());
}

QRect FrameRect(const QWidget& w) { return QRect(Corner(w), w.size().grownBy(KnownFrame(w))); }

QRect Current(const QWidget& w) { return QRect(Corner(w), w.size()); }

void NoteFrame(QWidget& w) {
  const QMargins m = FrameStrut(w);
  if (m.isNull() || !w.isVisible()) return;
  QRect r;
  r.setCoords(m.left(), m.top(), m.right(), m.bottom());
  w.setProperty(kFrameProperty, r);
}

class TFrameTracker : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::Hide) && o->isWidgetType())
      NoteFrame(*static_cast<QWidget*>(o));
    return false;
  }
};

void TrackFrame(QWidget& w) {
  if (w.property(kTrackerProperty).toBool()) return;
  w.installEventFilter(new TFrameTracker(&w));
  w.setProperty(kTrackerProperty, true);
  NoteFrame(w);
}

QMargins FrameMargins(const QWidget& w) {
  QMargins m = KnownFrame(w);
  if (m.top() <= 0 && !(w.windowFlags() & Qt::FramelessWindowHint))
    m.setTop(w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w));
  return m;
}

QScreen* ScreenOf(const QWidget& w) {
  if (QScreen* s = QGuiApplication::screenAt(w.geometry().center())) return s;
  if (QScreen* s = w.screen()) return s;
  return QGuiApplication::primaryScreen();
}

// Puts the frame's corner at a point. A native window made anew (a flags
// change makes one) has no frame until the window manager gives it one, and
// Qt would take the corner for its inner area's; the frame it had at its
// last framed showing tells where the inner area goes.
void MoveFrameTo(QWidget& w, const QPoint& corner) {
  TrackFrame(w);
  const QMargins m = KnownFrame(w);
  if (m.isNull() || (w.isVisible() && !FrameStrut(w).isNull()))
    w.move(corner);
  else
    w.setGeometry(QRect(corner + QPoint(m.left(), m.top()), w.size()));
}

// A fixed window keeps its size fixed.
void Resize(QWidget& w, const QSize& size) {
  if (w.minimumSize() == w.maximumSize())
    w.setFixedSize(size);
  else
    w.resize(size);
}

// The inner size that makes the whole window, with the frame it has now,
// as large as the record says, within what a screen can hold.
QSize InnerSizeFor(const QWidget& w, const TBoundsRect& b) {
  const QMargins m = KnownFrame(w);
  const int64_t width = int64_t(b.right) - b.left - m.left() - m.right();
  const int64_t height = int64_t(b.bottom) - b.top - m.top() - m.bottom();
  return QSize(int(std::clamp<int64_t>(width, kMinSide, kMaxSide)),
               int(std::clamp<int64_t>(height, kMinSide, kMaxSide)));
}

// A window sized from a record before it had its frame takes the frame out
// of its inner area once the frame is known, while it stands as placed.
void FitToRecord(QWidget& w) {
  TBoundsRect record;
  if (!w.property(kSizedProperty).toBool() || !StillFromRecord(w, record)) return;
  const QSize inner = InnerSizeFor(w, record);
  if (inner == w.size()) return;
  Resize(w, inner);
  w.setProperty(kPlacedProperty, Current(w));
}

// The window system may give the frame after the window shows (a window
// manager frames it then); the frame's arrival moves the inner area.
class TRecordFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Move) && o->isWidgetType())
      FitToRecord(*static_cast<QWidget*>(o));
    return false;
  }
};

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
  if (Empty(b)) return;
  // A window's position is its frame's.
  MoveFrameTo(window,
              QPoint(std::clamp(b.left, -kMaxSide, kMaxSide), std::clamp(b.top, -kMaxSide, kMaxSide)));
  Resize(window, InnerSizeFor(window, b));
  Remember(window, b);
  window.setProperty(kSizedProperty, true);
  if (!window.property(kFitterProperty).toBool()) {
    window.installEventFilter(new TRecordFitter(&window));
    window.setProperty(kFitterProperty, true);
  }
  KeepOnScreen(window);
}

TBoundsRect BoundsOf(const QWidget& window) {
  TBoundsRect record;
  if (StillFromRecord(window, record)) return record;
  const QRect g = FrameRect(window);
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

bool FromAWindow(const TWindowLayout& layout) { return !Empty(layout.bounds); }

void ApplyPlace(QWidget& window, const TBoundsRect& b) {
  if (Empty(b)) return;
  MoveFrameTo(window, QPoint(b.left, b.top));
  Remember(window, b);
  window.setProperty(kSizedProperty, false);
  KeepOnScreen(window);
}

TBoundsRect FrameBoundsOf(const QWidget& window) {
  TBoundsRect record;
  // Unmoved, the record goes back as it came, whether or not the window has
  // had its frame since.
  if (StillFromRecord(window, record)) return record;
  const QRect g = FrameRect(window);
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void SetWindowFlagsInPlace(QWidget& w, Qt::WindowFlags flags) {
  if (w.windowFlags() == flags) return;
  TrackFrame(w);
  const QPoint corner = FrameRect(w).topLeft();
  w.setWindowFlags(flags);
  // The change unmaps a shown window. Mapped again soon after an unmapping
  // (this one, or a hiding just before), the same native window can reach
  // the window manager while it is still letting it go, and is then left
  // unmanaged: no frame, no title bar, its inner area where the frame stood.
  // A new native window is one the manager takes as new.
  if (!w.isVisible() && w.windowHandle() && w.windowHandle()->handle()) w.windowHandle()->destroy();
  MoveFrameTo(w, corner);
}

QRect FrameOnScreen(const QWidget& w) {
  if (!KnownFrame(w).isNull()) return FrameRect(w);
  // Not framed yet: a window's position is where its frame will stand.
  return QRect(w.pos(), w.size().grownBy(FrameMargins(w)));
}

void KeepOnScreen(QWidget& w) {
  if (!w.isWindow()) return;
  TrackFrame(w);
  FitToRecord(w);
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
  MoveFrameTo(w, frame.topLeft() + shift);
  if (fromRecord) w.setProperty(kPlacedProperty, Current(w));
}

void CentreOnScreen(QWidget& w) {
  const QScreen* screen = ScreenOf(w);
  if (!screen) return;
  QRect frame = FrameOnScreen(w);
  frame.moveCenter(screen->availableGeometry().center());
  MoveFrameTo(w, frame.topLeft());
}

void CentreOver(QWidget& w, const QWidget& over) {
  // The frame as it will be, estimated before the window was first shown.
  QRect frame(QPoint(), FrameOnScreen(w).size());
  frame.moveCenter(over.frameGeometry().center());
  MoveFrameTo(w, frame.topLeft());
  KeepOnScreen(w);
}

void KeepWindowsOnScreen() {
  static QPointer<QObject> keeper;
  if (keeper || !qApp) return;
  keeper = new TScreenKeeper;
  keeper->setParent(qApp);
  qApp->installEventFilter(keeper);
}
