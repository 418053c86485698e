#include "plan/fplansal.h"

#include "data/school.h"

namespace {
// The room window previews keys as the teacher window does, so that R and
// Esc work wherever its focus is.
const TTimetableDesign kDesign = {
    .objectName = "ffplansal",
    .caption = "Plan izb lekcyjnych",
    .panelCaption = "Plan sal ",
    .helpContext = 960,
    .bounds = QRect(200, 108, 435, 300),
    .flags = Qt::Window,
    .dataWindow = TrailerWindow::ffsale,
    .noteKind = IndexKind::Room,
    .pageText = "Tygodniowy plan lekcji dla sal",
};
}  // namespace

TOwned<Tffplansal> ffplansal;

Tffplansal::Tffplansal(QWidget* parent) : TTimetableWindow(kDesign, parent) {}

void Tffplansal::RoomCellText(TTekstOczka& cell, uint8_t r, uint32_t m) {
  ::RoomCellText(cell, r, m, PlanView());
}

uint32_t Tffplansal::ResourceCount() const { return Sale ? Sale->Count() : 0; }
const AnsiString& Tffplansal::ResourceName(uint8_t r) const { return (*Sale)[r].name; }
TColor Tffplansal::ResourceColour(uint8_t r) const { return (*Sale)[r].colour; }
const TDysp& Tffplansal::ResourceDysp(uint8_t r) const { return (*Sale)[r].dysp; }
