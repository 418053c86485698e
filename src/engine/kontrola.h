// The data check's checks over the school's data and the timetable, for the
// data check window and for the commands that need one check before they run.
// Each returns true when the check passed and names the first offender.
#pragma once
#include <cstdint>

// Every curriculum cell with hours has a valid teacher; otherwise false with
// the class and subject of the first cell without one (subject by subject,
// class by class). Moves the curriculum's cell iteration.
bool CheckAssignmentFilled(uint8_t& cls, uint8_t& subject);
