// The progress window: its numbers with and without merging a group's
// hours, the total to enter, the empty lists, the presses, the resize rule,
// and the windows it opens: usable beside it while it is modal, closed with
// it and top-level windows again after it.
#include "plan/fzaawans.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "plan/fdysp.h"
#include "plan/fmprzyd.h"
#include "plan_fixture.h"

namespace {

constexpr IndexKind kTeacher = IndexKind::Teacher, kClass = IndexKind::Class;

class ProgressWindowTest : public PlanWindowTest {
 protected:
  Tffzaawans* w = nullptr;

  void SetUp() override {
    PlanWindowTest::SetUp();
    // In the program's order: the availability window, the summary, this.
    ffdysp.Create();
    ffmprzydz.Create();
    w = &ffzaawans.Create();
  }
  void TearDown() override {
    ffzaawans.Destroy();
    ffmprzydz.Destroy();
    ffdysp.Destroy();
    PlanWindowTest::TearDown();
  }

  // Kowalski teaches WF to 1a, 1b and 1c together (2 h each, one lesson
  // placed for the group) and Fizyka to 1b (1 h); Nowak Matematyka to 1a
  // (3 h, 1 placed); Wiśniewska nothing.
  static void GroupSchool() {
    SchoolBuilder()
        .Period(2, 4)
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Teacher("Wiśniewska")
        .Class("1a")
        .Class("1b")
        .Class("1c")
        .Subject("WF")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cell(0, 0, 2, 0)
        .Cell(1, 0, 2, 0)
        .Cell(2, 0, 2, 0)
        .Group(0, {0, 1, 2})
        .Cell(0, 1, 3, 1)
        .Cell(1, 2, 1, 0)
        .Placed(Slot(0, 0), 0, 0)
        .Placed(Slot(0, 0), 1, 0)
        .Placed(Slot(0, 0), 2, 0)
        .Placed(Slot(0, 1), 0, 1);
  }

  using Table = std::vector<std::vector<QString>>;  // a row: the header, then the two numbers
  static Table Read(TCellEdi& grid, Tffzaawans& w, bool teachers) {
    Table out;
    for (int y = 0; y < grid.Ily(); ++y) {
      std::vector<QString> row;
      TTekstOczka head(0, Lewo);
      if (teachers)
        w.CellEdi1LeftInfo(y, head);
      else
        w.CellEdi2LeftInfo(y, head);
      row.push_back(ToQ(head.Text[0]));
      for (int x = 0; x < 2; ++x) {
        TTekstOczka cell(0, Lewo);
        if (teachers)
          w.CellEdi1Oczko(x, y, cell);
        else
          w.CellEdi2Oczko(x, y, cell);
        row.push_back(ToQ(cell.Text[0]));
      }
      out.push_back(row);
    }
    return out;
  }
  Table Teachers() const { return Read(*w->CellEdi1, *w, true); }
  Table Classes() const { return Read(*w->CellEdi2, *w, false); }

  // Shows the window as the program does, answered by `inside` while shown.
  void ShowAnd(std::function<void()> inside) {
    modal::Arm([inside](QDialog& d) {
      inside();
      return d.result();
    });
    w->Execute();
  }
  void Press(TCellEdi& grid, int x, int y, Qt::MouseButton button) {
    grid.SetCurX(x);
    grid.SetCurY(y);
    TRect r;
    ASSERT_TRUE(grid.CellRect(x, y, r));
    QWidget* top = grid.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    const QPoint at = grid.viewport()->mapTo(top, QPoint(r.Left + 3, r.Top + 3));
    // Through the window system, where a modal window blocks the others.
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, at);
  }
};

TEST_F(ProgressWindowTest, CountsEveryTeacherAndClassWithAndWithoutMerging) {
  GroupSchool();
  ShowAnd([this] {
    EXPECT_EQ(w->Label3->text(), U("6"));  // 10 hours, 4 placed
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(Teachers(), (Table{{U("Kowalski"), U("3"), U("1")},
                                 {U("Nowak"), U("3"), U("1")},
                                 {U("Wiśniewska"), U(""), U("")}}));
    EXPECT_EQ(Classes(),
              (Table{{U("1a"), U("5"), U("2")}, {U("1b"), U("3"), U("1")}, {U("1c"), U("2"), U("1")}}));
    TTekstOczka head(0, Lewo);
    w->CellEdi1TopInfo(0, head);
    EXPECT_EQ(ToQ(head.Text[0]), U("Ile?"));
    w->CellEdi1TopInfo(1, head);
    EXPECT_EQ(ToQ(head.Text[0]), U("Wpisano"));
    EXPECT_EQ(w->focusWidget(), w->CellEdi1);

    // Unmerged, the group's hours count once per class.
    ASSERT_EQ(Prog->modified, 0);
    w->CheckBox1->click();
    EXPECT_EQ(Teachers(), (Table{{U("Kowalski"), U("7"), U("3")},
                                 {U("Nowak"), U("3"), U("1")},
                                 {U("Wiśniewska"), U(""), U("")}}));
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(w->focusWidget(), w->CellEdi1);
    w->CheckBox1->click();
    EXPECT_EQ(Teachers()[0], (std::vector<QString>{U("Kowalski"), U("3"), U("1")}));
  });
}

