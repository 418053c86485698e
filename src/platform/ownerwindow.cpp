#include "platform/ownerwindow.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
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

#ifdef TARM_XCB
// Qt's connection to the X server; none on the offscreen platform.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 && UnderAWindowManager() ? x11->connection() : nullptr;
}
#endif

// The window system reads a window's owner only as it maps the window, and
// a window manager knows an owner only while that one is mapped: a window
// shown before its owner (or while the owner had another native window)
// would stay under it. Told again, the manager takes the owner anew.
void TellWindowManager(QWindow& window, QWindow& owner) {
#ifdef TARM_XCB
  xcb_connection_t* c = Connection();
  if (!c || !window.handle() || !owner.handle()) return;
  const auto id = xcb_window_t(owner.winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &id);
#else
  (void)window;
  (void)owner;
#endif
}

// Lives as the owner's child and keeps the windows it owns above it. Once the
// owner is on screen after a showing, those that show are told their owner
// again and brought above it, and those that waited for it are shown. A
// modal owner's windows come back over it after a press into it or its
// activation. And under a window manager, after every restack that leaves one
// under the owner (a manager raising a modal window puts it over its own
// windows, also when asked to activate it while it is active already, so
// that no activation follows), that one is raised again; one above its owner
// is left where it is, under another program's window or not.
class TOwnedWatch : public QObject {
 public:
  explicit TOwnedWatch(QWidget& owner);
  void Add(QWidget& window) {
    std::erase_if(owned_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::find(owned_.begin(), owned_.end(), &window) == owned_.end()) owned_.emplace_back(&window);
  }
  void Defer(QWidget& window) {
    if (std::find(waiting_.begin(), waiting_.end(), &window) == waiting_.end())
      waiting_.emplace_back(&window);
  }
  // The window manager's stacking order changed (its managed windows,
  // bottom first).
  void Restacked(const std::vector<uint32_t>& stacking);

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
  // The window manager stacked the shown window under its owner, or not.
  // Raised only a few times in a row without coming above: a manager that
  // keeps it under (another layer) would restack again at every raise.
  void KeepAbove(bool above) {
    if (above) {
      raisesUnanswered_ = 0;
    } else if (raisesUnanswered_ < 3) {
      ++raisesUnanswered_;
      window_.raise();
    }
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
    if (watched == &window_ && event->type() == QEvent::Show) {
      Apply();
      raisesUnanswered_ = 0;
    }
    return false;
  }

 private:
  QWidget& window_;
  int raisesUnanswered_ = 0;
};

TOwnerLink* LinkOf(const QWidget& window) {
  return window.findChild<TOwnerLink*>(QLatin1String(kLinkName), Qt::FindDirectChildrenOnly);
}

#ifdef TARM_XCB
// Follows the root's _NET_CLIENT_LIST_STACKING on Qt's connection, which the
// window manager rewrites after each restack, and hands every change to the
// owners' watches, once per turn of the event loop.
class TStackingWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  static void Follow(TOwnedWatch& watch) {
    static QPointer<TStackingWatch> instance;
    xcb_connection_t* c = Connection();
    if (!c) return;
    if (!instance) instance = new TStackingWatch(*c);
    std::erase_if(instance->watches_, [](const QPointer<TOwnedWatch>& w) { return w.isNull(); });
    instance->watches_.emplace_back(&watch);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
    if (p->atom != stacking_ || std::find(roots_.begin(), roots_.end(), p->window) == roots_.end())
      return false;
    if (std::find(changed_.begin(), changed_.end(), p->window) == changed_.end()) {
      if (changed_.empty())
        QMetaObject::invokeMethod(
            this, [this] { Restacked(); }, Qt::QueuedConnection);
      changed_.push_back(p->window);
    }
    return false;
  }

 private:
  xcb_connection_t& c_;
  xcb_atom_t stacking_ = XCB_ATOM_NONE;
  std::vector<xcb_window_t> roots_;
  std::vector<xcb_window_t> changed_;  // roots whose order changed since the last pass
  std::vector<QPointer<TOwnedWatch>> watches_;

  explicit TStackingWatch(xcb_connection_t& c) : QObject(qApp), c_(c) {
    static constexpr char kName[] = "_NET_CLIENT_LIST_STACKING";
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> atom(
        xcb_intern_atom_reply(&c, xcb_intern_atom(&c, 0, uint16_t(sizeof kName - 1), kName), nullptr), free);
    if (!atom) return;
    stacking_ = atom->atom;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(&c)); it.rem; xcb_screen_next(&it)) {
      const xcb_window_t root = it.data->root;
      roots_.push_back(root);
      // Qt asks for the root's property changes itself; added to its events,
      // never in their place, should it not.
      const std::unique_ptr<xcb_get_window_attributes_reply_t, void (*)(void*)> a(
          xcb_get_window_attributes_reply(&c, xcb_get_window_attributes(&c, root), nullptr), free);
      if (a && !(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(&c, root, XCB_CW_EVENT_MASK, &mask);
      }
    }
    xcb_flush(&c);
    qApp->installNativeEventFilter(this);
  }

  void Restacked() {
    for (const xcb_window_t root : std::exchange(changed_, {})) {
      const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> r(
          xcb_get_property_reply(&c_, xcb_get_property(&c_, 0, root, stacking_, XCB_ATOM_WINDOW, 0, 1u << 16),
                                 nullptr),
          free);
      if (!r || r->format != 32) continue;
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
      const std::vector<uint32_t> stacking(v, v + xcb_get_property_value_length(r.get()) / 4);
      for (const QPointer<TOwnedWatch>& w : std::vector<QPointer<TOwnedWatch>>(watches_))
        if (w) w->Restacked(stacking);
    }
  }
};
#endif

TOwnedWatch::TOwnedWatch(QWidget& owner) : QObject(&owner), owner_(owner) {
  setObjectName(QLatin1String(kWatchName));
  owner.installEventFilter(this);
#ifdef TARM_XCB
  TStackingWatch::Follow(*this);
#endif
}

void TOwnedWatch::Restacked(const std::vector<uint32_t>& stacking) {
  const auto position = [&](const QWidget& w) {
    const QWindow* handle = w.windowHandle();
    if (!handle || !handle->handle()) return -1;
    const auto at = std::find(stacking.begin(), stacking.end(), uint32_t(handle->winId()));
    return at == stacking.end() ? -1 : int(at - stacking.begin());
  };
  if (!owner_.isVisible() || owner_.isMinimized()) return;
  const int ownerAt = position(owner_);
  if (ownerAt < 0) return;
  for (const QPointer<QWidget>& w : std::vector<QPointer<QWidget>>(owned_)) {
    TOwnerLink* link = w ? LinkOf(*w) : nullptr;
    if (!link || !w->isVisible() || OwnerOf(*w, link->owner) != &owner_) continue;
    if (const int at = position(*w); at >= 0) link->KeepAbove(at > ownerAt);
  }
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
