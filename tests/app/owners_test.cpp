// Which window each window stays above: the plan's auxiliary windows above
// the plan, a modal window above the window that opened it and, while a
// window of the program stays on top, on top too; and every window's border
// as it was designed.
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/dialogs/fdodaj.h"
#include "app/windows/fnaucz.h"
#include "app_fixture.h"
#include "data/school.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/fwsad.h"
#include "grid/keys.h"
#include "grid/windows/celledi.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"
#include "platform/ownerwindow.h"
#include "support/school_builder.h"

namespace {

class OwnersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // One lesson placed, one still missing, so that every auxiliary window
    // has something to show for the cell.
    SchoolBuilder()
        .Period(2, 3)
        .Teacher("Kowalski")
        .Class("1a")
        .Room("101")
        .Subject("Matematyka")
        .Cell(0, 0, 3, 0, 0)
        .Placed(0, 0, 0);
  }
  void OpenPlan() {
    ASSERT_TRUE(ffmenu->MenuPlanClick());
    ffplan->CellEdi1->SetSelection({1, 1, 1, 1});
    ffplan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ffplan));
  }
  static void Activate(QWidget& w) {
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << w.objectName().toStdString();
  }
  static QWindow* TransientParentOf(const QWidget& w) {
    return w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
  }
};

TEST_F(OwnersTest, ThePlansAuxiliaryWindowsStayAboveItAndThePlanKeepsTheFocus) {
  OpenPlan();
  for (QToolButton* toggle : ffplan->SmallButtons) toggle->click();
  // And the two its windows open: the summary (a right press in a timetable)
  // and the program's own availability window (the one-cell editor's press).
  ffmprzydz->ShowForResource(IndexKind::Teacher, 0, kNone, kNone);
  ASSERT_TRUE(fflupa->onShowAvailability);
  fflupa->onShowAvailability(IndexKind::Teacher, 0, 0);
  ffplan->SyncAuxiliaryWindows();
  QApplication::processEvents();

  const struct {
    const char* name;
    QWidget* window;
    bool onTop;
  } cases[] = {
      {"free rooms", ffwolnesale, true},
      {"class availability", ffdyspOddz, false},
      {"teacher availability", ffdyspNaucz, false},
      {"one-cell editor", fflupa, false},
      {"missing lessons", ffkonc, true},
      {"where to enter", ffdyspGdzie, false},
      {"teachers' timetable", ffplannaucz, false},
      {"rooms' timetable", ffplansal, false},
      {"summary", ffmprzydz, false},
      {"availability", ffdysp, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.window->isVisible());
    EXPECT_EQ(OwnerWindow(*c.window), ffplan.get());
    EXPECT_EQ(TransientParentOf(*c.window), ffplan->windowHandle());
    // The window system keeps only a dialog above the window it belongs to.
    EXPECT_EQ(c.window->windowType(), Qt::Dialog);
    EXPECT_EQ(bool(c.window->windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
  }
  EXPECT_TRUE(QTest::qWaitForWindowActive(ffplan));
  EXPECT_EQ(QApplication::activeWindow(), ffplan.get());
}

// A modal window is owned by the window that opened it while it is shown,
// and is on top exactly while a window of the program is; afterwards it is
// as it was. "Dodaj" comes up over the window that asked for it.
TEST_F(OwnersTest, AModalWindowOpensAboveItsOpenerStayOnTopOrNot) {
  Automat->items.resize(1);
  OpenPlan();
  struct Seen {
    QWidget* owner = nullptr;
    QWindow* transient = nullptr;
    bool onTop = false;
    QPoint centre, openerCentre;
  };
  const auto look = [](QDialog& d, QWidget& opener, Seen& seen) {
    QApplication::processEvents();
    seen.owner = OwnerWindow(d);
    seen.transient = TransientParentOf(d);
    seen.onTop = bool(d.windowFlags() & Qt::WindowStaysOnTopHint);
    seen.centre = d.frameGeometry().center();
    seen.openerCentre = opener.frameGeometry().center();
  };
  const struct {
    const char* name;
    QWidget* opener;  // the modal one is opened first, through the seam
    std::function<void()> open;
    QDialog* expected;
    bool onTop, centred;
  } cases[] = {
      {"scope from the automaton", ffautomat,
       [] {
         char key = 0;
         ffautomat->CellEdi1AkcjaEdit(1, 0, key, kButtonLeft);
       },
       ffwsad, true, false},
      {"how many from the automaton", ffautomat, [] { ffautomat->SpeedButton1->click(); }, ffdodaj, true,
       true},
      {"scope from the plan", ffplan, [] { ffplan->SpeedButton1->click(); }, ffwsad, false, false},
      {"how many from the teachers", ffnaucz, [] { ffnaucz->SpeedButton1->click(); }, ffdodaj, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    const Qt::WindowFlags before = c.expected->windowFlags();
    const auto inner = [&](QDialog& d) {
      EXPECT_EQ(&d, c.expected);
      look(d, *c.opener, seen);
      return int(QDialog::Rejected);
    };
    if (c.opener == ffautomat.get()) {
      modal::Arm([&](QDialog& d) {
        Activate(d);
        modal::Arm(inner);
        c.open();
        return int(QDialog::Rejected);
      });
      ffplan->SpeedButton11->click();
    } else {
      c.opener->show();
      c.opener->move(300, 240);
      Activate(*c.opener);
      modal::Arm(inner);
      c.open();
    }
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(seen.owner, c.opener) << (seen.owner ? seen.owner->objectName().toStdString() : "none");
    ASSERT_NE(seen.transient, nullptr);
    EXPECT_EQ(seen.transient, c.opener->windowHandle());
    EXPECT_EQ(seen.onTop, c.onTop);
    if (c.centred) {
      // Before it was first shown its frame is an estimate: within a title bar.
      const int titleBar = c.expected->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, c.expected);
      EXPECT_LE((seen.centre - seen.openerCentre).manhattanLength(), titleBar)
          << seen.centre.x() << "," << seen.centre.y() << " over " << seen.openerCentre.x() << ","
          << seen.openerCentre.y();
    }
    // Given back as it was designed.
    EXPECT_EQ(c.expected->windowFlags(), before);
    EXPECT_EQ(OwnerWindow(*c.expected), nullptr);
    if (c.opener != ffautomat.get() && c.opener != ffplan.get()) c.opener->close();
  }
}

// With a stay-on-top window of the program shown, a modal window opened from
// a plain one goes on top too: nothing of the program can cover it.
TEST_F(OwnersTest, AModalWindowGoesOnTopWhileAStayOnTopWindowIsShown) {
  OpenPlan();
  ffplan->SmallButtons[0]->click();  // "Wolne sale"
  ASSERT_TRUE(ffwolnesale->isVisible());
  Activate(*ffplan);
  bool onTop = false;
  QWidget* owner = nullptr;
  modal::Arm([&](QDialog& d) {
    onTop = bool(d.windowFlags() & Qt::WindowStaysOnTopHint);
    owner = OwnerWindow(d);
    return int(QDialog::Rejected);
  });
  ffplan->SpeedButton1->click();
  EXPECT_TRUE(onTop);
  EXPECT_EQ(owner, ffplan.get());
  EXPECT_FALSE(ffwsad->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
