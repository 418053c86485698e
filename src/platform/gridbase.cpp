// The grid base widget: painting the cells in view, scroll bars by cells,
// and Qt's input turned into the grid's key codes and buttons.
#include "platform/gridbase.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <exception>
#include <vector>

#include "data/fpl_err.h"
#include "platform/qtext.h"

// ------------------------------------------------------------- key codes

namespace gridkeys {

// Maps a Qt key to the grid's key code, or 0 for keys without one. Letters and digits keep Qt's
// values, which are their upper-case ASCII codes. Keypad digits count from Numpad0 (keypad 7 gives
// Numpad0 + 7), and F keys count from F1 (F5 gives F1 + 4).
unsigned VirtualKey(const QKeyEvent& e) {
  const int k = e.key();
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return unsigned(k);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? vk::Numpad0 + unsigned(k - Qt::Key_0) : unsigned(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + unsigned(k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return vk::Back;
    // Backtab is Shift+Tab, and the Shift comes back through Shift(), so both give Tab.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::Return;
    case Qt::Key_Shift:
      return vk::Shift;
    case Qt::Key_Control:
      return vk::Control;
    case Qt::Key_Alt:
      return vk::Menu;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_PageUp:
      return vk::Prior;
    case Qt::Key_PageDown:
      return vk::Next;
    case Qt::Key_End:
      return vk::End;
    case Qt::Key_Home:
      return vk::Home;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Insert:
      return vk::Insert;
    case Qt::Key_Delete:
      return vk::Delete;
    // Only the keypad asterisk has a code; the main keyboard's gives 0 and can still arrive as a
    // typed character.
    case Qt::Key_Asterisk:
      return keypad ? vk::Multiply : 0;
    case Qt::Key_Plus:
      return keypad ? vk::Add : vk::OemPlus;
    case Qt::Key_Equal:
      return vk::OemPlus;
    case Qt::Key_Minus:
      return keypad ? vk::Subtract : vk::OemMinus;
    // Both keypad separators give Decimal, whichever one the keyboard layout puts there.
    case Qt::Key_Comma:
      return keypad ? vk::Decimal : vk::OemComma;
    case Qt::Key_Period:
      return keypad ? vk::Decimal : vk::OemPeriod;
    case Qt::Key_Slash:
      return keypad ? vk::Divide : 191;
    case Qt::Key_Semicolon:
      return 186;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
      return 219;
    case Qt::Key_Backslash:
      return 220;
    case Qt::Key_BracketRight:
      return 221;
    case Qt::Key_Apostrophe:
      return 222;
    default:
      return 0;
  }
}

// Collects the modifier keys and held mouse buttons into one set of flags; keyPressEvent passes
// only the modifiers.
TShiftState Shift(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// Gives the one character a key press types, or nullopt. Enter, Backspace, Esc and Tab give their
// control codes whatever the event's text is, and Ctrl+letter gives its control code. Anything
// else is the first character of the event's text, converted by FromQ.
std::optional<char> TypedChar(const QKeyEvent& e) {
  const int k = e.key();
  const bool ctrl = e.modifiers() & Qt::ControlModifier;
  const bool alt = e.modifiers() & Qt::AltModifier;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With Alt held, Enter and Backspace type nothing and remain keys only.
      return alt ? std::nullopt : std::optional<char>(13);
    case Qt::Key_Backspace:
      return alt ? std::nullopt : std::optional<char>(8);
    case Qt::Key_Escape:
      return std::optional<char>(27);
    case Qt::Key_Tab:
      return std::optional<char>(9);
    case Qt::Key_Delete:
    // These two type nothing and are handled by their key codes alone.
    case Qt::Key_Insert:
      return std::nullopt;
    default:
      break;
  }
  // Ctrl together with Alt is AltGr, which types the letter of its text.
  if (alt && !ctrl) return std::nullopt;
  if (ctrl && !alt) {
    // Ctrl+A gives 1 and Ctrl+Z gives 26; Ctrl with any other key types nothing.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<char>(k - Qt::Key_A + 1);
    return std::nullopt;
  }
  const QString t = e.text();
  // Control characters and DEL are rejected here rather than passed on as bytes.
  if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127) return std::nullopt;
  const AnsiString b = FromQ(t.left(1));
  // When FromQ gives nothing for the character, no character is typed.
  if (b.empty()) return std::nullopt;
  return b[0];
}

int Button(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return kButtonLeft;
    case Qt::RightButton:
      return kButtonRight;
    case Qt::MiddleButton:
      return kButtonMiddle;
    default:
      return kButtonNone;
  }
}

}  // namespace gridkeys


