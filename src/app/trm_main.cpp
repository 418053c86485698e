#include "app/trm_main.h"

#include <QPalette>
#include <QToolTip>
#include <exception>

#include "app/fmenu.h"
#include "app/plosa.h"
#include "data/fpl_err.h"
#include "data/windows/fpl_err.h"
#include "engine/plopcje.h"
#include "engine/windows/fplopcje.h"
#include "platform/help.h"
#include "platform/qtext.h"
#if defined(TARM_HAVE_PLAN_WINDOW)
#include "plan/fplan.h"
#endif

bool TTarmApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    RunGuarded([&] { std::rethrow_exception(failure); });
    return false;
  }
}

namespace {
constexpr TColor kAqua = 0xFFFF00;

// What the main window and the file module reach of the other windows.
void WireWindows() {
  fplosa->dialogOwner = ffmenu;
  fplosa->hooks.mainWindow = {[](const TBoundsRect& r) { ffmenu->LoadLayout(r); },
                              [](TBoundsRect& r) { ffmenu->SaveLayout(r); }};
  fplosa->hooks.planOptions = {[](const TPlanOptionsRecord& r) {
                                 PlanSettings.options.FromRecord(r);
                                 if (ffplopcj) ffplopcj->Refresh();
                               },
                               [](TPlanOptionsRecord& r) { r = PlanSettings.options.ToRecord(); }};
#if defined(TARM_HAVE_PLAN_WINDOW)
  ffmenu->windows.plan = {[](int) { ffplan->ShowPlan(); }, [] { return ffplan->isVisible(); },
                          [] { ffplan->close(); }};
  ffmenu->windows.clearPlan = [] { ffplan->ClearPlan(); };
  ffmenu->windows.busy = [] { return ffplan->Busy(); };
  ffplan->onDataChanged = [](int kind) {
    if (ffmenu) ffmenu->DataChanged(kind);
  };
  // Until the data windows exist, their grids' cell colours are the ones their
  // records in the data file keep.
  ffplan->dataWindowCellColour = [](TrailerWindow w) {
    return fplosa ? fplosa->records.Layout(w).grid.OczkoKolor : TGridLayout().OczkoKolor;
  };
  fplosa->hooks.Layout(TrailerWindow::ffplan) = {[](const TWindowLayout& r) { ffplan->LoadLayout(r); },
                                                 [](TWindowLayout& r) { ffplan->SaveLayout(r); }};
#endif
  // The application's windows in the order of their creation.
  ffmenu->AddAppWindow(ffpl_err);
#if defined(TARM_HAVE_PLAN_WINDOW)
  ffmenu->AddAppWindow(ffplan);
#endif
  ffmenu->AddAppWindow(ffplopcj);
  SetBatchProgress(ffmenu);
  ffmenu->RefreshCommands();
}
}  // namespace

void StartProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("Tarmino 2001"));
  help::SetHelpFile(QStringLiteral("Tarmhlp.hlp"));
  // The windows, each once; a later one may rely on those before it.
  CreateMainWindow();
  CreateErrorWindow();
#if defined(TARM_HAVE_PLAN_WINDOW)
  CreatePlanWindow();
#endif
  CreatePlanOptionsWindow();
  CreateFileModule();
  WireWindows();
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, ToQColor(kAqua));
  hints.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(hints);
}

void EndProgram() {
  SetBatchProgress(nullptr);
  DestroyFileModule();
  DestroyPlanOptionsWindow();
#if defined(TARM_HAVE_PLAN_WINDOW)
  DestroyPlanWindow();
#endif
  DestroyErrorWindow();
  DestroyMainWindow();
  Tffmenu::DestroyData();
}

int TarmMain(int argc, char** argv) {
  TTarmApplication app(argc, argv);
  // The main window ends the program even while others are open.
  app.setQuitOnLastWindowClosed(false);
  try {
    StartProgram();
    QObject::connect(ffmenu, &Tffmenu::closed, &app, &QCoreApplication::quit);
    ffmenu->show();
    app.exec();
  } catch (...) {
    try {
      if (!GetErrorReporter()) CreateErrorWindow();
      EKeltoError failure(34);
      (void)failure;
    } catch (...) {
    }
  }
  try {
    EndProgram();
  } catch (...) {
  }
  return 0;
}
