// Qt's dialogs keep their state (a file dialog's column widths, its history)
// in the user's settings. A test run keeps them in a folder of its own, so
// that what a test does to a dialog never reaches the program the user runs.
#pragma once
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Before the application is made: Qt reads the folder once.
inline void KeepQtSettingsApart() {
  static QTemporaryDir dir;
  if (dir.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
}
