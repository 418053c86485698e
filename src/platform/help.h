// Help by context number. There is no help viewer for the program's help file
// on Linux, so a request is only recorded; nothing is shown.
#pragma once
#include <QString>

namespace help {

// The help file the program names at start-up.
void SetHelpFile(const QString& file);
QString HelpFile();

// Asks for the topic with this context number.
void ShowContext(int topic);

// What was asked for: the last topic (-1 before any request) and how many
// requests came since the last Reset.
int LastTopic();
int RequestCount();
void Reset();

}  // namespace help
