/*
 * Refuses user input to every window but the allowed one for as long as the guard stays installed
 * as an application-wide event filter.
 */
#include "platform/inputguard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

InputGuard::InputGuard(const QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }

InputGuard::~InputGuard() { qApp->removeEventFilter(this); }

bool InputGuard::IsInput(int type) {
  switch (QEvent::Type(type)) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

bool InputGuard::eventFilter(QObject* o, QEvent* e) {
  if (!IsInput(e->type())) return false;
  // The nearest widget up the parent chain decides: the event passes only when that widget's
  // window is the allowed one, so a null allowed refuses every widget's input.
  for (QObject* p = o; p; p = p->parent())
    if (auto* widget = qobject_cast<QWidget*>(p)) {
      if (allowed_ && widget->window() == allowed_) return false;
      e->ignore();  // a refused close must not count as accepted
      return true;
    }
  return false;  // a window-system window hands the event on to its widget
}
