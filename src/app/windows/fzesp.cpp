#include "app/windows/fzesp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <string>

#include "app/windows/flistaa.h"
#include "data/numtext.h"
#include "data/school.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/windowrecord.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/qtext.h"

namespace {

uint32_t ClassCount() { return Oddzialy ? Oddzialy->Count() : 0; }
// A place holds a class only when the value names one; anything else (an
// empty place, or a value no class has) shows dots and is never an index.
bool IsClass(uint8_t v) { return v < ClassCount(); }

// The character a key-down code stands for as the pick-list's first filter
// letter: letters and digits; Enter and the space open it unfiltered.
bool OpensPickList(unsigned key, char& first) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    first = char(key);
    return true;
  }
  first = 0;
  return key == vk::Return || key == vk::Space;
}
}  // namespace

TOwned<Tffzesp> ffzesp;

// A sizeable border with the default icons, modal or not.
Tffzesp::Tffzesp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ffzesp"));
  setWindowTitle(ToQ(PL("Zespoły na wybranym przedmiocie")));
  setFont(FormFont());

  P_gorny = MakeToolPanel(this, 49, "P_gorny");
  const ToolButton<Tffzesp> buttons[] = {
      {&Tffzesp::SpeedButton1, QRect(8, 8, 32, 32), "Wydrukuj", "DRUKUJ",
       [](Tffzesp& w) {
         PrintGrid(*w.CellEdi1, "Kelto");
         w.CellEdi1->setFocus();
       }},
      {&Tffzesp::SpeedButton2, QRect(48, 8, 32, 32), "Zamknij", "KONIEC", [](Tffzesp& w) { w.close(); }},
  };
  MakeToolButtons(*this, P_gorny, buttons);
  P_gornyCaption = new QLabel(QStringLiteral("Przedm"), P_gorny);
  P_gornyCaption->setObjectName(QStringLiteral("P_gornyCaption"));
  P_gornyCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* top = new QHBoxLayout(P_gorny);
  top->setContentsMargins(88, 0, 8, 0);
  top->addWidget(P_gornyCaption, 1);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetIlx(kMembers);
  CellEdi1->SetIly(kGroups);
  CellEdi1->SetSzerInfo(60);
  CellEdi1->SetWysInfo(26);
  CellEdi1->SetDefaultSzerIo(50);
  CellEdi1->SetDefaultWysIo(13);
  BindGrid(*CellEdi1, *this)
      .LeftInfo(&Tffzesp::CellEdi1LeftInfo)
      .TopInfo(&Tffzesp::CellEdi1TopInfo)
      .Oczko(&Tffzesp::CellEdi1Oczko)
      .Akcja(&Tffzesp::CellEdi1Akcja)
      .OptionsOnCorner(false, false);

  StackPanelAndGrid(*this, P_gorny, CellEdi1);

  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  move(138, 186);
  resize(336, 276);
  Clear();
  changes_ = Changes().Subscribe([this](TChange c) {
    // Nothing of an old school may stay: a later paint would name its classes.
    if (c == TChange::SchoolReplaced) {
      subject = kNone;
      Clear();
    }
  });
}

Tffzesp::~Tffzesp() = default;

bool Tffzesp::SubjectValid() const { return Przedmioty && subject < Przedmioty->Count(); }

void Tffzesp::Clear() {
  for (auto& column : matrix) column.fill(kNone);
  for (auto& members : hiddenMembers_) members.clear();
  hiddenGroups_.clear();
}

void Tffzesp::MarkEdited() {
  TEditScope edit;
  edit.Changed(TChange::Subjects, TEditScope::Direct);
}

// ------------------------------------------------------------ the groups

void Tffzesp::ShowForSubject(uint32_t s) {
  subject = s;
  P_gornyCaption->setText(SubjectValid() ? ToQ((*Przedmioty)[subject].name + " ") : QString());
  LoadGroups();
}

void Tffzesp::LoadGroups() {
  Clear();
  if (!SubjectValid()) return;
  const std::vector<TUCharWektor>& groups = (*Przedmioty)[subject].groups.groups;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g >= size_t(kGroups)) {
      hiddenGroups_.push_back(groups[g]);
      continue;
    }
    for (uint32_t m = 0; m < groups[g].Size(); ++m) {
      if (m < uint32_t(kMembers))
        matrix[m][g] = groups[g][m];
      else
        hiddenMembers_[g].push_back(groups[g][m]);
    }
  }
}

