/*
 * Runs the whole program. TTarmApplication catches any exception that leaves an event handler and
 * passes it to RunGuarded. StartProgram sets the name, help file, Polish locale, font twins and
 * windows before the main window shows. The loop runs until that window's closed signal quits it,
 * and EndProgram then destroys the windows before the data objects.
 */
#include "app/trm_main.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QTranslator>
#include <exception>

#include "app/fmenu.h"
#include "app/owner.h"
#include "data/fpl_err.h"
#include "data/windows/fpl_err.h"
#include "platform/help.h"
#include "platform/placement.h"
#include "platform/qtext.h"

bool TTarmApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    // The caught exception is rethrown inside RunGuarded so that RunGuarded decides how it is
    // reported; the event then counts as not handled.
    RunGuarded([&] { std::rethrow_exception(failure); });
    return false;
  }
}

namespace {
// Qt's own dialogs (open, save, the Yes/No/Cancel boxes) speak Polish with
// the program; without the translation installed they stay in English.
void LoadQtTranslation() {
  static QPointer<QTranslator> installed;
  // QPointer goes null if the translator is ever deleted, so a repeat call reloads only then and
  // never installs a second copy.
  if (installed) return;
  auto* qt = new QTranslator(qApp);
  if (!qt->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A missing translation is discarded rather than installed, which leaves `installed` null so a
    // later call tries again.
    delete qt;
    return;
  }
  QCoreApplication::installTranslator(qt);
  installed = qt;
}
}  // namespace

void MapDesignFonts() {
  // Metric twins, so that a text takes the width the forms were drawn for.
  static const struct {
    const char* name;
    const char* twin;
  } kTwins[] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& t : kTwins) {
    const QString name = QString::fromLatin1(t.name), twin = QString::fromLatin1(t.twin);
    // The check keeps repeated calls from adding the same twin to the substitution list twice.
    if (!QFont::substitutes(name).contains(twin)) QFont::insertSubstitution(name, twin);
  }
}

void SpeakPolish() {
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  LoadQtTranslation();
}

void StartProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("Tarmino 2001"));
  help::SetHelpFile(QStringLiteral("Tarmhlp.hlp"));
  SpeakPolish();
  MapDesignFonts();
  KeepWindowsOnScreen();
  CreateWindows();
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, ToQColor(kAqua));
  hints.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(hints);
}

void EndProgram() {
  DestroyWindows();
  Tffmenu::DestroyData();
}

int TarmMain(int argc, char** argv) {
  TTarmApplication app(argc, argv);
  // The main window ends the program even while others are open.
  app.setQuitOnLastWindowClosed(false);
  try {
    StartProgram();
    // The last-window rule is off, so this signal is the only path that quits the loop.
    QObject::connect(ffmenu.get(), &Tffmenu::closed, &app, &QCoreApplication::quit);
    ffmenu->show();
    app.exec();
  } catch (...) {
    try {
      // A failure may come before start-up made the error reporter, so one is created here before
      // message 34 is raised; the error object is built but never thrown.
      if (!GetErrorReporter()) {
        ffpl_err.Create();
        SetErrorReporter(ffpl_err);
      }
      EKeltoError failure(34);
      (void)failure;
    } catch (...) {
    }
  }
  // This runs after a failure too, and anything it throws is swallowed so that TarmMain still
  // returns 0.
  try {
    EndProgram();
  } catch (...) {
  }
  return 0;
}
