// The web page window driven as a user drives it: the grid's own colours
// box and the four controls it rules, the title and text kept between
// showings, the colour grids and the font dialogs (sizes beyond the grids'
// range), the settings record, and the page written through the program's
// file layer, a failure shown and the window left open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>

#include "data/uniwers.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fontdialog.h"
#include "platform/colorpicker.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/html_doc.h"
#include "support/test_paths.h"

namespace {

// The program's file layer as the test's disk: it writes whole files, or
// fails every write when asked to.
class TestDisk : public PlainFileLayer {
 public:
  bool fail = false;
  // Counts every call, the failing ones too, because the count goes up before the throw; the save
  // test relies on this when it expects two writes after one good save and one failed one.
  int writes = 0;
  // Whether or not it writes, the failing case throws EStreamError, so the window under test sees
  // a stream error from the program's file layer and not a Qt file error.
  void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) override {
    ++writes;
    if (fail) throw EStreamError("no space left");
    PlainFileLayer::WriteFileBytes(path, bytes);
  }
};

// Only Files() matters to these tests, since it hands out the test disk; the other overrides
// answer with fixed values or do nothing.
class TestShell : public IProgramShell {
 public:
  TestDisk disk;
  void DataWindowClosed(TChange) override {}
  TColor DataWindowCellColour(TrailerWindow) const override { return kWhite; }
  IFileLayer& Files() override { return disk; }
  bool SaveDataFile() override { return false; }
};

