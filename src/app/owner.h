// The one owner of the program's windows: every window is created here once,
// in the program's order (the main window first, which creates the data
// objects), then each is wired to the others by a function of its own, and
// at the end they are destroyed in reverse.
#pragma once

void CreateWindows();
void DestroyWindows();
