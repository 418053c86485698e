// The rows of a rendered sheet that carry ink, for tests that check a printed
// text shows whole rather than cut by the rectangle it was drawn into.
#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

struct TInkRows {
  int first = -1, last = -1;
  int Height() const { return first < 0 ? 0 : last - first + 1; }
};

// The first run of rows with ink from row `from` down, before row `to`: the
// first line of text there, as a line's glyphs leave no empty row between its
// tallest and its deepest.
inline TInkRows FirstInkRun(const QImage& image, int from, int to) {
  TInkRows run;
  for (int y = from; y < to && y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink) {
      if (run.first < 0) run.first = y;
      run.last = y;
    } else if (run.first >= 0) {
      break;
    }
  }
  return run;
}

// How high the text's ink stands in that font on that device, in its dots.
inline int InkHeight(const QFont& font, const QPaintDevice* device, const QString& text) {
  return QFontMetrics(font, device).tightBoundingRect(text).height();
}
