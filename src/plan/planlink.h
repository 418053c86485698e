// What the plan's auxiliary windows reach of the plan window, without its
// widgets and menu: whether it is shown or busy with a command, a move of its
// cursor, and what its "Co widać?" shows. The plan window implements it.
#pragma once
#include <cstdint>

#include "data/trailer.h"
#include "plan/ttcells.h"

class IPlanLink {
 public:
  // A plan command is running (the removal loop lets events through): the
  // windows' own edits and refills wait.
  virtual bool Busy() const = 0;
  // The plan is on the screen: only then do its tables count the hours and
  // may a window move its cursor.
  virtual bool Shown() const = 0;
  // Moves the cursor to class cls at the slot on another window's behalf;
  // with skipOneSync (the timetables) the auxiliary windows stay where they are.
  virtual void MoveCursorFor(uint8_t cls, uint32_t slot, bool skipOneSync) = 0;
  // What "Co widać?" shows; it follows each tick and colour rule as it changes.
  virtual const TTimetableView& View() const = 0;

 protected:
  ~IPlanLink() = default;
};

// The plan window; null while there is none.
IPlanLink* PlanLink();
// A plan command is running; false without a plan window.
inline bool PlanBusy() {
  const IPlanLink* plan = PlanLink();
  return plan && plan->Busy();
}

// The data-cell colour of a data window's grid (days, teachers, classes,
// subjects, rooms), against which the header and colour rules compare.
TColor DataWindowColour(TrailerWindow w);
