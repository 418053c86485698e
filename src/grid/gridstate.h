// The base grid without a display: column and row counts with their own sizes,
// the fixed header lines, the cursor and the range selection with its anchor,
// scrolling by whole cells, hit testing, and the navigation keys and mouse
// presses every grid shares. The widget that shows it only paints and
// forwards input; everything it decides is decided here, so tests need no screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "grid/keys.h"

// Coordinates of a grid cell: grid column and row, headers included.
struct TGridCoord {
  int X = 0;
  int Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A rectangle of grid cells, all four edges inclusive.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  bool operator==(const TGridRect&) const = default;
};

// A rectangle of pixels; right and bottom edges exclusive.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

using TGridOptions = uint32_t;
constexpr TGridOptions goFixedVertLine = 1u << 0;
constexpr TGridOptions goFixedHorzLine = 1u << 1;
constexpr TGridOptions goVertLine = 1u << 2;
constexpr TGridOptions goHorzLine = 1u << 3;
constexpr TGridOptions goRangeSelect = 1u << 4;
constexpr TGridOptions goRowSizing = 1u << 5;
constexpr TGridOptions goColSizing = 1u << 6;
constexpr TGridOptions goEditing = 1u << 7;
constexpr TGridOptions goAlwaysShowEditor = 1u << 8;
constexpr TGridOptions goThumbTracking = 1u << 9;
constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

using TGridDrawState = uint8_t;
constexpr TGridDrawState gdSelected = 1;
constexpr TGridDrawState gdFocused = 2;
constexpr TGridDrawState gdFixed = 4;

constexpr int kMaxGridLines = 5000;  // columns or rows, headers included
constexpr int kMaxLineSize = 10000;  // pixels; a layout from a file cannot ask for more

// One direction of the grid: its lines (columns or rows), how many of them are
// fixed at the start, their sizes and the first scrolling line in view.
class TGridAxis {
 public:
  int Count() const { return int(sizes_.size()); }
  int Fixed() const { return fixed_; }
  int First() const { return first_; }
  int Size(int i) const { return i >= 0 && i < Count() ? sizes_[size_t(i)] : 0; }
  int LineWidth() const { return lineWidth_; }

  // Grows with lines of newSize; keeps Fixed and First inside the new count.
  void SetCount(int n, int newSize);
  void SetFixed(int n);
  void SetSize(int i, int size);  // clamped to 0..kMaxLineSize; ignored outside the lines
  void SetFirst(int first, int extent);

  int FixedExtent() const;  // pixels of the fixed lines with their grid lines
  // Where line i starts on screen; false when it is scrolled out or lies past extent.
  bool Start(int i, int extent, int& pos) const;
  // The line under a pixel, -1 when none.
  int LineAt(int pixel, int extent) const;
  // The last scrolling line that starts before extent, First - 1 when none does.
  int LastVisible(int extent) const;
  // A line is wholly in view when its cell is: its trailing grid line may be cut off.
  // Scrolling lines wholly in view from First.
  int VisibleCount(int extent) const;
  // The largest First that still shows the last line wholly (or alone):
  // scrolled that far, the last line ends at the edge as nearly as whole lines allow.
  int MaxFirst(int extent) const;
  // Scrolls, only when line i is not wholly in view, as little as brings it in.
  bool ScrollIntoView(int i, int extent);
  // Pixel span [from, to) of lines a..b on screen; false when none of it shows.
  bool Span(int a, int b, int extent, int& from, int& to) const;

 private:
  // The smallest First, not below `from`, from which line i is wholly in view
  // within avail pixels after the fixed lines; i itself when nothing fits.
  int EarliestFirstShowing(int i, int from, int avail) const;

  std::vector<int> sizes_;
  int fixed_ = 0;
  int first_ = 0;
  int lineWidth_ = 1;
};

// What the grid's display must redo after the state changed. Coordinates are
// grid coordinates.
class IGridView {
 public:
  virtual ~IGridView() = default;
  virtual void InvalidateRange(const TGridRect& cells) = 0;
  virtual void InvalidateGrid() = 0;
  // Counts, sizes, fixed lines, scroll position or font changed.
  virtual void GeometryChanged() = 0;
  // The cursor or the selection moved.
  virtual void CurrentChanged() = 0;
  virtual bool Showing() const = 0;
};

enum class TSizingKind : uint8_t { None, Col, Row };
struct TSizingHit {
  TSizingKind kind = TSizingKind::None;
  int index = -1;
};

