// Where the core's CP1250 texts and stored colours meet Qt: every conversion
// between AnsiString and QString, and between TColor and QColor, goes here.
#pragma once
#include <QColor>
#include <QString>

#include "data/limits.h"
#include "data/text.h"

// Lossless for every byte: the five bytes CP1250 leaves undefined travel as
// the C1 control characters of the same number, as Windows itself maps them.
QString ToQ(const AnsiString& text);
// Characters CP1250 cannot hold become '?'.
AnsiString FromQ(const QString& text);

// A stored colour is 0x00BBGGRR. Values with the high byte 0x80 or 0xFF name a
// system colour by its index; the common ones come from the application's
// palette, the rest (and any other high byte) give black.
QColor ToQColor(TColor colour);
// The RGB of the colour; alpha is dropped, so the high byte is always 0.
TColor FromQColor(const QColor& colour);
