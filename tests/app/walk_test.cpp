// Every window of the program together: no command is left disabled that
// should work, every window record travels through the data file, and every
// grid's corner opens the grid options as its window asks.
#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/windows/fdni.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fprzydz.h"
#include "app/windows/fsale.h"
#include "app/windows/fspos.h"
#include "app/windows/fzesp.h"
#include "app_fixture.h"
#include "data/archive.h"
#include "data/limits.h"
#include "data/school.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/fkontrol.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "engine/windows/fplopcje.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fopcje.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"
#include "plan/fzaawans.h"

namespace {

// The captions of a window's disabled commands: menu items at any depth and
// the buttons of the window itself (not those of windows it owns).
std::string DisabledCommands(QWidget& window) {
  // Collects the captions of disabled menu actions and buttons into one sorted string, so a test
  // can compare the whole set with a single expectation.
  QStringList out;
  // The walk is a std::function because the lambda calls itself to descend into submenus.
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      if (!a->isEnabled()) out << a->text();
      // Submenus are entered even when their own action is disabled, so their disabled items are
      // listed as well.
      if (a->menu()) walk(a->menu()->actions());
    }
  };
  // findChildren also returns the widgets of windows this window owns; comparing window() keeps
  // only this window's own menu bar.
  for (QMenuBar* bar : window.findChildren<QMenuBar*>())
    if (bar->window() == &window) walk(bar->actions());
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (b->window() != &window || b->isEnabled()) continue;
    // Buttons without text, such as icon tool buttons, are reported by their tooltip.
    out << (b->text().isEmpty() ? b->toolTip() : b->text());
  }
  // Sorting makes the result independent of child order; Sorted below builds the expected side in
  // the same way.
  out.sort();
  return out.join(QLatin1Char('|')).toStdString();
}

// The windows' globals: owned ones, and those another window owns.
QWidget* AsWidget(QWidget* w) { return w; }
// This overload lets the WINDOW and GRID macros below take an owned global and a raw pointer
// alike.
template <typename W>
QWidget* AsWidget(TOwned<W>& w) {
  return w.get();
}

std::string Sorted(QStringList l) {
  l.sort();
  return l.join(QLatin1Char('|')).toStdString();
}

class WalkTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Every test in this fixture starts from a generated small school, with the plan window shown
    // and exposed.
    GenerateSchool(SchoolProfile::small, 5);
    ASSERT_TRUE(ffplan->ShowPlan());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ffplan));
  }
};

TEST_F(WalkTest, NoCommandIsDisabledButThoseMeantToBe) {
  // No help viewer on this platform; the plan window's two undo items do nothing.
  EXPECT_EQ(DisabledCommands(*ffmenu), Sorted({QStringLiteral("&Spis treści"), QStringLiteral("&Wyszukaj"),
                                               QStringLiteral("&Jak szukać?")}));
  // Of all the plan window's commands, only the two undo items are expected to be disabled.
  EXPECT_EQ(DisabledCommands(*ffplan),
            Sorted({QStringLiteral("&Cofnij wpisy"), QStringLiteral("&Przywróć wpisy")}));

  std::string scopeChecked, scopeUnchecked, picker;
  bool boxChecked = false;
  // The handler runs inside the scope dialog that SpeedButton1Click opens. It records the checkbox
  // state and the disabled commands with the box checked and unchecked. It then arms a second
  // handler before pressing Button3, because Button3 opens a modal picker of its own.
  modal::Arm([&](QDialog& d) {
    auto& scope = static_cast<Tffwsad&>(d);
    boxChecked = scope.CheckBox1->isChecked();
    scopeChecked = DisabledCommands(scope);
    scope.CheckBox1->click();
    scopeUnchecked = DisabledCommands(scope);
    modal::Arm([&](QDialog& p) {
      picker = DisabledCommands(p);
      return int(QDialog::Accepted);
    });
    scope.Button3->click();
    // The box is clicked back, so the dialog is accepted in the state it opened with.
    scope.CheckBox1->click();
    return int(QDialog::Accepted);
  });
  ffplan->SpeedButton1Click();
  // While the plan's cursor gives the classes and slots, their buttons rest.
  EXPECT_TRUE(boxChecked);
  // With the box checked, exactly the class and slot buttons are disabled; unchecked, none are.
  EXPECT_EQ(scopeChecked, Sorted({QStringLiteral("Oddziały"), QStringLiteral("Godziny")}));
  EXPECT_EQ(scopeUnchecked, "");
  EXPECT_EQ(picker, "");
}

