/*
 * Builds the plan options dialog: a check box per variant code in the signal group, a box per
 * placement option below it, three tool buttons for the two presets and closing, and a colour
 * picker. Each box writes into settings_.options when toggled, inside an edit scope. Refresh
 * copies the options back into the boxes; it runs on construction, on every show, and after any
 * preset through a subscription that the destructor removes. The "Zamknij" button synchronises the
 * automatic entry and asks for a plan repaint before closing; Return, Enter and Escape close
 * without doing either.
 */
#include "engine/windows/fplopcje.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

#include "data/notify.h"
#include "data/school.h"
#include "grid/palette.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "platform/qtext.h"

namespace {

// 8 x 2 colour cells in the palette's order; a left click picks the cell's
// index (the foreground index of the program's colour picker).
class ColourCells : public QWidget {
 public:
  // picked_ receives the cell index on each left click that lands on a cell.
  ColourCells(QWidget* parent, std::function<void(int)> picked)
      : QWidget(parent), picked_(std::move(picked)) {}
  // The index drawn with a black border; clicks set it and it starts at 0.
  int current = 0;

  // The index maps to column index % 8 and row index / 8; on the 136 x 32 widget the cells are 17
  // x 16, so index 10 is the rectangle (34, 16, 17, 16).
  QRect CellRect(int index) const {
    const int w = width() / 8, h = height() / 2;
    return QRect((index % 8) * w, (index / 8) * h, w, h);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < kPaletteSize; ++i) {
      // The one-pixel inset leaves a gap between neighbouring cells.
      const QRect r = CellRect(i).adjusted(1, 1, -1, -1);
      p.fillRect(r, ToQColor(TPaletteColor(i).Color));
      p.setPen(i == current ? Qt::black : Qt::gray);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Only the left button picks; the first cell that contains the point wins.
    if (e->button() != Qt::LeftButton) return;
    for (int i = 0; i < kPaletteSize; ++i)
      if (CellRect(i).contains(e->position().toPoint())) {
        current = i;
        update();
        picked_(i);
        return;
      }
  }

 private:
  std::function<void(int)> picked_;
};

QCheckBox* MakeBox(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* b = new QCheckBox(ToQ(PL(caption)), parent);
  b->setObjectName(QLatin1String(name));
  // As designed, or as wide as a caption that the style's larger check mark
  // would cut; the next column starts far enough to the right.
  b->setGeometry(left, top, std::max(190, b->sizeHint().width()), 17);
  return b;
}

struct SignalPlace {
  int left, top;
};
// One position per variant code, in code order; the columns start at 12, 208, 412 and 564.
constexpr SignalPlace kSignalPlaces[kVariantCodeCount] = {
    {12, 16},  {12, 34},   {12, 52},  {12, 70},   {12, 88},   {12, 106}, {12, 124}, {208, 16}, {208, 34},
    {208, 52}, {208, 70},  {208, 88}, {208, 106}, {208, 124}, {412, 16}, {412, 34}, {412, 52}, {412, 70},
    {412, 88}, {412, 104}, {564, 12}, {564, 29},  {564, 46},  {564, 64}, {564, 81}, {564, 98}, {564, 116},
};

struct OptionPlace {
  const char* name;
  const char* caption;
  int left, top;
};
// By PlacementOption.
constexpr OptionPlace kOptionPlaces[kPlacementOptionCount] = {
    {"BezKasuBox", "Nie zmieniaj istniejących wpisów", 12, 16},
    {"BezOkienekOddzBox", "Plan bez okienek uczniowskich", 12, 34},
    {"SzczegWOczkuBox", "Pokazuj szczegóły w każdym oczku", 206, 16},
    {"WpisujSaleBox", "Po przedmiocie wpisz salę", 206, 34},
    {"ZespBlokCalyWeWsadzieBox", "Zespoły/bloki całe we Wsadzie", 412, 16},
    {"TylkoPrzedmDzielBox", "Łącz tylko Przedmioty Dzielone", 412, 34},
};

// Both roles are set so the caption takes the colour whichever role the style draws it with.
void SetCaptionColour(QCheckBox* box, TColor colour) {
  QPalette p = box->palette();
  p.setColor(QPalette::WindowText, ToQColor(colour));
  p.setColor(QPalette::ButtonText, ToQColor(colour));
  box->setPalette(p);
}
}  // namespace

