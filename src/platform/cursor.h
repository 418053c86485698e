// The screen cursor: one cursor forced over every window of the application,
// or none, when each widget shows its own. Kept on Qt's override cursor.
#pragma once
#include <Qt>
#include <optional>

namespace screen {

using Cursor = std::optional<Qt::CursorShape>;  // nullopt: none forced

Cursor CurrentCursor();
void SetCursor(Cursor cursor);

}  // namespace screen

// The hourglass around a long operation: shows the wait cursor and gives back
// whatever cursor was in force when it was made, also when an exception
// leaves the scope. Guards nest; each restores what it saw.
class KlepsydrKursor {
 public:
  KlepsydrKursor();
  ~KlepsydrKursor();
  KlepsydrKursor(const KlepsydrKursor&) = delete;
  KlepsydrKursor& operator=(const KlepsydrKursor&) = delete;

 private:
  screen::Cursor saved_;
};
