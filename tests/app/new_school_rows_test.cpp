// A school made from nothing after the example, as a planner makes it: the
// plan's and the timetables' slot rows take the grid's default height (the
// one its window's record holds), not the header row's they would copy, on
// screen and on the printed teachers' timetable. A slot row the planner sized
// by hand keeps its height as the file opens and the windows show again.
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/windows/fdni.h"
#include "app/windows/fprzedm.h"
#include "app_fixture.h"
#include "data/archive.h"
#include "data/notify.h"
#include "data/school.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "support/school_builder.h"
#include "support/test_paths.h"

namespace {

struct RowsCase {
  const char* name;
  // The example's records with their slot rows at the designs' default.
  bool designedDefault;
  int slotRow;  // every slot row of the three grids
};

const RowsCase kRowsCases[] = {
    {"the example's records: their default", false, 45},
    {"records at the designs' default", true, 39},
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

// The example's header rows, which the new school keeps.
constexpr int kPlanHeaderRow = 30, kTimetableHeaderRow = 16;

class NewSchoolRows : public AppTest, public ::testing::WithParamInterface<RowsCase> {
 protected:
  // The example file beside the program: the program's own, or one whose
  // plan and timetable records keep the designs' row height.
  void WriteExample(const RowsCase& c) {
    if (!c.designedDefault) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(TARM_PROGRAM_DIR "/Przyklad.tmr"), Path("Przyklad.tmr")));
      return;
    }
    GenerateSchool(SchoolProfile::example, 1);
    TArchiveTrailer trailer = ExampleTrailer();
    for (TrailerWindow w : {TrailerWindow::ffplan, TrailerWindow::ffplannaucz, TrailerWindow::ffplansal}) {
      TGridLayout& g = trailer.Layout(w).grid;
      g.DefaultWysIo = c.slotRow;
      std::fill(g.rowHeights.begin() + 2, g.rowHeights.end(), c.slotRow);
    }
    ASSERT_TRUE(SaveArchiveFile(Path("Przyklad.tmr").toStdString(), trailer));
  }
};

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The tops of the slot labels' first words ("1.", "2.", ...) on a PDF page,
// in points from the top, as poppler reads the page.
std::vector<double> SlotLabelTops(const QString& pdf, int page) {
  const QString html = Run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                            QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">(\\d+)\\.</word>"));
  std::vector<double> tops;
  for (auto it = word.globalMatch(html); it.hasNext();) tops.push_back(it.next().captured(1).toDouble());
  std::sort(tops.begin(), tops.end());
  return tops;
}

void Screenshot(QWidget* w, const char* name) {
  const QString file = QString::fromStdString(TestOutputDir()) + QLatin1Char('/') + QString::fromLatin1(name);
  EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
}

TEST_P(NewSchoolRows, SlotRowsShowEveryLineOnScreenAndOnPaper) {
  const RowsCase& c = GetParam();
  WriteExample(c);
  ffmenu->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffmenu));
  ASSERT_EQ(ffmenu->StatusText(), Path("Przyklad.tmr"));
  ASSERT_GT(Dni->totalSlots, 0u);

  // The example tried out, then a new school: Ctrl+N, "Nie".
  Prog->modified = 1;
  AnswerBox(QMessageBox::No);
  ffmenu->activateWindow();
  QTest::keyClick(ffmenu, Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(modal::Pending(), 0) << "no save prompt came";
  // A new school's five days, without an hour yet.
  ASSERT_EQ(Dni->DayCount(), 5u);
  ASSERT_EQ(Dni->totalSlots, 0u);
  ASSERT_TRUE(ffmenu->StatusText().isEmpty());

  // Six hours on each day: "+" over the first row of all five.
  ffmenu->MenuDni->trigger();
  ASSERT_TRUE(ffdni->isVisible());
  ffdni->CellEdi1->SetSelection({0, 0, 4, 0});
  for (int h = 0; h < 6; ++h) QTest::keyClick(ffdni->CellEdi1, '+');
  ASSERT_EQ(Dni->totalSlots, 30u);
  ffdni->close();

  // A teacher with one lesson, so that a cell has its lines to show.
  SchoolBuilder()
      .Teacher("Kowalski")
      .Class("1a")
      .Room("101")
      .Subject("Matematyka")
      .Cell(0, 0, 2, 0, 0)
      .Placed(Slot(0, 0), 0, 0);
  ffmenu->MenuPlan->trigger();
  ASSERT_TRUE(ffplan->isVisible());
  ffplan->SmallButtons[5]->click();
  ffplan->SmallButtons[6]->click();
  ASSERT_TRUE(ffplannaucz->isVisible() && ffplansal->isVisible());

  const struct {
    const char* name;
    TCellEdi* grid;
    int headerRow;
  } grids[] = {
      {"plan", ffplan->CellEdi1, kPlanHeaderRow},
      {"teachers", ffplannaucz->CellEdi1, kTimetableHeaderRow},
      {"rooms", ffplansal->CellEdi1, kTimetableHeaderRow},
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.grid->DefaultWysIo(), c.slotRow);
    ASSERT_EQ(g.grid->Ily(), 31);
    EXPECT_EQ(g.grid->RowHeight(0), g.headerRow);
    std::vector<int> slotRows;
    for (int y = 1; y <= 30; ++y) slotRows.push_back(g.grid->RowHeight(y));
    EXPECT_EQ(slotRows, std::vector<int>(30, c.slotRow));
  }
  if (c.designedDefault) {
    Screenshot(ffplan, "new_school_plan.png");
    Screenshot(ffplannaucz, "new_school_teachers.png");
    Screenshot(ffplansal, "new_school_rooms.png");
  }

  // The teachers' timetable printed: its rows as high on the sheet, scaled
  // as the print scales (dots per grid pixel times the size), here in points.
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  const QString pdf = Path("nauczyciele.pdf");
  int percent = 0;
  modal::Arm([&percent](QDialog& d) {
    auto* dlg = qobject_cast<Tffdruk*>(&d);
    EXPECT_NE(dlg, nullptr) << "expected the print dialog";
    if (!dlg) return int(QDialog::Rejected);
    percent = dlg->SpinEdit3->value();
    dlg->Button1->click();
    return d.result();
  });
  AnswerFile(pdf);
  ffplannaucz->SpeedButton1->click();
  ASSERT_TRUE(QFile::exists(pdf));
  ASSERT_GT(percent, 0);
  const double pointsPerRow = c.slotRow * percent * 0.01 * 72.0 / ffplannaucz->CellEdi1->logicalDpiY();
  const std::vector<double> tops = SlotLabelTops(pdf, 1);
  ASSERT_GE(tops.size(), 6u) << "the slot labels were not found on the page";
  std::string steps;
  double worst = 0;
  for (size_t i = 1; i < tops.size(); ++i) {
    steps += " " + std::to_string(tops[i] - tops[i - 1]);
    worst = std::max(worst, std::abs(tops[i] - tops[i - 1] - pointsPerRow));
  }
  // Each row's bottom is truncated to a whole dot of the printer.
  EXPECT_LE(worst, 0.25) << "the labels stand" << steps << " points apart, not " << pointsPerRow;
  EXPECT_TRUE(errors.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NewSchoolRows, ::testing::ValuesIn(kRowsCases), [](const auto& info) {
  return std::string(info.param.designedDefault ? "Designed" : "Example");
});

