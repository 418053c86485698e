/*
 * Converts between the core's CP1250 bytes and Qt's UTF-16 strings through the cp1250 table, and
 * between stored TColor values and QColor. System colour indexes are resolved against the
 * application's palette at call time, so a palette change alters what a stored system colour
 * shows. Text goes byte by byte in both directions, so lengths match except where a QString holds
 * characters outside the BMP.
 */
#include "platform/qtext.h"

#include <QGuiApplication>
#include <QPalette>

#include "data/cp1250.h"

namespace {
// The core table already gives the five undefined bytes their own C1 code
// point, so every byte survives the trip through QString.
char32_t ByteToCodePoint(unsigned char b) { return cp1250::ToUnicode(b); }
// The reverse lookup through the same table, one byte for each code point.
unsigned char CodePointToByte(char32_t cp) { return cp1250::FromUnicode(cp); }

// System colour indexes as the stored values number them.
enum SystemColour {
  kScrollBar = 0,
  kBackground = 1,
  kActiveCaption = 2,
  kMenu = 4,
  kWindow = 5,
  kWindowFrame = 6,
  kMenuText = 7,
  kWindowText = 8,
  kCaptionText = 9,
  kHighlight = 13,
  kHighlightText = 14,
  kBtnFace = 15,
  kBtnShadow = 16,
  kGrayText = 17,
  kBtnText = 18,
  kBtnHighlight = 20,
  k3DDkShadow = 21,
  k3DLight = 22,
  kInfoText = 23,
  kInfoBk = 24,
};

// Unlisted indexes (3, 10 to 12, 19, and anything above 24) fall to black, and several indexes
// share one palette role: 0, 4 and 15 all give Button.
QColor SystemToQColor(int index) {
  const QPalette pal = QGuiApplication::palette();
  switch (index) {
    case kWindow:
      return pal.color(QPalette::Active, QPalette::Base);
    case kWindowText:
      return pal.color(QPalette::Active, QPalette::Text);
    case kWindowFrame:
      return pal.color(QPalette::Active, QPalette::Shadow);
    case kMenu:
    case kScrollBar:
    case kBtnFace:
      return pal.color(QPalette::Active, QPalette::Button);
    case kMenuText:
    case kBtnText:
      return pal.color(QPalette::Active, QPalette::ButtonText);
    case kBackground:
      return pal.color(QPalette::Active, QPalette::Window);
    case kActiveCaption:
    case kHighlight:
      return pal.color(QPalette::Active, QPalette::Highlight);
    case kCaptionText:
    case kHighlightText:
      return pal.color(QPalette::Active, QPalette::HighlightedText);
    case kBtnShadow:
      return pal.color(QPalette::Active, QPalette::Mid);
    case k3DDkShadow:
      return pal.color(QPalette::Active, QPalette::Dark);
    case kBtnHighlight:
      return pal.color(QPalette::Active, QPalette::Light);
    case k3DLight:
      return pal.color(QPalette::Active, QPalette::Midlight);
    case kGrayText:
      // Grey text is the disabled group's text colour, not an active-group role.
      return pal.color(QPalette::Disabled, QPalette::Text);
    case kInfoText:
      return pal.color(QPalette::Active, QPalette::ToolTipText);
    case kInfoBk:
      return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default:
      return QColor(Qt::black);
  }
}
}  // namespace

QString ToQ(const AnsiString& text) {
  QString out;
  out.reserve(qsizetype(text.size()));
  // Every CP1250 character lies in the BMP: one QChar per byte.
  for (unsigned char b : text) out.append(QChar(char16_t(ByteToCodePoint(b))));
  return out;
}

AnsiString FromQ(const QString& text) {
  AnsiString out;
  out.reserve(size_t(text.size()));
  // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one byte rather than two.
  for (char32_t cp : text.toUcs4()) out += static_cast<char>(CodePointToByte(cp));
  return out;
}

// For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33, while 0x8000000F takes index
// 15, the palette's Button colour.
QColor ToQColor(TColor colour) {
  const uint32_t high = colour >> 24;
  if (high == 0) return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  if (high == 0x80 || high == 0xFF) return SystemToQColor(int(colour & 0xFFFFFF));
  return QColor(Qt::black);
}

TColor FromQColor(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}