// Reads the file's raw bytes in binary mode, so CR LF line ends come back as written; a file that
// cannot be opened gives an empty string.
std::string FileText(const QString& path) {
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HtmlWindowTest : public ::testing::Test {
 protected:
  TestShell shell;
  QTemporaryDir dir;
  std::unique_ptr<TCellEdi> grid;

  // The answers are required and the shell is installed before the window is created. The grid has
  // two data columns and one row, so it yields headers "Klasa A" and "Klasa B" and cells "Język"
  // and "J&K", whose ampersand must survive the page's markup.
  void SetUp() override {
    modal::Reset();
    modal::SetRequireAnswers(true);
    SetProgramShell(&shell);
    ffhtml.Create();
    grid = std::make_unique<TCellEdi>();
    grid->SetIlx(2);
    grid->SetIly(1);
    grid->OnTopInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) {
      a.Text[0] = PL("Klasa ") + char('A' + poz);
    };
    grid->OnOczko = [](TCellEdiModel&, int x, int, TTekstOczka& a) { a.Text[0] = x ? "J&K" : PL("Język"); };
    ASSERT_TRUE(dir.isValid());
  }
  // The dialog checks come before anything is destroyed, so a leftover or unexpected dialog is
  // reported against this test.
  void TearDown() override {
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    grid.reset();
    ffhtml.Destroy();
    SetProgramShell(nullptr);
    modal::SetRequireAnswers(false);
    modal::Reset();
  }
  // The window shows modally; the user's part runs inside.
  void WhileShown(const std::function<void()>& user, const QString& title = QString(),
                  const QString& text = QString()) {
    modal::Arm([user](QDialog& d) {
      EXPECT_EQ(&d, ffhtml.get());
      user();
      return int(QDialog::Accepted);
    });
    ffhtml->ShowForGrid(grid.get(), title, text);
  }
  // The next save dialog names the file (or is cancelled for an empty one).
  static void AnswerSave(const QString& file, QStringList* filters = nullptr) {
    modal::Arm([file, filters](QDialog& d) {
      auto* fd = qobject_cast<QFileDialog*>(&d);
      EXPECT_NE(fd, nullptr) << "expected the save dialog";
      if (!fd) return int(QDialog::Rejected);
      if (filters) *filters = fd->nameFilters();
      EXPECT_EQ(fd->defaultSuffix(), "html");
      if (file.isEmpty()) return int(QDialog::Rejected);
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

// For each step, the four ruled widgets are enabled exactly when the box is unchecked, and the
// five free widgets stay enabled either way.
TEST_F(HtmlWindowTest, GridColoursBoxRulesTheTwoCellColours) {
  Tffhtml& w = *ffhtml;
  const QWidget* ruled[] = {w.Label2, w.Label3, w.fkolor_oczek, w.fkolor_naglowkow};
  const QWidget* free[] = {w.Label5, w.fkolor_strony, w.Button2, w.Button5, w.CheckBox2};
  struct Case {
    const char* step;
    bool checked;
  } cases[] = {
      {"as designed", true}, {"unchecked", false}, {"checked again", true}, {"unchecked again", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The box is clicked only when its state differs from the step's, so each change goes through
    // the same click a user makes.
    if (w.CheckBox1->isChecked() != c.checked) w.CheckBox1->click();
    ASSERT_EQ(w.CheckBox1->isChecked(), c.checked);
    for (const QWidget* r : ruled) EXPECT_EQ(r->isEnabled(), !c.checked) << r->metaObject()->className();
    for (const QWidget* f : free) EXPECT_TRUE(f->isEnabled());
  }
  // A record read sets the box as a click would.
  THtmlSettings s;
  s.gridColours = true;
  w.LoadSettings(s);
  for (const QWidget* r : ruled) EXPECT_FALSE(r->isEnabled());
}

TEST_F(HtmlWindowTest, EmptyTitleAndTextKeepWhatTheUserLeft) {
  Tffhtml& w = *ffhtml;
  EXPECT_EQ(w.ftyt_strony->text(), ToQ(PL("Tygodniowy plan lekcji")));
  EXPECT_EQ(w.fkomentarz->toPlainText(), ToQ(PL("Oto nasz plan lekcji ...<p>")));
  // First showing: the passed title and text replace the designed ones, and the user then edits
  // the title. Second: both are empty, so the edited title and the earlier text stay. Third: only
  // the text is given, and it stays after the window closes.
  WhileShown(
      [&] {
        EXPECT_EQ(w.Grid, grid.get());
        EXPECT_EQ(w.ftyt_strony->text(), "Plan");
        EXPECT_EQ(w.fkomentarz->toPlainText(), ToQ(PL("Klasy pierwsze")));
        w.ftyt_strony->setText(ToQ(PL("Mój plan")));
      },
      "Plan", ToQ(PL("Klasy pierwsze")));
  WhileShown([&] {
    EXPECT_EQ(w.ftyt_strony->text(), ToQ(PL("Mój plan")));
    EXPECT_EQ(w.fkomentarz->toPlainText(), ToQ(PL("Klasy pierwsze")));
  });
  WhileShown([&] { EXPECT_EQ(w.ftyt_strony->text(), ToQ(PL("Mój plan"))); }, QString(), "Inny");
  EXPECT_EQ(w.fkomentarz->toPlainText(), "Inny");
}

TEST_F(HtmlWindowTest, ColourGridsAndFontDialogsChangeTheSamples) {
  Tffhtml& w = *ffhtml;
  w.CheckBox1->click();  // the cell colours only reach the page without the grid's own
  // A left press on the cell grid's red, the header grid's lime, the page grid's aqua.
  struct Pick {
    TColorPicker* picker;
    int index;
    TColor colour;
  } picks[] = {
      {w.fkolor_oczek, 9, 0x0000FF}, {w.fkolor_naglowkow, 10, 0x00FF00}, {w.fkolor_strony, 14, 0xFFFF00}};
  for (const Pick& p : picks)
    QTest::mouseClick(p.picker, Qt::LeftButton, {}, p.picker->CellRect(p.index).center());
  THtmlSettings s;
  w.SaveSettings(s);
  EXPECT_EQ(LabelColour(s.cellSample, 0), 0x0000FFu);
  EXPECT_EQ(LabelColour(s.headerSample, 0), 0x00FF00u);
  EXPECT_EQ(LabelColour(s.pageSample, 0), 0xFFFF00u);
  EXPECT_EQ(w.Label2->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(w.Label5->palette().color(QPalette::Window), QColor(0, 255, 255));
  EXPECT_EQ(w.fkomentarz->palette().color(QPalette::Base), QColor(0, 255, 255));

  // The page font: 36 points, past the grids' 20, and bold; the memo takes it.
  modal::Arm([&](QDialog& d) {
    EXPECT_EQ(&d, w.ffont_strony);
    EXPECT_EQ(w.ffont_strony->Size->value(), 10) << "starts from the sample's font";
    w.ffont_strony->Size->setValue(36);
    w.ffont_strony->Bold->setChecked(true);
    return int(QDialog::Accepted);
  });
  w.Button1->click();
  // The header font dialog, cancelled: nothing changes.
  modal::Arm([&](QDialog&) {
    w.ffont_naglowka->Size->setValue(30);
    return int(QDialog::Rejected);
  });
  w.Button2->click();
  // The cell font: italic.
  modal::Arm([&](QDialog&) {
    w.ffont_oczka->Italic->setChecked(true);
    return int(QDialog::Accepted);
  });
  w.Button5->click();
  // Label5 is the page sample and Label2 the cell sample. The header stays at 10 points because
  // its dialog was rejected, which th[2] confirms below.
  EXPECT_EQ(w.Label5->font().pointSize(), 36);
  EXPECT_TRUE(w.fkomentarz->font().bold());
  EXPECT_TRUE(w.Label2->font().italic());

  // The window was never shown for a grid here, so the grid is assigned directly before the page
  // text is built.
  w.Grid = grid.get();
  HtmlDoc doc(w.PageText());
  ASSERT_EQ(doc.All("style").size(), 1u);
  const std::string sheet = HtmlDoc::Text(doc.All("style")[0]);
  using Decl = std::pair<std::string, std::string>;
  const auto body = RuleDeclarations(sheet, "body"), th = RuleDeclarations(sheet, "th"),
             td = RuleDeclarations(sheet, "td");
  // The declarations are checked by position, so their counts are pinned first: 6 in body, 7 in th
  // and 7 in td. Adding or reordering one shifts the indexes below.
  ASSERT_EQ(body.size(), 6u);
  ASSERT_EQ(th.size(), 7u);
  ASSERT_EQ(td.size(), 7u);
  EXPECT_EQ(body[1], (Decl{"font-size", "36pt"}));
  EXPECT_EQ(body[2], (Decl{"font-weight", "bold"}));
  EXPECT_EQ(body[4], (Decl{"background-color", "#00FFFF"}));
  EXPECT_EQ(th[2], (Decl{"font-size", "10pt"}));
  EXPECT_EQ(th[6], (Decl{"background-color", "#00FF00"}));
  EXPECT_EQ(td[4], (Decl{"font-style", "italic"}));
  EXPECT_EQ(td[6], (Decl{"background-color", "#FF0000"}));
}

TEST_F(HtmlWindowTest, SettingsRecordComesBackWhole) {
  Tffhtml& w = *ffhtml;
  THtmlSettings in;
  TFontSpec f;
  f.name = "Courier New";
  f.height = -14;  // 10.5 points at 96 per inch: no whole number of points gives it back
  f.italic = true;
  f.colour = 0x80000008;
  SetLabelFont(in.headerSample, f);
  SetLabelColour(in.cellSample, 0x80000005);
  in.headerWidth = 120;
  in.cellWidth = 77;
  in.cellSpacing = 4;
  in.gridColours = false;
  in.borders = false;
  // Loading sets the spin boxes and both check boxes; saving straight back must give every sample
  // and every field as it went in.
  w.LoadSettings(in);
  EXPECT_EQ(w.fszer_naglowka->value(), 120);
  EXPECT_EQ(w.fszer_oczka->value(), 77);
  EXPECT_EQ(w.fgrubosc->value(), 4);
  EXPECT_FALSE(w.CheckBox1->isChecked());
  EXPECT_FALSE(w.CheckBox2->isChecked());
  THtmlSettings out;
  w.SaveSettings(out);
  EXPECT_EQ(out.pageSample, in.pageSample);
  EXPECT_EQ(out.headerSample, in.headerSample);
  EXPECT_EQ(out.cellSample, in.cellSample);
  EXPECT_EQ(std::tie(out.headerWidth, out.cellWidth, out.cellSpacing, out.gridColours, out.borders),
            std::tie(in.headerWidth, in.cellWidth, in.cellSpacing, in.gridColours, in.borders));
  // A font dialog confirmed without a change of size keeps the exact height.
  modal::Arm([](QDialog&) { return int(QDialog::Accepted); });
  w.Button2->click();
  w.SaveSettings(out);
  EXPECT_EQ(LabelFont(out.headerSample, TFontSpec()).height, -14);
}

TEST_F(HtmlWindowTest, CreatesThePageThroughTheProgramsDiskAndReportsAFailure) {
  Tffhtml& w = *ffhtml;
  const QString file = dir.filePath(QStringLiteral("plan.html"));
  QStringList filters;
  QString message;
  // Inside one showing: a cancelled save writes nothing, a good save writes once, and a failing
  // disk shows the message while the window stays open.
  WhileShown(
      [&] {
        // Cancelled: nothing is written.
        AnswerSave(QString(), &filters);
        w.Button3->click();
        EXPECT_EQ(shell.disk.writes, 0);
        EXPECT_FALSE(QFile::exists(file));

        AnswerSave(file);
        w.Button3->click();
        EXPECT_EQ(shell.disk.writes, 1);

        // A failing disk: the message, and the window stays for another try.
        shell.disk.fail = true;
        AnswerSave(file);
        AnswerBox(&message);
        w.Button3->click();
        EXPECT_TRUE(w.isVisible());
      },
      ToQ(PL("Plan & co")), ToQ(PL("Wstęp\nDruga linia")));
  EXPECT_EQ(filters, QStringList{ToQ(PL("Pliki HTML (*.html)"))});
  // Two writes: the good one and the failed one, which is counted even though it threw. FileName
  // keeps the last name chosen.
  EXPECT_EQ(shell.disk.writes, 2);
  EXPECT_EQ(message, ToQ(PL("Zapis strony HTML nie powiódł się")));
  EXPECT_EQ(w.FileName, file);

  const std::string page = FileText(file);
  // The two memo lines and the end of the text before the table are written with CR LF.
  EXPECT_NE(page.find(PL("Wstęp\r\nDruga linia\r\n<table")), std::string::npos) << "memo lines end in CR LF";
  HtmlDoc doc(page);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(HtmlDoc::Text(doc.All("title")[0]), "Plan & co");
  const auto cells = TableCells(doc);
  // One header row and one data row, each with three cells: the header column's cell and then the
  // two data columns.
  ASSERT_EQ(cells.size(), 2u);
  ASSERT_EQ(cells[0].size(), 3u);
  EXPECT_EQ(cells[0][1], (std::pair<std::string, std::string>{"th", "Klasa A"}));
  EXPECT_EQ(cells[1][1], (std::pair<std::string, std::string>{"td", "Język"}));
  EXPECT_EQ(cells[1][2], (std::pair<std::string, std::string>{"td", "J&K"}));
}

TEST_F(HtmlWindowTest, ScreenshotAsDesigned) {
  Tffhtml& w = *ffhtml;
  w.show();
  QApplication::processEvents();
  // The window must be at least 401 by 393 once shown; the grab goes to the test output folder as
  // fhtml.png.
  EXPECT_GE(w.width(), 401);
  EXPECT_GE(w.height(), 393);
  w.grab().save(QString::fromStdString(TestOutputDir() + "/fhtml.png"));
  w.hide();
}

}  // namespace