// The window records of the data file, in its order, each with the window
// that keeps it and how a user opens that window.
struct RecordCase {
  TrailerWindow id;
  const char* name;
  // These are function pointers, so each global is read when the test runs rather than when the
  // table is built.
  QWidget* (*window)();
  TCellEdi* (*grid)();
  // Opens the window and runs the change while it shows.
  void (*open)(const std::function<void()>& change);
};

// The result of the wait is ignored; the change runs in either case, and the caller detects a
// window that never opened through its own flag.
template <typename W>
void ShowThen(W& w, const std::function<void()>& change) {
  (void)QTest::qWaitForWindowExposed(&w);
  change();
}

// The handler is armed before execute is called, so the change runs inside the modal loop and the
// dialog is then accepted.
void ExecThen(const std::function<void()>& execute, const std::function<void()>& change) {
  modal::Arm([change](QDialog&) {
    change();
    return int(QDialog::Accepted);
  });
  execute();
}

// Fills both the window and grid fields of a RecordCase with lambdas that read the named global.
#define WINDOW(w) [] { return AsWidget(w); }, [] { return w->CellEdi1; }

// The order has to follow TrailerWindow, because the test checks each entry's id against its
// index.
const RecordCase kRecords[] = {
    {TrailerWindow::ffdni, "ffdni", WINDOW(ffdni),
     [](const std::function<void()>& c) { ffmenu->MenuDniClick(), ShowThen(*ffdni, c); }},
    {TrailerWindow::ffnaucz, "ffnaucz", WINDOW(ffnaucz),
     [](const std::function<void()>& c) { ffmenu->MenuNauczycieleClick(), ShowThen(*ffnaucz, c); }},
    {TrailerWindow::ffoddz, "ffoddz", WINDOW(ffoddz),
     [](const std::function<void()>& c) { ffmenu->MenuOddzialyClick(), ShowThen(*ffoddz, c); }},
    {TrailerWindow::ffprzedm, "ffprzedm", WINDOW(ffprzedm),
     [](const std::function<void()>& c) { ffmenu->MenuPrzedmiotyClick(), ShowThen(*ffprzedm, c); }},
    {TrailerWindow::ffsale, "ffsale", WINDOW(ffsale),
     [](const std::function<void()>& c) { ffmenu->MenuIzbyClick(), ShowThen(*ffsale, c); }},
    {TrailerWindow::ffprzydz, "ffprzydz", WINDOW(ffprzydz),
     [](const std::function<void()>& c) { ffmenu->MenuProgClick(), ShowThen(*ffprzydz, c); }},
    {TrailerWindow::ffzesp, "ffzesp", WINDOW(ffzesp),
     [](const std::function<void()>& c) {
       // The team window is prepared for subject 0 and then run modally, so the change happens
       // while it is open.
       ffzesp->ShowForSubject(0);
       ExecThen([] { modal::Exec(*ffzesp); }, c);
     }},
    {TrailerWindow::ffplan, "ffplan", WINDOW(ffplan),
     [](const std::function<void()>& c) { ffmenu->MenuPlanClick(), ShowThen(*ffplan, c); }},
    {TrailerWindow::ffdysp, "ffdysp", WINDOW(ffdysp),
     [](const std::function<void()>& c) {
       ffdysp->ShowForResource(IndexKind::Teacher, 0, 0, nullptr, kNone), ShowThen(*ffdysp, c);
     }},
    {TrailerWindow::ffmprzydz, "ffmprzydz", WINDOW(ffmprzydz),
     [](const std::function<void()>& c) {
       ffmprzydz->ShowForResource(IndexKind::Teacher, 0, kNone, kNone), ShowThen(*ffmprzydz, c);
     }},
    {TrailerWindow::ffwolnesale, "ffwolnesale", WINDOW(ffwolnesale),
     [](const std::function<void()>& c) { ffwolnesale->ShowForSlot(0), ShowThen(*ffwolnesale, c); }},
    {TrailerWindow::ffkonc, "ffkonc", WINDOW(ffkonc),
     [](const std::function<void()>& c) { ffkonc->ShowForClass(0, 0), ShowThen(*ffkonc, c); }},
    {TrailerWindow::fflupa, "fflupa", WINDOW(fflupa),
     [](const std::function<void()>& c) { fflupa->ShowForCell(0, 0), ShowThen(*fflupa, c); }},
    {TrailerWindow::fflistaa, "fflistaa", WINDOW(fflistaa),
     [](const std::function<void()>& c) {
       // The list window gets three items before it runs, so its grid has rows when it is shown.
       fflistaa->Begin(IndexKind::Teacher, 0);
       for (uint8_t t = 0; t < 3; ++t) fflistaa->AddItem(t, t, t);
       ExecThen([] { fflistaa->Execute(); }, c);
     }},
    {TrailerWindow::fflistab, "fflistab", WINDOW(fflistab),
     [](const std::function<void()>& c) { ExecThen([] { fflistab->Execute(); }, c); }},
    {TrailerWindow::fflistac, "fflistac", WINDOW(fflistac),
     [](const std::function<void()>& c) {
       // fflistac is opened from inside fflistab's modal loop, and its change runs while both
       // windows are up.
       ExecThen([] { fflistab->Execute(); },
                [c] {
                  fflistac->ShowForVariant(0);
                  ShowThen(*fflistac, c);
                });
     }},
    {TrailerWindow::ffspos, "ffspos", WINDOW(ffspos),
     [](const std::function<void()>& c) { ffmenu->MenuSposrealClick(), ShowThen(*ffspos, c); }},
    {TrailerWindow::ffdyspOddz, "ffdyspOddz", WINDOW(ffdyspOddz),
     [](const std::function<void()>& c) {
       ffdyspOddz->ShowForResource(IndexKind::Class, 0, 0, nullptr, kNone), ShowThen(*ffdyspOddz, c);
     }},
    {TrailerWindow::ffdyspNaucz, "ffdyspNaucz", WINDOW(ffdyspNaucz),
     [](const std::function<void()>& c) {
       ffdyspNaucz->ShowForResource(IndexKind::Teacher, 0, 0, nullptr, kNone), ShowThen(*ffdyspNaucz, c);
     }},
    {TrailerWindow::ffdyspGdzie, "ffdyspGdzie", WINDOW(ffdyspGdzie),
     [](const std::function<void()>& c) {
       ffdyspGdzie->ShowForResource(IndexKind::Room, 0, 0, nullptr, kNone), ShowThen(*ffdyspGdzie, c);
     }},
    {TrailerWindow::ffplannaucz, "ffplannaucz", WINDOW(ffplannaucz),
     [](const std::function<void()>& c) { ffplannaucz->ShowForTeacher(0, 0), ShowThen(*ffplannaucz, c); }},
    {TrailerWindow::ffautomat, "ffautomat", WINDOW(ffautomat),
     [](const std::function<void()>& c) { ExecThen([] { ffautomat->Execute(); }, c); }},
    {TrailerWindow::ffplansal, "ffplansal", WINDOW(ffplansal),
     [](const std::function<void()>& c) { ffplansal->ShowForRoom(0, 0), ShowThen(*ffplansal, c); }},
};
#undef WINDOW

