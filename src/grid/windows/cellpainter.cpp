/*
 * Draws small marks into one cell rectangle held by TCellPainter. The triangles, the no-entry sign
 * and the disc find their centre through AlignX/AlignY, which turn an alignment code and a margin
 * into a pixel inside Left/Top/Width/Height. DrawDot offsets from the top-left corner instead, and
 * DrawBars and DrawCross span the whole cell. Each mark sets the canvas brush and draws a filled
 * shape. DrawNoEntry and DrawCross restore the pen colour they found; the other marks leave the
 * brush changed, and DrawBars also leaves the pen changed.
 */
#include "grid/windows/cellpainter.h"

#include <algorithm>

#include "platform/qtext.h"

// The extra pixel keeps a shape of radius margin off the border. For example, with Left 10, Width
// 40 and margin 7, align 0 gives 18, align 2 gives 42 and any other value gives 30.
int TCellPainter::AlignX(int align, int margin) const {
  if (align == 0) return Left + margin + 1;
  if (align == 2) return Left + Width - margin - 1;
  return Left + Width / 2;
}

int TCellPainter::AlignY(int align, int margin) const {
  if (align == 0) return Top + margin + 1;
  if (align == 2) return Top + Height - margin - 1;
  return Top + Height / 2;
}

void TCellPainter::DrawDownTriangle(int alignX, int alignY, TColor colour) {
  // The triangle runs from cy-7 (base) to cy (apex), so the +3 places it at AlignY-4..AlignY+3,
  // around the aligned point.
  const int cx = AlignX(alignX, 7), cy = AlignY(alignY, 7) + 3;
  Canvas->SetBrushColor(ToQColor(colour));
  Canvas->Polygon(QPolygon({QPoint(cx - 7, cy - 7), QPoint(cx + 7, cy - 7), QPoint(cx, cy)}));
}

void TCellPainter::DrawRightTriangle(int alignX, int alignY, TColor colour) {
  const int cx = AlignX(alignX, 7), cy = AlignY(alignY, 7);
  Canvas->SetBrushColor(ToQColor(colour));
  Canvas->Polygon(QPolygon({QPoint(cx + 6, cy), QPoint(cx - 1, cy - 6), QPoint(cx - 1, cy + 6)}));
}

void TCellPainter::DrawDot(int dx, int dy, int r, TColor colour) {
  const int x = Left + dx, y = Top + dy;
  Canvas->SetBrushColor(ToQColor(colour));
  Canvas->Ellipse(QRect(x - r, y - r, 2 * r, 2 * r));
}

void TCellPainter::DrawNoEntry(int alignX, int alignY, int r) {
  const int cx = AlignX(alignX, r), cy = AlignY(alignY, r);
  const QColor pen = Canvas->PenColor();
  const QColor red = ToQColor(kRed);
  Canvas->SetPenColor(red);
  Canvas->SetBrushColor(red);
  Canvas->Ellipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
  Canvas->SetBrushColor(ToQColor(kWhite));
  Canvas->Rectangle(QRect(cx - r + 1, cy - 3, 2 * r - 2, 6));
  Canvas->SetPenColor(pen);
}

void TCellPainter::DrawDisc(int alignX, int alignY, int r, TColor colour) {
  const int cx = AlignX(alignX, r), cy = AlignY(alignY, r);
  Canvas->SetBrushColor(ToQColor(colour));
  Canvas->Ellipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
}

void TCellPainter::DrawBars(int n, TColor colour) {
  // At most 20 bars, stacked up from the bottom edge, each Height/20 tall and inset by a tenth of
  // the width on both sides. For example, Height 60 and n 25 draw 20 bars of 3 pixels, each topped
  // by an aqua line.
  const int bars = std::min(n, 20);
  const int h = Height / 20;
  const int x1 = Left + Width / 10, x2 = Left + Width - Width / 10;
  for (int i = 0; i < bars; ++i) {
    const int top = Top + Height - (i + 1) * h;
    Canvas->SetBrushColor(ToQColor(colour));
    Canvas->FillRect(QRect(x1, top, x2 - x1, h));
    Canvas->SetPenColor(ToQColor(kAqua));  // and left so
    Canvas->Line(x1, top, x2, top);
  }
}

void TCellPainter::DrawCross() {
  const QColor pen = Canvas->PenColor();
  Canvas->SetPenColor(Qt::black);
  Canvas->Line(Left, Top, Left + Width, Top + Height);
  Canvas->Line(Left, Top + Height, Left + Width, Top);
  Canvas->SetPenColor(pen);
}
