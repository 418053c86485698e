// The print dialog end to end: a grid printed through Qt's printer to a PDF
// file read back with pdfinfo and pdftotext, two tables on one sheet, the
// cancel of an open job, and the PDF file a machine without a print queue
// asks for.
#include "grid/windows/fdruk.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "grid/windows/celledi.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "title_ink.h"

namespace {

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
  const QString info = Run(QStringLiteral("pdfinfo"), {file});
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The page rendered in grey at that resolution by poppler, not by Qt.
QImage PdfPageImage(const QString& file, int page, int dpi, const QString& prefix) {
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
       QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), file, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

QString PdfPageText(const QString& file, int page) {
  return Run(QStringLiteral("pdftotext"),
             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
              QStringLiteral("-layout"), file, QStringLiteral("-")});
}

class PrintDialogTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TCellEdi> grid;

  void SetUp() override {
    modal::Reset();
    modal::SetRequireAnswers(true);
    ASSERT_TRUE(dir.isValid());
    ffdruk.Create();
    grid = std::make_unique<TCellEdi>();
    grid->SetFont({"DejaVu Sans", 8});
    grid->OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& t) {
      t.Text[0] = PL("Żółć ") + std::to_string(x) + "," + std::to_string(y);
    };
  }
  void TearDown() override {
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    grid.reset();
    ffdruk.Destroy();
    modal::Reset();
    modal::SetRequireAnswers(false);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  // The print dialog's answer: sets it up, presses a button and reports what it showed.
  struct Seen {
    QString pages, status;
  };
  static void AnswerPrint(std::function<void(Tffdruk&)> setUp, QPushButton* Tffdruk::*button,
                          Seen* seen = nullptr) {
    modal::Arm([setUp, button, seen](QDialog& d) {
      auto* dlg = qobject_cast<Tffdruk*>(&d);
      EXPECT_NE(dlg, nullptr) << "expected the print dialog";
      if (!dlg) return int(QDialog::Rejected);
      if (setUp) setUp(*dlg);
      if (seen) seen->pages = dlg->Label2->text();
      (dlg->*button)->click();
      if (seen) seen->status = dlg->Panel4->text();
      return d.result();
    });
  }
  static void AnswerFile(const QString& file) {
    modal::Arm([file](QDialog& d) {
      auto* fd = qobject_cast<QFileDialog*>(&d);
      EXPECT_NE(fd, nullptr) << "expected the file dialog";
      if (!fd || file.isEmpty()) return int(QDialog::Rejected);
      fd->selectFile(file);
      return int(QDialog::Accepted);
    });
  }
  static void AnswerBox(QString* text) {
    modal::Arm([text](QDialog& d) {
      auto* box = qobject_cast<QMessageBox*>(&d);
      EXPECT_NE(box, nullptr) << "expected a message box";
      if (box) *text = box->text();
      return int(QMessageBox::Ok);
    });
  }
};

TEST_F(PrintDialogTest, GridPrintsToPdfWithItsTitlesAndCells) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  // 12 columns of 100 do not fit across one A4 sheet at 200 %.
  grid->SetIlx(12);
  grid->SetIly(3);
  const QString pdf = Path("tabela.pdf");
  Seen seen;
  AnswerPrint([](Tffdruk& d) { d.SpinEdit3->setValue(200); }, &Tffdruk::Button1, &seen);
  AnswerFile(pdf);
  PrintGrid(*grid, PL("Plan zajęć"));
  const int pages = grid->ColPages * grid->RowPages;
  ASSERT_GT(grid->ColPages, 1);
  EXPECT_EQ(seen.pages, ToQ(PageCountText(pages)));
  EXPECT_EQ(seen.status, QStringLiteral(" Strona ") + QString::number(pages));
  EXPECT_EQ(ffdruk->PagePos(), 0);
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), pages);
  const QString first = PdfPageText(pdf, 1), second = PdfPageText(pdf, 2);
  EXPECT_TRUE(first.contains(QString::fromUtf8("Plan zajęć [x=1 : y=1]"))) << first.toStdString();
  EXPECT_TRUE(second.contains(QString::fromUtf8("Plan zajęć [x=2 : y=1]"))) << second.toStdString();
  EXPECT_TRUE(first.contains(QString::fromUtf8("Żółć 0,2"))) << first.toStdString();
  // Headers on the first page column only: row numbers left, column letters above.
  EXPECT_FALSE(first.contains(QString::fromUtf8("Żółć 11,0")));
}

