/*
 * Fills the shared data-list window with the subjects and adds a bottom panel with two lines of
 * hints. The partner column pairs two subjects both ways through splitWith. The pick-list chooses
 * a partner, and '.' or '~' removes it. The groups column opens the groups window modally, and
 * CellEdi1GrafOczko marks with a red disc a subject whose groups are not all given the same hours.
 * Every change to pairing runs inside one TEditScope marked as a subjects change.
 */
#include "app/windows/fprzedm.h"

#include <QFrame>
#include <QLabel>
#include <string>

#include "app/windows/flistaa.h"
#include "app/windows/fzesp.h"
#include "data/numtext.h"
#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/cellpainter.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {
const TDataWindowDesign kDesign = {
    .objectName = "ffprzedm",
    .caption = "Przedmioty.",
    .helpContext = 140,
    .bounds = QRect(108, 306, 500, 300),
    .columns = 3,
    .headerWidth = 30,
    .headerHeight = 26,
    .columnWidth = 150,
    .rowHeight = 13,
    .kind = TChange::Subjects,
    .emptyError = 25,
    .closeButtonX = 120,
};
constexpr const char* kHeaders[] = {"Nazwa", "Dzielony z", "Zespoły"};
constexpr int kNameColumn = 0, kPartnerColumn = 1, kGroupsColumn = 2;
constexpr int kNameLength = 40;
constexpr int kDiscRadius = 7;

// Guards every partner index, so kNone or an index from a damaged file never reaches the list.
bool IsSubject(uint32_t i) { return Przedmioty && i < Przedmioty->Count(); }

// The dot text an empty cell shows, taken from a white, left-aligned cell filled by SetCellDots.
AnsiString Dots() {
  TTekstOczka dots(kWhite, Lewo);
  SetCellDots(dots, 0);
  return dots.Text[0];
}
}  // namespace

TOwned<Tffprzedm> ffprzedm;

Tffprzedm::Tffprzedm(QWidget* parent) : TDataListWindow(kDesign, parent) {
  P_dolny = new QFrame(this);
  P_dolny->setObjectName(QStringLiteral("P_dolny"));
  P_dolny->setFixedHeight(49);
  P_dolny->setFrameShape(QFrame::Panel);
  P_dolny->setFrameShadow(QFrame::Raised);
  Label1 = new QLabel(
      ToQ(PL("1. W kolumnie \"dzielony z\" zaznacz sytuacje typu WF dziewcząt - WF chłopców.")), P_dolny);
  Label1->move(8, 8);
  Label1->adjustSize();
  Label2 = new QLabel(ToQ(PL("2. W kolumnie \"Zespoły\" zaznacz sytuacje typu WF chłopców: 1a + 1b + ...")),
                      P_dolny);
  Label2->move(8, 26);
  Label2->adjustSize();
  AddBottomPanel(P_dolny);
  BindGrid(*CellEdi1, *this).GrafOczko(&Tffprzedm::CellEdi1GrafOczko);
}

uint32_t Tffprzedm::Count() const { return Przedmioty ? Przedmioty->Count() : 0; }

const char* Tffprzedm::Header(int x) const { return kHeaders[x]; }

AnsiString Tffprzedm::Text(int x, int y) const {
  const TPrzedm& p = (*Przedmioty)[uint32_t(y)];
  switch (x) {
    case kNameColumn:
      return p.name;
    case kPartnerColumn:
      // A partner index outside the list shows as dots, the same as no partner.
      return IsSubject(p.splitWith) ? (*Przedmioty)[p.splitWith].name : Dots();
    default:
      return p.groups.GroupCount() > 0 ? AnsiString(std::to_string(p.groups.GroupCount())) : Dots();
  }
}

TColor Tffprzedm::RowColour(int y) const { return (*Przedmioty)[uint32_t(y)].colour; }
void Tffprzedm::SetRowColour(int y, TColor colour) { (*Przedmioty)[uint32_t(y)].colour = colour; }
// Every column except "Zespoły" takes the row's colour.
bool Tffprzedm::TakesRowColour(int x) const { return x != kGroupsColumn; }

AnsiString* Tffprzedm::TypedText(int x, int y, int& maxLength) {
  if (x != kNameColumn) return nullptr;
  maxLength = kNameLength;
  return &(*Przedmioty)[uint32_t(y)].name;
}

void Tffprzedm::ColumnAction(int x, int y, char& key, int button) {
  if (x == kPartnerColumn) {
    // Only a typed '.' or '~' unpairs. Any other typed key becomes the pick-list's first filter
    // letter, while a mouse press opens the list with no filter. key is cleared so the grid does
    // nothing more with it.
    const bool unpair = button == kButtonNone && (key == '.' || key == '~');
    const char first = button == kButtonNone ? key : 0;
    key = 0;
    if (unpair) {
      TPrzedm& p = (*Przedmioty)[uint32_t(y)];
      if (IsSubject(p.splitWith)) {
        // Both sides are freed in the same change, so no subject is left pointing at a partner
        // that no longer points back.
        TEditScope edit(TChange::Subjects, TEditScope::Direct);
        (*Przedmioty)[p.splitWith].splitWith = kNone;
        p.splitWith = kNone;
      }
    } else {
      ChoosePartner(y, first);
    }
    // The whole column is redrawn because the partner's row changed as well.
    CellEdi1->RefreshCol(kPartnerColumn);
  } else if (x == kGroupsColumn) {
    key = 0;
    if (!ffzesp) return;
    ffzesp->ShowForSubject(uint32_t(y));
    modal::Exec(*ffzesp);
  }
}

void Tffprzedm::ChoosePartner(int y, char first) {
  if (!fflistaa || !IsSubject(uint32_t(y))) return;
  const uint8_t old = (*Przedmioty)[uint32_t(y)].splitWith;
  fflistaa->Begin(IndexKind::Subject, first);
  const uint32_t n = Count();
  for (uint32_t i = 0; i < n; ++i)
    if (i != uint32_t(y) && i != old) fflistaa->AddItem(int(i), int(i), uint8_t(i));
  const int chosen = fflistaa->Execute();
  // No choice, an index outside the list, or the subject itself leaves the pairing as it was.
  if (chosen < 0 || !IsSubject(uint32_t(chosen)) || chosen == y) return;
  const uint8_t p = uint8_t(chosen);
  TEditScope edit(TChange::Subjects, TEditScope::Direct);
  // Pairs are made both ways, so both sides' old partners lose theirs.
  if (IsSubject(old)) (*Przedmioty)[old].splitWith = kNone;
  const uint8_t q = (*Przedmioty)[p].splitWith;
  if (IsSubject(q)) (*Przedmioty)[q].splitWith = kNone;
  (*Przedmioty)[uint32_t(y)].splitWith = p;
  (*Przedmioty)[p].splitWith = uint8_t(y);
}

void Tffprzedm::CellEdi1GrafOczko(int x, int y, int x0, int y0) {
  TCanvas* canvas = CellEdi1->Canvas();
  if (!canvas || x != kGroupsColumn || !IsSubject(uint32_t(y)) || !Prog) return;
  // Subjects whose groups all have the same hours get no disc.
  if (Prog->AllGroupsSameHours(uint32_t(y))) return;
  TCellPainter(*canvas, x0, y0, CellEdi1->ColWidth(x), CellEdi1->RowHeight(y))
      .DrawDisc(2, 1, kDiscRadius, kRed);
}

void Tffprzedm::Insert(uint32_t i) { Przedmioty->InsertSubject(i); }
void Tffprzedm::Delete(uint32_t i) { Przedmioty->DeleteSubject(i); }
