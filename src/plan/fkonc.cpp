#include "plan/fkonc.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "data/numtext.h"
#include "data/school.h"
#include "engine/iterator.h"
#include "engine/missing.h"
#include "grid/windows/bindgrid.h"
#include "grid/windows/celledi.h"
#include "grid/windows/windowrecord.h"
#include "plan/fdysp.h"
#include "plan/fmprzyd.h"
#include "plan/planlink.h"
#include "platform/colorpicker.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/qtext.h"

namespace {
constexpr int kColumns = 3;  // the fourth header, "Zespół", has no column
constexpr int kTeacherColumn = 1;
constexpr int kCaptionPixels = 19;
constexpr TGridOptions kLinesOnly = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;

bool ValidTeacher(uint8_t t) { return Nauczle && t < Nauczle->Count(); }
}  // namespace

TOwned<Tffkonc> ffkonc;

Tffkonc::Tffkonc(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ffkonc"));
  setWindowTitle(ToQ(PL("Dogrywka - jakich przedmiotów brakuje?")));
  setFont(FormFont());

  Panel1 = MakeToolPanel(this, 49, "Panel1");
  const ToolButton<Tffkonc> buttons[] = {
      {&Tffkonc::SpeedButton1, QRect(8, 8, 32, 32), "Zamknij", "KONIEC", [](Tffkonc& w) { w.close(); }},
  };
  MakeToolButtons(*this, Panel1, buttons);

  ColorGrid1 = new TColorPicker(Panel1, 8);
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(70, 8, 136, 32);
  ColorGrid1->OnClick = [this] { GuardEvent([this] { ColorGrid1Click(); }); };

  Panel1Caption =
      MakePanelCaption(Panel1, ToQ(PL("Oddz")), "Panel1Caption", kCaptionPixels, false, ToQColor(kBlue));
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(70 + 136 + 8, 0, 8, 0);
  panelLayout->addWidget(Panel1Caption, 1);

  CellEdi1 = new TCellEdi(this);
  CellEdi1->setObjectName(QStringLiteral("CellEdi1"));
  CellEdi1->SetOptions(kLinesOnly);
  CellEdi1->SetOczkoKolor(kSilver);
  CellEdi1->SetIlx(kColumns);
  CellEdi1->SetSzerInfo(30);
  CellEdi1->SetDefaultSzerIo(100);
  CellEdi1->SetWysInfo(25);
  CellEdi1->SetDefaultWysIo(14);
  BindGrid(*CellEdi1, *this)
      .TopInfo(&Tffkonc::CellEdi1TopInfo)
      .Oczko(&Tffkonc::CellEdi1Oczko)
      .OptionsOnCorner(false, false)
      .Akcja(&Tffkonc::CellEdi1Akcja)
      .ZmianaKomorki(&Tffkonc::CellEdi1ZmianaKomorki);

  StackPanelAndGrid(*this, Panel1, CellEdi1);

  installEventFilter(this);
  CellEdi1->installEventFilter(this);
  setFocusProxy(CellEdi1);
  move(331, 85);
  resize(366, 275);
  changes_ = Changes().Subscribe([this](TChange c) { DataChangedElsewhere(c); });
}

Tffkonc::~Tffkonc() = default;

// ------------------------------------------------------------ filling

bool Tffkonc::ClassValid() const { return Oddzialy && classIndex < Oddzialy->Count(); }

uint8_t Tffkonc::SubjectOfRow(int y) const {
  return y >= 0 && uint32_t(y) < missing.Size() ? missing[uint32_t(y)] : kNone;
}

void Tffkonc::FitRows() { CellEdi1->SetIly(int(std::max<uint32_t>(missing.Size(), 1))); }

void Tffkonc::ShowForClass(uint8_t c, uint32_t m) {
  classIndex = c;
  slot = m;
  CollectMissingSubjects(c, missing);
  marks.data.assign(Dni ? Dni->totalSlots : 0, kNoMark);
  openedDysp = openedMprzydz = 0;
  Panel1Caption->setText(ClassValid() ? ToQ((*Oddzialy)[c].name + " ") : ToQ(PL("Oddz")));
  FitRows();
  if (isVisible())
    CellEdi1->RefreshAll();
  else
    show();
  ShowPlacesForSubject();
}

void Tffkonc::ShowPlacesForSubject() {
  const uint8_t p = SubjectOfRow(std::min<int>(CellEdi1->CurY(), int(missing.Size()) - 1));
  if (p == kNone || !ClassValid()) {
    marks.data.assign(Dni ? Dni->totalSlots : 0, kNoMark);
    if (ffdyspGdzie) ffdyspGdzie->ShowForResource(IndexKind::Class, classIndex, slot, nullptr, kNone);
    return;
  }
  {
    // The engine is only asked; the scope and the options it sets are this
    // window's own, and no notice follows them.
    TOwnEdit own(editing_);
    CollectSubjectMarks(classIndex, p, marks);
  }
  if (ffdyspGdzie) ffdyspGdzie->ShowForResource(IndexKind::Class, classIndex, slot, &marks, p);
}

