// The web page in the program: "Plan do Internetu" on the example school
// writes a page that a parser reads under its declared charset; the page
// goes through the safe replace, so a failing disk leaves the old page byte
// for byte and says so; the window's settings travel in the data file.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "data/school.h"
#include "data/uniwers.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fontdialog.h"
#include "plan/fplan.h"
#include "platform/colorpicker.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/html_doc.h"
#include "support/test_paths.h"

namespace {

// The program's shell with another disk under the web page.
class DiskShell : public IProgramShell {
 public:
  DiskShell(IProgramShell& program, IFileLayer& disk) : program_(program), disk_(disk) {}
  void DataWindowClosed(TChange kind) override { program_.DataWindowClosed(kind); }
  TColor DataWindowCellColour(TrailerWindow w) const override { return program_.DataWindowCellColour(w); }
  IFileLayer& Files() override { return disk_; }
  bool SaveDataFile() override { return program_.SaveDataFile(); }

 private:
  IProgramShell& program_;
  IFileLayer& disk_;
};

std::vector<uint8_t> StreamBytes(const TStreamedComponent& c) {
  TMemoryStream s;
  WriteComponentStream(s, c);
  return s.Bytes();
}

class HtmlAppTest : public AppTest {
 protected:
  void OpenExample() {
    fplosa->openFileName1 = QString::fromStdString(TestDataDir() + "/corpus/example.tmr");
    ASSERT_TRUE(fplosa->Load(kArchiveOwn));
    ASSERT_TRUE(errors.shown.empty());
  }
  // "Plan do Internetu"; the window's user presses "Utwórz plik HTML" with
  // the file (and answers the box when one is expected), then "Koniec".
  void PublishPlan(const QString& file, QString* message = nullptr) {
    modal::Arm([file, message](QDialog& d) {
      EXPECT_EQ(&d, ffhtml.get());
      EXPECT_EQ(ffhtml->ftyt_strony->text(), "Plan");
      EXPECT_EQ(ffhtml->fkomentarz->toPlainText(), ffplan->windowTitle());
      AnswerFile(file);
      if (message) {
        SeenDialog seen;
        AnswerBox(QMessageBox::Ok, &seen);
        ffhtml->Button3->click();
        *message = seen.text;
      } else {
        ffhtml->Button3->click();
      }
      ffhtml->Button4->click();
      return int(d.result());
    });
    ffplan->SpeedButton12->click();
  }
};

TEST_F(HtmlAppTest, PlanForTheWebOnTheExampleSchool) {
  OpenExample();
  // A class renamed as the classes window would, and the margins not frozen,
  // so that the class row is data cells.
  {
    TEditScope edit(TChange::Classes, TEditScope::Direct);
    (*Oddzialy)[0].name = PL("1ą język");
  }
  ffplan->CellEdi1->FreezeMargins = 0;
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  ASSERT_TRUE(ffplan->SpeedButton12->isEnabled());
  const QString file = Path("plan.html");
  PublishPlan(file);
  EXPECT_FALSE(ffhtml->isVisible());

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const std::string page(bytes.constData(), size_t(bytes.size()));
  EXPECT_NE(page.find("charset=windows-1250"), std::string::npos);
  EXPECT_NE(page.find(PL("1ą język")), std::string::npos) << "the page is CP1250";
  HtmlDoc doc(page);  // under the charset the page declares
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(HtmlDoc::Text(doc.All("title")[0]), "Plan");
  bool found = false;
  for (xmlNodePtr td : doc.All("td")) found = found || HtmlDoc::Text(td).rfind("1ą język", 0) == 0;
  EXPECT_TRUE(found) << "no td holds the class name";
  // One row per slot and the class row, one cell per class and the slot column.
  const auto cells = TableCells(doc);
  ASSERT_EQ(cells.size(), size_t(Dni->totalSlots) + 1);
  for (const auto& row : cells) EXPECT_EQ(row.size(), size_t(Oddzialy->Count()) + 1);
  EXPECT_EQ(cells[0][0].second, "Kelto");
  EXPECT_EQ(cells[0][1].first, "td");
  EXPECT_EQ(cells[0][1].second.substr(0, std::string("1ą język").size()), "1ą język") << cells[0][1].second;
  ffplan->close();
}

TEST_F(HtmlAppTest, AFailedWriteLeavesTheOldPageByteForByteAndSaysSo) {
  OpenExample();
  ASSERT_TRUE(ffmenu->MenuPlanClick());
  const QString file = Path("plan.html");
  const std::vector<uint8_t> old = {'<', 'p', '>', 's', 't', 'a', 'r', 'a', 0xB9, '\r', '\n'};
  WriteBytes(file, old);
  const QStringList folder = FolderEntries(dir.path());
  IProgramShell* program = ProgramShell();
  const struct {
    const char* name;
    FailingDisk::Step step;
  } cases[] = {
      {"creating the temporary file", FailingDisk::Create},
      {"writing", FailingDisk::Write},
      {"writing half", FailingDisk::PartialWrite},
      {"flushing", FailingDisk::Sync},
      {"renaming", FailingDisk::Rename},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingDisk disk(c.step);
    DiskShell shell(*program, disk);
    SetProgramShell(&shell);
    QString message;
    PublishPlan(file, &message);
    SetProgramShell(program);
    EXPECT_EQ(message, ToQ(PL("Zapis strony HTML nie powiódł się")));
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_EQ(FolderEntries(dir.path()), folder) << "a temporary file was left behind";
  }
  // On the program's own disk the page replaces the old one.
  PublishPlan(file);
  EXPECT_NE(FileBytes(file), old);
  EXPECT_EQ(FolderEntries(dir.path()), folder);
  ffplan->close();
}

TEST_F(HtmlAppTest, SettingsTravelInTheDataFile) {
  GenerateSchool(SchoolProfile::small, 1);
  Tffhtml& w = *ffhtml;
  // Changed as a user changes them.
  w.CheckBox1->click();
  w.CheckBox2->click();
  w.fszer_naglowka->setValue(90);
  w.fszer_oczka->setValue(130);
  w.fgrubosc->setValue(5);
  QTest::mouseClick(w.fkolor_oczek, Qt::LeftButton, {}, w.fkolor_oczek->CellRect(12).center());
  QTest::mouseClick(w.fkolor_strony, Qt::LeftButton, {}, w.fkolor_strony->CellRect(11).center());
  modal::Arm([&](QDialog&) {
    w.ffont_naglowka->Size->setValue(28);
    w.ffont_naglowka->Italic->setChecked(true);
    return int(QDialog::Accepted);
  });
  w.Button2->click();
  THtmlSettings before;
  w.SaveSettings(before);
  ASSERT_NE(StreamBytes(before.headerSample), StreamBytes(THtmlSettings().headerSample));
  ASSERT_NE(StreamBytes(before.cellSample), StreamBytes(THtmlSettings().cellSample));
  ASSERT_NE(StreamBytes(before.pageSample), StreamBytes(THtmlSettings().pageSample));

  fplosa->saveFileName = Path("html.tmr");
  ASSERT_TRUE(fplosa->Save());
  // A window as designed in between, as the next run of the program has.
  Tffhtml& fresh = ffhtml.Create();
  ASSERT_TRUE(fresh.CheckBox1->isChecked());
  fplosa->openFileName1 = Path("html.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));

  THtmlSettings after;
  fresh.SaveSettings(after);
  EXPECT_EQ(StreamBytes(after.pageSample), StreamBytes(before.pageSample));
  EXPECT_EQ(StreamBytes(after.headerSample), StreamBytes(before.headerSample));
  EXPECT_EQ(StreamBytes(after.cellSample), StreamBytes(before.cellSample));
  EXPECT_EQ(fresh.fszer_naglowka->value(), 90);
  EXPECT_EQ(fresh.fszer_oczka->value(), 130);
  EXPECT_EQ(fresh.fgrubosc->value(), 5);
  EXPECT_FALSE(fresh.CheckBox1->isChecked());
  EXPECT_FALSE(fresh.CheckBox2->isChecked());
  EXPECT_TRUE(fresh.Label2->isEnabled()) << "the loaded box rules the cell colours";
  EXPECT_EQ(LabelFont(after.headerSample, TFontSpec()).SizeInPoints(), 28);
  EXPECT_EQ(LabelColour(after.cellSample, 0), 0xFF0000u);
  EXPECT_EQ(fresh.Label5->palette().color(QPalette::Window), QColor(255, 255, 0));
}

}  // namespace
