// What the curriculum and block-split windows share: which grid columns and
// rows still name a class and a subject, and their headers.
#pragma once
#include <cstdint>

#include "data/tekstoczka.h"

struct TGridLayout;

// Whether column x / row y stands for a class / subject of the current
// lists; a record deleted in another window leaves its column or row empty
// until the main window resizes these grids.
bool IsProgClass(int x);
bool IsProgSubject(int y);
bool IsProgCell(int x, int y);
bool IsProgTeacher(uint32_t t);
bool IsProgRoom(uint32_t r);

// The grid's record as the main window's resizing will leave the grid: one
// column a class and one row a subject of the current lists, those added as
// wide and high as the last, as the grid adds them. Shown or hidden, the
// window writes the school's counts, so a file saved twice stays the same.
void FitLayoutToLists(TGridLayout& layout);

// "3. name" on the subject's colour, and the class's name over its
// curriculum and placed hours on the class's colour; each colour yields to
// the header colour where it is its data window's cell colour.
void SubjectHeader(int y, TTekstOczka& cell);
void ClassHeader(int x, TTekstOczka& cell);

// The least weekly hours cell (x, y) may take: SetHours sets the hours of the
// whole group, so no member may be left with fewer than it has placed.
uint32_t LeastGroupHours(int x, int y);