// ------------------------------------------------------------ cells

void Tffkonc::CellEdi1TopInfo(int x, TTekstOczka& cell) const {
  static const char* const headers[] = {"Przedmiot", "Nauczyciel", "Niedobór", "Zespół"};
  if (x >= 0 && x < 4) cell.Text[0] = PL(headers[x]);
}

void Tffkonc::CellEdi1Oczko(int x, int y, TTekstOczka& cell) const {
  if (missing.Size() == 0) {
    SetCellDots(cell, 0);
    return;
  }
  const uint8_t p = SubjectOfRow(y);
  if (p == kNone || !ClassValid() || !Przedmioty || p >= Przedmioty->Count()) return;
  switch (x) {
    case 0:
      cell.Text[0] = (*Przedmioty)[p].name;
      break;
    case 1: {
      // A subject without its teacher in the class shows as the one-cell editor shows it.
      const uint8_t t = TPlanIterator::TeacherOf(classIndex, p);
      cell.Text[0] = ValidTeacher(t) ? (*Nauczle)[t].surname : AnsiString("---");
      break;
    }
    case 2:
      cell.Text[0] = std::to_string(Shortfall(classIndex, p));
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ keys and presses

void Tffkonc::CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState) {
  if (button == kButtonNone) {
    if (key == vk::Return && ffdyspGdzie) {
      key = 0;
      ffdyspGdzie->activateWindow();
      ffdyspGdzie->CellEdi1->setFocus();
    }
    return;
  }
  if (x != kTeacherColumn || missing.Size() == 0) return;
  const uint8_t p = SubjectOfRow(y);
  if (p == kNone || !ClassValid()) return;
  const uint8_t t = TPlanIterator::TeacherOf(classIndex, p);
  if (button == kButtonLeft && ffdysp) {
    ffdysp->ShowForResource(IndexKind::Teacher, t, 0, nullptr, kNone);
    openedDysp = 1;
  }
  // The teacher's assignment with the cursor on this row; a subject without
  // its teacher gives the summary an index that shows nothing.
  if (button == kButtonRight && ffmprzydz) {
    ffmprzydz->ShowForResource(IndexKind::Teacher, t, p, classIndex);
    openedMprzydz = 1;
  }
}

void Tffkonc::CellEdi1ZmianaKomorki(int, int oldy) {
  if (CellEdi1->CurY() == oldy) return;
  ShowPlacesForSubject();
  CellEdi1->setFocus();
}

void Tffkonc::ColorGrid1Click() { ChooseGridColour(*CellEdi1, *ColorGrid1, editing_); }

// ------------------------------------------------------------ notices

void Tffkonc::DataChangedElsewhere(TChange change) {
  if (editing_) return;
  if (change == TChange::SchoolReplaced) {
    // Nothing of the old school stays; the plan releases toggle 5 and closes us.
    missing.data.clear();
    marks.data.clear();
    classIndex = kNone;
    slot = 0;
    openedDysp = openedMprzydz = 0;
    Panel1Caption->setText(ToQ(PL("Oddz")));
    // The rows stay as the file's record may have just set them, all dots,
    // until the plan aims the window again.
    CellEdi1->RefreshAll();
    return;
  }
  // The plan's own notices, the options and a grid colour chosen in a window
  // change nothing of the list: the engine is not asked again.
  if (change == TChange::Plan || change == TChange::PlanOptions || change == TChange::WindowRecord ||
      !isVisible())
    return;
  // The plan's own commands refill us through their synchronisation.
  if (PlanBusy()) return;
  // A placement elsewhere, or a changed curriculum: the list and the marks follow.
  ShowForClass(classIndex, slot);
}

// ------------------------------------------------------------ closing and the record

bool Tffkonc::eventFilter(QObject* watched, QEvent* event) {
  if (CloseOrHelpKey(*this, event, HelpContext)) return true;
  return QWidget::eventFilter(watched, event);
}

void Tffkonc::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void Tffkonc::FormClose() {
  // The grid options dialog is modal and cannot be open now.
  if (openedDysp && ffdysp && ffdysp->isVisible()) ffdysp->close();
  if (openedMprzydz && ffmprzydz && ffmprzydz->isVisible()) ffmprzydz->close();
  openedDysp = openedMprzydz = 0;
  if (ffdyspGdzie && ffdyspGdzie->isVisible()) ffdyspGdzie->close();
}

void Tffkonc::LoadLayout(const TWindowLayout& layout) {
  if (!ApplyWindowRecord(*this, *CellEdi1, layout)) return;
  // The columns are the window's; the rows follow the next list shown.
  CellEdi1->SetIlx(kColumns);
  CellEdi1->RefreshAll();
}

void Tffkonc::SaveLayout(TWindowLayout& layout) const {
  layout = ProduceWindowRecord(*this, *CellEdi1);
}