class TGridState {
 public:
  TGridState();
  virtual ~TGridState() = default;
  TGridState(const TGridState&) = delete;
  TGridState& operator=(const TGridState&) = delete;

  void AttachView(IGridView* view);

  int ColCount() const { return cols_.Count(); }
  int RowCount() const { return rows_.Count(); }
  void SetColCount(int n) { ResizeCols(n, defaultColWidth_); }  // 1..kMaxGridLines
  void SetRowCount(int n) { ResizeRows(n, defaultRowHeight_); }
  // The same with the size the new lines take.
  void ResizeCols(int n, int newWidth);
  void ResizeRows(int n, int newHeight);
  int FixedCols() const { return cols_.Fixed(); }
  int FixedRows() const { return rows_.Fixed(); }
  void SetFixedCols(int n);  // at most ColCount - 1
  void SetFixedRows(int n);
  int ColWidths(int col) const { return cols_.Size(col); }
  int RowHeights(int row) const { return rows_.Size(row); }
  void SetColWidths(int col, int w);
  void SetRowHeights(int row, int h);
  // Every column (row) from `from` on takes the size, with one notification.
  void SetColWidthsFrom(int from, int w);
  void SetRowHeightsFrom(int from, int h);
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  // Every column (row) takes the new default.
  void SetDefaultColWidth(int w);
  void SetDefaultRowHeight(int h);
  int GridLineWidth() const { return cols_.LineWidth(); }
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions o);

  // Cursor and selection. The selection spans the anchor and the cursor.
  int Col() const { return current_.X; }
  int Row() const { return current_.Y; }
  TGridCoord Anchor() const { return anchor_; }
  TGridRect Selection() const;
  void SetCol(int col) { FocusCell(col, current_.Y, true); }
  void SetRow(int row) { FocusCell(current_.X, row, true); }
  // Moves the cursor to a scrolling cell (clamped into them) and into view;
  // without moveAnchor and with range selection the selection grows from the anchor.
  void FocusCell(int col, int row, bool moveAnchor);
  // Anchor at the top-left cell, cursor at the bottom-right one; no scrolling.
  void SetSelection(const TGridRect& r);

  // Scrolling by cells and the viewport the grid is shown in.
  int LeftCol() const { return cols_.First(); }
  int TopRow() const { return rows_.First(); }
  void SetLeftCol(int col);
  void SetTopRow(int row);
  int MaxLeftCol() const { return cols_.MaxFirst(viewW_); }
  int MaxTopRow() const { return rows_.MaxFirst(viewH_); }
  int VisibleColCount() const { return cols_.VisibleCount(viewW_); }
  int VisibleRowCount() const { return rows_.VisibleCount(viewH_); }
  void SetViewport(int width, int height);
  int ViewportWidth() const { return viewW_; }
  int ViewportHeight() const { return viewH_; }
  const TGridAxis& ColAxis() const { return cols_; }
  const TGridAxis& RowAxis() const { return rows_; }

  // Geometry in viewport pixels.
  bool CellRect(int col, int row, TRect& out) const;
  TGridCoord CellAt(int x, int y) const;  // (-1, -1) when no cell is there
  bool RangeRect(const TGridRect& cells, TRect& out) const;
  TSizingHit SizingAt(int x, int y) const;
  TGridDrawState DrawState(int col, int row, bool focused) const;

  // The base grid's own handling of a key (the navigation keys 33..40)
  // and of a mouse press, move and release (cursor, selection, line sizing).
  bool NavigateKey(unsigned key, TShiftState shift);
  void BaseMouseDown(int button, TShiftState shift, int x, int y);
  void BaseMouseMove(int x, int y);
  void BaseMouseUp(int x, int y);
  bool Sizing() const { return drag_ == Drag::Sizing; }

 protected:
  IGridView& View() const { return *view_; }

 private:
  enum class Drag : uint8_t { None, Selecting, Sizing };
  // Cursor (and anchor) back inside the grid after its lines changed.
  void ClampCurrent(int minAnchorX = 0, int minAnchorY = 0);
  void SelectionMoved(const TGridRect& oldSel, TGridCoord oldCur);

  TGridAxis cols_, rows_;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  TGridOptions options_ = kDefaultGridOptions;
  TGridCoord current_, anchor_;
  int viewW_ = 0, viewH_ = 0;
  IGridView* view_;
  Drag drag_ = Drag::None;
  TSizingHit sizing_;
  int sizingStartPos_ = 0, sizingStartSize_ = 0;
  int pressX_ = 0, pressY_ = 0;  // where the selecting press was
  bool atPress_ = false;         // the pointer has not left it since
};
