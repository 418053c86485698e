// The base grid's rules, display-free.
#include "grid/gridstate.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Returns lo for v below lo, hi for v above hi, otherwise v; for example Clamp(7, 1, 4) gives 4
// and Clamp(-3, 0, 9) gives 0.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Before a widget attaches itself the state reports to nobody.
class NullView : public IGridView {
 public:
  void InvalidateRange(const TGridRect&) override {}
  void InvalidateGrid() override {}
  void GeometryChanged() override {}
  void CurrentChanged() override {}
  bool Showing() const override { return false; }
};
// One shared instance stands in for view_ whenever no widget is attached, so every view_-> call in
// TGridState can go without a null check.
NullView g_nullView;

constexpr int kSizingSlack = 2;  // pixels either side of a line that still grab it
// The smallest size a drag can leave a line at, even when the pointer goes back past the line's
// start; SetSize itself still allows 0.
constexpr int kMinDraggedSize = 2;
constexpr int kClickSlack = 2;  // pixels a click's pointer may stray and still be a click

}  // namespace

// ---------------------------------------------------------------- TGridAxis

void TGridAxis::SetCount(int n, int newSize) {
  // The count never drops below 1. resize keeps the sizes already there and gives only the added
  // lines newSize, clamped to 0..kMaxLineSize; for example SetCount(0, 64) leaves a single line.
  n = Clamp(n, 1, kMaxGridLines);
  sizes_.resize(size_t(n), Clamp(newSize, 0, kMaxLineSize));
  // Fixed stays at most n - 1 so at least one scrolling line remains, and First is pulled into
  // fixed_..n-1; for example with n = 3, a fixed_ of 5 becomes 2 and first_ becomes 2.
  fixed_ = std::min(fixed_, n - 1);
  first_ = Clamp(first_, fixed_, n - 1);
}

void TGridAxis::SetFixed(int n) {
  // For example, with 5 lines SetFixed(9) gives 4 fixed lines and SetFixed(-1) gives 0.
  fixed_ = Clamp(n, 0, Count() - 1);
  first_ = Clamp(first_, fixed_, Count() - 1);
}

void TGridAxis::SetSize(int i, int size) {
  // An index outside the lines is ignored without any signal to the caller.
  if (i < 0 || i >= Count()) return;
  sizes_[size_t(i)] = Clamp(size, 0, kMaxLineSize);
}

void TGridAxis::SetFirst(int first, int extent) {
  // The upper bound is the furthest First that still keeps the last line in view, so scrolling
  // never leaves more blank space after the last line than whole lines force.
  first_ = Clamp(first, fixed_, std::max(fixed_, MaxFirst(extent)));
}

// Each fixed line counts with its trailing grid line; for example fixed lines of 64 and 24 with
// lineWidth_ 1 give 90.
int TGridAxis::FixedExtent() const {
  int pos = 0;
  for (int k = 0; k < fixed_; ++k) pos += sizes_[size_t(k)] + lineWidth_;
  return pos;
}

bool TGridAxis::Start(int i, int extent, int& pos) const {
  if (i < 0 || i >= Count()) return false;
  if (i < fixed_) {
    pos = 0;
    for (int k = 0; k < i; ++k) pos += sizes_[size_t(k)] + lineWidth_;
    return pos < extent;
  }
  if (i < first_) return false;
  pos = FixedExtent();
  for (int k = first_; k < i; ++k) {
    // Stops as soon as the running position has passed extent, so lines far beyond the view cost
    // no more of the walk.
    if (pos >= extent) return false;
    pos += sizes_[size_t(k)] + lineWidth_;
  }
  return pos < extent;
}

int TGridAxis::LineAt(int pixel, int extent) const {
  if (pixel < 0 || pixel >= extent) return -1;
  int pos = 0;
  for (int k = 0; k < fixed_; ++k) {
    pos += sizes_[size_t(k)] + lineWidth_;
    if (pixel < pos) return k;
  }
  for (int k = first_; k < Count() && pos < extent; ++k) {
    pos += sizes_[size_t(k)] + lineWidth_;
    if (pixel < pos) return k;
  }
  return -1;
}

