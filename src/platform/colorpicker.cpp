/*
 * Paints the palette as a grid of equal cells and turns presses into palette indexes. CellRect and
 * IndexAt use the same integer cell size, so painting and hit testing agree. Pixels left over by
 * the division at the right and bottom belong to no cell. The setters and presses change the two
 * indexes and repaint, and only a press that picks a colour calls OnClick.
 */
#include "platform/colorpicker.h"

#include <QMouseEvent>
#include <QPainter>

#include "grid/palette.h"
#include "platform/gridbase.h"
#include "platform/qtext.h"

// Any column count but 8 becomes 4, and the rows follow from the palette size.
TColorPicker::TColorPicker(QWidget* parent, int columns)
    : QWidget(parent), columns_(columns == 8 ? 8 : 4), rows_(kPaletteSize / (columns == 8 ? 8 : 4)) {}

void TColorPicker::SetForegroundIndex(int i) {
  if (i < 0 || i >= kPaletteSize) return;
  foreground_ = i;
  update();
}

void TColorPicker::SetBackgroundIndex(int i) {
  if (i < 0 || i >= kPaletteSize) return;
  background_ = i;
  update();
}

QRect TColorPicker::CellRect(int index) const {
  const int w = width() / columns_, h = height() / rows_;
  return QRect((index % columns_) * w, (index / columns_) * h, w, h);
}

int TColorPicker::IndexAt(const QPoint& p) const {
  const int w = width() / columns_, h = height() / rows_;
  // A zero cell size, when the widget is smaller than the grid, would divide by zero below.
  // Example: width 83 with 4 columns gives 20-pixel cells, so x = 81 yields column 4 and therefore
  // -1.
  if (w <= 0 || h <= 0 || p.x() < 0 || p.y() < 0) return -1;
  const int c = p.x() / w, r = p.y() / h;
  if (c >= columns_ || r >= rows_) return -1;
  return r * columns_ + c;
}

QSize TColorPicker::sizeHint() const { return {columns_ * 20, rows_ * 20}; }

void TColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < kPaletteSize; ++i) {
    const QRect r = CellRect(i);
    p.fillRect(r, ToQColor(kPalette[size_t(i)]));
    p.setPen(Qt::gray);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // The chosen colours are framed in a colour that shows on them.
  auto mark = [&](int i, const QString& label) {
    const QRect r = CellRect(i);
    const TColor c = kPalette[size_t(i)];
    // The three low bytes summing under 384 count as dark. For example, 0x80 in each sums to 384,
    // which is not dark, so the frame is black.
    const bool dark = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) < 384;
    p.setPen(dark ? Qt::white : Qt::black);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.drawText(r, Qt::AlignCenter, label);
  };
  if (foreground_ == background_) {
    mark(foreground_, QStringLiteral("FB"));
  } else {
    mark(foreground_, QStringLiteral("FG"));
    mark(background_, QStringLiteral("BG"));
  }
}

void TColorPicker::mousePressEvent(QMouseEvent* e) {
  const int i = IndexAt(e->position().toPoint());
  if (i < 0) return;
  if (e->button() == Qt::LeftButton)
    foreground_ = i;
  else if (e->button() == Qt::RightButton && backgroundSelection_)
    background_ = i;
  else
    return;
  update();
  if (OnClick) GuardEvent(OnClick);
}