// "Do wpisania:" is a plain number: 0 when all is placed, below 0 when more
// is placed than asked for. Each showing counts afresh.
TEST_F(ProgressWindowTest, TheTotalToEnterIsAPlainNumberCountedAtEveryShowing) {
  GroupSchool();
  const struct {
    const char* name;
    std::function<void()> change;
    const char* total;
  } cases[] = {
      {"as built", [] {}, "6"},
      {"everything placed",
       [] {
         SchoolBuilder()
             .Placed(Slot(1, 0), 0, 0)
             .Placed(Slot(1, 0), 1, 0)
             .Placed(Slot(1, 0), 2, 0)
             .Placed(Slot(0, 2), 0, 1)
             .Placed(Slot(0, 3), 0, 1)
             .Placed(Slot(1, 1), 1, 2);
       },
       "0"},
      {"one more than asked for", [] { SchoolBuilder().Lesson(Slot(1, 3), 2, 0, 0); }, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    QString seen;
    ShowAnd([&] { seen = w->Label3->text(); });
    EXPECT_EQ(seen, U(c.total));
  }
}

// With no teachers or no classes the one row shows dots, and a press on it
// opens nothing.
TEST_F(ProgressWindowTest, EmptyListsShowDotsAndTheirPressesDoNothing) {
  SchoolBuilder().Period(1, 2);
  ShowAnd([this] {
    EXPECT_EQ(w->Label3->text(), U("0"));
    const Table dots{{U(""), U("........"), U("........")}};
    EXPECT_EQ(Teachers(), dots);
    EXPECT_EQ(Classes(), dots);
    for (TCellEdi* g : {w->CellEdi1, w->CellEdi2})
      for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) Press(*g, 0, 0, b);
    EXPECT_FALSE(ffdysp->isVisible());
    EXPECT_FALSE(ffmprzydz->isVisible());
    EXPECT_EQ(w->openedDysp, 0);
    EXPECT_EQ(w->openedMprzydz, 0);
  });
}

// A left press opens the availability window of the row's teacher or class,
// a right press its summary; keys open nothing.
TEST_F(ProgressWindowTest, PressesOpenTheAvailabilityWindowOrTheSummary) {
  GroupSchool();
  const struct {
    const char* name;
    bool teachers;
    int y;
    Qt::MouseButton button;
    bool availability;
    std::optional<IndexKind> summaryKind;  // none: not shown
  } cases[] = {
      {"teacher, left", true, 1, Qt::LeftButton, true, std::nullopt},
      {"class, left", false, 2, Qt::LeftButton, true, std::nullopt},
      {"teacher, right", true, 0, Qt::RightButton, false, kTeacher},
      {"class, right", false, 1, Qt::RightButton, false, kClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAnd([&] {
      TCellEdi& grid = c.teachers ? *w->CellEdi1 : *w->CellEdi2;
      grid.SetCurY(c.y);
      unsigned key = vk::Return;
      if (c.teachers)
        w->CellEdi1Akcja(0, c.y, key, kButtonNone, 0);
      else
        w->CellEdi2Akcja(0, c.y, key, kButtonNone, 0);
      EXPECT_FALSE(ffdysp->isVisible() || ffmprzydz->isVisible()) << "a key opened a window";
      Press(grid, 0, c.y, c.button);
      EXPECT_EQ(ffdysp->isVisible(), c.availability);
      if (ffdysp->isVisible()) {
        EXPECT_EQ(ffdysp->resourceKind, c.teachers ? kTeacher : kClass);
        EXPECT_EQ(ffdysp->resourceIndex, c.y);
        EXPECT_EQ(w->openedDysp, 1);
      }
      EXPECT_EQ(ffmprzydz->isVisible(), c.summaryKind.has_value());
      if (ffmprzydz->isVisible()) {
        EXPECT_EQ(ffmprzydz->kind, c.summaryKind);
        EXPECT_EQ(ffmprzydz->index, c.y);
        EXPECT_EQ(w->openedMprzydz, 1);
      }
    });
    EXPECT_FALSE(ffdysp->isVisible());
    EXPECT_FALSE(ffmprzydz->isVisible());
  }
}

// Each grid takes (width - 50) / 2, the division cut toward zero.
TEST_F(ProgressWindowTest, TheGridsShareTheWidthLessFifty) {
  ShowAnd([this] {
    for (int width : {500, 641, 51}) {
      SCOPED_TRACE(width);
      w->resize(width, 400);
      QApplication::processEvents();
      ASSERT_EQ(w->width(), width);
      EXPECT_EQ(w->CellEdi1->width(), (width - 50) / 2);
      EXPECT_EQ(w->CellEdi2->width(), (width - 50) / 2);
      EXPECT_LT(w->CellEdi1->geometry().right(), w->CellEdi2->geometry().left());
    }
  });
}

TEST_F(ProgressWindowTest, EscOrEnterCloseIt) {
  GroupSchool();
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    bool open = false;
    ShowAnd([&] {
      QTest::keyClick(w->CellEdi1, key);
      open = w->isVisible();
    });
    EXPECT_FALSE(open);
  }
}

