// The missing-lessons window and the Dogrywka mode driven through the plan
// window: the list of shortfalls, the marks the engine gives with nothing
// placed, entering and leaving the mode in both working modes, the plan
// closed and reopened or the school replaced while it is on, all seven
// toggles opening, following (or not, after a timetable's press) and closing
// their windows, and a teacher added while they show.
#include "plan/fkonc.h"

#include <QLabel>
#include <QToolButton>

#include "data/archive.h"
#include "engine/missing.h"
#include "grid/windows/fopcje.h"
#include "plan/fdysp.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fwolsale.h"
#include "plan_fixture.h"

namespace {

class MissingLessonsTest : public PlanWindowTest {
 protected:
  Tffkonc* konc = nullptr;

  void SetUp() override {
    PlanWindowTest::SetUp();
    ffdysp.Create();
    ffdyspOddz.Create();
    ffdyspNaucz.Create();
    ffdyspGdzie.Create();
    fflupa.Create();
    konc = &ffkonc.Create();
    ffwolnesale.Create();
    ffplannaucz.Create();
    ffplansal.Create();
    ffopcje.Create();
  }
  void TearDown() override {
    ffopcje.Destroy();
    ffplansal.Destroy();
    ffplannaucz.Destroy();
    ffwolnesale.Destroy();
    ffkonc.Destroy();
    fflupa.Destroy();
    ffdyspGdzie.Destroy();
    ffdyspNaucz.Destroy();
    ffdyspOddz.Destroy();
    ffdysp.Destroy();
    PlanWindowTest::TearDown();
  }

  // Two days of four hours. 1a: Matematyka 3 h with Kowalski in 101 (one placed on
  // Monday's first hour), Fizyka 1 h with Nowak in 102 (placed twice,
  // Monday's and Tuesday's second hours), Chemia 1 h with Nowak; a ban on Tuesday's first
  // hour. 1b: Matematyka 1 h with Kowalski, placed on Monday's third hour.
  static void KoncSchool() {
    SchoolBuilder()
        .Period(2, 4)
        .HourLabels(0, {"8:00", "8:55", "9:50", "10:45"})
        .HourLabels(1, {"8:00", "8:55", "9:50", "10:45"})
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Room("102")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Subject("Chemia")
        .Cell(0, 0, 3, 0, 0)
        .Cell(0, 1, 1, 1, 1)
        .Cell(0, 2, 1, 1)
        .Cell(1, 0, 1, 0)
        .Placed(Slot(0, 0), 0, 0)
        .Placed(Slot(0, 1), 0, 1)
        .Placed(Slot(1, 1), 0, 1)
        .Placed(Slot(0, 2), 1, 0);
    (*Oddzialy)[0].subjects[Slot(1, 0)].forbidden = 1;
    BumpDataGeneration();
  }

