// The one seam through which every modal window is shown. In the program it
// runs the dialog's own modal loop; a test arms answers beforehand, and each
// modal showing is then handed to the next answer instead of waiting for a user.
#pragma once
#include <QDialog>
#include <functional>

namespace modal {

// An answer gets the dialog already shown (not modal) and returns the result
// code that exec() would have returned (QDialog::Accepted, Rejected, ...).
using Answer = std::function<int(QDialog&)>;

// Shows the dialog modally and returns its result. While shown, its owner is
// the window that opened it, and it stays on top when a window of the
// program that stays on top is shown, so that it opens above them all.
int Exec(QDialog& dialog);
// The window that opens the dialog: its Qt parent's window, else the active
// window unless a modal one is up that it does not belong to, else that
// modal one; null when there is none.
QWidget* OpenerOf(const QDialog& dialog);

// Test side: queue an answer for the next modal showing.
void Arm(Answer answer);
// Answers not used yet (a test fails when a dialog it expected never came).
int Pending();
// Dialogs shown with no answer armed while answers are required (tests set this).
void SetRequireAnswers(bool require);
int UnansweredCount();
void Reset();

}  // namespace modal
