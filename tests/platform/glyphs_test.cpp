// Button glyphs come by name from the built-in pictures.
#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(Glyphs, NamedPicturesAreThere) {
  for (const char* name : {"INFO", "KONIEC"}) {
    SCOPED_TRACE(name);
    const QPixmap p = glyphs::Glyph(QLatin1String(name));
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(32, 32));
    const QImage img = p.toImage();
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "the corner shows the button through";
    // A pixel inside the drawing is fully opaque.
    EXPECT_EQ(img.pixelColor(16, 20).alpha(), 255);
  }
  // The two names give different pictures, not one image for every name.
  EXPECT_NE(glyphs::Glyph("INFO").toImage(), glyphs::Glyph("KONIEC").toImage());
}

// An unknown name gives a null pixmap, not a fallback picture.
TEST(Glyphs, UnknownNameGivesNoPicture) { EXPECT_TRUE(glyphs::Glyph("NO_SUCH_GLYPH").isNull()); }

}  // namespace