// The title over the table, on the page as a PDF reader shows it: ink from
// its capitals' tops to its descenders, as high as the font stands at the
// printer's resolution, not the top of it.
TEST_F(PrintDialogTest, TitleStandsWholeOnThePdfPage) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  grid->SetIlx(2);
  grid->SetIly(2);
  const QString pdf = Path("tytul.pdf");
  const AnsiString title = PL("Plan zajęć");
  AnswerPrint(nullptr, &Tffdruk::Button1);
  AnswerFile(pdf);
  PrintGrid(*grid, title);
  ASSERT_EQ(PdfPages(pdf), 1);

  constexpr int kDpi = 300;
  const QImage page = PdfPageImage(pdf, 1, kDpi, Path("tytul"));
  ASSERT_FALSE(page.isNull()) << "pdftoppm rendered nothing";
  // Nothing stands above the title on the sheet.
  const TInkRows ink = FirstInkRun(page, 0, page.height());
  QPrinter& printer = ffdruk->SharedPrinter().Printer();
  const double toPage = double(kDpi) / printer.resolution();
  const QFont font = PrintQFont(grid->Font(), 8);
  const int expected = qRound(InkHeight(font, &printer, ToQ(title)) * toPage);
  ASSERT_GT(expected, QFontMetrics(font, &printer).height() * toPage * 3 / 4);
  EXPECT_NEAR(ink.Height(), expected, 2 + expected / 20)
      << "the title's ink from row " << ink.first << " to " << ink.last;
}

TEST_F(PrintDialogTest, TwoTablesShareOneSheetWhileTheSheetStays) {
  grid->SetIlx(2);
  grid->SetIly(2);
  const QString pdf = Path("dwie.pdf");
  AnswerPrint([](Tffdruk& d) { d.CheckBox4->setChecked(false); }, &Tffdruk::Button1);
  AnswerFile(pdf);
  PrintGrid(*grid, "Pierwsza");
  EXPECT_GT(ffdruk->PagePos(), 0);
  EXPECT_TRUE(ffdruk->SharedPrinter().Printing());
  // The second table asks for no file: the job is open.
  AnswerPrint([](Tffdruk& d) { d.CheckBox4->setChecked(true); }, &Tffdruk::Button1);
  PrintGrid(*grid, "Druga");
  EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
  EXPECT_EQ(PdfPages(pdf), 1);
  const QString text = PdfPageText(pdf, 1);
  EXPECT_TRUE(text.contains(QLatin1String("Pierwsza")));
  EXPECT_TRUE(text.contains(QLatin1String("Druga")));
  EXPECT_LT(text.indexOf(QLatin1String("Pierwsza")), text.indexOf(QLatin1String("Druga")));
}

