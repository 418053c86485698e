/*
 * Answers whether a grid column or row still names a class or subject of the current lists, builds
 * both axes' headers, sizes a grid layout to those lists, and finds the fewest hours a curriculum
 * cell may keep. Each header takes its record's colour unless that colour equals its data window's
 * cell colour.
 */
#include "app/windows/progcells.h"

#include <algorithm>
#include <string>

#include "data/containers.h"
#include "data/school.h"
#include "data/trailer.h"
#include "grid/celledi_model.h"
#include "platform/shell.h"

namespace {
// The data-cell colour of a data window's grid; none without a shell, so
// every record's own colour shows.
bool IsDataWindowColour(TrailerWindow w, TColor c) {
  const IProgramShell* shell = ProgramShell();
  return shell && shell->DataWindowCellColour(w) == c;
}
}  // namespace

namespace {
// Keeps count clamped to 1..kMaxDataLines, plus one entries; any added entry copies the last size,
// or 0 when empty. With 30 classes the widths become 31.
void Fit(std::vector<int32_t>& sizes, uint32_t count) {
  const size_t n = size_t(std::clamp<int64_t>(int64_t(count), 1, kMaxDataLines)) + 1;
  const int32_t last = sizes.empty() ? 0 : sizes.back();
  sizes.resize(n, last);
}
}  // namespace

void FitLayoutToLists(TGridLayout& layout) {
  Fit(layout.colWidths, Oddzialy ? Oddzialy->Count() : 0);
  Fit(layout.rowHeights, Przedmioty ? Przedmioty->Count() : 0);
}

bool IsProgClass(int x) { return x >= 0 && Oddzialy && uint32_t(x) < Oddzialy->Count(); }
bool IsProgSubject(int y) { return y >= 0 && Przedmioty && uint32_t(y) < Przedmioty->Count(); }
bool IsProgCell(int x, int y) { return Prog && IsProgClass(x) && IsProgSubject(y); }
bool IsProgTeacher(uint32_t t) { return Nauczle && t < Nauczle->Count(); }
bool IsProgRoom(uint32_t r) { return Sale && r < Sale->Count(); }

void SubjectHeader(int y, TTekstOczka& cell) {
  if (!IsProgSubject(y)) return;
  const TPrzedm& s = (*Przedmioty)[uint32_t(y)];
  cell.Text[0] = std::to_string(y + 1) + ". " + s.name;
  if (!IsDataWindowColour(TrailerWindow::ffprzedm, s.colour)) cell.Color = s.colour;
}

void ClassHeader(int x, TTekstOczka& cell) {
  // Prog is checked as well because the header shows the class's curriculum and placed hours.
  if (!IsProgClass(x) || !Prog) return;
  const TOddz& k = (*Oddzialy)[uint32_t(x)];
  AnsiString& t = cell.Text[0];
  t = k.name;
  t += "\r";
  t += std::to_string(Prog->ClassCurriculumHours(uint32_t(x)));
  t += " [";
  t += std::to_string(Prog->ClassPlacedHours(uint32_t(x)));
  t += "]";
  if (!IsDataWindowColour(TrailerWindow::ffoddz, k.colour)) cell.Color = k.colour;
}

uint32_t LeastGroupHours(int x, int y) {
  if (!IsProgCell(x, y)) return 0;
  // Starts from the cell's own placed count and raises it to the largest count among the group's
  // members: placed 2 here and 3 for a member gives 3.
  uint32_t least = Prog->PlacedCount(uint32_t(x), uint32_t(y));
  TUCharWektor group;
  (*Przedmioty)[uint32_t(y)].groups.GroupOf(uint8_t(x), group);
  // A member that is no longer a current class is skipped.
  for (uint8_t m : group.data)
    if (IsProgClass(m)) least = std::max(least, Prog->PlacedCount(m, uint32_t(y)));
  return least;
}
