/*
 * Builds a web page from one grid. The user sets a title, text before the table, colours and fonts
 * for the page, cells and headers, widths, spacing, and the colour and border options. Three
 * sample components (page_, header_, cell_) hold the chosen colours and fonts. Each colour picker
 * or font dialog writes into one of them, then ShowSamples repaints the labels and memo and syncs
 * the pickers back. ShowForGrid sets Grid for one modal run. Button3Click turns the current
 * settings, gathered by SaveSettings, into HTML through PageText and writes it through the
 * program's file layer. LoadSettings and SaveSettings move the same values to and from
 * THtmlSettings.
 */
#include "grid/windows/fhtml.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "grid/html.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fontdialog.h"
#include "platform/colorpicker.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"
#include "platform/shell.h"

TOwned<Tffhtml> ffhtml;

namespace {
// The F1 help topic opened by keyPressEvent.
constexpr int kHelpContext = 70;
// A page's fonts are the browser's to size: the dialog sets no grid limit.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 999;
// A label that carries no colour of its own shows the form's face colour.
constexpr TColor kLabelFace = 0x8000000F;

// Copies a stored font field by field into the font dialog's form, with the size taken in points.
TGridFont GridFontOf(const TFontSpec& f) {
  TGridFont g;
  g.Name = f.name;
  g.Size = f.SizeInPoints();
  g.Bold = f.bold;
  g.Italic = f.italic;
  g.Underline = f.underline;
  g.StrikeOut = f.strikeOut;
  g.Color = f.colour;
  return g;
}

// The chosen font over the old one; an unchanged size keeps its exact height.
TFontSpec FontSpecOf(const TGridFont& g, TFontSpec f) {
  f.name = g.Name;
  if (g.Size != f.SizeInPoints()) f.SetSizeInPoints(g.Size);
  f.bold = g.Bold;
  f.italic = g.Italic;
  f.underline = g.Underline;
  f.strikeOut = g.StrikeOut;
  f.colour = g.Color;
  return f;
}

QFont QFontOf(const TFontSpec& f) {
  QFont q(ToQ(f.name));
  // The size is raised to at least 1 because setPointSize refuses zero or negative sizes.
  q.setPointSize(std::max(1, f.SizeInPoints()));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  return q;
}

// Colour and font of a sample on a widget; role is the background's.
void ShowSampleOn(QWidget& w, const TStreamedComponent& sample, QPalette::ColorRole background,
                  QPalette::ColorRole text) {
  // A sample without its own font falls back to a default TFontSpec.
  const TFontSpec f = LabelFont(sample, TFontSpec());
  QPalette p = w.palette();
  p.setColor(background, ToQColor(LabelColour(sample, kLabelFace)));
  p.setColor(text, ToQColor(f.colour));
  w.setPalette(p);
  w.setFont(QFontOf(f));
}

void PickIndexOf(TColorPicker& picker, const TStreamedComponent& sample) {
  // The index is negative when the colour is not in the palette; the picker then keeps its current
  // choice.
  const int i = TPaletteColor(LabelColour(sample, kLabelFace)).Index;
  if (i >= 0) picker.SetForegroundIndex(i);
}

QSpinBox* SpinBox(QWidget* parent, int min, int max, int step, int value) {
  auto* s = new QSpinBox(parent);
  s->setRange(min, max);
  s->setSingleStep(step);
  s->setValue(value);
  return s;
}

QFrame* Bevel(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}
}  // namespace

