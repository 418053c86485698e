/*
 * Teacher timetable window: it hands the shared timetable window its design and answers its
 * questions about columns from the teacher list, and its painter marks each teacher's banned
 * slots. Cell text comes from the plan window's display options.
 */
#include "plan/fplannaucz.h"

#include <QLabel>

#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"

namespace {
constexpr int kMarkRadius = 8;

// No system menu, so no close box: the window is hidden by "Ukryj", Esc or the plan.
const TTimetableDesign kDesign = {
    .objectName = "ffplannaucz",
    .caption = "Plan nauczycieli",
    .panelCaption = "Plan nauczycieli ",
    .helpContext = 950,
    .bounds = QRect(167, 261, 450, 300),
    .flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint,
    .dataWindow = TrailerWindow::ffnaucz,
    .noteKind = IndexKind::Teacher,
    .pageText = "Tygodniowy plan lekcji w wersji nauczycielskiej",
};
}  // namespace

TOwned<Tffplannaucz> ffplannaucz;

Tffplannaucz::Tffplannaucz(QWidget* parent) : TTimetableWindow(kDesign, parent) {
  Label1 = new QLabel(QStringLiteral("Label1"), this);
  Label1->move(24, 216);
  // Lowered so the grid stays in front of the label.
  Label1->lower();
  BindGrid(*CellEdi1, *this).GrafOczko(&Tffplannaucz::CellEdi1GrafOczko);
}

void Tffplannaucz::TeacherCellText(TTekstOczka& cell, uint8_t t, uint32_t m) {
  ::TeacherCellText(cell, t, m, PlanView());
}

// With no teacher list the count is 0, so the other accessors, which index the list unchecked, are
// not reached for a column.
uint32_t Tffplannaucz::ResourceCount() const { return Nauczle ? Nauczle->Count() : 0; }
const AnsiString& Tffplannaucz::ResourceName(uint8_t r) const { return (*Nauczle)[r].surname; }
TColor Tffplannaucz::ResourceColour(uint8_t r) const { return (*Nauczle)[r].colour; }
const TDysp& Tffplannaucz::ResourceDysp(uint8_t r) const { return (*Nauczle)[r].dysp; }

// The teacher's entry ban, in the middle of the cell; nothing else is marked.
void Tffplannaucz::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  // Column 0 and row 0 are the labels and headers, so they get no mark.
  if (!canvas || x < 1 || y < 1) return;
  const int t = ResourceOfColumn(x), m = SlotOfRow(y);
  // The unsigned cast also rejects negative columns: t = -1 becomes 4294967295, which is not below
  // any count.
  if (uint32_t(t) >= ResourceCount()) return;
  const TDysp& d = (*Nauczle)[uint32_t(t)].dysp;
  // A slot past the teacher's own availability table draws nothing.
  if (uint32_t(m) >= d.Size() || !d[uint32_t(m)].forbidden) return;
  TCellPainter p(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y));
  p.DrawNoEntry(1, 1, kMarkRadius);
}
