// Our grid base: an owner-drawn scroll area over the grid model's base-grid
// state (src/grid/gridstate.h). It paints the cells in view through a
// canvas, scrolls by whole cells, shows the sizing cursor over header lines
// and turns Qt's keys and mouse presses into virtual-key codes, shift sets
// and button numbers for the grid above it. What happens on a key or press
// is decided by the state, or by a subclass overriding KeyDown, KeyPress or
// MouseDown as a grid component does.
#pragma once
#include "platform/guard.h"
#include <QAbstractScrollArea>
#include <functional>
#include <optional>

#include "grid/gridstate.h"
#include "platform/canvas.h"

class QKeyEvent;

namespace gridkeys {
// The virtual-key code of a key event (letters by their upper-case code);
// 0 for a key without one.
unsigned VirtualKey(const QKeyEvent& e);
TShiftState Shift(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
// The character a key types, as the key's own message would bring it:
// none for navigation and function keys and with Alt; Ctrl+letter is its
// control code; Enter 13, Backspace 8, Esc 27.
std::optional<char> TypedChar(const QKeyEvent& e);
// 1 left, 2 right, 3 middle; 0 for any other button.
int Button(Qt::MouseButton b);
}  // namespace gridkeys


class TGridBase : public QAbstractScrollArea, public IGridView {
  Q_OBJECT
 public:
  explicit TGridBase(QWidget* parent = nullptr);

  // Paints every cell of the region (viewport coordinates) onto the canvas.
  void PaintCells(TCanvas& canvas, const QRegion& region);
  // Tests: paint events draw on this canvas instead of the screen.
  void SetPaintOverride(TCanvas* canvas) { override_ = canvas; }

  // IGridView
  void InvalidateRange(const TGridRect& cells) override;
  void InvalidateGrid() override;
  void GeometryChanged() override;
  void CurrentChanged() override;
  bool Showing() const override;

  QSize sizeHint() const override { return {400, 200}; }

 protected:
  // The subclass hands over the state it keeps (it outlives nothing here).
  void AttachState(TGridState& state);
  TGridState& State() const { return *state_; }

  virtual void DrawCell(TCanvas& canvas, int col, int row, const QRect& rect, TGridDrawState drawState);
  // A key with the character it types (if any).
  virtual void HandleKey(unsigned key, TShiftState shift, std::optional<char> typed);
  virtual void MouseDown(int button, TShiftState shift, int x, int y);
  // After the cursor or the selection moved.
  virtual void CursorMoved() {}
  // Before repainting after a geometry change (font, sizes).
  virtual void LayoutChanged() {}

  void paintEvent(QPaintEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void SyncScrollBars();
  void Press(QMouseEvent* e, bool dbl);

  TGridState* state_ = nullptr;
  TCanvas* override_ = nullptr;
  bool syncing_ = false;
};
