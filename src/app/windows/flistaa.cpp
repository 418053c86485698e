// The pick-list: candidates sorted by the caller's key, narrowed by the
// letters typed into the grid, the accepted row answered by its id.
#include "app/windows/flistaa.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "data/numtext.h"
#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/windowrecord.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {
constexpr int kPanelHeight = 49;
// The filter holds at most three letters; CellEdi1AkcjaEdit drops any letter typed after that.
constexpr int kFilterLength = 3;
// The positions in `shown` are bytes.
constexpr size_t kMaxCandidates = 256;
// Column headers indexed by the value of IndexKind; CellEdi1TopInfo checks the index against this
// array before using it.
constexpr const char* kHeaders[] = {"Nauczyciele", "Oddziały", "Przedmioty", "Sale"};

// A sunken box placed on the panel, with the hint as its tooltip and a centred label inset 2
// pixels on each side; the label is handed back through the reference.
QFrame* MakeBevel(QWidget* parent, const QRect& place, const char* hint, QLabel*& label) {
  auto* bevel = new QFrame(parent);
  bevel->setGeometry(place);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setToolTip(ToQ(PL(hint)));
  label = new QLabel(bevel);
  label->setGeometry(2, 2, place.width() - 4, place.height() - 4);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  return bevel;
}

AnsiString IntText(int v) {
  TNumberText t(v);
  AnsiString s;
  t.IntText(s);
  return s;
}
}  // namespace

TOwned<Tfflistaa> fflistaa;

Tfflistaa::Tfflistaa(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("fflistaa"));
  setWindowTitle(ToQ(PL(" Wybierz")));
  setFont(FormFont());
  move(334, 110);
  resize(186, 263);

  Panel1 = MakeToolPanel(this, kPanelHeight);
  const ToolButton<Tfflistaa> buttons[] = {
      {&Tfflistaa::SpeedButton1, QRect(8, 8, 32, 32), "Zamknij", "KONIEC", &Tfflistaa::SpeedButton1Click},
  };
  MakeToolButtons(*this, Panel1, buttons);
  Bevel1 = MakeBevel(Panel1, QRect(56, 12, 56, 24), "Ile pozycji?", Label1);
  Bevel2 = MakeBevel(Panel1, QRect(120, 12, 56, 24), "Filtr", Label2);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetIlx(1);
  CellEdi1->SetColWidth(0, 136);
  CellEdi1->SetOptions((CellEdi1->Options() & ~goRangeSelect) | goThumbTracking);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tfflistaa::CellEdi1TopInfo)
      .Oczko(&Tfflistaa::CellEdi1Oczko)
      .AkcjaEdit(&Tfflistaa::CellEdi1AkcjaEdit)
      .OptionsOnCorner(false, false);
  CellEdi1->installEventFilter(this);

  StackPanelAndGrid(*this, Panel1, CellEdi1);
  CellEdi1->setFocus();
  UpdateLabels();
}

// ------------------------------------------------------------ the use

void Tfflistaa::Begin(IndexKind k, char first) {
  // Each use starts uncancelled and with no candidates. A first key of 0 or 13 (Enter) gives an
  // empty filter; any other key becomes the filter's first letter, so 'K' lets through only names
  // that start with K or k.
  cancelled = 0;
  kind = k;
  filter = first == 0 || first == 13 ? AnsiString() : AnsiString(1, first);
  items.clear();
  CellEdi1->setFocus();
}

void Tfflistaa::AddItem(int key, int id, uint8_t index) {
  // Candidates past the 256th are dropped without notice, because shown stores positions as bytes.
  if (items.size() < kMaxCandidates) items.emplace_back(key, id, index);
}

int Tfflistaa::Execute() {
  if (items.empty()) return -1;
  // Equal keys keep the order the caller added them in.
  std::stable_sort(items.begin(), items.end());
  ApplyFilter();
  UpdateLabels();
  // When the filter from Begin lets nothing through, the window is not shown at all and the caller
  // gets -1.
  if (shown.Size() == 0) return -1;
  CellEdi1->SetIly(int(shown.Size()));
  // The cursor row stays where the last use left it, within the new rows.
  CellEdi1->SetCurY(CellEdi1->CurY());
  CellEdi1->RefreshAll();
  CellEdi1->setFocus();
  modal::Exec(*this);
  if (cancelled || shown.Size() == 0) return -1;
  const int y = CellEdi1->CurY();
  // A cursor row outside the shown rows gives -1 rather than the id of some other candidate.
  if (y < 0 || uint32_t(y) >= shown.Size()) return -1;
  return items[shown[uint32_t(y)]].id;
}