// A line that starts before extent counts even when it is cut off, unlike VisibleCount, which
// needs the whole cell.
int TGridAxis::LastVisible(int extent) const {
  int pos = FixedExtent();
  int last = first_ - 1;
  for (int k = first_; k < Count() && pos < extent; ++k) {
    last = k;
    pos += sizes_[size_t(k)] + lineWidth_;
  }
  return last;
}

// For example, extent 200 with a fixed extent of 65 and lines of 64 plus width 1: 65 + 64 = 129
// fits, 130 + 64 = 194 fits, 195 + 64 = 259 does not, so the count is 2.
int TGridAxis::VisibleCount(int extent) const {
  int pos = FixedExtent();
  int n = 0;
  // A line counts once its cell is in view; its trailing grid line may be cut off.
  for (int k = first_; k < Count() && pos + sizes_[size_t(k)] <= extent; ++k) {
    ++n;
    pos += sizes_[size_t(k)] + lineWidth_;
  }
  return n;
}

int TGridAxis::MaxFirst(int extent) const {
  const int last = Count() - 1;
  if (last < fixed_) return fixed_;
  // Only the pixels after the fixed lines are available to the scrolling lines.
  return EarliestFirstShowing(last, fixed_, extent - FixedExtent());
}

// Line i is counted without its trailing grid line, each earlier line with its own. For example,
// with avail 135 and lines of 64 plus width 1, used starts at 64, 64 + 65 = 129 fits, 129 + 65 =
// 194 does not, so the result is i - 1.
int TGridAxis::EarliestFirstShowing(int i, int from, int avail) const {
  // Walking back from line i, each earlier line adds its cell and grid line.
  int f = i;
  int used = sizes_[size_t(i)];
  while (f - 1 >= from && used + sizes_[size_t(f - 1)] + lineWidth_ <= avail) {
    --f;
    used += sizes_[size_t(f)] + lineWidth_;
  }
  return f;
}

bool TGridAxis::ScrollIntoView(int i, int extent) {
  if (i < fixed_ || i >= Count()) return false;
  // A line before First is brought in by making it First directly.
  if (i < first_) {
    first_ = i;
    return true;
  }
  // A line wholly in view already stays where it is; one cut off at the end
  // comes in as little as it takes, which with the last line puts that line
  // at the edge and no further (line i alone when it is wider than the view).
  const int f = EarliestFirstShowing(i, first_, extent - FixedExtent());
  // The result reports whether First changed, so callers send a geometry notice only when it did.
  if (f == first_) return false;
  first_ = f;
  return true;
}

bool TGridAxis::Span(int a, int b, int extent, int& from, int& to) const {
  // The requested range is first cut down to the existing lines.
  a = std::max(a, 0);
  b = std::min(b, Count() - 1);
  if (a > b) return false;
  int fixedEnd = FixedExtent();
  // Start of the span.
  if (a < fixed_) {
    if (!Start(a, extent, from)) return false;
  } else if (a < first_) {
    if (b < first_) return false;
    from = fixedEnd;
  } else if (!Start(a, extent, from)) {
    return false;
  }
  // End of the span.
  if (b < fixed_) {
    int p = 0;
    // The largest possible axis length is passed as extent so Start cannot reject the fixed line
    // b; only its offset in p is wanted.
    Start(b, kMaxLineSize * kMaxGridLines, p);
    to = p + sizes_[size_t(b)] + lineWidth_;
  } else if (b < first_) {
    to = fixedEnd;
  } else {
    int p = fixedEnd;
    int k = first_;
    for (; k < b && p < extent; ++k) p += sizes_[size_t(k)] + lineWidth_;
    // When k did not reach b, the walk went past extent first, so the span runs to the edge.
    to = k == b ? p + sizes_[size_t(b)] + lineWidth_ : extent;
  }
  to = std::min(to, extent);
  // A span pushed entirely past extent comes out empty and reports false.
  return from < to;
}

// --------------------------------------------------------------- TGridState

TGridState::TGridState() : view_(&g_nullView) {
  // The counts are set before the fixed counts because SetFixed clamps to Count() - 1. The cursor
  // and anchor start at the first scrolling cell.
  cols_.SetCount(5, defaultColWidth_);
  rows_.SetCount(5, defaultRowHeight_);
  cols_.SetFixed(1);
  rows_.SetFixed(1);
  current_ = anchor_ = {1, 1};
}

