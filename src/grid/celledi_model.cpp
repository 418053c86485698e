// The grid component's rules: properties, painting plan, keys, mouse,
// clipboard, text file and the selection iterator.
#include "grid/celledi_model.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "data/cp1250.h"
#include "grid/cliptext.h"

namespace {
// Returns lo when v is below it and hi when v is above it, so Clamp(0, 1, 4999) gives 1; the
// bounds are expected to satisfy lo <= hi.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

// ------------------------------------------------------------ construction

TCellEdiModel::TCellEdiModel() {
  SetOptions(kDefaultGridOptions | goRowSizing | goColSizing);
  // Grid index 0 is the header in both directions, so 11 columns and 6 rows give 10 data columns
  // and 5 data rows.
  SetColCount(11);
  SetRowCount(6);
  SetDefaultRowHeight(14);
  SetDefaultColWidth(50);
  SetRowHeights(0, 14);
  SetColWidths(0, 50);
  // Both Apply calls start at grid index 1, so the header width and height set just above stay as
  // they are while every data column and row takes the stored defaults.
  ApplyDefaultColWidth();
  ApplyDefaultRowHeight();
}

// -------------------------------------------------------------- properties

void TCellEdiModel::SetIlx(int n) {
  // One is added for the header column, so SetIlx(0) leaves 1 data column (ColCount 2) and
  // SetIlx(6000) leaves 4999. The width is read from the current last column before the resize,
  // and new columns take that width.
  n = Clamp(n, 1, kMaxDataLines);
  ResizeCols(n + 1, ColWidths(ColCount() - 1));
}

void TCellEdiModel::SetIly(int n) {
  n = Clamp(n, 1, kMaxDataLines);
  ResizeRows(n + 1, RowHeights(RowCount() - 1));
}

void TCellEdiModel::SetDefaultSzerIo(int w) {
  defaultSzerIo_ = w;
  ApplyDefaultColWidth();
}

void TCellEdiModel::SetDefaultWysIo(int h) {
  defaultWysIo_ = h;
  ApplyDefaultRowHeight();
}

void TCellEdiModel::SetDefaultJust(TJustTyp j) {
  if (j == defaultJust_) return;
  defaultJust_ = j;
  // An unchanged justification returns early, so setting the same value causes no repaint.
  View().InvalidateGrid();
}

void TCellEdiModel::SetFont(const TGridFont& f) {
  font_ = f;
  // A font change is reported as a geometry change rather than a plain invalidation.
  View().GeometryChanged();
}

void TCellEdiModel::ApplyFreezeMargins() {
  // Two fixed columns means the header plus the first data column. A grid with a single data
  // column keeps only the header fixed, so one scrollable column always remains.
  SetFixedCols(FreezeMargins && Ilx() > 1 ? 2 : 1);
  SetFixedRows(FreezeMargins && Ily() > 1 ? 2 : 1);
}

// -------------------------------------------------------------- operations

void TCellEdiModel::SetCurX(int x) { SetCol(Clamp(x, 0, Ilx() - 1) + 1); }
// The value is clamped to the data rows and then shifted past the header. With Ily() == 5, y = -3
// gives grid row 1 and y = 100 gives grid row 5.
void TCellEdiModel::SetCurY(int y) { SetRow(Clamp(y, 0, Ily() - 1) + 1); }

TGridRect TCellEdiModel::Selection() const {
  const TGridRect s = TGridState::Selection();
  // Each edge is shifted by one, so a selection that reaches into a header shows -1 on that edge.
  return {s.Left - 1, s.Top - 1, s.Right - 1, s.Bottom - 1};
}

void TCellEdiModel::SetSelection(const TGridRect& c) {
  TGridState::SetSelection({c.Left + 1, c.Top + 1, c.Right + 1, c.Bottom + 1});
}

void TCellEdiModel::FocusCell(int x, int y, bool moveAnchor) {
  TGridState::FocusCell(x + 1, y + 1, moveAnchor);
}

bool TCellEdiModel::CellRect(int x, int y, TRect& out) const {
  return TGridState::CellRect(x + 1, y + 1, out);
}

bool TCellEdiModel::CellAt(int xPix, int yPix, int& x, int& y) const {
  const TGridCoord c = TGridState::CellAt(xPix, yPix);
  // A negative base coordinate means no cell lies under the pixel. Header cells still return true,
  // reported as -1 in data coordinates.
  if (c.X < 0 || c.Y < 0) return false;
  x = c.X - 1;
  y = c.Y - 1;
  return true;
}

void TCellEdiModel::SetColWidth(int x, int w) {
  // Only data columns can be changed here; the header width goes through SetSzerInfo.
  if (x >= 0 && x < Ilx()) SetColWidths(x + 1, w);
}

void TCellEdiModel::SetRowHeight(int y, int h) {
  if (y >= 0 && y < Ily()) SetRowHeights(y + 1, h);
}

void TCellEdiModel::ApplyDefaultColWidth() { SetColWidthsFrom(1, defaultSzerIo_); }
void TCellEdiModel::ApplyDefaultRowHeight() { SetRowHeightsFrom(1, defaultWysIo_); }

void TCellEdiModel::RefreshCell(int x, int y) { View().InvalidateRange({x + 1, y + 1, x + 1, y + 1}); }
// The range runs from grid column 0 to the last column, so the row header is repainted along with
// the row.
void TCellEdiModel::RefreshRow(int y) { View().InvalidateRange({0, y + 1, ColCount() - 1, y + 1}); }
void TCellEdiModel::RefreshCol(int x) { View().InvalidateRange({x + 1, 0, x + 1, RowCount() - 1}); }

void TCellEdiModel::RefreshAll() {
  // While the grid is hidden, nothing is invalidated.
  if (View().Showing()) View().InvalidateGrid();
}

// The iterator starts at the top-left data cell of the current selection. NextSelected then walks
// the selection according to IterMode.
void TCellEdiModel::BeginSelected(int mode) {
  TGridRect s = TGridState::Selection();
  IterX = s.Left - 1;
  IterY = s.Top - 1;
  IterMode = mode;
}

bool TCellEdiModel::NextSelected(int& x, int& y) {
  // The selection is read anew on every call, as a window may change it between cells.
  TGridRect s = TGridState::Selection();
  int left = s.Left - 1, top = s.Top - 1, right = s.Right - 1, bottom = s.Bottom - 1;
  switch (IterMode) {
    // Mode 0 visits every cell column by column, top to bottom within each column. Selection x
    // 2..3, y 0..1 yields (2,0), (2,1), (3,0), (3,1), then false.
    case 0:
      // If the selection shrank since the last call and the row is now past the bottom, the walk
      // moves to the next column before yielding.
      if (IterY > bottom) {
        IterY = top;
        ++IterX;
      }
      // The walk also ends when the selection moved right past the current column.
      if (IterX > right || IterX < left) return false;
      x = IterX;
      y = IterY;
      if (++IterY > bottom) {
        IterY = top;
        ++IterX;
      }
      return true;
    // Mode 1 walks only the top row of the selection, one column per call.
    case 1:
      if (IterX > right) return false;
      x = IterX++;
      y = top;
      return true;
    // Mode 2 walks only the left column of the selection, one row per call.
    case 2:
      if (IterY > bottom) return false;
      x = left;
      y = IterY++;
      return true;
    // Any other mode yields no cells.
    default:
      return false;
  }
}

// ---------------------------------------------------------------- painting

TCellPlan TCellEdiModel::PlanCell(int gridCol, int gridRow, const TRect& rect, TGridDrawState state,
                                  int colourMode, bool screen) {
  TCellPlan p;
  bool header = gridCol == 0 || gridRow == 0;
  // Header cells start from the info colour and data cells from the cell colour. Both start with
  // the default justification, which the handlers may overwrite.
  p.content = TTekstOczka(header ? infoKolor_ : oczkoKolor_, defaultJust_);
  TTekstOczka& c = p.content;
  if (gridCol == 0 && gridRow == 0) {
    // the corner stays empty
  } else if (gridCol == 0) {
    if (OnLeftInfo) {
      OnLeftInfo(*this, gridRow - 1, c);
    } else {
      // Without a handler, the row header shows the grid row number, so data row 0 is labelled
      // "1".
      c.Text[0] = std::to_string(gridRow);
      c.Just[0] = Centralnie;
    }
  } else if (gridRow == 0) {
    if (OnTopInfo) {
      OnTopInfo(*this, gridCol - 1, c);
    } else {
      c.Text[0] = ColumnLabel(gridCol - 1);
      c.Just[0] = Centralnie;
    }
  } else {
    // Only data cells can be marked selected. Header cells always fall through to the colourMode
    // choice below.
    p.selected = (state & gdSelected) != 0;
    if (OnOczko) OnOczko(*this, gridCol - 1, gridRow - 1, c);
  }

  if (p.selected) {
    p.textColor = KursorFontKolor;
    // Among selected cells, the cursor cell gets KursorKolor and the rest get ZaznaczKolor.
    p.background = gridCol == Col() && gridRow == Row() ? KursorKolor : ZaznaczKolor;
  } else {
    switch (colourMode) {
      case 0:
        p.textColor = 0x000000;
        p.background = kWhite;
        break;
      // Mode 1 fills with the colour the handler left and sets no text colour, so the canvas keeps
      // its font colour.
      case 1:
        p.background = c.Color;
        break;
      case 2:
        p.background = kWhite;
        // Mode 2 prints the cell colour as text colour on white. When that colour is white or one
        // of the two default colours, black is used instead, so a cell left at its default fill
        // prints in black.
        p.textColor =
            c.Color == kWhite || c.Color == oczkoKolor_ || c.Color == infoKolor_ ? 0x000000 : c.Color;
        break;
      // Any other mode leaves both colours unset: the cell is not filled and the canvas keeps its
      // font colour.
      default:
        break;
    }
  }

  p.strips = StripCount(c);
  p.boxes = StripBoxes(rect, p.strips);
  // The mark hook and corner squares are planned only for screen painting, never for printing.
  p.markHook = screen && OnGrafOczko != nullptr;
  if (screen && gridCol == 0 && gridRow == 0 && OnLeftTopAkcja) {
    p.cornerMarks = true;
    // The corner is divided into sevenths across and thirds down. Width 50 and height 14 give a =
    // 7 and b = 4, so the first square spans x left+6..left+15 and y top+3..top+9.
    int a = rect.Width() / 7, b = rect.Height() / 3;
    int x = rect.Left, y = rect.Top;
    for (int i = 0; i < 3; ++i) {
      int k = 2 * i + 1;  // 1, 3, 5
      p.squares[size_t(i)] = {x + k * a - 1, y + b - 1, x + (k + 1) * a + 1, y + 2 * b + 1};
    }
  }
  return p;
}

void TCellEdiModel::CheckCellChange() {
  TGridRect s = TGridState::Selection();
  if (s.Left != s.Right || s.Top != s.Bottom) return;
  // A cursor inside the fixed columns or rows raises nothing and leaves LastX and LastY unchanged.
  if (Col() < FixedCols() || Row() < FixedRows()) return;
  int x = CurX(), y = CurY();
  if (x == LastX && y == LastY) return;
  int oldx = LastX, oldy = LastY;
  if (OnZmianaKomorki) OnZmianaKomorki(*this, oldx, oldy);
  // LastX and LastY are updated only after the handler runs, so a handler that reads them still
  // sees the previous cell.
  LastX = x;
  LastY = y;
}

// ------------------------------------------------------------ keys, mouse

void TCellEdiModel::HandleKey(unsigned key, TShiftState shift, std::optional<char> typed) {
  // The flag is cleared both before and after the key, so a consumption never carries over to the
  // next key.
  KeyConsumed = 0;
  // A character without a key code of its own (a letter typed through a
  // compose sequence) is only typed.
  if (key != 0) KeyDown(key, shift);
  // KeyPress raises OnAkcjaEdit only while KeyConsumed is 0, so a key consumed in KeyDown types
  // nothing.
  if (typed) {
    char c = *typed;
    KeyPress(c);
  }
  KeyConsumed = 0;
}

void TCellEdiModel::KeyDown(unsigned& key, TShiftState shift) {
  // Keys in the vk::Prior..vk::Down range go straight to navigation; OnAkcja never sees them.
  if (key >= vk::Prior && key <= vk::Down) {
    NavigateKey(key, shift);
    return;
  }
  bool alt = shift & ssAlt, ctrl = shift & ssCtrl, sh = shift & ssShift;
  // Shift+Insert or Ctrl+V (without Alt) pastes, but only when a paste handler exists and the
  // clipboard holds text. At most kMaxPasteChars characters are read.
  if (!alt && ((sh && key == vk::Insert) || (ctrl && key == 'V')) && OnClipboardToOczko && clipboard_ &&
      clipboard_->HasText()) {
    PasteText(clipboard_->Text(kMaxPasteChars));
    key = 0;
    KeyConsumed = 1;
    return;
  }
  // Ctrl+Insert or Ctrl+C copies the current selection. Zeroing the key keeps navigation and the
  // action events from seeing it.
  if (!alt && ctrl && (key == vk::Insert || key == 'C') && OnOczkoToClipboard) {
    AnsiString text;
    RangeToText(text, true, 0, 0, 0, 0);
    if (clipboard_) clipboard_->SetText(text);
    key = 0;
    KeyConsumed = 1;
    return;
  }
  if (key == vk::F5 && OnToTxtFile) {
    AnsiString file;
    // The default range is the whole grid, with x2 and y2 as exclusive ends. The handler may
    // change both the range and the file name.
    int x1 = 0, y1 = 0, x2 = Ilx(), y2 = Ily();
    OnToTxtFile(*this, file, x1, y1, x2, y2);
    WriteTextFile(file, x1, y1, x2, y2);  // a failure is not reported
    key = 0;
    KeyConsumed = 1;
    return;
  }
  // The handler receives a copy of the key and may change it. Returning 0 consumes the key, and
  // any other value goes on to Delete handling and navigation.
  if (OnAkcja) {
    unsigned k = key;
    OnAkcja(*this, CurX(), CurY(), k, kButtonNone, shift);
    key = k;
    if (key == 0) {
      KeyConsumed = 1;
      return;
    }
  }
  if (key == vk::Delete && OnAkcjaEdit) {
    // Delete reaches the typing event as '~'. Whatever the handler does to that character is
    // dropped, and the key still navigates afterwards.
    char c = '~';
    OnAkcjaEdit(*this, CurX(), CurY(), c, kButtonNone);
  }
  NavigateKey(key, shift);
}

void TCellEdiModel::KeyPress(char& key) {
  // After a consumed key, the character is swallowed and the flag is cleared.
  if (!KeyConsumed && OnAkcjaEdit) OnAkcjaEdit(*this, CurX(), CurY(), key, kButtonNone);
  KeyConsumed = 0;
}

void TCellEdiModel::MouseDown(int button, TShiftState shift, int xPix, int yPix) {
  TGridCoord c = TGridState::CellAt(xPix, yPix);
  bool range = Options() & goRangeSelect;
  // Only c.X is tested for "no cell under the pixel".
  if (c.X < 0) return;
  // A corner press goes to its handler when one is set. Otherwise, with range select on, it
  // selects every data cell.
  if (c.X == 0 && c.Y == 0) {
    if (OnLeftTopAkcja) {
      OnLeftTopAkcja(*this, button, shift);
    } else if (range) {
      TGridState::SetSelection({1, 1, ColCount() - 1, RowCount() - 1});
      RefreshAll();
    }
    return;
  }
  if (c.X == 0) {
    // A press on a row-sizing border goes to the base grid so the row can be resized. The handler
    // and whole-row selection apply only elsewhere in the header column.
    TSizingHit h = SizingAt(xPix, yPix);
    if (h.kind == TSizingKind::Row) {
      BaseMouseDown(button, shift, xPix, yPix);
    } else if (OnLeftInfoAkcja) {
      OnLeftInfoAkcja(*this, c.Y - 1, button, shift);
    } else if (range) {
      TGridState::SetSelection({1, c.Y, ColCount() - 1, c.Y});
      RefreshRow(c.Y - 1);
    }
    return;
  }
  if (c.Y == 0) {
    TSizingHit h = SizingAt(xPix, yPix);
    if (h.kind == TSizingKind::Col) {
      BaseMouseDown(button, shift, xPix, yPix);
    } else if (OnTopInfoAkcja) {
      OnTopInfoAkcja(*this, c.X - 1, button, shift);
    } else if (range) {
      TGridState::SetSelection({c.X, 1, c.X, RowCount() - 1});
      RefreshCol(c.X - 1);
    }
    return;
  }
  // A press on the cursor cell raises up to three events in order: action, typing (with character
  // 0), then the in-cell mouse event. A press on any other data cell goes to the base grid.
  if (c.X == Col() && c.Y == Row()) {
    int x = c.X - 1, y = c.Y - 1;
    if (OnAkcja) {
      unsigned k = 0;
      OnAkcja(*this, x, y, k, button, shift);
    }
    if (OnAkcjaEdit) {
      char ch = 0;
      OnAkcjaEdit(*this, x, y, ch, button);
    }
    if (OnMyszWOczkuAkcja) {
      TRect r;
      // The in-cell offset is measured from the cell's top-left pixel and is raised only while the
      // cell is in view.
      if (TGridState::CellRect(c.X, c.Y, r))
        OnMyszWOczkuAkcja(*this, x, y, xPix - r.Left, yPix - r.Top, button);
    }
    return;
  }
  BaseMouseDown(button, shift, xPix, yPix);
}

// ---------------------------------------------------- clipboard, text file

void TCellEdiModel::RangeToText(AnsiString& text, bool selectionOnly, int x1, int y1, int x2, int y2) {
  if (selectionOnly) {
    // Left and top are shifted to data coordinates, but right and bottom are kept as grid values,
    // which are one past the inclusive data edge. Grid columns 2..4 give x1 = 1 and x2 = 4, so
    // data columns 1..3.
    TGridRect s = TGridState::Selection();
    x1 = s.Left - 1;
    y1 = s.Top - 1;
    x2 = s.Right;
    y2 = s.Bottom;
  } else {
    // An end of zero, a negative end or an end past the grid means "up to the last data column or
    // row".
    if (x2 <= 0 || x2 > Ilx()) x2 = Ilx();
    if (y2 <= 0 || y2 > Ily()) y2 = Ily();
  }
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  for (int y = y1; y < y2; ++y) {
    bool any = false;
    for (int x = x1; x < x2; ++x) {
      AnsiString cell;
      // Without a handler each cell is empty but still tab-separated. A 2×2 range yields
      // "a\tb\r\nc\td\r\n".
      if (OnOczkoToClipboard) OnOczkoToClipboard(*this, x, y, cell);
      AppendClipCell(text, cell);
      text += '\t';
      any = true;
    }
    // The tab after the last cell is removed, and every row, even an empty one, ends in CR LF.
    if (any) text.pop_back();
    text += "\r\n";
  }
}

void TCellEdiModel::PasteText(const AnsiString& text) {
  if (!OnClipboardToOczko) return;
  // Texts longer than kMaxPasteChars are cut to that length before splitting.
  const AnsiString block = text.size() > kMaxPasteChars ? text.substr(0, kMaxPasteChars) : text;
  const int x0 = CurX(), y0 = CurY();
  SplitClipText(block, [&](int dx, int dy, AnsiString& cell) {
    int x = x0 + dx, y = y0 + dy;
    // Pasted cells are placed at offsets from the cursor cell. Cells that fall past the last data
    // column or row are skipped, and the grid does not grow.
    if (x >= Ilx() || y >= Ily()) return;  // beyond the grid: dropped
    OnClipboardToOczko(*this, x, y, cell);
    RefreshCell(x, y);
  });
}

bool TCellEdiModel::WriteTextFile(const AnsiString& file, int x1, int y1, int x2, int y2) {
  // Without a cell-text handler or a file name, nothing is written and the result is false.
  if (!OnOczkoToClipboard || file.empty()) return false;
  AnsiString text;
  RangeToText(text, false, x1, y1, x2, y2);
  // The CP1250 file name is converted to UTF-8 for the path. Binary mode keeps the CR LF endings
  // exactly as built, and trunc replaces an existing file.
  std::ofstream out(cp1250::ToUtf8(file), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), std::streamsize(text.size()));
  out.close();
  // Closing flushes the stream, so write errors show up in fail().
  return !out.fail();
}

