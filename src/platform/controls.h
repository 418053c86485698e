// Small controls every form shares: the speed button with a named glyph, the
// tool panel's caption and the forms' font.
#pragma once
#include <QColor>
#include <QFont>
#include <QRect>

class QEvent;
class QLabel;
class QString;
class QToolButton;
class QWidget;

// A flat button that never takes the focus (so every key reaches its window),
// with its hint (UTF-8) and its glyph by name (resources/glyphs).
QToolButton* MakeSpeedButton(QWidget* parent, const QRect& place, const char* hint, const char* glyph);
// A tool panel's right-justified caption: a long text is cut, as a panel cuts
// it, and never widens the window. A pixel size of 0 keeps the form's font;
// an invalid colour keeps the text colour.
QLabel* MakePanelCaption(QWidget* panel, const QString& text, const char* objectName, int pixelSize = 0,
                         bool bold = false, const QColor& colour = QColor());
// A form's column: the tool panel on top, the grid taking the height left,
// and an optional panel under it, edge to edge.
void StackPanelAndGrid(QWidget& form, QWidget* top, QWidget* grid, QWidget* bottom = nullptr);
// The data windows' key preview: Esc closes the form, F1 asks for its help
// topic. True when the event was one of those keys (it is consumed then).
bool CloseOrHelpKey(QWidget& form, QEvent* event, int helpContext);
// The forms' font: "MS Sans Serif" 11 pixels high, or the nearest face of like
// width there is, so the longest texts stay clear of the buttons.
QFont FormFont();