void Tfflistaa::ApplyFilter() {
  shown.data.clear();
  shown.cursor = 0;
  // Rebuilds shown from every candidate in sorted order. A candidate passes when its name starts
  // with the filter, compared letter by letter through UpperPL so case does not matter; a name
  // shorter than the filter fails. With the filter "ko", a name beginning "Ko" passes, while a
  // name "K" fails on length.
  for (size_t p = 0; p < items.size(); ++p) {
    const AnsiString t = ItemText(items[p]);
    bool passes = t.size() >= filter.size();
    for (size_t j = 0; passes && j < filter.size(); ++j)
      passes = TNumberText::UpperPL(t[j]) == TNumberText::UpperPL(filter[j]);
    if (passes) shown.Append(uint8_t(p));
  }
}

void Tfflistaa::UpdateLabels() {
  Label1->setText(QString::number(shown.Size()));
  Label2->setText(ToQ(filter));
}

void Tfflistaa::Refilter() {
  ApplyFilter();
  UpdateLabels();
  // The grid keeps at least one row even when nothing passes, so CellEdi1Oczko has a row in which
  // to show dots.
  CellEdi1->SetIly(std::max(1, int(shown.Size())));
  CellEdi1->RefreshAll();
}

AnsiString Tfflistaa::ItemText(const TPozycjaMenu& item) const {
  const uint32_t i = item.index;
  // An index from a file may lie outside its list: no name then.
  switch (kind) {
    case IndexKind::Teacher:
      // A teacher shows as the surname followed by the curriculum hours in brackets, e.g. a
      // surname and then " (18)"; without Prog the brackets stay empty.
      if (!Nauczle || i >= Nauczle->Count()) return {};
      return (*Nauczle)[i].surname + " (" +
             (Prog ? IntText(int(Prog->TeacherHours(i, true))) : AnsiString()) + ")";
    case IndexKind::Class:
      return Oddzialy && i < Oddzialy->Count() ? (*Oddzialy)[i].name : AnsiString();
    case IndexKind::Subject:
      return Przedmioty && i < Przedmioty->Count() ? (*Przedmioty)[i].name : AnsiString();
    case IndexKind::Room:
      return Sale && i < Sale->Count() ? (*Sale)[i].name : AnsiString();
  }
  return {};
}

// ------------------------------------------------------------ the grid

void Tfflistaa::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x == 0 && size_t(kind) < std::size(kHeaders)) cell.Text[0] = PL(kHeaders[size_t(kind)]);
}

void Tfflistaa::CellEdi1Oczko(int, int y, TTekstOczka& cell) const {
  // Nothing passes the filter: the single row that Refilter keeps shows dots instead of a name.
  if (shown.Size() == 0) {
    SetCellDots(cell, 0);
    return;
  }
  if (y < 0 || uint32_t(y) >= shown.Size()) return;
  const uint8_t p = shown[uint32_t(y)];
  if (p < items.size()) cell.Text[0] = ItemText(items[p]);
}

void Tfflistaa::CellEdi1AkcjaEdit(int, int, char& key, int button) {
  // A key of 0 comes from a mouse press; any button accepts the cursor row, and no button does
  // nothing.
  if (key == 0) {
    if (button != kButtonNone) accept();
    return;
  }
  switch (key) {
    case 27:
      key = 0;
      reject();  // cancels
      return;
    case 13:
      key = 0;
      accept();
      return;
    case 8:
      key = 0;
      // Backspace removes the last filter letter; '.' and '~' below empty the filter in one step.
      if (!filter.empty()) filter.pop_back();
      break;
    case '.':
    case '~':
      key = 0;
      filter.clear();
      break;
    default:
      // Any other key is appended while the filter is shorter than three letters; key is not
      // cleared on this path.
      if (filter.size() < kFilterLength) filter += key;
      break;
  }
  // Every key that does not close the window refilters at once, so the count, the filter label and
  // the rows follow the typing.
  Refilter();
}

void Tfflistaa::SpeedButton1Click() { accept(); }

void Tfflistaa::reject() {
  // Execute reads this flag after the modal run and returns -1 for it.
  cancelled = 1;
  QDialog::reject();
}

bool Tfflistaa::eventFilter(QObject* watched, QEvent* event) {
  // F1 shows the help topic in HelpContext and is consumed, so the grid never receives it.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    help::ShowContext(HelpContext);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ the record

void Tfflistaa::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The window record may carry any column count; the pick-list always has exactly one column.
  CellEdi1->SetIlx(1);  // the one column is the window's, whatever the file says
}

void Tfflistaa::SaveLayout(TWindowLayout& layout) const {
  // The record written is the window's and the grid's current state, read back by LoadLayout.
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
