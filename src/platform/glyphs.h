// Named button pictures of the program's own, built in from resources/glyphs
// (<NAME>.xpm or <NAME>.png). A window asks for its glyphs by name; adding a
// picture is dropping its file into that folder.
#pragma once
#include <QPixmap>
#include <QString>

namespace glyphs {

// The picture of that name; a null pixmap when there is none.
QPixmap Glyph(const QString& name);

}  // namespace glyphs