TArchiveTrailer RecordsOf(const QString& file) {
  TArchiveTrailer read;
  EXPECT_TRUE(LoadArchiveFile(file.toStdString(), kArchiveOwn, read));
  return read;
}

TEST_F(WalkTest, EveryWindowRecordTravelsThroughTheFile) {
  // A new TrailerWindow value without an entry here fails the build instead of going unchecked.
  static_assert(std::size(kRecords) == size_t(TrailerWindow::count));
  // This baseline file holds every record as it was before any window was changed.
  fplosa->saveFileName = Path("before.tmr");
  ASSERT_TRUE(fplosa->Save());

  int i = 0;
  for (const RecordCase& r : kRecords) {
    SCOPED_TRACE(r.name);
    // The id must equal the entry's position; this guards the table's order.
    ASSERT_EQ(size_t(r.id), size_t(&r - kRecords));
    QWidget* w = r.window();
    TCellEdi* grid = r.grid();
    ++i;
    bool changed = false;
    r.open([&] {
      // Within the smallest screen, away from where any window opens.
      w->setGeometry(30 + 3 * i, 40 + 2 * i, w->width() + 11 + i, w->height() + 9);
      // Column 0 is the header column; it is widened by 13 + i, so every window's stored widths
      // change.
      grid->SetColWidth(0, grid->ColWidth(0) + 13 + i);
      changed = true;
    });
    EXPECT_TRUE(changed) << "the window did not open";
  }
  // The main window's record is changed too, by moving the window.
  ffmenu->move(ffmenu->x() + 25, ffmenu->y() + 15);
  // In the plan options dialog, toggling BezKasuBox is enough to make the planOptions record
  // differ.
  modal::Arm([](QDialog&) {
    ffplopcj->BezKasuBox->click();
    return int(QDialog::Accepted);
  });
  ffplan->SpeedButton8Click();
  // The HTML dialog is moved, and its cell width spin box is raised by 7, so the html record
  // differs.
  modal::Arm([](QDialog& d) {
    d.move(d.x() + 20, d.y() + 10);
    ffhtml->fszer_oczka->setValue(ffhtml->fszer_oczka->value() + 7);
    return int(QDialog::Accepted);
  });
  ffplan->SpeedButton12Click();

  fplosa->saveFileName = Path("after.tmr");
  ASSERT_TRUE(fplosa->Save());
  // Both files are read back through the archive loader, so the comparison is made on the stored
  // records themselves.
  const TArchiveTrailer before = RecordsOf(Path("before.tmr")), after = RecordsOf(Path("after.tmr"));
  EXPECT_NE(after.mainWindow, before.mainWindow);
  for (const RecordCase& r : kRecords) {
    SCOPED_TRACE(r.name);
    const TWindowLayout &b = before.Layout(r.id), &a = after.Layout(r.id);
    EXPECT_NE(a.bounds, b.bounds);
    ASSERT_FALSE(a.grid.colWidths.empty());
    ASSERT_FALSE(b.grid.colWidths.empty());
    // The stored widths include the header column.
    EXPECT_NE(a.grid.colWidths, b.grid.colWidths);
  }
  EXPECT_NE(after.planOptions, before.planOptions);
  EXPECT_NE(after.html, before.html);

  // A fresh program that starts with it as its example file, and out again:
  // the same file to the byte, with the HTML window never shown.
  ffplan->close();
  // The program is ended and started fresh, and programDir is pointed at the test folder, so the
  // example file written there is what loads on the first show.
  EndProgram();
  StartProgram();
  fplosa->programDir = dir.path() + QLatin1Char('/');
  // The saved file becomes the example file of the fresh program.
  WriteBytes(Path("Przyklad.tmr"), FileBytes(Path("after.tmr")));
  ffmenu->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffmenu));
  EXPECT_TRUE(errors.shown.empty());
  // The status bar shows the loaded file's path; this confirms the copy was loaded rather than
  // some other file.
  ASSERT_EQ(ffmenu->StatusText(), Path("Przyklad.tmr"));
  fplosa->saveFileName = Path("again.tmr");
  ASSERT_TRUE(fplosa->Save());
  // The HTML window is never shown in this run, so the match also shows that its record is written
  // back exactly as it was read.
  EXPECT_EQ(FileBytes(Path("again.tmr")), FileBytes(Path("after.tmr")));
  const TArchiveTrailer again = RecordsOf(Path("again.tmr"));
  EXPECT_EQ(again.mainWindow, after.mainWindow);
  // Every window record, compared field by field, must be unchanged after the restart.
  for (const RecordCase& r : kRecords) EXPECT_EQ(again.Layout(r.id), after.Layout(r.id)) << r.name;
  EXPECT_EQ(again.planOptions, after.planOptions);
  EXPECT_EQ(again.html, after.html);
}

