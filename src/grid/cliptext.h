// The tab-separated text through which tables go to and come from the
// clipboard and text files: TAB between the cells of a row, CR LF after every
// row (the last too); a cell holding a CR has each CR turned into LF and is
// put in double quotes. Pasting splits at TAB and LF and ignores CR.
#pragma once
#include <functional>

#include "data/text.h"

// Appends one cell as the clipboard carries it.
void AppendClipCell(AnsiString& out, const AnsiString& cell);

// Walks a pasted text cell by cell: `cell` gets each cell's column and row
// offset from the first. A TAB right before a CR ends nothing (rows copied
// with a trailing TAB paste as they were); a last piece without a line
// break after it is a cell too.
void SplitClipText(const AnsiString& text, const std::function<void(int dx, int dy, AnsiString& cell)>& cell);
