// The print dialog over the shared printer and the print session.
#include "grid/windows/fdruk.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "grid/windows/celledi.h"
#include "platform/cursor.h"
#include "platform/filedialog.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"
#include "platform/shell.h"

// The one print dialog every window shares; PrintGrid below does nothing while it is empty.
TOwned<Tffdruk> ffdruk;

void PrintGrid(TCellEdi& grid, const AnsiString& title) {
  if (ffdruk) ffdruk->PrintGrid(&grid, title);
}

namespace {
// The F1 help topic opened by keyPressEvent.
constexpr int kHelpContext = 40;

// The one failure text, shown both in the page panel and in the failure message.
QString Failed() { return QString::fromUtf8("Wydruk się nie powiódł..."); }

QLabel* PanelLabel(QWidget* parent, const QRect& place, const char* text) {
  auto* l = new QLabel(ToQ(PL(text)), parent);
  l->setGeometry(place);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  return l;
}
}  // namespace

// Fixed 346x399 layout with absolute geometries. Changing the size, selection, headers or
// colouring recounts the pages. OK and "Opcje drukarki" run under GuardEvent.
Tffdruk::Tffdruk(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(ToQ(PL("Kelto")));
  setFixedSize(346, 399);

  Panel_gorny = new QLabel(ToQ(PL("Drukowanie ")), this);
  Panel_gorny->setGeometry(0, 0, 346, 41);
  Panel_gorny->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont big = Panel_gorny->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  Panel_gorny->setFont(big);
  Panel_gorny->setStyleSheet(QStringLiteral("color: navy;"));
  Label6 = new QLabel(Panel_gorny);
  Label6->setGeometry(8, 12, 200, 17);

  Label1 = new QLabel(ToQ(PL("Tytuł")), this);
  Label1->setGeometry(8, 48, 100, 16);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(8, 64, 330, 22);

  auto* panel2 = new QFrame(this);
  panel2->setGeometry(8, 92, 330, 32);
  panel2->setFrameShape(QFrame::Panel);
  panel2->setFrameShadow(QFrame::Raised);
  Label5 = new QLabel(ToQ(PL("Rozmiar [%]")), panel2);
  Label5->setGeometry(8, 8, 90, 16);
  SpinEdit3 = new QSpinBox(panel2);
  SpinEdit3->setGeometry(104, 4, 64, 24);
  SpinEdit3->setRange(10, 900);
  SpinEdit3->setSingleStep(10);
  SpinEdit3->setValue(100);

  CheckBox1 = new QCheckBox(ToQ(PL("Tylko zaznaczony obszar")), this);
  CheckBox1->setGeometry(8, 128, 330, 18);
  CheckBox2 = new QCheckBox(ToQ(PL("Drukuj lewe nagłówki")), this);
  CheckBox2->setGeometry(8, 148, 330, 18);
  CheckBox2->setChecked(true);
  CheckBox3 = new QCheckBox(ToQ(PL("Drukuj górne nagłówki")), this);
  CheckBox3->setGeometry(8, 168, 330, 18);
  CheckBox3->setChecked(true);

  auto* panel1 = new QFrame(this);
  panel1->setGeometry(8, 190, 330, 58);
  panel1->setFrameShape(QFrame::Panel);
  panel1->setFrameShadow(QFrame::Raised);
  Label2 = new QLabel(ToQ(PL("2 strony")), panel1);
  Label2->setGeometry(8, 4, 300, 16);
  Label3 = new QLabel(ToQ(PL("Drukuj od strony")), panel1);
  Label3->setGeometry(8, 30, 104, 16);
  SpinEdit1 = new QSpinBox(panel1);
  SpinEdit1->setGeometry(112, 26, 64, 24);
  Label4 = new QLabel(ToQ(PL("do strony")), panel1);
  Label4->setGeometry(188, 30, 64, 16);
  SpinEdit2 = new QSpinBox(panel1);
  SpinEdit2->setGeometry(256, 26, 64, 24);
  // The page-range boxes stay at 1..1 until CountPages sets them from a real count.
  for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setRange(1, 1);

  RadioGroup1 = new QGroupBox(ToQ(PL("Sposób kolorowania")), this);
  RadioGroup1->setGeometry(8, 252, 330, 82);
  colours_ = new QButtonGroup(this);
  auto* radios = new QVBoxLayout(RadioGroup1);
  // Three lines under the title fit the designed 82 pixels only without the
  // style's default margins.
  radios->setContentsMargins(8, 0, 8, 2);
  radios->setSpacing(0);
  const char* captions[] = {"Nie koloruj, drukuj czarno-biało", "Koloruj jak na ekranie",
                            "Koloruj czcionkę, nie tło (oszczędzaj barwnik)"};
  for (int i = 0; i < 3; ++i) {
    RadioButtons[i] = new QRadioButton(ToQ(PL(captions[i])), RadioGroup1);
    colours_->addButton(RadioButtons[i], i);
    radios->addWidget(RadioButtons[i]);
  }
  RadioButtons[0]->setChecked(true);

  CheckBox4 = new QCheckBox(ToQ(PL("Wysuń kartkę po wydrukowaniu tej tabeli.")), this);
  CheckBox4->setGeometry(8, 336, 330, 18);
  CheckBox4->setChecked(true);

  Panel4 = PanelLabel(this, QRect(8, 356, 330, 16), " Strona ");

  Button3 = new QPushButton(ToQ(PL("Opcje drukarki")), this);
  Button3->setGeometry(8, 374, 120, 23);
  Button1 = new QPushButton(ToQ(PL("OK")), this);
  Button1->setGeometry(178, 374, 75, 23);
  Button2 = new QPushButton(ToQ(PL("Anuluj")), this);
  Button2->setGeometry(263, 374, 75, 23);
  // With no button auto-default, Enter is left to keyPressEvent, which prints as OK does.
  for (QPushButton* b : {Button1, Button2, Button3}) b->setAutoDefault(false);

  // Each option that changes the page layout triggers a recount. The page-range boxes are not
  // connected, so editing them recounts nothing.
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SpinEdit3Change(); });
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
    connect(c, &QCheckBox::clicked, this, [this] { SpinEdit3Change(); });
  connect(colours_, &QButtonGroup::idClicked, this, [this] { SpinEdit3Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { GuardEvent([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { GuardEvent([this] { Button3Click(); }); });

  // The session reports a zero-based page; the panel shows it one-based. For example, page 0 reads
  // " Strona 1".
  session_.OnPage = [this](int page) {
    Panel4->setText(ToQ(PL(" Strona ")) + QString::number(page + 1));
    // Painted at once; no event is let through while the pages print.
    Panel4->repaint();
  };
}

Tffdruk::~Tffdruk() = default;

// checkedId is -1 when no button is checked; this clamps it to mode 0, black and white.
int Tffdruk::ColourMode() const { return std::max(0, colours_->checkedId()); }

// Returns at once for a null grid or a dialog already showing. Grid is set only for the modal run,
// because every handler tests it. The document name is set only when no job is open, so tables
// sharing a sheet keep the first table's name.
void Tffdruk::PrintGrid(TCellEdi* grid, const AnsiString& title) {
  if (!grid || isVisible()) return;
  Grid = grid;
  printer_.Grid = grid;
  Edit1->setText(ToQ(title));
  Panel4->setText(QStringLiteral(" "));
  if (!printer_.Printing()) printer_.Printer().setDocName(ToQ(title));  // a job keeps its name
  if (CountOrReport()) modal::Exec(*this);
  Grid = nullptr;
  printer_.Grid = nullptr;
}

// On failure, an open job is ended with its pages kept, but only when eject is checked. Otherwise
// the job stays open for later tables on the same sheet.
bool Tffdruk::CountOrReport() {
  try {
    CountPages();
    return true;
  } catch (...) {
    Panel4->setText(Failed());
    if (printer_.Printing() && CheckBox4->isChecked()) session_.EndJob(printer_);
    ShowFailure(Failed());
    return false;
  }
}

// Reads the options from the controls and asks the session for the count. The hourglass cursor
// lasts for the whole count.
void Tffdruk::CountPages() {
  if (!Grid) return;
  KlepsydrKursor hourglass;
  TPrintOptions o;
  o.sizePercent = SpinEdit3->value();
  o.selectionOnly = CheckBox1->isChecked();
  o.fixedCols = CheckBox2->isChecked();
  o.fixedRows = CheckBox3->isChecked();
  o.colourMode = ColourMode();
  const int pages = session_.CountPages(*Grid, printer_, o);
  Label2->setText(ToQ(PageCountText(pages)));
  Label6->setText(ToQ(printer_.Name()));
  // The spin boxes are silenced while their range and values are reset. QSpinBox clamps values to
  // the range: for 0 pages the range is 1..1, and the "to" box shows 1.
  const QSignalBlocker b1(SpinEdit1), b2(SpinEdit2);
  for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setRange(1, std::max(1, pages));
  SpinEdit1->setValue(1);
  SpinEdit2->setValue(pages);
}

void Tffdruk::SpinEdit3Change() {
  if (!Grid) return;
  // A failure here leaves the dialog up: the user may try another size.
  CountOrReport();
}

// Opens the save dialog for a PDF file. The starting place is, in order: the file chosen last, the
// open school's folder, then the printer's own file name.
bool Tffdruk::ChooseFile() {
  QFileDialog dialog(this, QString::fromUtf8("Drukuj do pliku"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("PDF (*.pdf)")});
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // Qt's Polish translation names the save button "Zachowaj"; the program's
  // own word for saving is "Zapisz".
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("Zapisz"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  UseProgramLocale(dialog);
  // The file chosen last; before any, the folder of the open school, not
  // the one the program was started in.
  const QString school = ProgramShell() ? ProgramShell()->DataFileName() : QString();
  if (!chosenFile_.isEmpty())
    dialog.selectFile(chosenFile_);
  else if (!school.isEmpty())
    dialog.setDirectory(QFileInfo(school).absolutePath());
  else if (!printer_.FileName().isEmpty())
    dialog.selectFile(printer_.FileName());
  // On Cancel or an empty selection it returns false and keeps chosenFile_ as it was.
  if (modal::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosenFile_ = dialog.selectedFiles().front();
  printer_.SetFileName(chosenFile_);
  return true;
}

void Tffdruk::Button1Click() {
  if (!Grid) return;
  // The boxes are 1-based, the session 0-based: pages 2..3 become from 1, to 2.
  const int from = SpinEdit1->value() - 1, to = SpinEdit2->value() - 1;
  // A new job on a PDF file needs the file first; without one nothing is
  // printed and the dialog stays.
  if (!printer_.Printing() && printer_.ToFile() && !ChooseFile()) return;
  // Read before PrintPages, which may open the job itself.
  const bool jobWasOpen = printer_.Printing();
  try {
    session_.PrintPages(*Grid, printer_, from, to, FromQ(Edit1->text()), CheckBox4->isChecked());
  } catch (...) {
    Panel4->setText(Failed());
    // A job open before this press holds the earlier tables of its sheet:
    // it stays, with them, and the dialog stays usable. A job this press
    // opened holds only part of the failed table.
    if (!jobWasOpen) session_.Cancel(printer_);
    ShowFailure(Failed());
    return;
  }
  // The dialog closes only after the pages printed without failure.
  accept();
}

void Tffdruk::Button2Click() { reject(); }

// Every way of cancelling aborts the session's open job before the dialog closes.
void Tffdruk::reject() {
  session_.Cancel(printer_);
  QDialog::reject();
}

// The open job is cancelled before the printer settings can change under it. The pages are then
// recounted for the new settings, and a failed recount is reported.
void Tffdruk::Button3Click() {
  session_.Cancel(printer_);
  RunPrinterSetup();
  CountOrReport();
}

// For example, a school file /d/a.b.dat gives /d/a.b.pdf, since completeBaseName drops only the
// last suffix. With no school file open, the printer's own file name is used.
QString Tffdruk::PdfFileByTheSchool() const {
  if (!chosenFile_.isEmpty()) return chosenFile_;
  const QString school = ProgramShell() ? ProgramShell()->DataFileName() : QString();
  if (school.isEmpty()) return printer_.FileName();
  const QFileInfo file(school);
  return file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

void Tffdruk::RunPrinterSetup() {
  // Qt's dialog proposes a PDF in the home folder unless the printer has a
  // name already; a name on a print queue's printer would turn it into a file.
  if (printer_.ToFile()) printer_.SetFileName(PdfFileByTheSchool());
  QPrintDialog dialog(&printer_.Printer(), this);
  // Printing to a file is offered as an option in the dialog.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (!printer_.ToFile())
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
      name->setText(PdfFileByTheSchool());
  // The set-up only takes the settings: its button must not read as printing.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(ToQ(PL("OK")));
  // The file is remembered only when the dialog was accepted and the printer now writes to a file.
  if (modal::Exec(dialog) == QDialog::Accepted && printer_.ToFile()) chosenFile_ = printer_.FileName();
}

// Unlike Button3Click, this keeps the open job's pages instead of cancelling them.
void Tffdruk::PrinterSetup() {
  EndOpenJob();
  RunPrinterSetup();
}

void Tffdruk::EndOpenJob() { session_.EndJob(printer_); }

// Enter prints as OK does and F1 opens help. Every other key, Esc included, gets the default
// handling, and Esc reaches reject.
void Tffdruk::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      GuardEvent([this] { Button1Click(); });
      return;
    case Qt::Key_F1:
      help::ShowContext(kHelpContext);
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

// The dialog is centred after the base show, each time it appears.
void Tffdruk::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  CentreOnScreen(*this);
}
