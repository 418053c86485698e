#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
screen::Cursor g_cursor;
// Whether we hold one entry on Qt's override stack. We never push more than
// one, so nesting guards cannot leave stale entries behind.
bool g_pushed = false;
}  // namespace

namespace screen {

Cursor CurrentCursor() { return g_cursor; }

void SetCursor(Cursor cursor) {
  g_cursor = cursor;
  if (!qGuiApp) return;
  if (cursor) {
    if (g_pushed) {
      QGuiApplication::changeOverrideCursor(QCursor(*cursor));
    } else {
      QGuiApplication::setOverrideCursor(QCursor(*cursor));
      g_pushed = true;
    }
  } else if (g_pushed) {
    QGuiApplication::restoreOverrideCursor();
    g_pushed = false;
  }
}

}  // namespace screen

KlepsydrKursor::KlepsydrKursor() : saved_(screen::CurrentCursor()) { screen::SetCursor(Qt::WaitCursor); }
KlepsydrKursor::~KlepsydrKursor() { screen::SetCursor(saved_); }
