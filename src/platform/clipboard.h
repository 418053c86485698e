// The system clipboard as plain text in CP1250, converted at this one place.
#pragma once
#include <cstddef>

#include "data/text.h"

namespace clipboard {
bool HasText();
// At most maxChars characters of the clipboard's text; anything longer is cut.
AnsiString Text(size_t maxChars);
void SetText(const AnsiString& text);
}  // namespace clipboard
