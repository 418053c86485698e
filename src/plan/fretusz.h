// The retouch note editor "Retusz": the free text one cell of a class,
// teacher or room shows in place of its lessons at one slot. A small modal
// window; every way of closing it but Esc stores what the memo shows.
#pragma once
#include <QDialog>
#include <cstdint>

#include "data/limits.h"
#include "data/text.h"
#include "platform/owned.h"

class QFrame;
class QPlainTextEdit;
class QToolButton;
class TNewRetusz;

class Tffretusz : public QDialog {
  Q_OBJECT

 public:
  explicit Tffretusz(QWidget* parent = nullptr);

  // The data file keeps a note as a short string.
  static constexpr int kMaxNoteBytes = 127;

  QFrame* Panel1;
  QToolButton* SpeedButton2;  // "Wyczyść"
  QToolButton* SpeedButton1;  // "Zamknij"
  QPlainTextEdit* Memo1;

  uint8_t cancelled = 0;
  IndexKind kind = IndexKind::Teacher;  // a teacher's, class's or room's note
  uint8_t index = 0;
  uint32_t slot = 0;
  int HelpContext = 1000;

  // Edits the note of resource (kind, index) at the slot, offering
  // defaultText (the cell's first strip as painted) when it has none. Returns
  // when the window has closed; the note changed, if at all, in one edit scope.
  void Edit(IndexKind kind, const AnsiString& defaultText, uint8_t index, uint32_t slot);

  // The memo's text as the note stores it: lines joined by CR LF, CP1250.
  AnsiString NoteText() const;

  void SpeedButton2Click();
  void SpeedButton1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString lastFitting_;
  // Undoes a change that would make the note longer than the file keeps it.
  void KeepWithinLimit();
};

// The notes of resource (kind, index), or null when there is none such.
TNewRetusz* NotesOf(IndexKind kind, uint8_t index);

extern TOwned<Tffretusz> ffretusz;
