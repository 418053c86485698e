// The painting surface the grid and the windows' cell marks draw on: a small
// state (font, font colour, pen, brush) and a handful of shapes. One
// implementation paints through a QPainter (screen, printer, image); the
// recording one keeps every call so tests can read what was painted.
//
// Rectangles are QRects as Qt counts them (x, y, width, height), so a cell
// whose right edge is exclusive is QRect(left, top, right - left, bottom - top).
#pragma once
#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cstddef>
#include <vector>

class QPainter;

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual bool IsPrinter() const { return false; }

  const QFont& Font() const { return font_; }
  void SetFont(const QFont& f) {
    if (f == font_) return;
    font_ = f;
    ++fontSerial_;
  }
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& c) { fontColor_ = c; }
  QColor PenColor() const { return penColor_; }
  void SetPenColor(const QColor& c) { penColor_ = c; }
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int w) { penWidth_ = w < 1 ? 1 : w; }
  QColor BrushColor() const { return brushColor_; }
  void SetBrushColor(const QColor& c) { brushColor_ = c; }

  // The rectangle filled with the brush, no outline.
  virtual void FillRect(const QRect& r) = 0;
  // Outlined with the pen, filled with the brush.
  virtual void Rectangle(const QRect& r) = 0;
  virtual void Ellipse(const QRect& r) = 0;
  virtual void Polygon(const QPolygon& points) = 0;
  // From (x1, y1) to (x2, y2) with the pen; the end point itself is not drawn.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Text in the font and font colour, clipped to r. flags: Qt alignment,
  // Qt::TextShowMnemonic; lines break only at the text's own line feeds.
  virtual void Text(const QRect& r, const QString& text, int flags) = 0;

 protected:
  unsigned FontSerial() const { return fontSerial_; }  // changes with every new font

 private:
  QFont font_;
  unsigned fontSerial_ = 0;
  QColor fontColor_ = Qt::black;
  QColor penColor_ = Qt::black;
  int penWidth_ = 1;
  QColor brushColor_ = Qt::white;
};

class TPainterCanvas : public TCanvas {
 public:
  explicit TPainterCanvas(QPainter& painter, bool printer = false) : p_(painter), printer_(printer) {}
  bool IsPrinter() const override { return printer_; }
  void FillRect(const QRect& r) override;
  void Rectangle(const QRect& r) override;
  void Ellipse(const QRect& r) override;
  void Polygon(const QPolygon& points) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Text(const QRect& r, const QString& text, int flags) override;

 private:
  void UsePen();
  QPainter& p_;
  bool printer_;
  unsigned fontSerialSeen_ = ~0u;
  QString fontKey_;
};

// TPainterCanvas keeps the lines of text it shaped for the screen; whatever
// is painted, they take at most this many bytes (an estimate of the glyphs and
// keys held). ShapedTextCacheBytes() is the estimate now, for tests and
// measurements.
inline constexpr size_t kShapedTextCacheMaxBytes = size_t(8) << 20;
size_t ShapedTextCacheBytes();

class TRecordingCanvas : public TCanvas {
 public:
  enum class Kind { Fill, Rectangle, Ellipse, Polygon, Line, Text };
  struct Op {
    Kind kind;
    QRect rect;  // the shape's rectangle; for a line its two points as corners
    QPolygon points;
    QString text;
    int flags = 0;
    QColor pen, brush, fontColor;
    int penWidth = 1;
  };
  std::vector<Op> ops;

  explicit TRecordingCanvas(bool printer = false) : printer_(printer) {}
  bool IsPrinter() const override { return printer_; }
  void FillRect(const QRect& r) override { Add(Kind::Fill, r); }
  void Rectangle(const QRect& r) override { Add(Kind::Rectangle, r); }
  void Ellipse(const QRect& r) override { Add(Kind::Ellipse, r); }
  void Polygon(const QPolygon& points) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Text(const QRect& r, const QString& text, int flags) override;

  void Clear() { ops.clear(); }
  // The texts drawn, in order, and those drawn inside a rectangle.
  std::vector<QString> Texts() const;
  std::vector<const Op*> TextsIn(const QRect& area) const;
  std::vector<const Op*> OfKind(Kind k) const;

 private:
  Op& Add(Kind k, const QRect& r);
  bool printer_;
};