// A failure while the second table prints under OK, the first one's job
// open on a shared sheet: the failure is shown, the job and the first table
// stay, and the dialog takes OK again.
TEST_F(PrintDialogTest, FailureUnderOkKeepsTheOpenJob) {
  grid->SetIlx(2);
  grid->SetIly(2);
  bool fail = false;
  grid->OnOczko = [&fail](TCellEdiModel&, int x, int y, TTekstOczka& t) {
    if (fail) throw std::runtime_error("injected");
    t.Text[0] = "Komorka " + std::to_string(x) + "," + std::to_string(y);
  };
  const QString pdf = Path("wspolny.pdf");
  AnswerPrint([](Tffdruk& d) { d.CheckBox4->setChecked(false); }, &Tffdruk::Button1);
  AnswerFile(pdf);
  PrintGrid(*grid, "Pierwsza");
  ASSERT_TRUE(ffdruk->SharedPrinter().Printing());

  QString failure;
  bool stayed = false, jobKept = false;
  modal::Arm([&](QDialog& d) {
    auto& dlg = static_cast<Tffdruk&>(d);
    dlg.CheckBox4->setChecked(true);
    fail = true;
    dlg.Button1->click();
    fail = false;
    stayed = dlg.isVisible() && d.result() == 0;
    jobKept = ffdruk->SharedPrinter().Printing();
    dlg.Button1->click();  // again, with nothing failing: no file asked for
    return d.result();
  });
  AnswerBox(&failure);
  PrintGrid(*grid, "Druga");
  EXPECT_EQ(failure, QString::fromUtf8("Wydruk się nie powiódł..."));
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(jobKept);
  EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
  ASSERT_TRUE(QFile::exists(pdf));
  // The first sheet keeps the first table whole. The failed table left its
  // title there, below which its counted layout no longer fits: the second
  // try goes on a fresh sheet.
  ASSERT_EQ(PdfPages(pdf), 2);
  const QString first = PdfPageText(pdf, 1), second = PdfPageText(pdf, 2);
  EXPECT_TRUE(first.contains(QLatin1String("Pierwsza"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QLatin1String("Komorka 1,1"))) << first.toStdString();
  EXPECT_TRUE(second.contains(QLatin1String("Druga"))) << second.toStdString();
  EXPECT_TRUE(second.contains(QLatin1String("Komorka 1,1"))) << second.toStdString();
}

// A job the failing press opened holds only part of the failed table: it
// goes with its file, and the dialog stays.
TEST_F(PrintDialogTest, FailureUnderOkDropsTheJobItOpened) {
  grid->OnOczko = [](TCellEdiModel&, int, int, TTekstOczka&) { throw std::runtime_error("injected"); };
  const QString pdf = Path("czesc.pdf");
  QString failure;
  bool stayed = false;
  modal::Arm([&](QDialog& d) {
    auto& dlg = static_cast<Tffdruk&>(d);
    dlg.Button1->click();
    stayed = dlg.isVisible() && d.result() == 0;
    dlg.Button2->click();
    return d.result();
  });
  AnswerFile(pdf);
  AnswerBox(&failure);
  PrintGrid(*grid, "Kelto");
  EXPECT_EQ(failure, QString::fromUtf8("Wydruk się nie powiódł..."));
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintDialogTest, CancelDeletesThePdfOfAnOpenJob) {
  const QString pdf = Path("porzucony.pdf");
  AnswerPrint([](Tffdruk& d) { d.CheckBox4->setChecked(false); }, &Tffdruk::Button1);
  AnswerFile(pdf);
  PrintGrid(*grid, "Pierwsza");
  ASSERT_TRUE(ffdruk->SharedPrinter().Printing());
  ASSERT_TRUE(QFile::exists(pdf));
  AnswerPrint(nullptr, &Tffdruk::Button2);
  PrintGrid(*grid, "Druga");
  EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
  EXPECT_EQ(ffdruk->PagePos(), 0);
  EXPECT_FALSE(QFile::exists(pdf));
}

// No print queue: OK asks for the PDF file. Declining prints nothing and
// leaves the dialog up; a file that cannot be written shows the failure; a
// good name gets the pages.
TEST_F(PrintDialogTest, WithoutAPrintQueueOkAsksForTheFile) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  const QString pdf = Path("wydruk.pdf");
  QString failure;
  bool stayedAfterDecline = false, stayedAfterFailure = false;
  modal::Arm([&](QDialog& d) {
    auto& dlg = static_cast<Tffdruk&>(d);
    dlg.Button1->click();  // the file dialog: declined
    stayedAfterDecline = dlg.isVisible() && d.result() == 0;
    dlg.Button1->click();  // a folder that does not exist
    stayedAfterFailure = dlg.isVisible() && d.result() == 0;
    QTest::keyClick(&dlg, Qt::Key_Return);  // Enter is OK
    return d.result();
  });
  AnswerFile(QString());
  AnswerFile(Path("brak/x.pdf"));
  AnswerBox(&failure);
  AnswerFile(pdf);
  PrintGrid(*grid, "Kelto");
  EXPECT_TRUE(stayedAfterDecline);
  EXPECT_TRUE(stayedAfterFailure);
  EXPECT_EQ(failure, QString::fromUtf8("Wydruk się nie powiódł..."));
  EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
  EXPECT_EQ(PdfPages(pdf), grid->ColPages * grid->RowPages);
  EXPECT_TRUE(PdfPageText(pdf, 1).contains(QLatin1String("Kelto [x=1 : y=1]")));
}

