// The error window: one numbered message in white on red, a button for the
// message's help topic and a button that closes it, and under them what
// happened to a file, whole, when the message has such a detail. It is the
// program's error reporter: every EKeltoError shows here, modally.
#pragma once
#include <QDialog>

#include "data/fpl_err.h"
#include "platform/owned.h"

class QLabel;
class QTextEdit;
class QToolButton;

class Tffpl_err : public QDialog, public IErrorReporter {
  Q_OBJECT

 public:
  explicit Tffpl_err(QWidget* parent = nullptr);
  // Stops being the error reporter, if it was.
  ~Tffpl_err() override;

  // Puts the message into the window and, unless the window is already open,
  // shows it modally until the user closes it. An open window only takes the
  // new text and topic.
  void ShowError(int code, const AnsiString& text, int helpTopic) override;
  void SetDetail(const std::string& reason) override;

  QLabel* tekst;
  QTextEdit* detail;          // what happened to a file, when there is a detail; read-only, selectable
  QToolButton* SpeedButton1;  // "Skomentuj": help on the message
  QToolButton* SpeedButton2;  // "Zamknij"
  int errorHelpContext = 0;   // help topic of the message shown last
  int HelpContext = 0;        // the window's own topic, asked for by F1

  void FormClick();
  void SpeedButton1Click();

  static constexpr QSize kDesigned{567, 48};  // the window with no detail

 private:
  void FitToDetail();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// The one error window of the program, created at start-up right after the
// main window and installed as the error reporter.
extern TOwned<Tffpl_err> ffpl_err;