TOwned<Tffplopcj> ffplopcj;

Tffplopcj::Tffplopcj(TPlanSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), settings_(settings) {
  setObjectName(QStringLiteral("ffplopcj"));
  setWindowTitle(ToQ(PL("Opcje arkusza planu")));
  setFixedSize(621, 311);
  setFont(FormFont());

  P_gorny = new QFrame(this);
  P_gorny->setObjectName(QStringLiteral("P_gorny"));
  P_gorny->setGeometry(0, 0, 621, 49);
  P_gorny->setFrameShape(QFrame::Panel);
  P_gorny->setFrameShadow(QFrame::Raised);
  auto* caption = new QLabel(ToQ(PL("Opcje wyboru wariantu ")), P_gorny);
  caption->setGeometry(120, 0, 495, 49);
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // MakeToolButtons creates each button, stores it through the member pointer and connects its
  // handler.
  const ToolButton<Tffplopcj> buttons[] = {
      {&Tffplopcj::SpeedButton1, QRect(8, 8, 32, 32), "Nieautomatycznie", "PL_NOAUTO",
       &Tffplopcj::SpeedButton1Click},
      {&Tffplopcj::SpeedButton2, QRect(40, 8, 32, 32), "Automatycznie", "PL_AUTO",
       &Tffplopcj::SpeedButton2Click},
      {&Tffplopcj::SpeedButton3, QRect(80, 8, 32, 32), "Zamknij", "KONIEC", &Tffplopcj::SpeedButton3Click},
  };
  MakeToolButtons(*this, P_gorny, buttons);

  GroupBox1 = new QGroupBox(ToQ(PL("Sygnalizuj, że")), this);
  GroupBox1->setGeometry(4, 52, 613, 149);
  for (int code = 0; code < kVariantCodeCount; ++code) {
    const TVariantCodeText* t = VariantCodeText(code);
    QCheckBox* b =
        MakeBox(GroupBox1, t->component, t->caption, kSignalPlaces[code].left, kSignalPlaces[code].top);
    // Hidden boxes still keep their value and are still set by Refresh.
    b->setVisible(VariantCodeVisible(code));
    // Toggled, not clicked: a state set from code must reach the value too.
    connect(b, &QCheckBox::toggled, this, [this, code](bool on) {
      // Each write happens inside a TEditScope for a counted PlanOptions change.
      TEditScope edit(TChange::PlanOptions, TEditScope::Counted, TEditScope::Unmarked);
      settings_.options.SetSignal(code, on);
    });
    signalBoxes[size_t(code)] = b;
  }
  signalBoxes[19]->setFocusPolicy(Qt::ClickFocus);  // no tab stop

  GroupBox2 = new QGroupBox(ToQ(PL("Inne ograniczenia")), this);
  GroupBox2->setGeometry(4, 206, 613, 59);
  for (int i = 0; i < kPlacementOptionCount; ++i) {
    const OptionPlace& o = kOptionPlaces[i];
    QCheckBox* b = MakeBox(GroupBox2, o.name, o.caption, o.left, o.top);
    // The loop index is cast to PlacementOption, so kOptionPlaces has to stay in that enum's
    // order.
    const auto option = PlacementOption(i);
    connect(b, &QCheckBox::toggled, this, [this, option](bool on) {
      TEditScope edit(TChange::PlanOptions, TEditScope::Counted, TEditScope::Unmarked);
      settings_.options.Option(option) = on;
    });
    optionBoxes[size_t(i)] = b;
  }
  // The named pointers are aliases of the array entries; showEvent colours two of the boxes
  // through them.
  BezKasuBox = optionBoxes[size_t(PlacementOption::BezKasu)];
  BezOkienekOddzBox = optionBoxes[size_t(PlacementOption::BezOkienekOddz)];
  SzczegWOczkuBox = optionBoxes[size_t(PlacementOption::SzczegWOczku)];
  WpisujSaleBox = optionBoxes[size_t(PlacementOption::WpisujSale)];
  ZespBlokCalyWeWsadzieBox = optionBoxes[size_t(PlacementOption::ZespBlokCalyWeWsadzie)];
  TylkoPrzedmDzielBox = optionBoxes[size_t(PlacementOption::TylkoPrzedmDziel)];

  Label2 = new QLabel(ToQ(PL("Kolor tabeli rozkładu lekcji")), this);
  Label2->move(8, 280);
  Label2->adjustSize();
  // A picked cell's index goes to ColorGrid1Click.
  ColorGrid1 = new ColourCells(this, [this](int index) { ColorGrid1Click(index); });
  ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
  ColorGrid1->setGeometry(160, 272, 136, 32);

  Refresh();
  // A preset run from anywhere (the plan window's box, its menu) shows here.
  presetSubscription_ = settings_.SubscribePresets([this](PlanPreset) { Refresh(); });
}