// The program's side the dialog asks for the open school's file.
class SchoolShell : public IProgramShell {
 public:
  QString school;
  void DataWindowClosed(TChange) override {}
  TColor DataWindowCellColour(TrailerWindow) const override { return kWhite; }
  IFileLayer& Files() override { return DefaultFileLayer(); }
  bool SaveDataFile() override { return false; }
  QString DataFileName() const override { return school; }
};

// The PDF file dialog opens in the folder of the open school, wherever the
// program was started; once a file was chosen, it proposes that one.
TEST_F(PrintDialogTest, PdfFileDialogOpensByTheSchoolFile) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("szkola/wydruki")));
  SchoolShell shell;
  shell.school = Path("szkola/plan.tmr");
  SetProgramShell(&shell);
  const QString pdf = Path("szkola/wydruki/plan.pdf");
  QString firstFolder, secondProposed;
  for (QString* seen : {&firstFolder, &secondProposed}) {
    AnswerPrint(nullptr, &Tffdruk::Button1);
    modal::Arm([seen, &firstFolder, pdf](QDialog& d) {
      auto* fd = qobject_cast<QFileDialog*>(&d);
      EXPECT_NE(fd, nullptr) << "expected the file dialog";
      if (!fd) return int(QDialog::Rejected);
      *seen = seen == &firstFolder ? fd->directory().absolutePath() : fd->selectedFiles().value(0);
      fd->selectFile(pdf);
      return int(QDialog::Accepted);
    });
    PrintGrid(*grid, "Kelto");
  }
  SetProgramShell(nullptr);
  EXPECT_EQ(firstFolder.toStdString(), QFileInfo(Path("szkola")).absoluteFilePath().toStdString());
  EXPECT_EQ(secondProposed.toStdString(), pdf.toStdString());
  EXPECT_EQ(PdfPages(pdf), grid->ColPages * grid->RowPages);
}

