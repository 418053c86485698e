#include "platform/modal.h"

#include <QApplication>
#include <QPointer>
#include <deque>
#include <vector>

#include "platform/ownerwindow.h"
#include "platform/placement.h"

namespace {
std::deque<modal::Answer> g_answers;
bool g_require = false;
int g_unanswered = 0;
// The dialogs shown through the seam, innermost last: while one is up, only
// it and the windows it owns take input.
std::vector<QPointer<QDialog>> g_shown;

bool BelongsTo(const QWidget* w, const QWidget* modal) {
  for (int depth = 0; w && depth < 32; ++depth) {
    if (w == modal) return true;
    const QWidget* up = w->parentWidget() ? w->parentWidget()->window() : OwnerWindow(*w);
    w = up == w ? nullptr : up;
  }
  return false;
}

struct TShowing {
  explicit TShowing(QDialog& d) { g_shown.emplace_back(&d); }
  ~TShowing() { g_shown.pop_back(); }
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;
};

bool ShownOnTop(const QWidget& except) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != &except && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
  return false;
}

// For one showing: owned by its opener and, where needed, on top; both
// given back afterwards.
class TShownAbove {
 public:
  explicit TShownAbove(QDialog& dialog)
      : dialog_(&dialog), owner_(OwnerWindow(dialog)), flags_(dialog.windowFlags()) {
    // A dialog already on screen is only brought forward: changing its
    // flags would hide it.
    if (dialog.isVisible()) return;
    active_ = true;
    SetOwnerWindow(dialog, modal::OpenerOf(dialog));
    if (!(flags_ & Qt::WindowStaysOnTopHint) && ShownOnTop(dialog))
      SetWindowFlagsInPlace(dialog, flags_ | Qt::WindowStaysOnTopHint);
  }
  ~TShownAbove() {
    if (!active_ || !dialog_) return;
    SetWindowFlagsInPlace(*dialog_, flags_);
    SetOwnerWindow(*dialog_, owner_);
  }
  TShownAbove(const TShownAbove&) = delete;
  TShownAbove& operator=(const TShownAbove&) = delete;

 private:
  QPointer<QDialog> dialog_;
  QPointer<QWidget> owner_;
  Qt::WindowFlags flags_;
  bool active_ = false;
};
}  // namespace

namespace modal {

QWidget* OpenerOf(const QDialog& dialog) {
  if (QWidget* parent = dialog.parentWidget()) return parent->window();
  QWidget* inner = nullptr;
  for (auto d = g_shown.rbegin(); d != g_shown.rend() && !inner; ++d)
    if (*d && d->data() != &dialog && (*d)->isVisible()) inner = d->data();
  if (!inner) inner = QApplication::activeModalWidget();
  if (inner == &dialog) inner = nullptr;
  // A window under a modal one cannot have asked.
  QWidget* active = QApplication::activeWindow();
  if (active && active != &dialog && (!inner || BelongsTo(active, inner))) return active;
  return inner;
}

int Exec(QDialog& dialog) {
  TShownAbove above(dialog);
  const TShowing showing(dialog);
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
