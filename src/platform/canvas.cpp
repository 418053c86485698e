// Painting through a QPainter, and the recording canvas of the tests.
#include "platform/canvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// A grid paints the same short texts over and over (subjects, initials, room
// numbers); shaping a text costs more than drawing it, so one line of text is
// shaped once per font and kept. A pasted text may be thousands of characters
// long, so the cache is bounded in bytes as well as in entries.
struct ShapedLine {
  QList<QGlyphRun> runs;
  int width = 0;
  int height = 0;
};

class ShapedTexts {
 public:
  // By value: the runs are shared, and a line too long to keep has no other home.
  ShapedLine Get(const QString& fontKey, const QFont& font, const QString& text) {
    const QString key = fontKey + QChar(0) + text;
    auto it = lines_.constFind(key);
    if (it != lines_.constEnd()) return *it;
    ShapedLine s;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
      line.setPosition(QPointF(0, 0));
      s.runs = layout.glyphRuns();
      s.width = int(std::ceil(line.naturalTextWidth()));
    }
    s.height = QFontMetrics(font).height();
    const size_t cost = Cost(key, s);
    // Such a line is not painted again and again; keeping it would only push
    // the grid's short texts out.
    if (cost > kMaxEntryBytes) return s;
    if (lines_.size() >= kMaxEntries || bytes_ + cost > kShapedTextCacheMaxBytes) Clear();
    bytes_ += cost;
    lines_.insert(key, s);
    return s;
  }

  void Clear() {
    lines_.clear();
    bytes_ = 0;
  }
  size_t Bytes() const { return bytes_; }

 private:
  // An estimate: the key's characters, each glyph's index and position, the entry.
  static size_t Cost(const QString& key, const ShapedLine& s) {
    size_t glyphs = 0;
    for (const QGlyphRun& run : s.runs) glyphs += size_t(run.glyphIndexes().size());
    return size_t(key.size()) * sizeof(QChar) + glyphs * (sizeof(quint32) + sizeof(QPointF)) +
           sizeof(ShapedLine);
  }

  static constexpr qsizetype kMaxEntries = 8192;
  // About 3,000 characters, wider than any screen.
  static constexpr size_t kMaxEntryBytes = 64 * 1024;
  QHash<QString, ShapedLine> lines_;
  size_t bytes_ = 0;
};

ShapedTexts& Shaped() {
  static ShapedTexts cache;
  static const bool cleared = [] {
    // The shaped glyphs hold fonts, which must go before the application does.
    qAddPostRoutine([] { Shaped().Clear(); });
    return true;
  }();
  (void)cleared;
  return cache;
}

QString WithLineFeeds(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}
}  // namespace

void TPainterCanvas::UsePen() {
  QPen pen(PenColor());
  pen.setWidth(PenWidth());
  pen.setCapStyle(Qt::FlatCap);
  p_.setPen(pen);
}

void TPainterCanvas::FillRect(const QRect& r) {
  if (r.width() > 0 && r.height() > 0) p_.fillRect(r, BrushColor());
}

void TPainterCanvas::Rectangle(const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  UsePen();
  p_.setBrush(BrushColor());
  p_.drawRect(r.adjusted(0, 0, -1, -1));
}

void TPainterCanvas::Ellipse(const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  UsePen();
  p_.setBrush(BrushColor());
  p_.drawEllipse(r.adjusted(0, 0, -1, -1));
}

void TPainterCanvas::Polygon(const QPolygon& points) {
  UsePen();
  p_.setBrush(BrushColor());
  p_.drawPolygon(points);
}

void TPainterCanvas::Line(int x1, int y1, int x2, int y2) {
  // The end point belongs to the next line drawn from it, not to this one.
  if (x1 == x2 && y1 == y2) return;
  if (x1 == x2)
    y2 += y2 > y1 ? -1 : 1;
  else if (y1 == y2)
    x2 += x2 > x1 ? -1 : 1;
  UsePen();
  p_.drawLine(x1, y1, x2, y2);
}

void TPainterCanvas::Text(const QRect& r, const QString& text, int flags) {
  if (text.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
  if (fontSerialSeen_ != FontSerial()) {
    fontSerialSeen_ = FontSerial();
    fontKey_ = Font().key();
  }
  p_.setPen(FontColor());
  const bool mnemonic = (flags & Qt::TextShowMnemonic) && text.contains(QLatin1Char('&'));
  const bool lines = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  // Glyphs shaped for the screen do not suit a printer's resolution.
  if (!mnemonic && !lines && !printer_) {
    // One line that fits needs neither the clip nor a new layout.
    const ShapedLine s = Shaped().Get(fontKey_, Font(), text);
    if (s.width <= r.width() && s.height <= r.height()) {
      int x = r.left();
      if (flags & Qt::AlignRight)
        x = r.left() + r.width() - s.width;
      else if (flags & Qt::AlignHCenter)
        x = r.left() + (r.width() - s.width) / 2;
      for (const QGlyphRun& run : s.runs) p_.drawGlyphRun(QPointF(x, r.top()), run);
      return;
    }
  }
  if (p_.font() != Font()) p_.setFont(Font());
  p_.drawText(r, flags, lines ? WithLineFeeds(text) : text);
}

size_t ShapedTextCacheBytes() { return Shaped().Bytes(); }

// ------------------------------------------------------------ recording

TRecordingCanvas::Op& TRecordingCanvas::Add(Kind k, const QRect& r) {
  Op op;
  op.kind = k;
  op.rect = r;
  op.pen = PenColor();
  op.brush = BrushColor();
  op.fontColor = FontColor();
  op.penWidth = PenWidth();
  ops.push_back(op);
  return ops.back();
}

void TRecordingCanvas::Polygon(const QPolygon& points) {
  Add(Kind::Polygon, points.boundingRect()).points = points;
}

void TRecordingCanvas::Line(int x1, int y1, int x2, int y2) {
  Add(Kind::Line, QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void TRecordingCanvas::Text(const QRect& r, const QString& text, int flags) {
  Op& op = Add(Kind::Text, r);
  op.text = text;
  op.flags = flags;
}

std::vector<QString> TRecordingCanvas::Texts() const {
  std::vector<QString> t;
  for (const Op& op : ops)
    if (op.kind == Kind::Text) t.push_back(op.text);
  return t;
}

std::vector<const TRecordingCanvas::Op*> TRecordingCanvas::TextsIn(const QRect& area) const {
  std::vector<const Op*> t;
  for (const Op& op : ops)
    if (op.kind == Kind::Text && area.contains(op.rect)) t.push_back(&op);
  return t;
}

std::vector<const TRecordingCanvas::Op*> TRecordingCanvas::OfKind(Kind k) const {
  std::vector<const Op*> t;
  for (const Op& op : ops)
    if (op.kind == k) t.push_back(&op);
  return t;
}