void Tffzesp::StoreGroups() {
  if (!SubjectValid()) return;
  // The rows with two or more classes, in row order, each with its classes
  // in column order and then its hidden members; then the hidden groups.
  std::vector<TUCharWektor> stored;
  for (int g = 0; g < kGroups; ++g) {
    TUCharWektor group;
    for (int m = 0; m < kMembers; ++m)
      if (IsClass(matrix[size_t(m)][size_t(g)])) group.Append(matrix[size_t(m)][size_t(g)]);
    for (uint8_t k : hiddenMembers_[size_t(g)]) group.Append(k);
    if (group.Size() >= 2) stored.push_back(std::move(group));
  }
  for (const TUCharWektor& group : hiddenGroups_) stored.push_back(group);

  TGrupaZesp& target = (*Przedmioty)[subject].groups;
  if (stored == target.groups) return;  // nothing to write, nothing to tell
  TEditScope edit(TChange::Subjects, TEditScope::Counted);
  target.Clear();
  for (const TUCharWektor& group : stored) {
    target.AddGroup();
    for (uint8_t k : group.data) target.AddToLastGroup(k);
  }
}

int Tffzesp::IsClassFree(uint8_t k) const {
  for (const auto& column : matrix)
    for (uint8_t v : column)
      if (v == k) return -1;
  for (const auto& members : hiddenMembers_)
    for (uint8_t v : members)
      if (v == k) return -1;
  for (const TUCharWektor& group : hiddenGroups_)
    if (group.Contains(k)) return -1;
  return k;
}

void Tffzesp::ChooseClass(int member, int group, char first) {
  if (!fflistaa || member < 0 || member >= kMembers || group < 0 || group >= kGroups) return;
  fflistaa->Begin(IndexKind::Class, first);
  const uint32_t n = ClassCount();
  for (uint32_t k = 0; k < n; ++k)
    if (IsClassFree(uint8_t(k)) == int(k)) fflistaa->AddItem(int(k), int(k), uint8_t(k));
  const int chosen = fflistaa->Execute();
  if (chosen < 0 || uint32_t(chosen) >= n) return;
  matrix[size_t(member)][size_t(group)] = uint8_t(chosen);
  CellEdi1->RefreshCell(member, group);
  MarkEdited();
}

// ------------------------------------------------------------ cells and keys

void Tffzesp::CellEdi1LeftInfo(int y, TTekstOczka& cell) const {
  if (y < 0 || y >= kGroups) return;
  cell.Text[0] = "Grupa " + std::to_string(y + 1);
  // From the stored groups: edits show here only when the window opens again.
  if (SubjectValid() && Prog && !Prog->GroupConsistent(subject, uint32_t(y), 0)) cell.Color = kRed;
}

void Tffzesp::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  if (x < 0 || x >= kMembers) return;
  cell.Text[0] = PL("Oddział ") + std::to_string(x + 1);
}

void Tffzesp::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (x < 0 || x >= kMembers || y < 0 || y >= kGroups) return;
  const uint8_t v = matrix[size_t(x)][size_t(y)];
  if (IsClass(v))
    cell.Text[0] = (*Oddzialy)[v].name;
  else
    SetCellDots(cell, 0);
}

void Tffzesp::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  if (x < 0 || x >= kMembers || y < 0 || y >= kGroups) return;
  if (button == kButtonNone && key == vk::Delete) {
    matrix[size_t(x)][size_t(y)] = kNone;
    key = 0;
    MarkEdited();
  } else {
    char first = 0;
    // Shift, Tab and the other keys that type nothing pass on to the grid.
    if (button == kButtonNone && !OpensPickList(key, first)) return;
    key = 0;
    ChooseClass(x, y, first);
  }
  CellEdi1->RefreshRow(y);
}

// ------------------------------------------------------------ closing and the record

void Tffzesp::done(int r) {
  GuardEvent([this] { StoreGroups(); });
  QDialog::done(r);
}

bool Tffzesp::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QDialog::eventFilter(watched, event);
}

void Tffzesp::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The matrix's size, whatever the file says.
  CellEdi1->SetIlx(kMembers);
  CellEdi1->SetIly(kGroups);
}

void Tffzesp::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
