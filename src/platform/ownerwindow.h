// A window kept above the window that owns it: the window system's transient
// parent. The owned window stays in front of its owner while both are shown,
// and a press into the owner leaves it there, so the owner can keep the focus.
#pragma once

class QWidget;

// Sets (or, with null, drops) the window's owner; it takes effect at every
// showing. A plain window becomes a dialog for the window system, which
// keeps transient windows above their owners only for dialogs; its border
// icons stay as they were.
void SetOwnerWindow(QWidget& window, QWidget* owner);
// The owner set, or null.
QWidget* OwnerWindow(const QWidget& window);
