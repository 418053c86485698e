#include "platform/ownerwindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/placement.h"

namespace {
constexpr const char* kLinkName = "tarmOwnerLink";

// Lives as the window's child; gives the native window its transient parent
// just before it is mapped, since a native window made anew (a flags or
// parent change) starts without one.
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
    QWidget* o = owner ? owner->window() : nullptr;
    // Without an owner of its own a window goes back to its Qt parent's.
    if (!o && window_.parentWidget()) o = window_.parentWidget()->window();
    handle->setTransientParent(o && o != &window_ ? o->windowHandle() : nullptr);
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
}  // namespace

void SetOwnerWindow(QWidget& window, QWidget* owner) {
  TOwnerLink* link = LinkOf(window);
  if (!link) {
    if (!owner) return;
    link = new TOwnerLink(window);
  }
  link->owner = owner;
  if (owner && window.windowType() == Qt::Window) {
    const bool shown = window.isVisible();
    // The hints it has now, made explicit, so the change of type adds none.
    SetWindowFlagsInPlace(
        window, (window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::CustomizeWindowHint);
    if (shown) window.show();
  }
  if (window.isVisible()) link->Apply();
}

QWidget* OwnerWindow(const QWidget& window) {
  const TOwnerLink* link = LinkOf(window);
  return link ? link->owner.data() : nullptr;
}