// The windows it opens take input while it is modal (another window does
// not), close with it, and are top-level windows of their own again after
// it; a window another opened and it left alone stays open.
TEST_F(ProgressWindowTest, ItsWindowsAreUsableBesideItCloseWithItAndStandAloneAfter) {
  GroupSchool();
  class Counting : public QWidget {
   public:
    int presses = 0;

   protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  } other;
  other.resize(200, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  // The summary is open already, opened from elsewhere.
  ffmprzydz->ShowForResource(kClass, 0, kNone, kNone);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffmprzydz));

  modal::SetRequireAnswers(false);  // the dialog's own modal loop this time
  const struct {
    const char* name;
    Qt::MouseButton button;
    QWidget* opened;
    QWidget* leftAlone;  // or null
  } cases[] = {
      {"availability", Qt::LeftButton, ffdysp.get(), ffmprzydz.get()},
      {"summary", Qt::RightButton, ffmprzydz.get(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool modalSeen = false, openedAbove = false, cursorMoved = false;
    QTimer::singleShot(0, [&] {
      modalSeen = QApplication::activeModalWidget() == w;
      Press(*w->CellEdi1, 0, 1, c.button);
      openedAbove = c.opened->isVisible() && c.opened->parentWidget() == w;
      if (openedAbove && QTest::qWaitForWindowExposed(c.opened)) {
        // A press inside the window it opened moves that window's cursor.
        TCellEdi& grid = c.opened == ffdysp.get() ? *ffdysp->CellEdi1 : *ffmprzydz->CellEdi1;
        grid.SetCurX(0);
        grid.SetCurY(0);
        TRect r;
        if (grid.CellRect(1, 0, r)) {
          QWidget* top = grid.window();
          const QPoint at = grid.viewport()->mapTo(top, QPoint(r.Left + 3, r.Top + 3));
          QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
          cursorMoved = grid.CurX() == 1 && grid.CurY() == 0;
        }
      }
      QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
      w->close();
    });
    // Whatever went wrong above, the modal loop ends.
    QTimer::singleShot(10000, w, [this] { w->close(); });
    w->Execute();
    EXPECT_TRUE(modalSeen);
    EXPECT_TRUE(openedAbove);
    EXPECT_TRUE(cursorMoved);
    EXPECT_EQ(other.presses, 0) << "the other window took a press while the dialog was modal";
    EXPECT_FALSE(c.opened->isVisible());
    EXPECT_EQ(c.opened->parentWidget(), nullptr);
    EXPECT_TRUE(c.opened->isWindow());
    if (c.leftAlone) {
      EXPECT_TRUE(c.leftAlone->isVisible());
      EXPECT_EQ(c.leftAlone->parentWidget(), nullptr);
    }
    // Shown again by another opener, it stands on its own and takes input.
    c.opened->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.opened));
    EXPECT_TRUE(c.opened->isWindow());
    EXPECT_EQ(c.opened->window(), c.opened);
  }
  ffdysp->close();
  ffmprzydz->close();
  modal::SetRequireAnswers(true);
}

// The plan window's "Informacje o zaawansowaniu" and "&Info" show it
// modally, counted as the school is.
TEST_F(ProgressWindowTest, ThePlanWindowsInfoCommandsShowIt) {
  GroupSchool();
  Open();
  const std::function<void()> presses[] = {[this] { plan->SpeedButton7->click(); },
                                           [this] { plan->Info1->trigger(); }};
  for (const auto& press : presses) {
    QString total;
    modal::Arm([&](QDialog& d) {
      EXPECT_EQ(&d, w) << "expected the progress window";
      total = w->Label3->text();
      return int(QDialog::Accepted);
    });
    press();
    EXPECT_EQ(total, U("6"));
  }
}

}  // namespace
