/*
 * Fills the shared data-list window with the teachers list in four columns. Surname and first name
 * are typed in place, up to 40 characters each. The gaps column is edited as a number over every
 * selected row, and the availability column opens the availability window for the row's teacher.
 * Counting, row colours, insertion and deletion go straight to Nauczle, and a missing list counts
 * as no rows.
 */
#include "app/windows/fnaucz.h"

#include <string>

#include "data/school.h"
#include "grid/miniedi.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "platform/colorpicker.h"

namespace {
const TDataWindowDesign kDesign = {
    .objectName = "ffnaucz",
    .caption = "Nauczyciele.",
    .helpContext = 120,
    .bounds = QRect(40, 188, 456, 245),
    .columns = 4,
    .headerWidth = 36,
    .headerHeight = 13,
    .columnWidth = 60,
    .rowHeight = 13,
    .kind = TChange::Teachers,
    .emptyError = 14,
    .closeButtonX = 120,
};
constexpr const char* kHeaders[] = {"Nazwisko", "Imię", "Liczba okien", "Dyspozycja"};
constexpr int kNameLength = 40;
constexpr int kGapsColumn = 2;
constexpr int kDyspColumn = 3;
// The highest gap limit a teacher can be given.
constexpr double kMostGaps = 100;
}  // namespace

TOwned<Tffnaucz> ffnaucz;

Tffnaucz::Tffnaucz(QWidget* parent) : TDataListWindow(kDesign, parent) {
  ColorGrid1->SetBackgroundSelection(false);
}

uint32_t Tffnaucz::Count() const { return Nauczle ? Nauczle->Count() : 0; }

const char* Tffnaucz::Header(int x) const { return kHeaders[x]; }

AnsiString Tffnaucz::Text(int x, int y) const {
  const TNaucz& t = (*Nauczle)[uint32_t(y)];
  switch (x) {
    case 0:
      return t.surname;
    case 1:
      return t.firstName;
    case kGapsColumn:
      // The allowed gaps with the gaps counted from the availability in brackets: a limit of 3
      // with 5 counted gaps shows as "3 [5]".
      return std::to_string(t.gapLimit) + " [" + std::to_string(t.dysp.CountGaps()) + "]";
    default: {
      AnsiString s;
      t.dysp.AvailabilityText(s);
      return s;
    }
  }
}

TColor Tffnaucz::RowColour(int y) const { return (*Nauczle)[uint32_t(y)].colour; }
void Tffnaucz::SetRowColour(int y, TColor colour) { (*Nauczle)[uint32_t(y)].colour = colour; }

AnsiString* Tffnaucz::TypedText(int x, int y, int& maxLength) {
  if (x != 0 && x != 1) return nullptr;
  maxLength = kNameLength;
  TNaucz& t = (*Nauczle)[uint32_t(y)];
  return x == 0 ? &t.surname : &t.firstName;
}

void Tffnaucz::ColumnAction(int x, int y, char& key, int button) {
  if (x == kDyspColumn) {
    // The row index is handed over as a byte index into the teachers list.
    if (ffdysp) ffdysp->ShowForResource(IndexKind::Teacher, uint8_t(y), 0, nullptr, kNone);
    return;
  }
  if (x != kGapsColumn) return;
  TEditScope edit;
  const char typed = key;
  int visited = 0;
  // The same key is applied to each selected row. key is reset to the typed one before every row,
  // so a change made by one EditNumber call does not carry over to the next. The lower bound is
  // that row's own CountGaps: a teacher with 4 counted gaps cannot be set below 4. Rows beyond the
  // list are skipped.
  CellEdi1->BeginSelected(2);
  int cx, cy;
  while (CellEdi1->NextSelected(cx, cy)) {
    if (cy < 0 || uint32_t(cy) >= Count()) continue;
    ++visited;
    key = typed;
    TNaucz& t = (*Nauczle)[uint32_t(cy)];
    double value = t.gapLimit;
    // A left press adds one, a right press takes one away.
    if (MiniEdi.EditNumber(value, key, button, 1, double(t.dysp.CountGaps()), kMostGaps, 0, kEditTeacherGaps,
                           CellEdi1->CurX(), CellEdi1->CurY())) {
      // Only rows whose value EditNumber accepted are stored and reported as a teachers change.
      t.gapLimit = int32_t(value);
      edit.Changed(TChange::Teachers, TEditScope::Direct);
    }
  }
  // When the selection covered more than one row, the whole gaps column is redrawn.
  if (visited > 1) CellEdi1->RefreshCol(kGapsColumn);
}

void Tffnaucz::Insert(uint32_t i) { Nauczle->InsertTeacher(i); }
void Tffnaucz::Delete(uint32_t i) { Nauczle->DeleteTeacher(i); }
