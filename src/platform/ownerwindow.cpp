#include "platform/ownerwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/placement.h"

#ifdef TARM_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {
constexpr const char* kLinkName = "tarmOwnerLink";
constexpr const char* kWatchName = "tarmOwnedWatch";

QWidget* OwnerOf(const QWidget& window, const QPointer<QWidget>& owner) {
  QWidget* o = owner ? owner->window() : nullptr;
  // Without an owner of its own a window goes back to its Qt parent's.
  if (!o && window.parentWidget()) o = window.parentWidget()->window();
  return o == &window ? nullptr : o;
}

// Whether the window system hands windows to a window manager, which takes
// a window's owner only if it has the owner when it takes the window.
bool UnderAWindowManager() {
#ifdef TARM_XCB
  return QGuiApplication::platformName() == QLatin1String("xcb");
#else
  return false;
#endif
}

// The window system reads a window's owner only as it maps the window, and
// a window manager knows an owner only while that one is mapped: a window
// shown before its owner (or while the owner had another native window)
// would stay under it. Told again, the manager takes the owner anew.
void TellWindowManager(QWindow& window, QWindow& owner) {
#ifdef TARM_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // The offscreen platform answers too, with no connection.
  xcb_connection_t* c = x11 && UnderAWindowManager() ? x11->connection() : nullptr;
  if (!c || !window.handle() || !owner.handle()) return;
  const auto id = xcb_window_t(owner.winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &id);
#else
  (void)window;
  (void)owner;
#endif
}

// Lives as the owner's child: once the owner is on screen again, the windows
// it owns that show are told their owner again and brought above it, and
// those that waited for it are shown.
class TOwnedWatch : public QObject {
 public:
  explicit TOwnedWatch(QWidget& owner) : QObject(&owner), owner_(owner) {
    setObjectName(QLatin1String(kWatchName));
    owner.installEventFilter(this);
  }
  void Add(QWidget& window) {
    std::erase_if(owned_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::find(owned_.begin(), owned_.end(), &window) == owned_.end()) owned_.emplace_back(&window);
  }
  void Defer(QWidget& window) {
    if (std::find(waiting_.begin(), waiting_.end(), &window) == waiting_.end())
      waiting_.emplace_back(&window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (watched == &owner_ && t == QEvent::Hide) {
      waiting_.clear();
    } else if (watched == &owner_ && (t == QEvent::Show || t == QEvent::WinIdChange)) {
      // The owner's native window (a new one after a closing) is mapped
      // after its show event; only once it is exposed has the window manager
      // taken it in and can keep others above it. Once a showing: an expose
      // also comes of every uncovering.
      if (QWindow* handle = owner_.windowHandle()) {
        handle->installEventFilter(this);
        armed_ = true;
      }
    } else if (owner_.isModal() && ((t == QEvent::MouseButtonPress && watched == owner_.windowHandle()) ||
                                    (t == QEvent::WindowActivate && watched == &owner_))) {
      // A window manager raising a modal window, on a press or as it
      // activates it, puts it over the windows it owns (a non-modal owner
      // keeps them above): they come back over it once it is raised.
      QMetaObject::invokeMethod(
          this, [this] { RaiseOwned(); }, Qt::QueuedConnection);
    } else if (t == QEvent::Expose && armed_ && watched == owner_.windowHandle() &&
               owner_.windowHandle()->isExposed()) {
      armed_ = false;
      QMetaObject::invokeMethod(
          this, [this] { Reassert(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget& owner_;
  std::vector<QPointer<QWidget>> owned_;
  std::vector<QPointer<QWidget>> waiting_;  // to be shown once the owner is exposed
  bool armed_ = false;

  void Reassert();
  void RaiseOwned();
};

// Lives as the window's child; gives the native window its transient parent
// just before it is mapped, since a native window made anew (a flags or
// parent change, a closing) starts without one.
class TOwnerLink : public QObject {
 public:
  explicit TOwnerLink(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(QLatin1String(kLinkName));
    window.installEventFilter(this);
  }
  QPointer<QWidget> owner;

  void Apply() {
    QWindow* handle = window_.windowHandle();
    if (!handle) return;
    QWidget* o = OwnerOf(window_, owner);
    handle->setTransientParent(o ? o->windowHandle() : nullptr);
  }
  // The owner is on screen: a shown window is told it again and raised.
  void Reassert(const QWidget& from) {
    QWidget* o = OwnerOf(window_, owner);
    if (o != &from || !window_.isVisible() || !o->isVisible()) return;
    Apply();
    QWindow* handle = window_.windowHandle();
    if (!handle || !o->windowHandle()) return;
    TellWindowManager(*handle, *o->windowHandle());
    window_.raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) Apply();
    return false;
  }

 private:
  QWidget& window_;
};

TOwnerLink* LinkOf(const QWidget& window) {
  return window.findChild<TOwnerLink*>(QLatin1String(kLinkName), Qt::FindDirectChildrenOnly);
}

void TOwnedWatch::Reassert() {
  const std::vector<QPointer<QWidget>> waiting = std::exchange(waiting_, {});
  if (owner_.isVisible())
    for (const QPointer<QWidget>& w : waiting)
      if (w) w->show();
  RaiseOwned();
}

void TOwnedWatch::RaiseOwned() {
  for (const QPointer<QWidget>& w : std::vector<QPointer<QWidget>>(owned_))
    if (w)
      if (TOwnerLink* link = LinkOf(*w)) link->Reassert(owner_);
}

TOwnedWatch& Watch(QWidget& owner, QWidget& window) {
  auto* watch = owner.findChild<TOwnedWatch*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
  if (!watch) watch = new TOwnedWatch(owner);
  watch->Add(window);
  return *watch;
}
}  // namespace

void SetOwnerWindow(QWidget& window, QWidget* owner) {
  TOwnerLink* link = LinkOf(window);
  if (!link) {
    if (!owner) return;
    link = new TOwnerLink(window);
  }
  link->owner = owner;
  if (QWidget* o = OwnerOf(window, link->owner)) Watch(*o, window);
  if (owner && window.windowType() == Qt::Window) {
    const bool shown = window.isVisible();
    // The hints it has now, made explicit, so the change of type adds none.
    SetWindowFlagsInPlace(
        window, (window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::CustomizeWindowHint);
    if (shown) window.show();
  }
  if (window.isVisible()) link->Apply();
}

void ShowOwnedWindow(QWidget& window) {
  const TOwnerLink* link = LinkOf(window);
  QWidget* o = link ? OwnerOf(window, link->owner) : nullptr;
  const QWindow* handle = o ? o->windowHandle() : nullptr;
  // Mapped before its owner is, the window would be taken without it and
  // stand under it whenever the owner is raised.
  if (UnderAWindowManager() && o && o->isVisible() && handle && !handle->isExposed())
    Watch(*o, window).Defer(window);
  else
    window.show();
}

QWidget* OwnerWindow(const QWidget& window) {
  const TOwnerLink* link = LinkOf(window);
  return link ? link->owner.data() : nullptr;
}