// ---------------------------------------------------------------- widget

namespace {
const QColor kBackground(Qt::white);
const QColor kFixedLine(0x80, 0x80, 0x80);
const QColor kDataLine(0xC0, 0xC0, 0xC0);

struct Line {
  int index, pos, size;
};

// Lists the lines (columns or rows) that start inside extent pixels: the fixed ones from 0, then
// the scrolled ones from First(), each a size plus the grid line apart. Example: sizes of 64, a
// line width of 1 and an extent of 150 give starts at 0, 65 and 130. The last line reaches past
// the edge and is clipped when painted.
std::vector<Line> LinesInView(const TGridAxis& a, int extent) {
  std::vector<Line> out;
  int pos = 0;
  for (int k = 0; k < a.Fixed() && pos < extent; ++k) {
    out.push_back({k, pos, a.Size(k)});
    pos += a.Size(k) + a.LineWidth();
  }
  for (int k = a.First(); k < a.Count() && pos < extent; ++k) {
    out.push_back({k, pos, a.Size(k)});
    pos += a.Size(k) + a.LineWidth();
  }
  return out;
}
}  // namespace

// Mouse tracking delivers moves made without a button, so the sizing cursor can follow the
// pointer. The opaque attribute tells Qt not to clear the viewport, because PaintCells covers it.
TGridBase::TGridBase(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Until this is called every event handler returns early. The state gets the view and the
// viewport's present size.
void TGridBase::AttachState(TGridState& state) {
  state_ = &state;
  state.AttachView(this);
  state.SetViewport(viewport()->width(), viewport()->height());
}

// Paints every cell whose rectangle, with its right and bottom grid line, meets the region, then
// the blank area past the last column and row. Since Qt does not clear the opaque viewport, every
// pixel in the region must be painted here, which is why lines that are turned off are filled with
// the background.
void TGridBase::PaintCells(TCanvas& canvas, const QRegion& region) {
  if (!state_) return;
  const TGridState& s = *state_;
  const int W = s.ViewportWidth(), H = s.ViewportHeight();
  const int lw = s.GridLineWidth();
  const TGridOptions opts = s.Options();
  const bool focused = hasFocus();
  const QRect bounds = region.boundingRect();
  canvas.SetPenColor(Qt::black);
  canvas.SetPenWidth(1);
  std::vector<Line> cols = LinesInView(s.ColAxis(), W);
  std::vector<Line> rows = LinesInView(s.RowAxis(), H);
  for (const Line& r : rows) {
    // The bounding rectangle rejects whole rows and columns cheaply before the exact region test.
    if (r.pos > bounds.bottom() || r.pos + r.size + lw <= bounds.top()) continue;
    for (const Line& c : cols) {
      if (c.pos > bounds.right() || c.pos + c.size + lw <= bounds.left()) continue;
      if (!region.intersects(QRect(c.pos, r.pos, c.size + lw, r.size + lw))) continue;
      // A handler may have shrunk the grid while this paint runs.
      if (c.index >= s.ColCount() || r.index >= s.RowCount()) continue;
      DrawCell(canvas, c.index, r.index, QRect(c.pos, r.pos, c.size, r.size),
               s.DrawState(c.index, r.index, focused));
      const bool fixed = c.index < s.FixedCols() || r.index < s.FixedRows();
      const QColor line = fixed ? kFixedLine : kDataLine;
      const bool vert = opts & (fixed ? goFixedVertLine : goVertLine);
      const bool horz = opts & (fixed ? goFixedHorzLine : goHorzLine);
      // The right strip is r.size + lw high, so it also covers the corner where the two lines
      // cross.
      canvas.SetBrushColor(vert ? line : kBackground);
      canvas.FillRect(QRect(c.pos + c.size, r.pos, lw, r.size + lw));
      canvas.SetBrushColor(horz ? line : kBackground);
      canvas.FillRect(QRect(c.pos, r.pos + r.size, c.size, lw));
    }
  }
  // Where the painted cells end; endX is 0 when no column is in view.
  const int endX = cols.empty() ? 0 : cols.back().pos + cols.back().size + lw;
  const int endY = rows.empty() ? 0 : rows.back().pos + rows.back().size + lw;
  canvas.SetBrushColor(kBackground);
  if (endX < W && region.intersects(QRect(endX, 0, W - endX, H)))
    canvas.FillRect(QRect(endX, 0, W - endX, H));
  // The bottom strip stops at endX because the strip to its right already covers the full height.
  if (endY < H && region.intersects(QRect(0, endY, endX, H - endY)))
    canvas.FillRect(QRect(0, endY, endX, H - endY));
}

// Paints a blank background cell; the column, row and draw state are not used here.
void TGridBase::DrawCell(TCanvas& canvas, int, int, const QRect& rect, TGridDrawState) {
  canvas.SetBrushColor(kBackground);
  canvas.FillRect(rect);
}

// Typed characters are ignored at this level, and only navigation by key code reaches the state.
// Callers make sure a state is attached.
void TGridBase::HandleKey(unsigned key, TShiftState shift, std::optional<char>) {
  state_->NavigateKey(key, shift);
}

void TGridBase::MouseDown(int button, TShiftState shift, int x, int y) {
  state_->BaseMouseDown(button, shift, x, y);
}

// Repaints only the range's pixels; when RangeRect finds no rectangle, nothing is repainted.
void TGridBase::InvalidateRange(const TGridRect& cells) {
  if (!state_) return;
  TRect r;
  if (state_->RangeRect(cells, r)) viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TGridBase::InvalidateGrid() { viewport()->update(); }

void TGridBase::GeometryChanged() {
  LayoutChanged();
  SyncScrollBars();
  viewport()->update();
}

void TGridBase::CurrentChanged() { CursorMoved(); }

bool TGridBase::Showing() const { return isVisible(); }

// Sets the scroll bars in cells, not pixels: the minimum is the first scrollable column or row,
// and the page is the visible count. Example: 3 fixed columns and a MaxLeftCol of 10 give a range
// of 3 to 10. syncing_ stops the value changes made here from coming back through scrollContentsBy
// into the state.
void TGridBase::SyncScrollBars() {
  if (!state_ || syncing_) return;
  syncing_ = true;
  const bool tracking = state_->Options() & goThumbTracking;
  QScrollBar* h = horizontalScrollBar();
  h->setRange(state_->FixedCols(), std::max(state_->FixedCols(), state_->MaxLeftCol()));
  h->setSingleStep(1);
  h->setPageStep(std::max(1, state_->VisibleColCount()));
  h->setValue(state_->LeftCol());
  // Without goThumbTracking, the grid scrolls only when the thumb is released.
  h->setTracking(tracking);
  QScrollBar* v = verticalScrollBar();
  v->setRange(state_->FixedRows(), std::max(state_->FixedRows(), state_->MaxTopRow()));
  v->setSingleStep(1);
  v->setPageStep(std::max(1, state_->VisibleRowCount()));
  v->setValue(state_->TopRow());
  v->setTracking(tracking);
  syncing_ = false;
}

// The pixel deltas are ignored; the state takes both bars' values as its left column and top row.
void TGridBase::scrollContentsBy(int, int) {
  if (!state_ || syncing_) return;
  GuardEvent([&] {
    state_->SetLeftCol(horizontalScrollBar()->value());
    state_->SetTopRow(verticalScrollBar()->value());
  });
}

// When override_ is set, the cells go to that canvas instead of the screen, so a recording canvas
// sees a real paint.
void TGridBase::paintEvent(QPaintEvent* e) {
  if (!state_) return;
  QPainter p(viewport());
  TPainterCanvas screen(p);
  TCanvas& canvas = override_ ? *override_ : screen;
  GuardEvent([&] { PaintCells(canvas, e->region()); });
}

bool TGridBase::viewportEvent(QEvent* e) {
  // The viewport also changes size when a scroll bar comes or goes.
  if (e->type() == QEvent::Resize && state_) state_->SetViewport(viewport()->width(), viewport()->height());
  return QAbstractScrollArea::viewportEvent(e);
}

// Keys with neither a code nor a character go on to the base class, so the grid does not swallow
// them.
void TGridBase::keyPressEvent(QKeyEvent* e) {
  if (!state_) return QAbstractScrollArea::keyPressEvent(e);
  const unsigned key = gridkeys::VirtualKey(*e);
  const std::optional<char> typed = gridkeys::TypedChar(*e);
  if (key == 0 && !typed) return QAbstractScrollArea::keyPressEvent(e);
  e->accept();
  GuardEvent([&] { HandleKey(key, gridkeys::Shift(e->modifiers()), typed); });
}

// Focus is taken before the button is checked, so even an unmapped button focuses the grid. A
// double click reports the same button with ssDouble added.
void TGridBase::Press(QMouseEvent* e, bool dbl) {
  if (!state_) return;
  setFocus(Qt::MouseFocusReason);
  const int b = gridkeys::Button(e->button());
  if (b == kButtonNone) return;
  TShiftState s = gridkeys::Shift(e->modifiers(), e->buttons());
  if (dbl) s |= ssDouble;
  const QPoint pos = e->position().toPoint();
  GuardEvent([&] { MouseDown(b, s, pos.x(), pos.y()); });
}

void TGridBase::mousePressEvent(QMouseEvent* e) { Press(e, false); }
void TGridBase::mouseDoubleClickEvent(QMouseEvent* e) { Press(e, true); }

// A move with the left button held is a drag. Otherwise the pointer shows a split cursor over a
// column or row edge that the state reports as sizable.
void TGridBase::mouseMoveEvent(QMouseEvent* e) {
  if (!state_) return;
  const QPoint pos = e->position().toPoint();
  if (e->buttons() & Qt::LeftButton) {
    GuardEvent([&] { state_->BaseMouseMove(pos.x(), pos.y()); });
    return;
  }
  TSizingHit hit = state_->SizingAt(pos.x(), pos.y());
  if (hit.kind == TSizingKind::Col)
    viewport()->setCursor(Qt::SplitHCursor);
  else if (hit.kind == TSizingKind::Row)
    viewport()->setCursor(Qt::SplitVCursor);
  else
    viewport()->unsetCursor();
}

// Only the left button's release reaches the state; releases of other buttons are dropped.
void TGridBase::mouseReleaseEvent(QMouseEvent* e) {
  if (!state_ || e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  GuardEvent([&] { state_->BaseMouseUp(pos.x(), pos.y()); });
}

// DrawState depends on focus, so the current cell is repainted when focus comes or goes.
void TGridBase::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  if (state_) InvalidateRange({state_->Col(), state_->Row(), state_->Col(), state_->Row()});
}

void TGridBase::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  if (state_) InvalidateRange({state_->Col(), state_->Row(), state_->Col(), state_->Row()});
}
