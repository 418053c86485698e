// Qt's own file dialog as the program shows it: its dates in the program's
// locale, not the system's.
#pragma once

class QFileDialog;

// Call after DontUseNativeDialog is set: Qt's file list formats its dates
// with the system's locale, which QLocale::setDefault does not reach.
void UseProgramLocale(QFileDialog& dialog);
