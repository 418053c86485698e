// Texts and colours where they cross into Qt.
#include "platform/qtext.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(QText, EveryByteSurvivesTheTripThroughQString) {
  AnsiString all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString q = ToQ(all);
  EXPECT_EQ(q.size(), 256);  // one character per byte, NUL included
  EXPECT_EQ(FromQ(q), all);
}

TEST(QText, PolishLettersBecomeTheirUnicodeLetters) {
  const AnsiString bytes = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  const QString letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  EXPECT_EQ(ToQ(bytes), letters);
  EXPECT_EQ(FromQ(letters), bytes);
  EXPECT_EQ(ToQ(PL("Błąd w programie")), QString::fromUtf8("Błąd w programie"));
}

TEST(QText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    AnsiString expected;
  } cases[] = {
      {"日本", "??"},
      {"a\xF0\x9F\x98\x80z", "a?z"},  // a character beyond the BMP is one '?', not two
      {"\xC2\x80", "?"},              // a C1 control that CP1250 spends on the euro sign
      {"\xE2\x82\xAC", "\x80"},       // the euro sign itself
      {"\xC3\xBC", "\xFC"},           // ü is in the code page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FromQ(QString::fromUtf8(c.utf8)), c.expected);
  }
}

TEST(QText, StoredColoursAreBlueGreenRed) {
  struct Case {
    TColor stored;
    QColor colour;
  } cases[] = {
      {kRed, QColor(255, 0, 0)},
      {kGreen, QColor(0, 255, 0)},
      {0xFF0000, QColor(0, 0, 255)},
      {kYellow, QColor(255, 255, 0)},
      {kWhite, QColor(255, 255, 255)},
      {0, QColor(0, 0, 0)},
      {0x123456, QColor(0x56, 0x34, 0x12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ToQColor(c.stored), c.colour);
    EXPECT_EQ(FromQColor(c.colour), c.stored);
  }
  EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12, 0x80)), 0x123456u);  // alpha never reaches the high byte
}

TEST(QText, SystemColoursComeFromThePalette) {
  const QPalette pal = QGuiApplication::palette();
  struct Case {
    TColor stored;
    QColor colour;
  } cases[] = {
      {0x80000005, pal.color(QPalette::Active, QPalette::Base)},         // window background
      {0xFF000005, pal.color(QPalette::Active, QPalette::Base)},         // the same, newer numbering
      {0x80000008, pal.color(QPalette::Active, QPalette::Text)},         // window text
      {0x8000000F, pal.color(QPalette::Active, QPalette::Button)},       // button face
      {0x80000012, pal.color(QPalette::Active, QPalette::ButtonText)},   // button text
      {0x8000000D, pal.color(QPalette::Active, QPalette::Highlight)},    // selection
      {0x80000018, pal.color(QPalette::Active, QPalette::ToolTipBase)},  // hint background
      {0x800000FF, QColor(Qt::black)},                                   // no such system colour
      {0x1FFFFFFF, QColor(Qt::black)},                                   // "none"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ToQColor(c.stored), c.colour);
  }
}

}  // namespace
