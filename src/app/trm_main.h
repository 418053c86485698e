// The program's start and end: the application object, every window created
// once in the program's order and wired to the main window and the file
// module, the message loop, and the one place where it all is destroyed.
#pragma once
#include <QApplication>

// Exceptions never cross Qt's event loop: one that leaves an event handler is
// stopped here and shown in a plain error box, and the program goes on.
class TTarmApplication : public QApplication {
 public:
  TTarmApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The fonts the forms were designed with ("MS Sans Serif", "Arial", ...)
// drawn by the metric-compatible faces installed with the program.
void MapDesignFonts();
// Polish as the default locale and Qt's own texts in Polish, whatever the
// system's locale.
void SpeakPolish();
// The application's title and help file, the language and fonts, then the
// windows in their order (the main window first, which creates the data
// objects), then the hint colour.
void StartProgram();
// Every window, then the data objects.
void EndProgram();
// The whole program; answers 0. A failure at start-up or in the loop itself
// shows message 34 and ends it.
int TarmMain(int argc, char** argv);
