#include "platform/guard.h"

#include <QMessageBox>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "data/fpl_err.h"
#include "platform/modal.h"

namespace {
bool g_showingFailure = false;

void ToLog(const QString& what) { std::fprintf(stderr, "tarmino: %s\n", what.toLocal8Bit().constData()); }
}  // namespace

void ShowFailure(const QString& what) {
  // A failure while the box for another is up (a paint of the box itself)
  // goes to the log only.
  if (g_showingFailure) return ToLog(what);
  g_showingFailure = true;
  try {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarmino 2001"), what, QMessageBox::Ok);
    modal::Exec(box);
  } catch (...) {
    ToLog(what);
  }
  g_showingFailure = false;
}

void GuardEvent(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EKeltoError&) {
    // shown when it was made; the command ends here
  } catch (const std::bad_alloc&) {
    ShowFailure(QString::fromUtf8("Brak pamięci."));
  } catch (const std::exception& e) {
    ShowFailure(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowFailure(QString::fromUtf8("Nieznany błąd."));
  }
}
