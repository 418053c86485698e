/*
 * Shows a document read from a rich-text file in a read-only, screen-sized tool dialog, with a
 * "Więcej nie pokazuj" check box whose state is saved and loaded as one byte. ShowFile decides
 * whether to show, fills the text browser paragraph by paragraph through Fill and then runs the
 * dialog modally. Esc closes it from the dialog itself or, through the event filter, from the
 * browser and the check box.
 */
#include "app/windows/fintro.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>

#include "data/uniwers.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"

TOwned<Tffintro> ffintro;

namespace {
// The system colour of an active window's caption, as a stored colour names it.
constexpr TColor kActiveCaption = 0x80000002;
}  // namespace

// Only a title hint is given with CustomizeWindowHint, so the title bar has no system buttons;
// "Zamknij" and Esc close the dialog.
Tffintro::Tffintro(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ffintro"));
  setWindowTitle(QStringLiteral(" Info"));
  setFont(FormFont());
  QPalette background = palette();
  background.setColor(QPalette::Window, ToQColor(kActiveCaption));
  setPalette(background);
  setAutoFillBackground(true);

  // The whole window, frame included, is the screen less 80 pixels each way;
  // its inner area is what the frame leaves once the window has one.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen 1024×768 is assumed; a 1920×1080 screen gives a 1840×1000 window.
  const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
  const QSize whole = screenSize - QSize(80, 80);
  setFixedSize(whole);

  Panel1 = new QFrame(this);
  CheckBox1 = new QCheckBox(ToQ(PL("Więcej nie pokazuj ...")), Panel1);
  CheckBox1->move(16, 12);
  CheckBox1->adjustSize();
  const ToolButton<Tffintro> buttons[] = {
      {&Tffintro::SpeedButton1, QRect(whole.width() - 48, 4, 32, 32), "Zamknij", "KONIEC",
       &Tffintro::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  RichEdit1 = new QTextBrowser(this);
  RichEdit1->setFrameShape(QFrame::NoFrame);
  RichEdit1->setReadOnly(true);
  // Links in the document are not followed when clicked.
  RichEdit1->setOpenLinks(false);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->document()->setUndoRedoEnabled(false);
  Arrange();
  // The form sees the keys first.
  RichEdit1->installEventFilter(this);
  CheckBox1->installEventFilter(this);

  // In the middle of the screen's available area, frame and all.
  QRect bounds(QPoint(), whole);
  if (screen) bounds.moveCenter(screen->availableGeometry().center());
  // Right and bottom are passed as left + width and top + height, e.g. left 40 and width 1840 give
  // 1880.
  ApplyBounds(*this,
              {bounds.left(), bounds.top(), bounds.left() + whole.width(), bounds.top() + whole.height()});
}

void Tffintro::Arrange() {
  // Panel across the top, browser below it with kMargin on each side.
  Panel1->setGeometry(0, 0, width(), kPanelHeight);
  RichEdit1->setGeometry(kMargin, kPanelHeight + kMargin, width() - 2 * kMargin,
                         height() - kPanelHeight - 2 * kMargin);
}

void Tffintro::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Arrange();
}

Tffintro::~Tffintro() = default;

void Tffintro::ShowFile(const QString& fileName, bool force, bool checkBoxVisible, bool onceOnly,
                        TColor colour) {
  // A once-only call returns after any earlier showing, and an unforced call returns while the
  // check box is ticked.
  if (onceOnly && !notYetShown) return;
  if (!force && CheckBox1->isChecked()) return;
  CheckBox1->setVisible(checkBoxVisible);
  const std::optional<TRtfDocument> doc = ReadRtfFile(QFile::encodeName(fileName).toStdString());
  // What cannot be read is passed over in silence; the next showing tries again.
  if (!doc) return;
  Fill(*doc);
  QPalette view = RichEdit1->palette();
  view.setColor(QPalette::Base, ToQColor(colour));
  RichEdit1->setPalette(view);
  // Cleared only after a successful read, so a file that fails leaves a once-only showing still
  // pending.
  notYetShown = 0;
  RichEdit1->setFocus();
  // Blocks until the dialog is closed.
  modal::Exec(*this);
}

void Tffintro::Fill(const TRtfDocument& doc) {
  QTextDocument* text = RichEdit1->document();
  text->clear();
  QTextCursor cursor(text);
  cursor.beginEditBlock();
  for (size_t p = 0; p < doc.size(); ++p) {
    // Twips to pixels at 96 per inch.
    QTextBlockFormat spacing;
    // 1440 twips per inch divided by 96 pixels gives 15: 240 twips become 16 pixels.
    spacing.setTopMargin(doc[p].spaceBefore / 15.0);
    spacing.setBottomMargin(doc[p].spaceAfter / 15.0);
    // The cleared document already holds one block, so the first paragraph reuses it and each
    // later one inserts a new block.
    if (p > 0)
      cursor.insertBlock(spacing, QTextCharFormat());
    else
      cursor.setBlockFormat(spacing);
    for (const TRtfRun& run : doc[p].runs) {
      QTextCharFormat format;
      format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.italic);
      // Half-points halved: 24 gives 12 pt; 0 keeps the default size.
      if (run.halfPoints > 0) format.setFontPointSize(run.halfPoints / 2.0);
      cursor.insertText(QString::fromUtf8(run.text.data(), qsizetype(run.text.size())), format);
    }
  }
  cursor.endEditBlock();
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->verticalScrollBar()->setValue(0);
}

// One byte, non-zero meaning checked; it must be read where SaveSettings wrote it.
void Tffintro::LoadSettings(TStream& s) { CheckBox1->setChecked(ReadU8(s) != 0); }

void Tffintro::SaveSettings(TStream& s) const { WriteU8(s, CheckBox1->isChecked() ? 1 : 0); }

void Tffintro::FormKeyDown(int key) {
  if (key == Qt::Key_Escape) close();
}

void Tffintro::SpeedButton1Click() { close(); }

bool Tffintro::eventFilter(QObject* watched, QEvent* e) {
  // Consuming Esc here keeps the browser and the check box from handling it first.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    GuardEvent([this] { FormKeyDown(Qt::Key_Escape); });
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Tffintro::keyPressEvent(QKeyEvent* e) {
  // Esc on the dialog itself is routed to FormKeyDown instead of QDialog's own handling.
  if (e->key() == Qt::Key_Escape) {
    GuardEvent([this] { FormKeyDown(Qt::Key_Escape); });
    return;
  }
  QDialog::keyPressEvent(e);
}
