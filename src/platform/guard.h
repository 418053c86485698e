// The boundary of every event handler: no exception crosses Qt's event loop.
// A numbered message was shown when it was made and just ends the command;
// anything else is shown in a plain error box and the program goes on.
#pragma once
#include <QString>
#include <functional>

void GuardEvent(const std::function<void()>& fn);

// The plain error box (modal, through the modal seam).
void ShowFailure(const QString& what);
