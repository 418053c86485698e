// Qt's own file dialog as the program shows it: its dates in the program's
// locale, not the system's, in a column that holds them whole.
#pragma once

class QFileDialog;

// Call after DontUseNativeDialog is set: Qt's file list formats its dates
// with the system's locale, which QLocale::setDefault does not reach, in a
// column sized for another format.
void UseProgramLocale(QFileDialog& dialog);
