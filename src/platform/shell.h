// What the windows of the lower libraries reach of the program above them
// (src/app links them all, and none of them links src/app): the program
// gives the implementation at start-up, a test gives one of its own.
#pragma once
#include <QString>

#include "data/kelto.h"
#include "data/notify.h"
#include "data/trailer.h"

class IProgramShell {
 public:
  virtual ~IProgramShell() = default;
  // A data window, or the plan, closed after a change of this kind
  // (Tffmenu::DataChanged); the main window reopens what depends on it.
  virtual void DataWindowClosed(TChange kind) = 0;
  // The data-cell colour of a data window's grid (days, teachers, classes,
  // subjects, rooms), against which the plan's colour rules compare.
  virtual TColor DataWindowCellColour(TrailerWindow window) const = 0;
  // The program's file layer, which replaces a file only by a complete one.
  virtual IFileLayer& Files() = 0;
  // Saves the data file to its current name, without a dialog; false when it
  // failed (the save has shown its message then). The automaton saves
  // through it after the jobs that ask for it.
  virtual bool SaveDataFile() = 0;
  // Shows the progress window modally (the scope window and its item picker
  // open it from below the plan's library). A shell without it shows nothing.
  virtual void ShowProgress() {}
  // The open school's data file; empty while it has none (a new school).
  virtual QString DataFileName() const { return QString(); }
};

// Null until the program (or a test) sets it; the windows then act alone.
IProgramShell* ProgramShell();
void SetProgramShell(IProgramShell* shell);
