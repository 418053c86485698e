#include "platform/modal.h"

#include <deque>

namespace {
std::deque<modal::Answer> g_answers;
bool g_require = false;
int g_unanswered = 0;
}  // namespace

namespace modal {

int Exec(QDialog& dialog) {
  if (!g_answers.empty()) {
    Answer a = std::move(g_answers.front());
    g_answers.pop_front();
    // As exec() would: a fresh result, the dialog on screen while it is
    // answered, and hidden afterwards even when the answer throws.
    dialog.setResult(0);
    dialog.show();
    struct HideAfter {
      QDialog& d;
      ~HideAfter() { d.hide(); }
    } hideAfter{dialog};
    int r = a(dialog);
    dialog.setResult(r);
    return r;
  }
  if (g_require) {
    // A test did not expect this dialog: never block on it.
    ++g_unanswered;
    dialog.setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  return dialog.exec();
}

void Arm(Answer answer) { g_answers.push_back(std::move(answer)); }
int Pending() { return int(g_answers.size()); }
void SetRequireAnswers(bool require) { g_require = require; }
int UnansweredCount() { return g_unanswered; }
void Reset() {
  g_answers.clear();
  g_unanswered = 0;
}

}  // namespace modal