// The samples start from THtmlSettings defaults until LoadSettings replaces them.
Tffhtml::Tffhtml(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ffhtml"));
  setWindowTitle(ToQ(PL("Tworzenie strony internetowej")));
  const THtmlSettings design;
  page_ = design.pageSample;
  header_ = design.headerSample;
  cell_ = design.cellSample;

  Label1 = new QLabel(ToQ(PL("Tytuł strony")), this);
  ftyt_strony = new QLineEdit(ToQ(PL("Tygodniowy plan lekcji")), this);
  Label6 = new QLabel(ToQ(PL("Napis przed tabelą. Do dzielenia tekstu używaj fraz <p> lub <br>.")), this);
  Label6->setTextFormat(Qt::PlainText);
  fkomentarz = new QPlainTextEdit(ToQ(PL("Oto nasz plan lekcji ...<p>")), this);
  fkomentarz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fkomentarz->setFixedHeight(64);

  Label5 = new QLabel(ToQ(PL("Kolor strony")), this);
  Label2 = new QLabel(ToQ(PL("Kolor oczek tabeli")), this);
  Label3 = new QLabel(ToQ(PL("Kolor nagłówków")), this);
  for (QLabel* l : {Label5, Label2, Label3}) {
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(120);
  }
  fkolor_strony = new TColorPicker(this, 8);
  fkolor_oczek = new TColorPicker(this, 8);
  fkolor_naglowkow = new TColorPicker(this, 8);
  for (TColorPicker* p : {fkolor_strony, fkolor_oczek, fkolor_naglowkow}) {
    p->SetBackgroundSelection(false);
    p->setFixedSize(128, 32);
  }
  Button1 = new QPushButton(ToQ(PL("Czcionka strony")), this);
  Button5 = new QPushButton(ToQ(PL("Czcionka oczek")), this);
  Button2 = new QPushButton(ToQ(PL("Czcionka nagłówków")), this);
  ffont_strony = new TGridFontDialog(this, kMinFontSize, kMaxFontSize);
  ffont_oczka = new TGridFontDialog(this, kMinFontSize, kMaxFontSize);
  ffont_naglowka = new TGridFontDialog(this, kMinFontSize, kMaxFontSize);

  Label4 = new QLabel(ToQ(PL("Szerokość nagłówka")), this);
  // Header and cell widths run 1..200 in steps of 10; spacing runs 0..50.
  fszer_naglowka = SpinBox(this, 1, 200, 10, 50);
  Label7 = new QLabel(ToQ(PL("Szerokość oczka")), this);
  fszer_oczka = SpinBox(this, 1, 200, 10, 50);
  Label8 = new QLabel(ToQ(PL("Światło między oczkami")), this);
  fgrubosc = SpinBox(this, 0, 50, 1, 0);
  CheckBox1 = new QCheckBox(ToQ(PL("Użyj oryginalnych kolorów tabeli")), this);
  CheckBox1->setChecked(true);
  CheckBox2 = new QCheckBox(ToQ(PL("Dodaj obwódki wokół komórek")), this);
  CheckBox2->setChecked(true);
  Button3 = new QPushButton(ToQ(PL("Utwórz plik HTML")), this);
  Button4 = new QPushButton(ToQ(PL("Koniec")), this);
  // Enter in the title or the memo presses nothing.
  for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5}) b->setAutoDefault(false);
  Bevel1 = Bevel(this);
  Bevel2 = Bevel(this);

  auto* g = new QGridLayout(this);
  g->setVerticalSpacing(4);
  g->addWidget(Label1, 0, 0);
  g->addWidget(ftyt_strony, 0, 1, 1, 3);
  g->addWidget(Label6, 1, 0, 1, 4);
  g->addWidget(fkomentarz, 2, 0, 1, 4);
  g->addWidget(Bevel1, 3, 0, 1, 4);
  g->addWidget(Label5, 4, 0);
  g->addWidget(fkolor_strony, 4, 1, 1, 2);
  g->addWidget(Button1, 4, 3);
  g->addWidget(Label2, 5, 0);
  g->addWidget(fkolor_oczek, 5, 1, 1, 2);
  g->addWidget(Button5, 5, 3);
  g->addWidget(Label3, 6, 0);
  g->addWidget(fkolor_naglowkow, 6, 1, 1, 2);
  g->addWidget(Button2, 6, 3);
  g->addWidget(Bevel2, 7, 0, 1, 4);
  g->addWidget(Label4, 8, 0);
  g->addWidget(fszer_naglowka, 8, 1);
  g->addWidget(Label7, 8, 2);
  g->addWidget(fszer_oczka, 8, 3);
  g->addWidget(Label8, 9, 0);
  g->addWidget(fgrubosc, 9, 1);
  g->addWidget(CheckBox1, 10, 0, 1, 4);
  g->addWidget(CheckBox2, 11, 0, 1, 4);
  g->addWidget(Button3, 12, 0, 1, 2);
  g->addWidget(Button4, 12, 3);
  // A dialog border: the design's client size, or what the fonts need.
  const QSize need = g->sizeHint();
  // The larger of the designed size and the layout's need, per axis. For example, a need of
  // 420x380 gives 420x393.
  setFixedSize(std::max(401, need.width()), std::max(393, need.height()));

  // Wraps a member handler so that it runs under GuardEvent.
  const auto guarded = [this](void (Tffhtml::*handler)()) {
    return [this, handler] { GuardEvent([this, handler] { (this->*handler)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, guarded(&Tffhtml::Button1Click));
  connect(Button5, &QPushButton::clicked, this, guarded(&Tffhtml::Button5Click));
  connect(Button2, &QPushButton::clicked, this, guarded(&Tffhtml::Button2Click));
  connect(Button3, &QPushButton::clicked, this, guarded(&Tffhtml::Button3Click));
  connect(Button4, &QPushButton::clicked, this, guarded(&Tffhtml::Button4Click));
  // toggled also fires on setChecked, for example from LoadSettings, so the enabled state always
  // follows the box.
  connect(CheckBox1, &QCheckBox::toggled, this, guarded(&Tffhtml::CheckBox1Click));
  fkolor_strony->OnClick = guarded(&Tffhtml::fkolor_stronyClick);
  fkolor_oczek->OnClick = guarded(&Tffhtml::fkolor_oczekClick);
  fkolor_naglowkow->OnClick = guarded(&Tffhtml::fkolor_naglowkowClick);

  // Shows the starting samples and the enabled state for the checked box.
  ShowSamples();
  CheckBox1Click();
}

void Tffhtml::ShowSamples() {
  ShowSampleOn(*Label5, page_, QPalette::Window, QPalette::WindowText);
  // The memo takes the page's colours, since its text sits on the page.
  ShowSampleOn(*fkomentarz, page_, QPalette::Base, QPalette::Text);
  ShowSampleOn(*Label2, cell_, QPalette::Window, QPalette::WindowText);
  ShowSampleOn(*Label3, header_, QPalette::Window, QPalette::WindowText);
  PickIndexOf(*fkolor_strony, page_);
  PickIndexOf(*fkolor_oczek, cell_);
  PickIndexOf(*fkolor_naglowkow, header_);
}

void Tffhtml::ShowForGrid(TCellEdi* grid, const QString& title, const QString& text) {
  Grid = grid;
  // An empty title or text keeps what the fields already hold.
  if (!title.isEmpty()) ftyt_strony->setText(title);
  if (!text.isEmpty()) fkomentarz->setPlainText(text);
  ShowSamples();
  modal::Exec(*this);
  // The grid belongs to its window, which may go before this one.
  Grid = nullptr;
}

void Tffhtml::LoadSettings(const THtmlSettings& s) {
  ApplyPlace(*this, s.bounds);
  page_ = s.pageSample;
  header_ = s.headerSample;
  cell_ = s.cellSample;
  ShowSamples();
  fszer_naglowka->setValue(s.headerWidth);
  fszer_oczka->setValue(s.cellWidth);
  fgrubosc->setValue(s.cellSpacing);
  CheckBox1->setChecked(s.gridColours);
  CheckBox2->setChecked(s.borders);
}

void Tffhtml::SaveSettings(THtmlSettings& s) const {
  s.bounds = FrameBoundsOf(*this);
  s.pageSample = page_;
  s.headerSample = header_;
  s.cellSample = cell_;
  s.headerWidth = fszer_naglowka->value();
  s.cellWidth = fszer_oczka->value();
  s.cellSpacing = fgrubosc->value();
  s.gridColours = CheckBox1->isChecked();
  s.borders = CheckBox2->isChecked();
}

// Every font applied, live through OnApply or finally on OK, is laid over the font the sample had
// at the start, as captured in before. OnApply is cleared afterwards, so the dialog keeps no
// handler that refers to sample. Returns whether OK was pressed.
bool Tffhtml::RunFontDialog(TGridFontDialog& dialog, TStreamedComponent& sample) {
  const TFontSpec before = LabelFont(sample, TFontSpec());
  const auto take = [this, &sample, before](const TGridFont& f) {
    SetLabelFont(sample, FontSpecOf(f, before));
    ShowSamples();
  };
  dialog.SetGridFont(GridFontOf(before));
  dialog.OnApply = take;
  const bool ok = dialog.Execute();
  dialog.OnApply = nullptr;
  if (ok) take(dialog.GridFont());
  return ok;
}

void Tffhtml::Button1Click() { RunFontDialog(*ffont_strony, page_); }
void Tffhtml::Button5Click() { RunFontDialog(*ffont_oczka, cell_); }
void Tffhtml::Button2Click() { RunFontDialog(*ffont_naglowka, header_); }

void Tffhtml::fkolor_stronyClick() {
  // The picker's foreground index is turned into a palette colour and stored in the sample; the
  // same holds for the two handlers below.
  SetLabelColour(page_, TPaletteColor(fkolor_strony->ForegroundIndex()).Color);
  ShowSamples();
}

void Tffhtml::fkolor_oczekClick() {
  SetLabelColour(cell_, TPaletteColor(fkolor_oczek->ForegroundIndex()).Color);
  ShowSamples();
}

void Tffhtml::fkolor_naglowkowClick() {
  SetLabelColour(header_, TPaletteColor(fkolor_naglowkow->ForegroundIndex()).Color);
  ShowSamples();
}

void Tffhtml::CheckBox1Click() {
  // The grid's own colours make the two cell colours moot.
  const bool own = !CheckBox1->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(fkolor_oczek), static_cast<QWidget*>(fkolor_naglowkow)})
    w->setEnabled(own);
}

