// Small marks drawn into one cell from a window's OnGrafOczko handler:
// triangles, dots, a prohibition sign, discs, bars and a cross.
#pragma once
#include "data/limits.h"
#include "platform/canvas.h"

class TCellPainter {
 public:
  TCanvas* Canvas;  // the grid's canvas, not owned
  int Left, Top, Width, Height;

  TCellPainter(TCanvas& canvas, int left, int top, int width, int height)
      : Canvas(&canvas), Left(left), Top(top), Width(width), Height(height) {}

  // align 0: near the left (top) edge, 2: near the right (bottom) edge, else the middle.
  int AlignX(int align, int margin) const;
  int AlignY(int align, int margin) const;

  void DrawDownTriangle(int alignX, int alignY, TColor colour);
  void DrawRightTriangle(int alignX, int alignY, TColor colour);
  void DrawDot(int dx, int dy, int r, TColor colour);
  void DrawNoEntry(int alignX, int alignY, int r);
  void DrawDisc(int alignX, int alignY, int r, TColor colour);
  void DrawBars(int n, TColor colour);
  void DrawCross();
};