// What a press on a grid's corner does in each window.
struct CornerCase {
  const char* name;
  QWidget* (*window)();
  TCellEdi* (*grid)();
  // opens: a corner press shows the grid options. proportional and freeze give the options
  // dialog's Proportional value and whether its CheckBox1 shows.
  bool opens, proportional, freeze;
};

// Builds the case name as "window.grid" and the two lambdas that read that window and grid.
#define GRID(w, g) #w "." #g, [] { return AsWidget(w); }, [] { return w->g; }

const CornerCase kCorners[] = {
    {GRID(ffnaucz, CellEdi1), true, false, false},     {GRID(ffdni, CellEdi1), true, false, false},
    {GRID(ffsale, CellEdi1), true, false, false},      {GRID(ffoddz, CellEdi1), true, false, false},
    {GRID(ffprzedm, CellEdi1), true, false, false},    {GRID(ffdysp, CellEdi1), true, false, false},
    {GRID(ffprzydz, CellEdi1), true, false, false},    {GRID(fflistaa, CellEdi1), true, false, false},
    {GRID(ffzesp, CellEdi1), true, false, false},      {GRID(ffplan, CellEdi1), true, false, true},
    {GRID(fflistab, CellEdi1), true, true, false},     {GRID(fflupa, CellEdi1), true, false, false},
    {GRID(ffkonc, CellEdi1), true, false, false},      {GRID(ffmprzydz, CellEdi1), true, false, false},
    {GRID(ffzaawans, CellEdi1), false, false, false},  {GRID(ffzaawans, CellEdi2), false, false, false},
    {GRID(ffpodwsad, CellEdi1), false, false, false},  {GRID(ffkontrola, CellEdi1), false, false, false},
    {GRID(ffwolnesale, CellEdi1), true, false, false}, {GRID(fflistac, CellEdi1), true, true, false},
    {GRID(ffspos, CellEdi1), true, false, false},      {GRID(ffplannaucz, CellEdi1), true, false, true},
    {GRID(ffplansal, CellEdi1), true, false, true},    {GRID(ffautomat, CellEdi1), true, true, false},
    {GRID(ffdyspOddz, CellEdi1), true, false, false},  {GRID(ffdyspNaucz, CellEdi1), true, false, false},
    {GRID(ffdyspGdzie, CellEdi1), true, false, false},
};
#undef GRID