// Passing nullptr detaches the widget and restores the silent default.
void TGridState::AttachView(IGridView* view) { view_ = view ? view : &g_nullView; }

void TGridState::ClampCurrent(int minAnchorX, int minAnchorY) {
  // The old cursor and selection are kept so SelectionMoved can repaint both where they were and
  // where they are.
  TGridCoord oldCur = current_;
  TGridRect oldSel = Selection();
  // The minimum for the anchor is applied before the clamp, which moves the anchor off lines that
  // have just become fixed; otherwise the anchor may lie on fixed lines, as SetSelection allows.
  anchor_.X = std::max(anchor_.X, minAnchorX);
  anchor_.Y = std::max(anchor_.Y, minAnchorY);
  current_.X = Clamp(current_.X, FixedCols(), ColCount() - 1);
  current_.Y = Clamp(current_.Y, FixedRows(), RowCount() - 1);
  anchor_.X = Clamp(anchor_.X, 0, ColCount() - 1);
  anchor_.Y = Clamp(anchor_.Y, 0, RowCount() - 1);
  // Without range selection the anchor always sits on the cursor.
  if (!(options_ & goRangeSelect)) anchor_ = current_;
  if (!(oldCur == current_) || !(oldSel == Selection())) SelectionMoved(oldSel, oldCur);
}

void TGridState::ResizeCols(int n, int newWidth) {
  // The count comes first, then First is clamped again because fewer lines can lower MaxFirst,
  // then the cursor is clamped, and one geometry notice follows.
  cols_.SetCount(n, newWidth);
  cols_.SetFirst(cols_.First(), viewW_);
  ClampCurrent();
  view_->GeometryChanged();
}

void TGridState::ResizeRows(int n, int newHeight) {
  rows_.SetCount(n, newHeight);
  rows_.SetFirst(rows_.First(), viewH_);
  ClampCurrent();
  view_->GeometryChanged();
}

void TGridState::SetFixedCols(int n) {
  cols_.SetFixed(n);
  ClampCurrent(FixedCols(), 0);  // the cursor and the anchor leave the newly fixed lines
  view_->GeometryChanged();
}

void TGridState::SetFixedRows(int n) {
  rows_.SetFixed(n);
  ClampCurrent(0, FixedRows());
  view_->GeometryChanged();
}

void TGridState::SetColWidths(int col, int w) {
  // Only sizes change, not counts, so the cursor needs no clamping; First is clamped again because
  // a new size moves MaxFirst.
  if (col < 0 || col >= ColCount()) return;
  cols_.SetSize(col, w);
  cols_.SetFirst(cols_.First(), viewW_);
  view_->GeometryChanged();
}

void TGridState::SetRowHeights(int row, int h) {
  if (row < 0 || row >= RowCount()) return;
  rows_.SetSize(row, h);
  rows_.SetFirst(rows_.First(), viewH_);
  view_->GeometryChanged();
}

void TGridState::SetColWidthsFrom(int from, int w) {
  // A negative from starts at column 0.
  for (int c = std::max(from, 0); c < ColCount(); ++c) cols_.SetSize(c, w);
  cols_.SetFirst(cols_.First(), viewW_);
  view_->GeometryChanged();
}

void TGridState::SetRowHeightsFrom(int from, int h) {
  for (int r = std::max(from, 0); r < RowCount(); ++r) rows_.SetSize(r, h);
  rows_.SetFirst(rows_.First(), viewH_);
  view_->GeometryChanged();
}

void TGridState::SetDefaultColWidth(int w) {
  // The default is clamped before it is stored. It resizes every column, fixed ones included, and
  // SetColCount gives it to new columns.
  defaultColWidth_ = Clamp(w, 0, kMaxLineSize);
  SetColWidthsFrom(0, defaultColWidth_);
}

void TGridState::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = Clamp(h, 0, kMaxLineSize);
  SetRowHeightsFrom(0, defaultRowHeight_);
}

