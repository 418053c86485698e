// Small controls every form shares: the tool panel and its speed buttons
// with named glyphs, the panel's caption and the forms' font.
#pragma once
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QRect>
#include <QToolButton>
#include <functional>

#include "platform/guard.h"

class QEvent;
class QLabel;
class QString;
class QWidget;

// A flat button that never takes the focus (so every key reaches its window),
// with its hint (UTF-8) and its glyph by name (resources/glyphs).
QToolButton* MakeSpeedButton(QWidget* parent, const QRect& place, const char* hint, const char* glyph);
// A window's raised tool panel of a fixed height; without an object name it
// stays unnamed.
QFrame* MakeToolPanel(QWidget* owner, int height, const char* objectName = nullptr);

// One speed button of a window's panel as designed: the window's field that
// holds it, its place, hint, glyph and what a click does.
template <typename W>
struct ToolButton {
  QToolButton* W::*field;
  QRect place;
  const char* hint;
  const char* glyph;
  std::function<void(W&)> click;
};

// Makes the buttons in the table's order, each clicked through the event guard.
template <typename W, size_t N>
void MakeToolButtons(W& window, QWidget* panel, const ToolButton<W> (&buttons)[N]) {
  for (const ToolButton<W>& b : buttons) {
    QToolButton* t = MakeSpeedButton(panel, b.place, b.hint, b.glyph);
    window.*b.field = t;
    QObject::connect(t, &QToolButton::clicked, &window,
                     [w = &window, click = b.click] { GuardEvent([w, &click] { click(*w); }); });
  }
}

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