TEST_F(WalkTest, EveryGridsCornerOpensTheGridOptionsAsItsWindowAsks) {
  for (const CornerCase& c : kCorners) {
    SCOPED_TRACE(c.name);
    QWidget* w = c.window();
    TCellEdi* grid = c.grid();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    bool opened = false;
    TCellEdi* shownFor = nullptr;
    // Each flag starts as the opposite of the expected value, so the checks fail if the handler
    // never runs.
    bool proportional = !c.proportional, freeze = !c.freeze;
    if (c.opens) {
      modal::Arm([&](QDialog& d) {
        // The dialog that appears must be the grid options window itself, not some other modal.
        opened = &d == static_cast<QDialog*>(ffopcje.get());
        shownFor = ffopcje->Grid;
        proportional = ffopcje->Proportional;
        // The freeze option counts as offered when CheckBox1 is not hidden.
        freeze = !ffopcje->CheckBox1->isHidden();
        return int(QDialog::Accepted);
      });
    }
    // For corners that must not open anything, the count of unanswered dialogs must stay as it
    // was.
    const int unanswered = modal::UnansweredCount();
    // A press at (3, 3) in the viewport lands in the grid's top-left corner cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    w->hide();
    if (!c.opens) {
      EXPECT_EQ(modal::UnansweredCount(), unanswered) << "a corner without options opened a dialog";
      continue;
    }
    // A pending handler means no dialog consumed it. The modal helper is reset and made to require
    // answers again, so the next case starts clean.
    if (modal::Pending() > 0) {
      ADD_FAILURE() << "the corner opened nothing";
      modal::Reset();
      modal::SetRequireAnswers(true);
      continue;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(shownFor, grid);
    EXPECT_EQ(proportional, c.proportional);
    EXPECT_EQ(freeze, c.freeze);
  }
}

}  // namespace