  void PlanCursorTo(int c, int m) {
    grid->FocusCell(Tffplan::ColumnOfClass(c), Tffplan::RowOfSlot(m), true);
    QApplication::processEvents();
  }
  void Toggle(int n) {
    plan->SmallButtons[size_t(n - 1)]->click();
    QApplication::processEvents();
  }
  // Every row of the list, its three cells joined by " | ".
  std::vector<QString> Rows() const {
    std::vector<QString> out;
    for (int y = 0; y < konc->CellEdi1->Ily(); ++y) {
      QStringList cells;
      for (int x = 0; x < 3; ++x) {
        TTekstOczka cell(konc->CellEdi1->OczkoKolor(), Lewo);
        konc->CellEdi1Oczko(x, y, cell);
        cells << ToQ(cell.Text[0]);
      }
      out.push_back(cells.join(" | "));
    }
    return out;
  }
  static std::array<bool, 6> SixOptions() {
    std::array<bool, 6> o{};
    for (int i = 0; i < 6; ++i) o[size_t(i)] = PlanSettings.options.Option(PlacementOption(i));
    return o;
  }
};

TEST_F(MissingLessonsTest, ListsTheShortfallsAndNotWhatIsOverPlaced) {
  KoncSchool();
  Open();
  PlanCursorTo(0, Slot(0, 3));
  Toggle(5);
  ASSERT_TRUE(konc->isVisible());
  EXPECT_EQ(konc->Panel1Caption->text(), U("1a "));
  // Matematyka 3 - 1; Fizyka placed twice for one hour is not missing.
  EXPECT_EQ(Rows(), (std::vector<QString>{U("Matematyka | Kowalski | 2"), U("Chemia | Nowak | 1")}));
  EXPECT_EQ(konc->missing.data, (std::vector<uint8_t>{0, 2}));
  // The class's availability window shows the first row's subject with its marks.
  ASSERT_TRUE(ffdyspGdzie->isVisible());
  EXPECT_EQ(ffdyspGdzie->resourceKind, IndexKind::Class);
  EXPECT_EQ(ffdyspGdzie->resourceIndex, 0);
  EXPECT_EQ(ffdyspGdzie->marks, &konc->marks);
  EXPECT_EQ(ffdyspGdzie->windowTitle(), U("Matematyka"));

  // Another row: the marks and the caption of its subject.
  konc->CellEdi1->FocusCell(0, 1, true);
  QApplication::processEvents();
  EXPECT_EQ(ffdyspGdzie->windowTitle(), U("Chemia"));
  EXPECT_EQ(Wsad.Selection(WsadDimension::Subjects).Get(2), true);
  EXPECT_EQ(Wsad.CountOf(WsadDimension::Subjects), 1u);
}

TEST_F(MissingLessonsTest, AFullyPlacedClassShowsOneRowOfDotsAndTheClassWithoutMarks) {
  KoncSchool();
  Open();
  PlanCursorTo(1, Slot(0, 0));
  Toggle(5);
  ASSERT_TRUE(konc->isVisible());
  EXPECT_EQ(konc->Panel1Caption->text(), U("1b "));
  EXPECT_EQ(Rows(), std::vector<QString>{U("........ | ........ | ........")});
  ASSERT_TRUE(ffdyspGdzie->isVisible());
  EXPECT_EQ(ffdyspGdzie->resourceIndex, 1);
  EXPECT_EQ(ffdyspGdzie->marks, nullptr);
  EXPECT_EQ(ffdyspGdzie->windowTitle(), U("1b (1 : 1)"));
  // A press on the teacher column of a dots row does nothing.
  unsigned key = 0;
  konc->CellEdi1Akcja(1, 0, key, kButtonLeft, 0);
  EXPECT_FALSE(ffdysp->isVisible());
}

TEST_F(MissingLessonsTest, TheMarksAskTheEngineAndPlaceNothing) {
  KoncSchool();
  Open();
  const std::string before = SchoolDump();
  PlanCursorTo(0, Slot(0, 3));
  Toggle(5);
  ASSERT_EQ(konc->marks.Size(), Dni->totalSlots);
  EXPECT_EQ(SchoolDump(), before);
  EXPECT_EQ(LessonsPlaced(), 4u);
  const struct {
    const char* why;
    uint32_t slot;
    uint8_t mark;
  } cases[] = {
      {"Kowalski teaches 1b then: only by moving it", Slot(0, 2), kMarkRebuilds},
      {"a gap for 1a after its second hour", Slot(0, 3), kNoMark},
      {"1a's entry ban", Slot(1, 0), kNoMark},
      {"next to Tuesday's Fizyka", Slot(1, 2), kMarkFits},
      {"a gap after Tuesday's Fizyka", Slot(1, 3), kNoMark},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(konc->marks[c.slot], c.mark);
  }
  // The placements from the plan go through the manual choice, of this subject only.
  EXPECT_TRUE(PlanSettings.options.szczegWOczku);
  EXPECT_EQ(Wsad.CountOf(WsadDimension::Subjects), 1u);
  EXPECT_TRUE(Wsad.Selection(WsadDimension::Subjects).Get(0));
}

TEST_F(MissingLessonsTest, EachSlotStopsAtTheFirstUsableCandidate) {
  // 1a lacks 3 hours of Matematyka in blocks of 2 and single lessons, with
  // no rooms wanted; Kowalski teaches 1b on Tuesday's last hour. The block
  // of 2 from Tuesday's third hour comes first and would move that lesson;
  // the single lesson after it would move nothing. While existing entries
  // may change, the block is usable and the slot's search stops there; while
  // they may not ("Nie zmieniaj istniejących wpisów"), the block is no usable
  // choice, the search goes on and finds the single lesson.
  for (const bool noRebuilding : {false, true}) {
    SCOPED_TRACE(noRebuilding ? "Nie zmieniaj istniejących wpisów" : "rebuilding allowed");
    TearDown();
    SetUp();
    SchoolBuilder()
        .Period(2, 4)
        .Teacher("Kowalski")
        .Class("1a")
        .Class("1b")
        .Subject("Matematyka")
        .Cell(0, 0, 3, 0)
        .Blocks(0, 0, {2, 1, 1, 1, 1, 1})
        .Cell(1, 0, 1, 0)
        .Placed(Slot(1, 3), 1, 0);
    PlanSettings.options.wpisujSale = false;
    PlanSettings.options.bezKasu = noRebuilding;
    Open();
    PlanCursorTo(0, Slot(0, 0));
    Toggle(5);
    EXPECT_EQ(konc->marks[Slot(1, 2)], noRebuilding ? kMarkFits : kMarkRebuilds);
    // Tuesday's last hour only by moving Kowalski's lesson.
    EXPECT_EQ(konc->marks[Slot(1, 3)], kMarkRebuilds);
    // Monday, where Kowalski teaches nothing, is free.
    EXPECT_EQ(konc->marks[Slot(0, 0)], kMarkFits);
  }
}

TEST_F(MissingLessonsTest, PInTheModeOffersTheChosenSubjectOnlyAndTheMarksFollowAtOnce) {
  KoncSchool();
  Manual();
  Open();
  PlanCursorTo(0, Slot(1, 2));
  Toggle(5);
  ASSERT_EQ(konc->marks[Slot(1, 3)], kNoMark);  // a gap after Tuesday's Fizyka
  std::set<uint8_t> offered;
  modal::Arm([&offered](QDialog& d) {
    for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants)
      if (v.code == vcAccepted) offered.insert(v.subject);
    auto& w = static_cast<Tfflistab&>(d);
    w.CellEdi1->SetCurY(RowOfSubject(w, "Matematyka"));
    QApplication::processEvents();
    fflistac->CellEdi1->SetCurY(RoomRowOf("101"));
    w.Button1->click();
    return d.result();
  });
  QTest::keyClick(grid, Qt::Key_P);
  QApplication::processEvents();
  EXPECT_EQ(offered, std::set<uint8_t>{0});
  EXPECT_EQ(SubjectsOf(0, Slot(1, 2)), std::vector<uint8_t>{0});
  // The list and the marks follow the placement at once: the last hour
  // leaves no gap now.
  EXPECT_EQ(Rows()[0], U("Matematyka | Kowalski | 1"));
  EXPECT_EQ(konc->marks[Slot(1, 3)], kMarkFits);
  TUCharWektor fresh;
  CollectSubjectMarks(0, 0, fresh);
  EXPECT_EQ(konc->marks.data, fresh.data);
}

