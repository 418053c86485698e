/*
 * Edits one retouch note of a teacher, class or room at one slot in a modal memo, and writes it
 * back only when it differs from what is stored. Edit finds the notes through NotesOf and seeds
 * the memo with the stored text or the caller's default, cut by Fitting. It then runs the dialog,
 * fetches the notes again and stores the CR LF form of the memo inside one TEditScope. While the
 * dialog is open, KeepWithinLimit reverts any change that would exceed kMaxNoteBytes, with
 * lastFitting_ as the last accepted text. Esc sets cancelled through the event filter and
 * keyPressEvent, so Edit returns without storing.
 */
#include "plan/fretusz.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include "data/colours.h"
#include "data/dysp.h"
#include "data/notify.h"
#include "data/period.h"
#include "data/resources.h"
#include "data/school.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"

TOwned<Tffretusz> ffretusz;

namespace {

// Rewrites each LF as CR LF and drops every CR already present, so "a\r\nb" and "a\nb" both become
// "a\r\nb"; the extra reserve leaves room for a few inserted CRs.
AnsiString WithCrLf(const QString& memo) {
  AnsiString t = FromQ(memo);
  AnsiString out;
  out.reserve(t.size() + 8);
  for (char ch : t) {
    if (ch == '\n') out += '\r';
    if (ch != '\r') out += ch;
  }
  return out;
}

// The longest start of t the file keeps, never splitting a CR LF.
AnsiString Fitting(const AnsiString& t) {
  if (t.size() <= size_t(Tffretusz::kMaxNoteBytes)) return t;
  size_t n = size_t(Tffretusz::kMaxNoteBytes);
  // With kMaxNoteBytes 127, a text whose 127th byte is the CR of a CR LF is cut to 126 bytes, so
  // the pair is dropped whole rather than split.
  if (t[n - 1] == '\r') --n;
  return t.substr(0, n);
}

}  // namespace

// Each branch checks that the list exists and that index is inside it before taking the address;
// Subject and any other kind give null.
TNewRetusz* NotesOf(IndexKind kind, uint8_t index) {
  switch (kind) {
    case IndexKind::Teacher:
      return Nauczle && index < Nauczle->Count() ? &(*Nauczle)[index].retusz : nullptr;
    case IndexKind::Class:
      return Oddzialy && index < Oddzialy->Count() ? &(*Oddzialy)[index].retusz : nullptr;
    case IndexKind::Room:
      return Sale && index < Sale->Count() ? &(*Sale)[index].retusz : nullptr;
    default:
      return nullptr;
  }
}

Tffretusz::Tffretusz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ffretusz"));
  setWindowTitle(ToQ(PL("Retusz")));
  setFont(FormFont());
  setGeometry(261, 98, 130, 154);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, 130, 49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  // "Wyczyść" empties the memo, a change KeepWithinLimit always accepts; "Zamknij" accepts the
  // dialog, so Edit goes on to store the text.
  const ToolButton<Tffretusz> buttons[] = {
      {&Tffretusz::SpeedButton2, QRect(8, 8, 32, 32), "Wyczyść", "PROG", &Tffretusz::SpeedButton2Click},
      {&Tffretusz::SpeedButton1, QRect(40, 8, 32, 32), "Zamknij", "KONIEC", &Tffretusz::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(0, 49, 130, 154 - 49);
  // Without wrapping, each visible line is one stored line; Tab moves focus instead of being typed
  // into the note.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(true);
  QPalette pal = Memo1->palette();
  pal.setColor(QPalette::Base, ToQColor(kAqua));
  Memo1->setPalette(pal);
  // The filter sees Esc and F1 before the memo can consume them.
  Memo1->installEventFilter(this);
  // Every change, typed or pasted, passes through the limit check.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { KeepWithinLimit(); });
  Memo1->setFocus();
}

void Tffretusz::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Panel1->setGeometry(0, 0, width(), 49);
  // The max keeps the memo's height from going negative when the dialog is shorter than the panel.
  Memo1->setGeometry(0, 49, width(), std::max(0, height() - 49));
}

void Tffretusz::Edit(IndexKind k, const AnsiString& defaultText, uint8_t i, uint32_t m) {
  kind = k;
  index = i;
  slot = m;
  TNewRetusz* notes = NotesOf(k, i);
  // kind, index and slot are recorded even when Edit then returns without showing the window for a
  // missing resource, a missing period or a slot past it.
  if (!notes || !Dni || m >= Dni->totalSlots) return;
  AnsiString start;
  // A failed read and an empty note both fall back to the offered text.
  if (!notes->GetText(start, m) || start.empty()) start = defaultText;
  start = Fitting(start);
  {
    // Blocking signals keeps KeepWithinLimit from comparing the new text with the previous note's
    // lastFitting_, which is set right after from what the memo holds.
    const QSignalBlocker quiet(Memo1);
    Memo1->setPlainText(ToQ(start));
  }
  lastFitting_ = Memo1->toPlainText();
  Memo1->moveCursor(QTextCursor::End);
  Memo1->setFocus();
  // Only Esc sets cancelled, so it is cleared before each run of the dialog.
  cancelled = 0;
  modal::Exec(*this);
  if (cancelled) return;

  // The window may have outlived its school only in tests; look again.
  notes = NotesOf(k, i);
  if (!notes) return;
  const AnsiString t = Fitting(NoteText());
  AnsiString before;
  // A note that cannot be read counts as empty, so closing with an empty memo over no note stores
  // nothing.
  if (!notes->GetText(before, m)) before.clear();
  if (t == before) return;
  // SetText and the Notes change notice go out within this one edit scope.
  TEditScope edit;
  notes->SetText(t, m);
  edit.Changed(TChange::Notes, TEditScope::Direct);
}

AnsiString Tffretusz::NoteText() const { return WithCrLf(Memo1->toPlainText()); }

void Tffretusz::SpeedButton2Click() { Memo1->clear(); }

void Tffretusz::SpeedButton1Click() { accept(); }

void Tffretusz::KeepWithinLimit() {
  const QString now = Memo1->toPlainText();
  // Length is measured in the stored CR LF form, so each line break costs two bytes of the limit.
  if (WithCrLf(now).size() <= size_t(kMaxNoteBytes)) {
    lastFitting_ = now;
    return;
  }
  // Typed or pasted past the limit: the text goes back to what it was, the
  // cursor to where the change began.
  const int at = std::max(0, Memo1->textCursor().position() - int(now.size() - lastFitting_.size()));
  // Blocking signals stops setPlainText from calling this method again.
  const QSignalBlocker quiet(Memo1);
  Memo1->setPlainText(lastFitting_);
  QTextCursor c = Memo1->textCursor();
  // The clamp keeps the cursor inside the restored text.
  c.setPosition(std::min(at, int(lastFitting_.size())));
  Memo1->setTextCursor(c);
}

bool Tffretusz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc goes to keyPressEvent so it sets cancelled just as it does when the dialog itself has
    // focus.
    if (key->key() == Qt::Key_Escape) {
      keyPressEvent(key);
      return true;
    }
    // F1 opens help at this dialog's HelpContext.
    if (key->key() == Qt::Key_F1) {
      help::ShowContext(HelpContext);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tffretusz::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    cancelled = 1;
    reject();
    return;
  }
  // Enter belongs to the memo (a new line), never to a default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
