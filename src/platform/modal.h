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

// Shows the dialog modally and returns its result.
int Exec(QDialog& dialog);

// Test side: queue an answer for the next modal showing.
void Arm(Answer answer);
// Answers not used yet (a test fails when a dialog it expected never came).
int Pending();
// Dialogs shown with no answer armed while answers are required (tests set this).
void SetRequireAnswers(bool require);
int UnansweredCount();
void Reset();

}  // namespace modal