void TGridState::SetOptions(TGridOptions o) {
  options_ = o;
  // Turning range selection off collapses the anchor onto the cursor and repaints the old
  // selection.
  if (!(options_ & goRangeSelect) && !(anchor_ == current_)) {
    TGridRect oldSel = Selection();
    anchor_ = current_;
    SelectionMoved(oldSel, current_);
  }
  // The whole grid is repainted because the option bits also control grid lines.
  view_->InvalidateGrid();
}

TGridRect TGridState::Selection() const {
  // The rectangle is normalised; for example anchor (3, 5) and cursor (1, 2) give {1, 2, 3, 5}.
  return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
          std::max(anchor_.Y, current_.Y)};
}

void TGridState::SelectionMoved(const TGridRect& oldSel, TGridCoord oldCur) {
  view_->InvalidateRange(oldSel);
  view_->InvalidateRange({oldCur.X, oldCur.Y, oldCur.X, oldCur.Y});
  view_->InvalidateRange(Selection());
  view_->CurrentChanged();
}

void TGridState::FocusCell(int col, int row, bool moveAnchor) {
  TGridRect oldSel = Selection();
  TGridCoord oldCur = current_;
  // The cursor is clamped to scrolling cells only, so a fixed cell can never hold it.
  current_.X = Clamp(col, FixedCols(), ColCount() - 1);
  current_.Y = Clamp(row, FixedRows(), RowCount() - 1);
  if (moveAnchor || !(options_ & goRangeSelect)) anchor_ = current_;
  bool scrolled = cols_.ScrollIntoView(current_.X, viewW_);
  // The row scroll is on the left of || so it runs even when the columns have already scrolled.
  scrolled = rows_.ScrollIntoView(current_.Y, viewH_) || scrolled;
  if (scrolled) view_->GeometryChanged();
  // The repaint is skipped when neither the cursor nor the selection changed, for example when a
  // key is pressed at the grid's edge.
  if (!(oldCur == current_) || !(oldSel == Selection())) SelectionMoved(oldSel, oldCur);
}

void TGridState::SetSelection(const TGridRect& r) {
  TGridRect oldSel = Selection();
  TGridCoord oldCur = current_;
  // Unlike FocusCell, the bounds start at 0, so the selection may cover fixed cells. It notifies
  // even when nothing changed.
  int l = Clamp(std::min(r.Left, r.Right), 0, ColCount() - 1);
  int rr = Clamp(std::max(r.Left, r.Right), 0, ColCount() - 1);
  int t = Clamp(std::min(r.Top, r.Bottom), 0, RowCount() - 1);
  int b = Clamp(std::max(r.Top, r.Bottom), 0, RowCount() - 1);
  anchor_ = {l, t};
  current_ = {rr, b};
  SelectionMoved(oldSel, oldCur);
}

void TGridState::SetLeftCol(int col) {
  int before = cols_.First();
  cols_.SetFirst(col, viewW_);
  // The notice is sent only when the clamped First actually moved.
  if (cols_.First() != before) view_->GeometryChanged();
}

void TGridState::SetTopRow(int row) {
  int before = rows_.First();
  rows_.SetFirst(row, viewH_);
  if (rows_.First() != before) view_->GeometryChanged();
}

void TGridState::SetViewport(int width, int height) {
  // A negative viewport becomes 0. First is clamped again because MaxFirst depends on the extent.
  viewW_ = std::max(0, width);
  viewH_ = std::max(0, height);
  cols_.SetFirst(cols_.First(), viewW_);
  rows_.SetFirst(rows_.First(), viewH_);
  view_->GeometryChanged();
}

bool TGridState::CellRect(int col, int row, TRect& out) const {
  int x = 0, y = 0;
  if (!cols_.Start(col, viewW_, x) || !rows_.Start(row, viewH_, y)) return false;
  // The rectangle leaves out the trailing grid line and may reach past the viewport when the cell
  // is cut off.
  out = {x, y, x + cols_.Size(col), y + rows_.Size(row)};
  return true;
}

TGridCoord TGridState::CellAt(int x, int y) const {
  int c = cols_.LineAt(x, viewW_);
  int r = rows_.LineAt(y, viewH_);
  // A point outside either axis gives no cell, even when the other axis hits a line.
  if (c < 0 || r < 0) return {-1, -1};
  return {c, r};
}

