// The shared in-cell typing tool. Grids open no edit box: a window's
// OnAkcjaEdit handler passes each typed character (or press) on the current
// cell here, and the tool edits a text or a number the window holds.
#pragma once
#include <array>
#include <cstdint>

#include "data/text.h"

// The first value of MiniEdi's edit identity, one per window typing numbers,
// so that a number begun in one window never continues in another.
enum TMiniEdiWindow : int32_t {
  kEditTeacherGaps = 1,      // the teachers window's "Liczba okien"
  kEditCurriculumHours = 2,  // the curriculum window's weekly hours
};

class TMiniEdi {
 public:
  // Identity of the number being typed, chosen by the window.
  std::array<int32_t, 3> CellId{0, -1, -1};
  char Text[100] = {};  // edit text of that number

  // True when the key was applied to the text; the key is then 0.
  bool EditText(AnsiString& text, char& key, int maxLen, bool multiLine);
  // True when the key was applied and the new value lies in [min, max]; the
  // key is then 0. forcedOp 1 makes the key '+', 2 '-'.
  bool EditNumber(double& value, char& key, int forcedOp, double step, double min, double max, int decimals,
                  int id1, int id2, int id3);
};

// The one instance all windows share: typing into one number cell and then
// into another restarts the edit text.
extern TMiniEdi MiniEdi;