// Gathers the settings as SaveSettings would store them. Returns empty text when no grid is set.
AnsiString Tffhtml::PageText() {
  THtmlSettings s;
  SaveSettings(s);
  // The memo's lines end in LF; the page's in CR LF.
  const QString text = fkomentarz->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  AnsiString page;
  if (Grid) AppendHtmlPage(Grid->Model(), PageSpecOf(s, FromQ(ftyt_strony->text()), FromQ(text)), page);
  return page;
}

// Returns an empty name on Cancel or an empty selection. Starts at the last saved name.
QString Tffhtml::RunSaveDialog() {
  QFileDialog dialog(this, ToQ(PL("Zapis strony HTML")));
  // Qt's own dialog, so that it runs through the modal seam like every other.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({ToQ(PL("Pliki HTML (*.html)"))});
  dialog.setDefaultSuffix(QStringLiteral("html"));
  dialog.setLabelText(QFileDialog::Accept, ToQ(PL("Zapisz")));
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  if (modal::Exec(dialog) != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

// The name is remembered before the write, so the next dialog starts there even if the write
// fails.
void Tffhtml::Button3Click() {
  const QString name = RunSaveDialog();
  if (name.isEmpty() || !Grid) return;
  FileName = name;
  // Through the safe replace of the data files: a failure leaves the old
  // page as it was, and the user hears of it.
  try {
    const AnsiString page = PageText();
    // The program's file layer when a shell runs; otherwise the default layer.
    IFileLayer& files = ProgramShell() ? ProgramShell()->Files() : DefaultFileLayer();
    WriteHtmlPage(files, std::filesystem::path(QFile::encodeName(name).toStdString()), page);
  } catch (...) {
    ShowFailure(ToQ(PL("Zapis strony HTML nie powiódł się")));
  }
}

// "Koniec" closes the dialog as accepted.
void Tffhtml::Button4Click() { accept(); }

// F1 opens this dialog's help; every other key gets the default handling.
void Tffhtml::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    help::ShowContext(kHelpContext);
    return;
  }
  QDialog::keyPressEvent(e);
}