bool TGridState::RangeRect(const TGridRect& cells, TRect& out) const {
  int x1, x2, y1, y2;
  if (!cols_.Span(cells.Left, cells.Right, viewW_, x1, x2)) return false;
  if (!rows_.Span(cells.Top, cells.Bottom, viewH_, y1, y2)) return false;
  out = {x1, y1, x2, y2};
  return true;
}

namespace {
// The line (column or row) whose trailing grid line lies near `pos`, -1 when none.
int LineNear(const TGridAxis& axis, int pos, int extent) {
  auto near = [&](int start, int k) {
    int line = start + axis.Size(k);
    return pos >= line - kSizingSlack && pos < line + axis.LineWidth() + kSizingSlack;
  };
  int p = 0;
  for (int k = 0; k < axis.Fixed(); ++k) {
    if (near(p, k)) return k;
    p += axis.Size(k) + axis.LineWidth();
  }
  for (int k = axis.First(); k < axis.Count() && p < extent; ++k) {
    if (near(p, k)) return k;
    p += axis.Size(k) + axis.LineWidth();
  }
  return -1;
}
}  // namespace

TSizingHit TGridState::SizingAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= viewW_ || y >= viewH_) return {};
  // Columns are sized only inside the band of fixed rows, and rows only inside the band of fixed
  // columns. Columns are tested first, so the corner band where both apply gives a column.
  if ((options_ & goColSizing) && y < rows_.FixedExtent()) {
    int c = LineNear(cols_, x, viewW_);
    if (c >= 0) return {TSizingKind::Col, c};
  }
  if ((options_ & goRowSizing) && x < cols_.FixedExtent()) {
    int r = LineNear(rows_, y, viewH_);
    if (r >= 0) return {TSizingKind::Row, r};
  }
  return {};
}

TGridDrawState TGridState::DrawState(int col, int row, bool focused) const {
  // Fixed cells carry only gdFixed and are never drawn as focused or selected.
  if (col < FixedCols() || row < FixedRows()) return gdFixed;
  TGridDrawState s = 0;
  if (focused && col == current_.X && row == current_.Y) s |= gdFocused;
  if (Selection().Contains(col, row)) s |= gdSelected;
  return s;
}

bool TGridState::NavigateKey(unsigned key, TShiftState shift) {
  if (key < vk::Prior || key > vk::Down) return false;
  // Each page is at least 1 line, so paging still moves in a viewport too small to show a whole
  // cell.
  int page = std::max(1, VisibleRowCount());
  int pageW = std::max(1, VisibleColCount());
  TGridCoord nc = current_;
  int nl = LeftCol(), nt = TopRow();
  // With Ctrl, Up and Down scroll without moving the cursor, and Left and Right move the cursor
  // and the left column by a page of columns.
  if (shift & ssCtrl) {
    switch (key) {
      case vk::Up:
        --nt;
        break;
      case vk::Down:
        ++nt;
        break;
      case vk::Left:
        nc.X -= pageW;
        nl -= pageW;
        break;
      case vk::Right:
        nc.X += pageW;
        nl += pageW;
        break;
      case vk::Prior:
        nc.Y = TopRow();
        break;
      case vk::Next:
        nc.Y = TopRow() + page - 1;
        break;
      case vk::Home:
        nc = {FixedCols(), FixedRows()};
        break;
      case vk::End:
        nc = {ColCount() - 1, RowCount() - 1};
        break;
    }
  } else {
    switch (key) {
      case vk::Up:
        --nc.Y;
        break;
      case vk::Down:
        ++nc.Y;
        break;
      case vk::Left:
        --nc.X;
        break;
      case vk::Right:
        ++nc.X;
        break;
      case vk::Next:
        nc.Y += page;
        nt += page;
        break;
      case vk::Prior:
        nc.Y -= page;
        nt -= page;
        break;
      case vk::Home:
        nc.X = FixedCols();
        break;
      case vk::End:
        nc.X = ColCount() - 1;
        break;
    }
  }
  nc.X = Clamp(nc.X, FixedCols(), ColCount() - 1);
  nc.Y = Clamp(nc.Y, FixedRows(), RowCount() - 1);
  // Scrolling is applied before the focus, so FocusCell's ScrollIntoView starts from the new First
  // and moves it only if the cursor is still out of view.
  if (nl != LeftCol()) SetLeftCol(nl);
  if (nt != TopRow()) SetTopRow(nt);
  if (!(nc == current_)) FocusCell(nc.X, nc.Y, !((shift & ssShift) && (options_ & goRangeSelect)));
  // Every navigation key reports as handled, even when nothing moved.
  return true;
}