// The printer set-up, from the main menu and from the print dialog's
// "Opcje drukarki": its button takes the settings and prints nothing, and
// the PDF it proposes lies beside the open school's file, named after it.
TEST_F(PrintDialogTest, PrinterSetupTakesTheSettingsAndProposesAPdfByTheSchool) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("szkola")));
  SchoolShell shell;
  shell.school = Path("szkola/plan.tmr");
  SetProgramShell(&shell);
  const QString pdf = Path("szkola/plan.pdf");
  const struct {
    const char* name;
    std::function<void()> before, open;  // the answers of the dialogs before the set-up; the opening
  } cases[] = {
      {"main menu", [] {}, [] { ffdruk->PrinterSetup(); }},
      {"print dialog", [] { AnswerPrint([](Tffdruk& d) { d.Button3->click(); }, &Tffdruk::Button2); },
       [this] { PrintGrid(*grid, "Kelto"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString button, proposed;
    bool accepted = false;
    c.before();
    modal::Arm([&](QDialog& d) {
      auto* setup = qobject_cast<QPrintDialog*>(&d);
      EXPECT_NE(setup, nullptr) << "expected the printer set-up";
      if (!setup) return int(QDialog::Rejected);
      auto* box = d.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
      QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
      EXPECT_NE(ok, nullptr);
      if (!ok) return int(QDialog::Rejected);
      button = ok->text().remove(QLatin1Char('&'));
      if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = name->text();
      // Qt's dialog asks with its own message boxes about a file it cannot
      // write or that exists: only the name expected is confirmed.
      if (proposed != pdf) return int(QDialog::Rejected);
      ok->click();
      accepted = d.result() == QDialog::Accepted;
      return d.result();
    });
    c.open();
    EXPECT_EQ(button.toStdString(), "OK");
    EXPECT_EQ(proposed.toStdString(), pdf.toStdString());
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(ffdruk->SharedPrinter().Printing());
    EXPECT_FALSE(QFile::exists(pdf)) << "the set-up printed";
    EXPECT_EQ(ffdruk->SharedPrinter().FileName().toStdString(), pdf.toStdString());
  }
  SetProgramShell(nullptr);
}

// A PDF file named in the printer set-up is the one proposed from then on:
// by the next set-up and by the print's own file dialog, not the file beside
// the school again; a file chosen in that dialog then goes to the set-up.
TEST_F(PrintDialogTest, TheFileChosenInTheSetUpIsProposedNextTime) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("szkola")));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("wydruki")));
  SchoolShell shell;
  shell.school = Path("szkola/plan.tmr");
  SetProgramShell(&shell);
  const QString byTheSchool = Path("szkola/plan.pdf"), inTheSetUp = Path("wydruki/tydzien.pdf"),
                inThePrint = Path("wydruki/sale.pdf");
  // The set-up's answer: what it proposed; a name typed over it and OK, or
  // none and the dialog cancelled.
  auto answerSetUp = [](QString* proposed, const QString& typed) {
    modal::Arm([proposed, typed](QDialog& d) {
      EXPECT_NE(qobject_cast<QPrintDialog*>(&d), nullptr) << "expected the printer set-up";
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
      EXPECT_NE(name, nullptr);
      if (!name) return int(QDialog::Rejected);
      *proposed = name->text();
      if (typed.isEmpty()) return int(QDialog::Rejected);
      name->setText(typed);
      auto* box = d.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
      QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
      EXPECT_NE(ok, nullptr);
      if (!ok) return int(QDialog::Rejected);
      ok->click();
      return d.result();
    });
  };
  QString first, second, inTheFileDialog, last;
  answerSetUp(&first, inTheSetUp);
  ffdruk->PrinterSetup();
  EXPECT_EQ(first.toStdString(), byTheSchool.toStdString());
  EXPECT_EQ(ffdruk->SharedPrinter().FileName().toStdString(), inTheSetUp.toStdString());
  answerSetUp(&second, QString());
  ffdruk->PrinterSetup();
  EXPECT_EQ(second.toStdString(), inTheSetUp.toStdString()) << "the next set-up forgot the file";

  AnswerPrint(nullptr, &Tffdruk::Button1);
  modal::Arm([&](QDialog& d) {
    auto* fd = qobject_cast<QFileDialog*>(&d);
    EXPECT_NE(fd, nullptr) << "expected the file dialog";
    if (!fd) return int(QDialog::Rejected);
    inTheFileDialog = fd->selectedFiles().value(0);
    fd->selectFile(inThePrint);
    return int(QDialog::Accepted);
  });
  PrintGrid(*grid, "Kelto");
  EXPECT_EQ(inTheFileDialog.toStdString(), inTheSetUp.toStdString()) << "the print forgot the set-up's file";
  EXPECT_EQ(PdfPages(inThePrint), grid->ColPages * grid->RowPages);
  answerSetUp(&last, QString());
  ffdruk->PrinterSetup();
  EXPECT_EQ(last.toStdString(), inThePrint.toStdString());
  SetProgramShell(nullptr);
}

// The page spin boxes take every page number, past two digits too.
TEST_F(PrintDialogTest, PageBoxesTakeEveryPage) {
  grid->SetIlx(150);
  grid->SetIly(1);
  int maximum = 0, to = 0;
  modal::Arm([&](QDialog& d) {
    auto& dlg = static_cast<Tffdruk&>(d);
    dlg.SpinEdit3->setValue(900);  // a column to a sheet
    maximum = dlg.SpinEdit2->maximum();
    to = dlg.SpinEdit2->value();
    dlg.Button2->click();
    return d.result();
  });
  PrintGrid(*grid, "Kelto");
  EXPECT_EQ(maximum, grid->ColPages * grid->RowPages);
  EXPECT_EQ(to, maximum);
  EXPECT_GT(maximum, 100);
}

}  // namespace