// ------------------------------------------------------------ editor hooks

bool TCellEdiModel::CanEditShow() {
  // Without a handler, editing is refused, and goEditing is cleared along with goAlwaysShowEditor.
  bool dozwolona = false;
  if (OnDozwolonaEdycja) OnDozwolonaEdycja(*this, CurX(), CurY(), dozwolona);
  TGridOptions o = Options();
  TGridOptions n = dozwolona ? (o | goEditing) : (o & ~(goEditing | goAlwaysShowEditor));
  // Options are set only when they actually change.
  if (n != o) SetOptions(n);
  // The editor shows only on non-fixed cells, and only while editing is allowed.
  return (Options() & goEditing) && Col() >= FixedCols() && Row() >= FixedRows();
}

AnsiString TCellEdiModel::GetEditMask(int col, int row) {
  AnsiString t;
  // Grid coordinates are converted to data coordinates before the handler sees them.
  if (OnMaskaEdycji) OnMaskaEdycji(*this, col - 1, row - 1, t);
  return t;
}

AnsiString TCellEdiModel::GetEditText(int col, int row) {
  AnsiString t;
  if (OnStartEdycji) OnStartEdycji(*this, col - 1, row - 1, t);
  return t;
}

void TCellEdiModel::SetEditText(int col, int row, const AnsiString& value) {
  if (!OnEdycja) return;
  AnsiString copy = value;  // what the handler makes of it is dropped
  OnEdycja(*this, col - 1, row - 1, copy);
}