void TGridState::BaseMouseDown(int button, TShiftState shift, int x, int y) {
  // Only the left button is handled.
  if (button != kButtonLeft) return;
  TSizingHit hit = SizingAt(x, y);
  // A grab on a line's edge comes before cell selection. The start position and size are recorded
  // so the drag resizes by the pointer's offset.
  if (hit.kind != TSizingKind::None) {
    drag_ = Drag::Sizing;
    sizing_ = hit;
    sizingStartPos_ = hit.kind == TSizingKind::Col ? x : y;
    sizingStartSize_ = hit.kind == TSizingKind::Col ? ColWidths(hit.index) : RowHeights(hit.index);
    return;
  }
  TGridCoord cell = CellAt(x, y);
  // A miss gives -1, which is below any fixed count, so presses on headers and empty space are
  // ignored here too.
  if (cell.X < FixedCols() || cell.Y < FixedRows()) return;
  bool extend = (shift & ssShift) && (options_ & goRangeSelect);
  FocusCell(cell.X, cell.Y, !extend);
  // A selecting drag starts only with range selection; otherwise the press just moves the cursor.
  if (options_ & goRangeSelect) {
    drag_ = Drag::Selecting;
    pressX_ = x;
    pressY_ = y;
    atPress_ = true;
  }
}

void TGridState::BaseMouseMove(int x, int y) {
  if (drag_ == Drag::Sizing) {
    int pos = sizing_.kind == TSizingKind::Col ? x : y;
    // For example, a drag that started with size 64 at x = 100 and is now at 80 gives 44; at 30 it
    // gives max(2, -6) = 2.
    int size = std::max(kMinDraggedSize, sizingStartSize_ + pos - sizingStartPos_);
    if (sizing_.kind == TSizingKind::Col)
      SetColWidths(sizing_.index, size);
    else
      SetRowHeights(sizing_.index, size);
    return;
  }
  if (drag_ != Drag::Selecting) return;
  // The press may have scrolled another cell under the pointer; until the
  // pointer moves on, it still points at the pressed cell.
  if (atPress_) {
    // Movement within kClickSlack pixels of the press in both directions is still the press.
    if (std::abs(x - pressX_) <= kClickSlack && std::abs(y - pressY_) <= kClickSlack) return;
    atPress_ = false;
  }
  // Past an edge of the scrolling area the selection reaches for the next
  // line beyond it, which scrolls the grid one line per move.
  int col, row;
  if (x < cols_.FixedExtent())
    col = LeftCol() - 1;
  else if (x >= viewW_)
    col = cols_.LastVisible(viewW_) + 1;
  else
    col = cols_.LineAt(x, viewW_);
  if (y < rows_.FixedExtent())
    row = TopRow() - 1;
  else if (y >= viewH_)
    row = rows_.LastVisible(viewH_) + 1;
  else
    row = rows_.LineAt(y, viewH_);
  if (col < 0) col = ColCount() - 1;  // beyond the last column inside the view
  if (row < 0) row = RowCount() - 1;
  col = Clamp(col, FixedCols(), ColCount() - 1);
  row = Clamp(row, FixedRows(), RowCount() - 1);
  // The anchor stays where it is, so the selection grows; FocusCell scrolls a line beyond the edge
  // into view.
  if (col != current_.X || row != current_.Y) FocusCell(col, row, false);
}

void TGridState::BaseMouseUp(int x, int y) {
  // The release point is handled as a final move before the drag ends, so it counts.
  if (drag_ != Drag::None) BaseMouseMove(x, y);
  drag_ = Drag::None;
}
