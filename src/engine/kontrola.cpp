#include "engine/kontrola.h"

#include "data/school.h"

bool CheckAssignmentFilled(uint8_t& cls, uint8_t& subject) {
  const uint32_t teachers = Nauczle->Count();
  uint32_t t, c, s;
  Prog->StartCellIteration();
  while (Prog->NextCell(t, c, s)) {
    if (t == kNone || t >= teachers) {
      cls = uint8_t(c);
      subject = uint8_t(s);
      return false;
    }
  }
  return true;
}
