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
// Shows a window that has an owner. Under a window manager, while the owner
// is shown but not yet on screen (a window shown with it, from its showing),
// the window shows once the owner is exposed: the manager takes an owner
// only if it already has it.
void ShowOwnedWindow(QWidget& window);
// The owner set, or null.
QWidget* OwnerWindow(const QWidget& window);
