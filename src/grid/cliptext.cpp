// Clipboard text of a table, both ways.
#include "grid/cliptext.h"

void AppendClipCell(AnsiString& out, const AnsiString& cell) {
  // A cell containing CR is quoted, with each CR turned into LF.
  if (cell.find('\r') == AnsiString::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) out += c == '\r' ? '\n' : c;
  out += '"';
}

void SplitClipText(const AnsiString& text,
                   const std::function<void(int dx, int dy, AnsiString& cell)>& cell) {
  AnsiString piece;
  int dx = 0, dy = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') {
      // A tab directly before CR is skipped, so a trailing tab at the end of a row adds no extra
      // cell.
      if (i + 1 < text.size() && text[i + 1] == '\r') continue;
      cell(dx, dy, piece);
      piece.clear();
      ++dx;
    } else if (c == '\n') {
      cell(dx, dy, piece);
      piece.clear();
      dx = 0;
      ++dy;
    } else if (c != '\r') {
      piece += c;
    }
  }
  // A text ending in a newline adds no final empty cell, while empty cells between tabs are still
  // passed on.
  if (!piece.empty()) cell(dx, dy, piece);
}