// The subscription's callback captures this, so it must be removed before the window goes away.
Tffplopcj::~Tffplopcj() { settings_.UnsubscribePresets(presetSubscription_); }

void Tffplopcj::Refresh() {
  // Copied first: every setChecked writes its own box back into the value.
  const TPlanOptions o = settings_.options;
  // The boxes' toggled handlers write the options inside this Unmarked scope.
  TEditScope edit(TEditScope::Unmarked);
  for (int code = 0; code < kVariantCodeCount; ++code) {
    signalBoxes[size_t(code)]->setChecked(o.Signal(code));
    // With signalsEnabled off, the signal boxes still show their values but cannot be changed.
    signalBoxes[size_t(code)]->setEnabled(o.signalsEnabled);
  }
  for (int i = 0; i < kPlacementOptionCount; ++i)
    optionBoxes[size_t(i)]->setChecked(o.Option(PlacementOption(i)));
}

// The boxes follow the new preset through the preset subscription, not here.
void Tffplopcj::SpeedButton1Click() { settings_.ManualPreset(); }

void Tffplopcj::SpeedButton2Click() { settings_.AutomaticPreset(); }

void Tffplopcj::SpeedButton3Click() {
  settings_.SyncAutoEntry();
  // The plan window is asked to repaint only on this path, not when a key closes the dialog.
  Q_EMIT planRepaintWanted();
  accept();
}

void Tffplopcj::ColorGrid1Click(int index) {
  // Indices outside the palette are ignored.
  if (index < 0 || index >= kPaletteSize) return;
  TEditScope edit(TChange::PlanOptions, TEditScope::Counted);
  // The colour is not stored here; whoever receives cellColourChosen applies it.
  Q_EMIT cellColourChosen(TPaletteColor(index).Color);
}

void Tffplopcj::showEvent(QShowEvent* event) {
  Refresh();
  // Coloured only here: a box changed while the window is open keeps its colour.
  SetCaptionColour(BezOkienekOddzBox, BezOkienekOddzBox->isChecked() ? 0 : kRed);
  // An unchecked box gets a red caption, a checked one colour 0.
  SetCaptionColour(TylkoPrzedmDzielBox, TylkoPrzedmDzielBox->isChecked() ? 0 : kRed);
  QDialog::showEvent(event);
  // Centred on its screen's available area after the base show; without a screen it stays where it
  // is.
  if (QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
}

void Tffplopcj::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F1:
      help::ShowContext(HelpContext);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Closes without the synchronisation of "Zamknij".
      reject();
      return;
    default:
      // Every other key gets the dialog's default handling.
      QDialog::keyPressEvent(event);
  }
}