TEST_F(MissingLessonsTest, EnteringAndLeavingRestoresTheOptionsOfEitherMode) {
  const struct {
    const char* name;
    bool automatic;
  } cases[] = {{"manual", false}, {"automatic", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    KoncSchool();
    Open();
    c.automatic ? Automatic() : Manual();
    // The user's own choices beside the preset's.
    PlanSettings.options.tylkoPrzedmDziel = false;
    PlanSettings.options.bezKasu = false;
    PlanSettings.options.zespBlokCalyWeWsadzie = true;
    const std::array<bool, 6> saved = SixOptions();
    Wsad.SetFromPlanRange(0, 0, 1, 7);
    const TScopeBits userSubjects = Wsad.Selection(WsadDimension::Subjects);

    PlanCursorTo(0, Slot(0, 3));
    Toggle(5);
    EXPECT_EQ(plan->dogrywkaMode, 1);
    EXPECT_FALSE(plan->CheckBox1->isEnabled());
    EXPECT_FALSE(plan->SpeedButton1->isEnabled());
    EXPECT_FALSE(PlanSettings.options.Signal(9));
    EXPECT_FALSE(PlanSettings.options.signalsEnabled);  // the automatic preset ran
    EXPECT_TRUE(PlanSettings.options.optionsSaved);
    EXPECT_EQ(Wsad.SavedDepth(), 1u);
    // Moves in the mode save nothing more.
    PlanCursorTo(0, Slot(1, 2));
    PlanCursorTo(1, Slot(0, 0));
    EXPECT_EQ(Wsad.SavedDepth(), 1u);

    Toggle(5);
    EXPECT_FALSE(konc->isVisible());
    EXPECT_FALSE(ffdyspGdzie->isVisible());
    EXPECT_EQ(plan->dogrywkaMode, 0);
    EXPECT_TRUE(plan->CheckBox1->isEnabled());
    EXPECT_TRUE(plan->SpeedButton1->isEnabled());
    EXPECT_FALSE(PlanSettings.options.optionsSaved);
    EXPECT_EQ(Wsad.SavedDepth(), 0u);
    EXPECT_EQ(Wsad.Selection(WsadDimension::Subjects), userSubjects);
    EXPECT_FALSE(PlanSettings.options.Signal(9));  // not among the saved options
    EXPECT_EQ(plan->CheckBox1->isChecked(), c.automatic);
    if (c.automatic) {
      EXPECT_EQ(SixOptions(), saved);
    } else {
      // The manual preset ran again through the check box.
      EXPECT_TRUE(PlanSettings.options.tylkoPrzedmDziel);
      EXPECT_TRUE(PlanSettings.options.szczegWOczku);
      EXPECT_FALSE(PlanSettings.options.bezKasu);
      EXPECT_TRUE(PlanSettings.options.zespBlokCalyWeWsadzie);
      EXPECT_TRUE(PlanSettings.scopeFromCursor.Checked());
    }
    plan->close();
  }
}

TEST_F(MissingLessonsTest, ThePlanClosedAndReopenedInTheModeShowsItAgainSavingNothingMore) {
  KoncSchool();
  Manual();
  Open();
  PlanCursorTo(0, Slot(0, 3));
  Toggle(5);
  ASSERT_TRUE(konc->isVisible());
  konc->CellEdi1->FocusCell(1, 0, true);
  QApplication::processEvents();
  unsigned key = 0;
  konc->CellEdi1Akcja(1, 0, key, kButtonLeft, 0);  // Kowalski's availability
  ASSERT_TRUE(ffdysp->isVisible());
  EXPECT_EQ(ffdysp->resourceKind, IndexKind::Teacher);
  EXPECT_EQ(ffdysp->resourceIndex, 0);

  plan->close();
  EXPECT_FALSE(konc->isVisible());
  EXPECT_FALSE(ffdysp->isVisible());  // opened by the list, closed with it
  EXPECT_FALSE(ffdyspGdzie->isVisible());
  EXPECT_EQ(plan->dogrywkaMode, 1);
  EXPECT_TRUE(plan->SmallButtons[4]->isChecked());
  EXPECT_TRUE(PlanSettings.options.optionsSaved);
  EXPECT_EQ(Wsad.SavedDepth(), 1u);

  Open();
  EXPECT_TRUE(konc->isVisible());
  EXPECT_FALSE(plan->CheckBox1->isEnabled());
  EXPECT_FALSE(plan->SpeedButton1->isEnabled());
  EXPECT_EQ(Wsad.SavedDepth(), 1u);
  Toggle(5);
  EXPECT_EQ(Wsad.SavedDepth(), 0u);
  EXPECT_FALSE(plan->CheckBox1->isChecked());  // back to manual work
}

TEST_F(MissingLessonsTest, AReplacedSchoolKeepsItsOwnOptionsAndEndsTheMode) {
  KoncSchool();
  Manual();
  Open();
  PlanCursorTo(0, Slot(0, 3));
  Toggle(5);
  ASSERT_EQ(plan->dogrywkaMode, 1);
  // The mode works automatically; the file's options are for manual work.
  ASSERT_TRUE(plan->CheckBox1->isChecked());
  TPlanOptions loaded;
  loaded.szczegWOczku = true;
  loaded.tylkoPrzedmDziel = false;
  loaded.bezKasu = false;
  {
    // A file opened: its data and its options record replace the old.
    TEditScope load(TChange::SchoolReplaced, TEditScope::Counted, TEditScope::Unmarked);
    CreateDataObjects();
    KoncSchool();
    PlanSettings.options.FromRecord(loaded.ToRecord());
  }
  EXPECT_EQ(plan->dogrywkaMode, 0);
  EXPECT_FALSE(plan->SmallButtons[4]->isChecked());
  EXPECT_FALSE(plan->auxiliaryItems[4]->isChecked());
  EXPECT_FALSE(konc->isVisible());
  EXPECT_TRUE(konc->missing.data.empty());
  EXPECT_FALSE(PlanSettings.options.optionsSaved);
  EXPECT_EQ(Wsad.SavedDepth(), 0u);
  EXPECT_TRUE(plan->CheckBox1->isEnabled());
  EXPECT_TRUE(plan->SpeedButton1->isEnabled());
  // The box follows the loaded options, and no preset overwrote them.
  EXPECT_FALSE(plan->CheckBox1->isChecked());
  EXPECT_FALSE(PlanSettings.autoEntry.Checked());
  EXPECT_FALSE(PlanSettings.options.tylkoPrzedmDziel);
  EXPECT_FALSE(PlanSettings.options.bezKasu);
  EXPECT_TRUE(PlanSettings.options.szczegWOczku);
}

// What a window is aimed at: its caption and one of its cells.
struct Aim {
  QString caption, cell;
  bool operator==(const Aim&) const = default;
};
void PrintTo(const Aim& a, std::ostream* os) {
  *os << '"' << a.caption.toStdString() << "\" / \"" << a.cell.toStdString() << '"';
}

// The first strip of a window's cell, as its grid would paint it.
template <typename W>
QString FirstStrip(const W& w, int x, int y) {
  TTekstOczka cell(w.CellEdi1->OczkoKolor(), Lewo);
  w.CellEdi1Oczko(x, y, cell);
  return cell.Count > 0 ? ToQ(cell.Text[0]) : QString();
}
// The first strip of a window's cursor cell.
template <typename W>
QString CursorStrip(const W& w) {
  return FirstStrip(w, w.CellEdi1->CurX(), w.CellEdi1->CurY());
}

TEST_F(MissingLessonsTest, EachToggleOpensFollowsAndClosesItsWindow) {
  KoncSchool();
  Open();
  // Each window is aimed at Monday's first hour of 1a (Matematyka, Kowalski,
  // 101) first, then at a second cell: Tuesday's second hour of 1a (Fizyka,
  // Nowak, 102), or for the missing lessons Monday's third hour of 1b.
  const struct {
    const char* name;
    QWidget* window;
    std::function<Aim()> aim;
    Aim atFirst, atSecond;
    uint8_t secondClass;
    uint32_t secondSlot;
    // The timetable pressed at the second cell, and its column there: the
    // teachers' one but for toggle 6, which is that timetable itself.
    TTimetableWindow* pressedIn;
    uint8_t pressedResource;
  } cases[] = {
      {"1 free rooms",
       ffwolnesale.get(),
       [] {
         return Aim{ffwolnesale->Panel1Caption->text(), FirstStrip(*ffwolnesale, 1, 0)};
       },
       // Who is in 101.
       {U("Poniedziałek, 8:00 "), U("1a")},
       {U("Wtorek, 8:55 "), U("........")},
       0,
       Slot(1, 1),
       ffplannaucz.get(),
       1},
      {"2 class",
       ffdyspOddz.get(),
       [] {
         return Aim{ffdyspOddz->windowTitle() + QString(" @%1").arg(ffdyspOddz->CellEdi1->CurY()),
                    CursorStrip(*ffdyspOddz)};
       },
       {U("1a (5 : 3) @0"), U("Matematyka\r\nKowalski\r\n101")},
       {U("1a (5 : 3) @1"), U("Fizyka\r\nNowak\r\n102")},
       0,
       Slot(1, 1),
       ffplannaucz.get(),
       1},
      {"3 teacher",
       ffdyspNaucz.get(),
       [] {
         return Aim{ffdyspNaucz->windowTitle(), CursorStrip(*ffdyspNaucz)};
       },
       {U(" Kowalski (4 : 2)"), U("1a\r\nMatematyka\r\n101")},
       {U(" Nowak (2 : 2)"), U("1a\r\nFizyka\r\n102")},
       0,
       Slot(1, 1),
       ffplannaucz.get(),
       1},
      {"4 one cell",
       fflupa.get(),
       [] {
         return Aim{fflupa->P_gornyCaption->text(), FirstStrip(*fflupa, 0, 0)};
       },
       {U("Pon, 8:00, 1a "), U("Matematyka")},
       {U("Wto, 8:55, 1a "), U("Fizyka")},
       0,
       Slot(1, 1),
       ffplannaucz.get(),
       1},
      {"5 missing",
       ffkonc.get(),
       [] {
         return Aim{ffkonc->Panel1Caption->text() + QString::number(ffkonc->slot), FirstStrip(*ffkonc, 0, 0)};
       },
       {U("1a 0"), U("Matematyka")},
       {U("1b 2"), U("........")},
       1,
       Slot(0, 2),
       ffplannaucz.get(),
       0},
      {"6 teachers",
       ffplannaucz.get(),
       [] {
         return Aim{QString("%1/%2").arg(ffplannaucz->CellEdi1->CurX()).arg(ffplannaucz->CellEdi1->CurY()),
                    CursorStrip(*ffplannaucz)};
       },
       {U("1/1"), U("1a\r\nMatematyka\r\n101")},
       {U("2/6"), U("1a\r\nFizyka\r\n102")},
       0,
       Slot(1, 1),
       ffplansal.get(),
       1},
      {"7 rooms",
       ffplansal.get(),
       [] {
         return Aim{QString("%1/%2").arg(ffplansal->CellEdi1->CurX()).arg(ffplansal->CellEdi1->CurY()),
                    CursorStrip(*ffplansal)};
       },
       {U("1/1"), U("1a\r\nMatematyka\r\nKowalski")},
       {U("2/6"), U("1a\r\nFizyka\r\nNowak")},
       0,
       Slot(1, 1),
       ffplannaucz.get(),
       1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    PlanCursorTo(0, Slot(0, 0));
    Toggle(int(i) + 1);
    ASSERT_TRUE(c.window->isVisible());
    EXPECT_TRUE(plan->auxiliaryItems[i]->isChecked());
    EXPECT_EQ(c.aim(), c.atFirst);
    PlanCursorTo(c.secondClass, c.secondSlot);
    EXPECT_EQ(c.aim(), c.atSecond);

    // Enter in an availability window moves the plan cursor and re-aims it.
    ffdysp->ShowForResource(IndexKind::Class, 0, Slot(0, 0), nullptr, kNone);  // 1a
    QTest::keyClick(ffdysp->CellEdi1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(plan->CursorClass(), 0);
    EXPECT_EQ(plan->CursorSlot(), int(Slot(0, 0)));
    EXPECT_EQ(c.aim(), c.atFirst);
    ffdysp->close();

    // A press in a timetable moves the plan cursor and leaves the windows
    // where they are, so that the one worked in is not re-aimed.
    TTimetableWindow& t = *c.pressedIn;
    if (&t == ffplansal.get())
      ffplansal->ShowForRoom(c.secondSlot, c.pressedResource);
    else
      ffplannaucz->ShowForTeacher(c.secondSlot, c.pressedResource);
    TRect r;
    ASSERT_TRUE(t.CellEdi1->CellRect(TTimetableWindow::ColumnOfResource(c.pressedResource),
                                     TTimetableWindow::RowOfSlot(int(c.secondSlot)), r));
    QTest::mouseClick(t.CellEdi1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(plan->CursorClass(), c.secondClass);
    EXPECT_EQ(plan->CursorSlot(), int(c.secondSlot));
    EXPECT_EQ(c.aim(), c.atFirst);
    t.close();
    // The user's next move in the plan is followed again.
    PlanCursorTo(c.secondClass, c.secondSlot + 1);
    PlanCursorTo(c.secondClass, c.secondSlot);
    EXPECT_EQ(c.aim(), c.atSecond);

    // The key flips it as the button does.
    QTest::keyClick(grid, Qt::Key(Qt::Key_1 + int(i)));
    QApplication::processEvents();
    EXPECT_FALSE(c.window->isVisible());
    EXPECT_FALSE(plan->auxiliaryItems[i]->isChecked());
  }
}

TEST_F(MissingLessonsTest, ATeacherAddedWhileThePlanIsOpenReachesTheWindowsThatShowTeachers) {
  const struct {
    const char* name;
    uint32_t at;
    const char* surname;
    uint8_t kowalski;           // his index after the insertion
    const char* teacherWindow;  // the teacher window's caption, still at index 0
  } cases[] = {
      {"after the others", 2, "Zieliński", 0, " Kowalski (4 : 2)"},
      // Index 0 names the new teacher now, who has no records yet.
      {"in front of them", 0, "Adamski", 1, " Adamski (0 : 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    KoncSchool();
    Open();
    PlanCursorTo(0, Slot(0, 0));
    for (int n : {3, 5, 6}) Toggle(n);
    ASSERT_TRUE(ffdyspNaucz->isVisible() && ffkonc->isVisible() && ffplannaucz->isVisible());
    ASSERT_EQ(ffdyspNaucz->windowTitle(), U(" Kowalski (4 : 2)"));
    const std::vector<QString> missing{U("Matematyka | Kowalski | 2"), U("Chemia | Nowak | 1")};
    ASSERT_EQ(Rows(), missing);

    RepaintSpy kept(*ffkonc->CellEdi1), teacher(*ffdyspNaucz->CellEdi1), timetable(*ffplannaucz->CellEdi1);
    {
      // As the teachers' window inserts a row and names it.
      TEditScope edit(TChange::Teachers, TEditScope::Counted);
      Nauczle->InsertTeacher(c.at);
      (*Nauczle)[c.at].surname = PL(c.surname);
    }
    EXPECT_GT(kept.wholeGrid, 0);
    EXPECT_GT(teacher.wholeGrid, 0);
    EXPECT_GT(timetable.wholeGrid, 0);
    // Painting reads every cell, the new teacher's empty records included.
    for (QWidget* w : {static_cast<QWidget*>(plan), static_cast<QWidget*>(ffdyspNaucz.get()),
                       static_cast<QWidget*>(ffkonc.get()), static_cast<QWidget*>(ffplannaucz.get())})
      w->grab();
    EXPECT_EQ(Strips(1, 1), (std::vector<QString>{U("Matematyka\r\nKowalski\r\n101")}));
    EXPECT_EQ(Rows(), missing);
    EXPECT_EQ(ffdyspNaucz->windowTitle(), U(c.teacherWindow));
    // The teachers' timetable has a column for the new teacher, and
    // Kowalski's lesson in his own.
    ASSERT_EQ(ffplannaucz->CellEdi1->Ilx(), 4);
    const int added = TTimetableWindow::ColumnOfResource(int(c.at));
    const int kowalski = TTimetableWindow::ColumnOfResource(c.kowalski);
    EXPECT_EQ(FirstStrip(*ffplannaucz, added, 0), U(c.surname));
    EXPECT_EQ(FirstStrip(*ffplannaucz, added, 1), QString());
    EXPECT_EQ(FirstStrip(*ffplannaucz, kowalski, 1), U("1a\r\nMatematyka\r\n101"));

    // The next move aims them at Kowalski where he is now.
    PlanCursorTo(0, Slot(1, 1));
    PlanCursorTo(0, Slot(0, 0));
    EXPECT_EQ(ffdyspNaucz->resourceIndex, c.kowalski);
    EXPECT_EQ(ffdyspNaucz->windowTitle(), U(" Kowalski (4 : 2)"));
    EXPECT_EQ(CursorStrip(*ffdyspNaucz), U("1a\r\nMatematyka\r\n101"));
    EXPECT_EQ(ffplannaucz->CellEdi1->CurX(), kowalski);
    for (int n : {3, 5, 6}) Toggle(n);
    plan->close();
  }
}

TEST_F(MissingLessonsTest, ClosingThePlanClosesEveryAuxiliaryWindow) {
  KoncSchool();
  Open();
  PlanCursorTo(0, Slot(0, 0));
  for (int n = 1; n <= 7; ++n) Toggle(n);
  QWidget* const windows[] = {ffwolnesale.get(), ffdyspOddz.get(),  ffdyspNaucz.get(), fflupa.get(),
                              ffkonc.get(),      ffdyspGdzie.get(), ffplannaucz.get(), ffplansal.get()};
  for (QWidget* w : windows) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  plan->close();
  for (QWidget* w : windows) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(dataChanged, std::vector<int>{6});
}

TEST_F(MissingLessonsTest, ItsLayoutRecordComesBackAsItWasSaved) {
  KoncSchool();
  konc->ShowForClass(0, 0);
  konc->move(400, 120);
  konc->resize(420, 300);
  konc->CellEdi1->SetColWidth(1, 150);
  konc->CellEdi1->SetOczkoKolor(kAqua);
  TWindowLayout first;
  konc->SaveLayout(first);

  ffkonc.Create();
  konc = ffkonc.get();
  konc->LoadLayout(first);
  TWindowLayout second;
  konc->SaveLayout(second);
  TMemoryStream a, b;
  first.Write(a);
  second.Write(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(konc->CellEdi1->ColWidth(1), 150);
  EXPECT_EQ(konc->CellEdi1->Ilx(), 3);

  ffkonc.Create();
  konc = ffkonc.get();
  konc->LoadLayout(TWindowLayout());
  EXPECT_EQ(konc->size(), QSize(366, 275));
  EXPECT_EQ(konc->CellEdi1->OczkoKolor(), kSilver);
}

}  // namespace

namespace {

// A right press on a row's teacher shows that teacher's assignment with the
// cursor on the row's subject and class; closing the list closes it.
TEST_F(MissingLessonsTest, ARightPressOnTheTeacherShowsTheSummaryOnThatRow) {
  ffmprzydz.Create();
  KoncSchool();
  Open();
  PlanCursorTo(0, Slot(0, 3));
  Toggle(5);
  ASSERT_EQ(Rows(), (std::vector<QString>{U("Matematyka | Kowalski | 2"), U("Chemia | Nowak | 1")}));
  konc->CellEdi1->FocusCell(1, 1, true);
  unsigned key = 0;
  konc->CellEdi1Akcja(1, 1, key, kButtonRight, 0);
  ASSERT_TRUE(ffmprzydz->isVisible());
  EXPECT_EQ(ffmprzydz->kind, IndexKind::Teacher);
  EXPECT_EQ(ffmprzydz->index, 1);  // Nowak: Fizyka and Chemia in 1a
  EXPECT_EQ(ffmprzydz->rows.size(), 2u);
  EXPECT_EQ(ffmprzydz->CellEdi1->CurY(), ffmprzydz->FindRow(2, 0));
  EXPECT_EQ(ffmprzydz->CellEdi1->CurY(), 1);
  EXPECT_EQ(konc->openedMprzydz, 1);
  konc->close();
  EXPECT_FALSE(ffmprzydz->isVisible());
  ffmprzydz.Destroy();
}

}  // namespace
