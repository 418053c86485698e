/*
 * Builds the pieces every form shares: tool panels, speed buttons, captions, the column layout,
 * the font and the Esc/F1 key preview. Each Make function creates its widget under the given
 * parent, which then owns it, and returns it for the caller to keep.
 */
#include "platform/controls.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/text.h"
#include "platform/glyphs.h"
#include "platform/help.h"
#include "platform/qtext.h"

QToolButton* MakeSpeedButton(QWidget* parent, const QRect& place, const char* hint, const char* glyph) {
  auto* b = new QToolButton(parent);
  b->setGeometry(place);
  b->setToolTip(ToQ(PL(hint)));
  b->setIcon(QIcon(glyphs::Glyph(QLatin1String(glyph))));
  // Leaves 2 pixels on each side, so a 24x24 place gets a 20x20 icon.
  b->setIconSize(place.size() - QSize(4, 4));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QFrame* MakeToolPanel(QWidget* owner, int height, const char* objectName) {
  auto* panel = new QFrame(owner);
  if (objectName) panel->setObjectName(QString::fromLatin1(objectName));
  panel->setFixedHeight(height);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

QLabel* MakePanelCaption(QWidget* panel, const QString& text, const char* objectName, int pixelSize,
                         bool bold, const QColor& colour) {
  auto* label = new QLabel(text, panel);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Ignored horizontally, so the text's width never asks the panel for room; the label takes what
  // the layout gives it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (pixelSize > 0 || bold) {
    QFont f = label->font();
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    // Runs even when only a pixel size is given, so the caption is then explicitly not bold.
    f.setBold(bold);
    label->setFont(f);
  }
  if (colour.isValid()) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
  }
  return label;
}

void StackPanelAndGrid(QWidget& form, QWidget* top, QWidget* grid, QWidget* bottom) {
  // The form must have no layout yet. The grid's stretch of 1 gives it all the height the panels
  // leave.
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(grid, 1);
  if (bottom) layout->addWidget(bottom);
}

QFont FormFont() {
  QFont font;
  // Families are tried in this order, and the first one installed wins.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

bool CloseOrHelpKey(QWidget& form, QEvent* event, int helpContext) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Modifiers are not checked, so Shift+Esc also closes.
  if (key == Qt::Key_Escape) {
    form.close();
    return true;
  }
  if (key == Qt::Key_F1) {
    help::ShowContext(helpContext);
    return true;
  }
  return false;
}
