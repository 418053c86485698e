// The data check window driven for real under the offscreen platform: the
// run on first activation, the rows' texts and colours, Esc and Enter, the
// data-modified flag, and no user input let through while the checks run.
#include "engine/windows/fkontrol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "engine/plan.h"
#include "grid/windows/celledi.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"
#include "support/test_paths.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class DataCheckWindowTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    modal::Reset();
    modal::SetRequireAnswers(true);
    SchoolBuilder()
        .Period(2, 3)
        .Teacher("Kowalski")
        .Class("1a")
        .Room("101")
        .Subject("Matematyka")
        .Cell(0, 0, 2, 0, 0)
        .Placed(Slot(0, 0), 0, 0);
    Prog->modified = 0;
    ffkontrola.Create();
  }
  void TearDown() override {
    ffkontrola.Destroy();
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(modal::UnansweredCount(), 0);
    modal::SetRequireAnswers(false);
    modal::Reset();
    SchoolTest::TearDown();
  }
  // Executes the window with `act` as the user once it is active.
  void Show(const std::function<void(Tffkontrola&)>& act) {
    modal::Arm([&](QDialog& d) {
      auto& w = static_cast<Tffkontrola&>(d);
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      act(w);
      return d.result();
    });
    ffkontrola->Execute();
  }
  static TTekstOczka Cell(const Tffkontrola& w, int x, int y) {
    TTekstOczka cell(0, Lewo);
    w.CellEdi1Oczko(x, y, cell);
    return cell;
  }
};

TEST_F(DataCheckWindowTest, RunsOnFirstActivationAndShowsEachRowInItsColour) {
  Show([](Tffkontrola& w) {
    EXPECT_EQ(w.windowTitle(), U("Korvex 2001"));
    EXPECT_EQ(w.size(), QSize(570, 458));
    EXPECT_FALSE(w.RunOnActivate());
    EXPECT_EQ(w.CellEdi1->Ily(), kCheckRows);
    EXPECT_EQ(w.CellEdi1->ColWidth(1), 200);
    const struct {
      int row;
      const char* name;
      const char* result;
    } rows[] = {{0, " Nie zdefiniowano żadnej godziny lekcyjnej", "OK (6)"},
                {4, " Nie zdefiniowano żadnej sali lekcyjnej", "OK (1)"},
                {11, " Niewłaściwie zliczone okienka nauczycieli", "OK"},
                {23, " Retusze", "Oddziały - 0, Nauczyciele - 0, Sale - 0"}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.row);
      EXPECT_EQ(ToQ(Cell(w, 0, r.row).Text[0]), U(r.name));
      EXPECT_EQ(ToQ(Cell(w, 1, r.row).Text[0]), U(r.result));
      EXPECT_EQ(Cell(w, 0, r.row).Color, kAqua);
      EXPECT_EQ(Cell(w, 1, r.row).Color, kAqua);
    }
    const QImage shot = w.grab().toImage();
    shot.save(QString::fromStdString(TestOutputDir() + "/fkontrol.png"));
    // Activated again (another program in between): no second run.
    (*Sale)[0].dysp[Slot(0, 0)].forbidden = 1;
    w.FormActivate();
    EXPECT_TRUE(w.Results().passed[20]);
    QTest::keyClick(w.CellEdi1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(Prog->modified, 0);

  // Executed again: every row back to "?", then a fresh run that repairs the
  // ban, shows it red and marks the data modified; Enter closes.
  Show([](Tffkontrola& w) {
    EXPECT_EQ(ToQ(Cell(w, 1, 20).Text[0]), U("101 (naprawiono)"));
    EXPECT_EQ(Cell(w, 0, 20).Color, kRed);
    EXPECT_EQ(Cell(w, 1, 20).Color, kRed);
    QTest::keyClick(w.CellEdi1, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ((*Sale)[0].dysp[Slot(0, 0)].forbidden, 0);
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(DataCheckWindowTest, ExecuteResetsTheRowsToQuestionMarksInRed) {
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tffkontrola&>(d);
    EXPECT_TRUE(w.RunOnActivate());
    for (int row : {0, 6, 23}) {
      SCOPED_TRACE(row);
      EXPECT_EQ(ToQ(Cell(w, 1, row).Text[0]), U("?"));
      EXPECT_EQ(Cell(w, 1, row).Color, kRed);
    }
    return int(QDialog::Rejected);
  });
  ffkontrola->Execute();
}

// While the checks let pending events through, only painting goes on: a key
// meant for another window is not delivered in the middle of the run.
TEST_F(DataCheckWindowTest, NoInputReachesAnyWindowWhileTheChecksRun) {
  QLineEdit other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  modal::Arm([&](QDialog& d) {
    auto& w = static_cast<Tffkontrola&>(d);
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QCoreApplication::postEvent(w.CellEdi1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.FormActivate();  // before any event was delivered
    EXPECT_FALSE(w.RunOnActivate());
    EXPECT_TRUE(w.Results().passed[0]);
    EXPECT_EQ(other.text(), QString());
    EXPECT_TRUE(w.isVisible());
    return int(QDialog::Accepted);
  });
  ffkontrola->Execute();
}

}  // namespace
