// The rows of the windows that show one grid row a lesson slot below their
// row of headers: the plan and the teacher and room timetables.
#pragma once
#include <cstdint>

class TCellEdiModel;

// Ily becomes slots + 1. Rows the grid adds copy its last row; a grid with no
// slot row yet (a new school, a file without hours) would copy the header
// row, too low for a lesson's lines, so its slot rows take the grid's default
// height, the one its window's record holds.
void FitSlotRows(TCellEdiModel& grid, uint32_t slots);
