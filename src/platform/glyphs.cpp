/*
 * Looks up a named glyph in the built-in :/glyphs resources, trying .xpm before .png; a missing
 * one logs a warning and yields a null pixmap.
 */
#include "platform/glyphs.h"

#include <QFile>
#include <QtGlobal>

namespace glyphs {

QPixmap Glyph(const QString& name) {
  for (const char* ext : {".xpm", ".png"}) {
    const QString path = QStringLiteral(":/glyphs/") + name + QLatin1String(ext);
    if (QFile::exists(path)) return QPixmap(path);
  }
  qWarning("no glyph named %s", qPrintable(name));
  return QPixmap();
}

}  // namespace glyphs