// The example with one slot row of the plan's and both timetables' records
// sized by hand (the grids let a row be sized, and the records keep every
// row): opened, shown, reopened by a closing data window, told of a change
// and opened again, that row keeps its height and its neighbours theirs.
class SizedSlotRow : public AppTest {
 protected:
  static constexpr int kSlot = 3, kSized = 61;
  struct Grid {
    const char* name;
    TCellEdi* grid;
  };
  static std::vector<Grid> Grids() {
    return {{"plan", ffplan->CellEdi1}, {"teachers", ffplannaucz->CellEdi1}, {"rooms", ffplansal->CellEdi1}};
  }
  static void ExpectTheSizedRow(const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(ffplan->isVisible() && ffplannaucz->isVisible() && ffplansal->isVisible());
    for (const Grid& g : Grids()) {
      SCOPED_TRACE(g.name);
      ASSERT_GT(g.grid->Ily(), kSlot + 2);
      const int standard = g.grid->DefaultWysIo();
      // Data row 0 holds the headers; slot m is row m + 1.
      EXPECT_EQ(g.grid->RowHeight(kSlot + 1), kSized);
      EXPECT_EQ(g.grid->RowHeight(kSlot), standard) << "the row above";
      EXPECT_EQ(g.grid->RowHeight(kSlot + 2), standard) << "the row below";
    }
  }
};

TEST_F(SizedSlotRow, KeepsItsHeightThroughOpeningShowingAndChanges) {
  GenerateSchool(SchoolProfile::example, 1);
  TArchiveTrailer trailer = ExampleTrailer();
  for (TrailerWindow w : {TrailerWindow::ffplan, TrailerWindow::ffplannaucz, TrailerWindow::ffplansal}) {
    TGridLayout& g = trailer.Layout(w).grid;
    // The record's rows are the grid's own header row, the data's header row
    // and then one a slot.
    ASSERT_GT(g.rowHeights.size(), size_t(kSlot + 3));
    ASSERT_NE(g.DefaultWysIo, kSized);
    ASSERT_EQ(g.rowHeights[kSlot + 2], g.DefaultWysIo) << "the example sizes no slot row";
    g.rowHeights[kSlot + 2] = kSized;
  }
  ASSERT_TRUE(SaveArchiveFile(Path("Przyklad.tmr").toStdString(), trailer));

  ffmenu->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffmenu));
  ASSERT_EQ(ffmenu->StatusText(), Path("Przyklad.tmr"));
  ASSERT_GT(Dni->totalSlots, uint32_t(kSlot + 1));
  ffmenu->MenuPlan->trigger();
  ffplan->SmallButtons[5]->click();
  ffplan->SmallButtons[6]->click();
  ExpectTheSizedRow("opened and shown");

  // A data window closing reopens the plan, and its timetables with it.
  ffmenu->MenuPrzedmioty->trigger();
  ASSERT_TRUE(ffprzedm->isVisible());
  ffprzedm->close();
  ExpectTheSizedRow("after the subjects window closed");

  // A notice of the days, as "Pokazuj daty" sends one.
  { TEditScope days(TChange::Days, TEditScope::Direct, TEditScope::Unmarked); }
  ExpectTheSizedRow("after a notice of the days");

  ffplan->close();
  ASSERT_FALSE(ffplannaucz->isVisible() || ffplansal->isVisible());
  ffmenu->MenuPlan->trigger();
  ExpectTheSizedRow("the plan opened again");
  EXPECT_TRUE(errors.shown.empty());
}

}  // namespace
