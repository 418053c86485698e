// The automaton window driven for real under the offscreen platform: copying
// and pasting in every column, "Dodaj" up to the limit, "Skasuj", the save
// flag over a selection, colours, a job's scope in the scope window, the run
// from the cursor's row, the presets and the scope around the window's
// showing, and its layout record.
#include "engine/windows/fautomat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/fdodaj.h"
#include "data/archive.h"
#include "data/automat.h"
#include "data/notify.h"
#include "data/numtext.h"
#include "data/school.h"
#include "data/uniwers.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "engine/wsad.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "platform/colorpicker.h"
#include "platform/modal.h"
#include "platform/placement.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Turns a UTF-8 literal into a QString, so expected texts with Polish letters compare equal to
// what the window shows and copies.
QString U8(const char* utf8) { return QString::fromUtf8(utf8); }

// The program as the automaton sees it: the save command, counted.
class TestShell : public IProgramShell {
 public:
  // Counts every SaveDataFile call; the run test expects one for each job it runs that has its
  // save flag set.
  int saves = 0;
  void DataWindowClosed(TChange) override {}
  TColor DataWindowCellColour(TrailerWindow) const override { return kYellow; }
  IFileLayer& Files() override { return DefaultFileLayer(); }
  // Reports success, so a run that asks for a save always goes on to the next job.
  bool SaveDataFile() override {
    ++saves;
    return true;
  }
};

class AutomatWindowTest : public SchoolTest {
 protected:
  TestShell shell;
  Tffautomat* w = nullptr;

  // Each test starts from the manual preset with rooms off, so a run places lessons without
  // needing room choices.
  void SetUp() override {
    SchoolTest::SetUp();
    PlanSettings.ManualPreset();
    PlanSettings.options.wpisujSale = false;
    modal::Reset();
    // With answers required, any dialog that opens with no armed answer is counted as unanswered;
    // TearDown checks both that count and the armed answers left unused.
    modal::SetRequireAnswers(true);
    SetProgramShell(&shell);
    // In the program's order: the scope window, the how-many dialog, the automaton.
    ffwsad.Create();
    // The picker is taken from the scope window, so the scope window must be created first.
    ffpodwsad = ffwsad->Picker;
    ffdodaj.Create();
    w = &ffautomat.Create();
    // Three classes over five days of two hours, each with its teacher, its
    // room and a subject of two hours.
    SchoolBuilder b;
    // Five days of two hours give ten slots; ClassJob lists every one of them.
    b.Period(5, 2);
    const char* names[3] = {"1a", "1b", "1c"};
    for (int k = 0; k < 3; ++k) b.Teacher(names[k]).Class(names[k]).Room(names[k]);
    // Class k gets subject k for two hours, so a run over class k is expected to place exactly two
    // lessons.
    for (int k = 0; k < 3; ++k) b.Subject(names[k]).Cell(uint8_t(k), uint8_t(k), 2, uint8_t(k));
  }
  // Windows are destroyed in the reverse of their creation order, and the shell is unset before
  // the dialog checks run.
  void TearDown() override {
    ffautomat.Destroy();
    ffdodaj.Destroy();
    ffwsad.Destroy();
    SetProgramShell(nullptr);
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    modal::SetRequireAnswers(false);
    modal::Reset();
    SchoolTest::TearDown();
  }

  // A job over one class and everything else.
  static TAuto ClassJob(uint8_t cls, const char* name = "") {
    // Built from the school as it stands, so it must be called after SetUp's builder has run:
    // every list is whole except the classes, which hold only `cls`.
    TAuto job;
    job.name = PL(name);
    job.classes.Append(cls);
    for (uint32_t s = 0; s < Dni->totalSlots; ++s) job.slots.Append(uint8_t(s));
    for (uint32_t t = 0; t < Nauczle->Count(); ++t) job.teachers.Append(uint8_t(t));
    for (uint32_t p = 0; p < Przedmioty->Count(); ++p) job.subjects.Append(uint8_t(p));
    for (uint32_t r = 0; r < Sale->Count(); ++r) job.rooms.Append(uint8_t(r));
    return job;
  }
  // Job 2 is set apart from the others: aqua colour, save flag on, entered count 5 and two of the
  // three classes, so its scope cell is neither whole nor empty.
  static void ThreeJobs() {
    Automat->items = {ClassJob(0, "Rano"), ClassJob(1, "Południe"), ClassJob(2, "Wieczór")};
    TAuto& last = (*Automat)[2];
    last.colour = kAqua;
    last.saveToDisk = 1;
    last.entered = 5;
    last.classes.data = {0, 2};
  }
  // Shows the window modally with `act` as the user, then closes it.
  void Show(const std::function<void(Tffautomat&)>& act) {
    // The armed handler runs on the next modal dialog. It acts, closes the window with
    // SpeedButton5 and hands back the result, so Execute returns; it must be armed before Execute
    // blocks.
    modal::Arm([act](QDialog& d) {
      auto& a = static_cast<Tffautomat&>(d);
      a.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
      act(a);
      a.SpeedButton5->click();
      return d.result();
    });
    w->Execute();
  }
  QString Shown(int x, int y, TColor* colour = nullptr) const {
    // Fills a cell the way the grid paints it, starting from the grid's cell colour and left
    // alignment, and reports its first line of text and, if asked, its colour.
    TTekstOczka cell(w->CellEdi1->OczkoKolor(), Lewo);
    w->CellEdi1Oczko(x, y, cell);
    if (colour) *colour = cell.Color;
    return ToQ(cell.Text[0]);
  }
  QString Copied(int x, int y) const {
    AnsiString t;
    w->CellEdi1OczkoToClipboard(x, y, t);
    return ToQ(t);
  }
  // The next how-many question answered with the typed text and Enter.
  static void AnswerHowMany(const char* typed, int* offered = nullptr) {
    // `offered` is maximum minus countSoFar, the number of jobs that can still be added. With 98
    // jobs and a limit of 100 it is 2, so typing 9 still adds only 2.
    modal::Arm([typed, offered](QDialog& d) {
      auto& h = static_cast<Tffdodaj&>(d);
      if (offered) *offered = h.maximum - h.countSoFar;
      h.Edit1->setText(QString::fromLatin1(typed));
      QTest::keyClick(h.Edit1, Qt::Key_Return);
      return d.result();
    });
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (const TAuto& j : Automat->items) n.push_back(j.name);
    return n;
  }
  static std::string JobText(const TAuto& j) {
    // Joins every field and each of the five lists, with a separator between lists so that two
    // lists cannot run together, letting whole jobs be compared as one string.
    std::string s = j.name + "|" + std::to_string(j.entered) + "|" + std::to_string(j.saveToDisk) + "|" +
                    std::to_string(j.colour);
    for (const TUCharWektor* l : {&j.classes, &j.slots, &j.teachers, &j.subjects, &j.rooms}) {
      s += "|";
      for (uint8_t v : l->data) s += std::to_string(v) + ",";
    }
    return s;
  }
  static size_t LessonsOf(uint8_t cls) {
    size_t n = 0;
    // Sums the items over all of the class's subject slots, which is the number of lessons placed
    // for it.
    for (const TPozycjaDysp& p : (*Oddzialy)[cls].subjects.slots) n += p.items.Size();
    return n;
  }
};

TEST_F(AutomatWindowTest, ShowsAndCopiesEveryColumn) {
  ThreeJobs();
  w->CellEdi1->SetIly(3);
  // Column 1 shows a job's class count but copies its row number: row 0 shows "1" and copies "0".
  // Column 2 shows the entered count and copies nothing.
  const struct {
    int x, y;
    const char* shown;
    const char* copied;
  } cases[] = {
      {0, 2, "Wieczór", "Wieczór"}, {1, 2, "2", "2"},     {1, 0, "1", "0"}, {2, 2, "5", ""},
      {3, 2, "Tak", "Tak"},         {3, 0, "Nie", "Nie"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(Shown(c.x, c.y), U8(c.shown));
    EXPECT_EQ(Copied(c.x, c.y), U8(c.copied));
  }
  // The job's colour in its cells; the scope column green when each list is whole.
  TColor colour = 0;
  // Row 2's cells take the job's own aqua colour.
  Shown(0, 2, &colour);
  EXPECT_EQ(colour, kAqua);
  Shown(1, 1, &colour);
  EXPECT_EQ(colour, kYellow);  // one class of three: the job's own colour
  (*Automat)[1].classes.data = {0, 1, 2};
  Shown(1, 1, &colour);
  // All three classes listed, so the scope cell turns green; with an empty list it turns red.
  EXPECT_EQ(colour, kGreen);
  (*Automat)[1].classes.data.clear();
  Shown(1, 1, &colour);
  EXPECT_EQ(colour, kRed);
  // Headers: two lines in one text.
  TTekstOczka header(0, Lewo);
  // The two header lines come back as one text separated by "\r".
  w->CellEdi1TopInfo(3, header);
  EXPECT_EQ(ToQ(header.Text[0]), U8("Zapisać\rna dysku?"));
}

TEST_F(AutomatWindowTest, PastesIntoEveryColumnAndIgnoresWhatIsNoJobsRow) {
  const std::string longName(200, 'x');
  const struct Case {
    const char* what;
    int x, y;
    std::string text;
    bool marks;
    std::function<void()> check;
  } cases[] = {
      {"a name", 0, 0, PL("Wtorek ósma"), true, [] { EXPECT_EQ((*Automat)[0].name, PL("Wtorek ósma")); }},
      {"a long name is cut to what the file keeps", 0, 0, longName, true,
       [] { EXPECT_EQ((*Automat)[0].name, std::string(kShortStringMax, 'x')); }},
      {"tak", 3, 0, "tak", true, [] { EXPECT_EQ((*Automat)[0].saveToDisk, 1); }},
      {"TAK", 3, 0, "TAK", true, [] { EXPECT_EQ((*Automat)[0].saveToDisk, 1); }},
      {"other text clears the flag", 3, 2, "yes", true, [] { EXPECT_EQ((*Automat)[2].saveToDisk, 0); }},
      {"nie", 3, 2, "Nie", true, [] { EXPECT_EQ((*Automat)[2].saveToDisk, 0); }},
      {"a row number copies that job whole", 1, 0, "2", true,
       [] { EXPECT_EQ(JobText((*Automat)[0]), JobText((*Automat)[2])); }},
      {"the count is not pasted", 2, 0, "9", false, [] { EXPECT_EQ((*Automat)[0].entered, 0u); }},
  };
  // ThreeJobs and the reset flag make each case independent of the pastes before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeJobs();
    Prog->modified = 0;
    AnsiString text = c.text;
    w->CellEdi1ClipboardToOczko(c.x, c.y, text);
    c.check();
    EXPECT_EQ(Prog->modified, c.marks ? 1 : 0);
    // Reading the name back through the cell shows that the paste stored it in the job and did not
    // only change what is shown.
    if (c.x == 0) {
      EXPECT_EQ(Shown(0, c.y), ToQ((*Automat)[uint32_t(c.y)].name)) << "shown is not saved";
    }
  }
  // A negative number, a row past the three jobs, non-digits, empty text and a number too large
  // for an int all leave job 0 and the modified flag untouched.
  for (const char* bad : {"-1", "3", "x", "1x", "", "99999999999"}) {
    SCOPED_TRACE(bad);
    ThreeJobs();
    const std::string before = JobText((*Automat)[0]);
    Prog->modified = 0;
    AnsiString text = bad;
    w->CellEdi1ClipboardToOczko(1, 0, text);
    EXPECT_EQ(JobText((*Automat)[0]), before);
    EXPECT_EQ(Prog->modified, 0);
  }
  // One job: its own number copies it onto itself, and it stays as it was.
  Automat->items = {ClassJob(1, "Sam")};
  // With one job its row number is 0, so pasting that row number copies the job onto itself.
  EXPECT_EQ(Copied(1, 0), QStringLiteral("0"));
  AnsiString zero = "0";
  w->CellEdi1ClipboardToOczko(1, 0, zero);
  EXPECT_EQ(JobText((*Automat)[0]), JobText(ClassJob(1, "Sam")));
}

TEST_F(AutomatWindowTest, TypingANameStopsAtTwentyCharacters) {
  ThreeJobs();
  (*Automat)[0].name = std::string(19, 'a');
  Prog->modified = 0;
  for (char c : {'b', 'c'}) {
    char key = c;
    // The key is passed by reference: 'b' brings the name to 20 characters and 'c' is then
    // refused.
    w->CellEdi1AkcjaEdit(0, 0, key, 0);
  }
  EXPECT_EQ((*Automat)[0].name, std::string(19, 'a') + "b");
  EXPECT_EQ(Prog->modified, 1);
  // With no jobs a key is consumed and nothing happens.
  Automat->items.clear();
  Prog->modified = 0;
  char key = 'q';
  w->CellEdi1AkcjaEdit(0, 0, key, 0);
  // The key comes back zeroed, so the grid does not go on to handle it.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Prog->modified, 0);
  // An empty list still shows a placeholder row.
  EXPECT_EQ(Shown(0, 0), QStringLiteral("........"));
}

TEST_F(AutomatWindowTest, DodajOffersUpToAHundredJobsBeforeTheCursorRow) {
  for (int i = 0; i < 98; ++i) {
    std::string name = "J";
    name += std::to_string(i);
    Automat->items.push_back(ClassJob(0, name.c_str()));
  }
  Show([&](Tffautomat& a) {
    // The cursor is on row 5, so the new jobs are inserted at rows 5 and 6 and J5 moves to row 7.
    a.CellEdi1->SetCurY(5);
    int offered = 0;
    AnswerHowMany("9", &offered);
    a.SpeedButton1->click();
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(Automat->Count(), 100u);
    EXPECT_EQ(a.CellEdi1->Ily(), 100);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names[4], "J4");
    EXPECT_EQ(names[5], "");
    EXPECT_EQ(names[6], "");
    EXPECT_EQ(names[7], "J5");
    // An inserted job is a default TAuto with an empty name and empty lists.
    EXPECT_EQ(JobText((*Automat)[5]), JobText(TAuto()));
    EXPECT_TRUE(a.CellEdi1->hasFocus());
    // At the limit nothing is added; the tail still marks.
    Prog->modified = 0;
    AnswerHowMany("1", &offered);
    a.SpeedButton1->click();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Automat->Count(), 100u);
    EXPECT_EQ(Prog->modified, 1);
  });
}

TEST_F(AutomatWindowTest, SkasujDeletesTheCursorRowAndWithNoJobsOnlyItsTail) {
  ThreeJobs();
  Show([&](Tffautomat& a) {
    a.CellEdi1->SetCurY(1);
    Prog->modified = 0;
    // The cursor row 1 job, "Południe", is the one removed.
    a.SpeedButton2->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rano", PL("Wieczór")}));
    EXPECT_EQ(a.CellEdi1->Ily(), 2);
    EXPECT_EQ(Prog->modified, 1);
    Automat->items.clear();
    // One empty grid row is kept with no jobs; the focus is cleared so the test can see the click
    // return the focus to the grid.
    a.CellEdi1->SetIly(1);
    Prog->modified = 0;
    a.CellEdi1->clearFocus();
    a.SpeedButton2->click();
    EXPECT_EQ(Automat->Count(), 0u);
    EXPECT_EQ(a.CellEdi1->Ily(), 1);
    // Deleting with no jobs shows no error.
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_TRUE(a.CellEdi1->hasFocus());
  });
}

TEST_F(AutomatWindowTest, ALeftPressOnTheSaveColumnSetsEverySelectedRow) {
  Automat->items = {ClassJob(0), ClassJob(0), ClassJob(0), ClassJob(0), ClassJob(0)};
  for (uint32_t i : {0u, 2u, 4u}) (*Automat)[i].saveToDisk = 1;
  w->CellEdi1->SetIly(5);
  // Rows 1 to 4 selected, the cursor on row 4, which says "Tak".
  w->CellEdi1->SetSelection({3, 1, 3, 4});
  ASSERT_EQ(w->CellEdi1->CurY(), 4);
  char key = 0;
  // A right press changes nothing on the save column.
  w->CellEdi1AkcjaEdit(3, 4, key, kButtonRight);  // only the left button acts
  EXPECT_EQ((*Automat)[4].saveToDisk, 1);
  Prog->modified = 0;
  // Every selected row (rows 1 to 4) takes the opposite of the cursor row's "Tak", so they become
  // 0; row 0, outside the selection, keeps its 1.
  w->CellEdi1AkcjaEdit(3, 4, key, kButtonLeft);
  std::vector<int> flags;
  for (const TAuto& j : Automat->items) flags.push_back(j.saveToDisk);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(Prog->modified, 1);
  // The cursor row now says "Nie", so the same press sets the whole selection back to 1.
  w->CellEdi1AkcjaEdit(3, 4, key, kButtonLeft);
  flags.clear();
  for (const TAuto& j : Automat->items) flags.push_back(j.saveToDisk);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(AutomatWindowTest, TheColourPickerColoursTheSelectedJobs) {
  ThreeJobs();
  Show([&](Tffautomat& a) {
    // Columns 1 to 2 on rows 0 to 1 are selected: jobs 0 and 1 take palette colour 9 and job 2
    // keeps aqua.
    a.CellEdi1->SetSelection({1, 0, 2, 1});
    Prog->modified = 0;
    QTest::mouseClick(a.ColorGrid1, Qt::LeftButton, {}, a.ColorGrid1->CellRect(9).center());
    const TColor chosen = TPaletteColor(9).Color;
    EXPECT_EQ((*Automat)[0].colour, chosen);
    EXPECT_EQ((*Automat)[1].colour, chosen);
    EXPECT_EQ((*Automat)[2].colour, kAqua);
    EXPECT_EQ(Prog->modified, 1);
    TColor shown = 0;
    Shown(0, 1, &shown);
    EXPECT_EQ(shown, chosen);
    // A right press chooses nothing here.
    QTest::mouseClick(a.ColorGrid1, Qt::RightButton, {}, a.ColorGrid1->CellRect(3).center());
    EXPECT_EQ((*Automat)[0].colour, chosen);
  });
}

TEST_F(AutomatWindowTest, AJobsScopeIsEditedInTheScopeWindow) {
  ThreeJobs();
  Show([&](Tffautomat& a) {
    // Armed before the press, because a left press on column 1 opens the scope window modally on
    // that row's job.
    modal::Arm([](QDialog& d) {
      auto& s = static_cast<Tffwsad&>(d);
      // The job's lists, and the plan's selection cannot override them.
      EXPECT_EQ(Wsad.CountOf(WsadDimension::Classes), 2u);
      EXPECT_FALSE(PlanSettings.scopeFromCursor.Checked());
      EXPECT_FALSE(PlanSettings.scopeFromCursor.Enabled());
      s.SpeedButton2Click();  // nothing
      Wsad.Selection(WsadDimension::Teachers).Set(1, true);
      s.SpeedButton4Click();
      return d.result();
    });
    Prog->modified = 0;
    char key = 0;
    // After the handler's steps, job 2 keeps only teacher 1 and all of its other lists are empty.
    a.CellEdi1AkcjaEdit(1, 2, key, kButtonLeft);
    const TAuto& job = (*Automat)[2];
    EXPECT_EQ(job.teachers.data, std::vector<uint8_t>{1});
    for (const TUCharWektor* l : {&job.classes, &job.slots, &job.subjects, &job.rooms})
      EXPECT_EQ(l->Size(), 0u);
    EXPECT_EQ(Prog->modified, 1);
  });
}

TEST_F(AutomatWindowTest, TheRunGoesFromTheCursorRowWithTheBoxDisabledAndSaves) {
  ThreeJobs();
  (*Automat)[2].classes.data = {2};
  (*Automat)[1].saveToDisk = 1;
  (*Automat)[0].entered = 42;
  std::vector<bool> enabledAtNotices;
  // Kept alive for the whole test, so every timetable notice raised during the run is recorded.
  TSubscription listen = Changes().Subscribe([&](TChange c) {
    if (c == TChange::Timetable) enabledAtNotices.push_back(PlanSettings.scopeFromCursor.Enabled());
  });
  Show([&](Tffautomat& a) {
    a.CellEdi1->SetCurY(1);
    Prog->modified = 0;
    a.SpeedButton3->click();
    EXPECT_EQ(a.CellEdi1->CurY(), 2);  // the cursor ends on the last job
    // After the run the box is as the run found it.
    EXPECT_TRUE(PlanSettings.scopeFromCursor.Enabled());
  });
  // Two notices, one for each job run, and the box was disabled at both.
  EXPECT_EQ(enabledAtNotices, (std::vector<bool>{false, false}));
  EXPECT_EQ((*Automat)[0].entered, 42u);
  EXPECT_EQ(LessonsOf(0), 0u);
  for (uint8_t k : {1, 2}) {
    SCOPED_TRACE(int(k));
    EXPECT_EQ(LessonsOf(k), 2u);
    EXPECT_EQ((*Automat)[k].entered, 2u);
  }
  // Jobs 1 and 2 ask for a save.
  EXPECT_EQ(shell.saves, 2);
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(AutomatWindowTest, ShowingAppliesTheAutomaticPresetAndClosingGivesBackBoxAndScope) {
  ThreeJobs();
  const struct {
    const char* what;
    bool checked;
  } cases[] = {{"box unchecked", false}, {"box checked", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanSettings.ManualPreset();
    if (c.checked) PlanSettings.AutomaticPreset();
    // The options closed out of step with the box: a manual choice under it.
    PlanSettings.options.szczegWOczku = true;
    // The plan range covers two classes and four slots, giving the 2/4 scope that must come back
    // after closing.
    Wsad.SetFromPlanRange(0, 0, 1, 3);
    const std::string scopeBefore = std::to_string(Wsad.CountOf(WsadDimension::Classes)) + "/" +
                                    std::to_string(Wsad.CountOf(WsadDimension::Slots));
    ASSERT_EQ(scopeBefore, "2/4");
    // The entered counts are reset so the run inside each case is judged on its own.
    for (TAuto& j : Automat->items) j.entered = 0;
    Show([&](Tffautomat& a) {
      EXPECT_TRUE(PlanSettings.autoEntry.Checked());
      if (!c.checked) {
        EXPECT_FALSE(PlanSettings.options.szczegWOczku);
        EXPECT_FALSE(PlanSettings.options.signalsEnabled);
      }
      // A job's scope edited, then a run: both leave the scope window's state behind.
      modal::Arm([](QDialog& d) {
        static_cast<Tffwsad&>(d).SpeedButton4Click();
        return d.result();
      });
      char key = 0;
      a.CellEdi1AkcjaEdit(1, 0, key, kButtonLeft);
      a.CellEdi1->SetCurY(0);
      a.SpeedButton3->click();
      EXPECT_EQ((*Automat)[0].entered, 2u);
    });
    // The box ends as the case began: checked stays checked, and unchecked gets the manual preset
    // back.
    EXPECT_EQ(PlanSettings.autoEntry.Checked(), c.checked);
    if (!c.checked) {
      // The manual preset ran on closing.
      EXPECT_TRUE(PlanSettings.options.szczegWOczku);
      EXPECT_TRUE(PlanSettings.options.signalsEnabled);
    }
    EXPECT_EQ(std::to_string(Wsad.CountOf(WsadDimension::Classes)) + "/" +
                  std::to_string(Wsad.CountOf(WsadDimension::Slots)),
              scopeBefore);
    EXPECT_TRUE(PlanSettings.scopeFromCursor.Checked());
    EXPECT_TRUE(PlanSettings.scopeFromCursor.Enabled());
    // No saved scope remains: every save made around showing the window and around the run has
    // been taken back.
    EXPECT_EQ(Wsad.SavedDepth(), 0u);
    // Back for the next case: the plan empty again.
    Nauczle->ClearPlan();
    Oddzialy->ClearPlan();
    Przedmioty->ClearPlan();
    Sale->ClearPlan();
  }
}

TEST_F(AutomatWindowTest, TheLayoutRecordComesBackAndAStrangersIsIgnored) {
  w->move(120, 140);
  w->resize(600, 320);
  w->CellEdi1->SetColWidth(1, 240);
  TWindowLayout saved;
  w->SaveLayout(saved);
  // A record saved by a window is marked as coming from one; only such records are loaded.
  ASSERT_TRUE(FromAWindow(saved));

  auto& other = ffautomat.Create();
  // w is pointed at the new window so the fixture's helpers work on it.
  w = &other;
  // Its default width must differ from 240, or the load below would prove nothing.
  ASSERT_NE(other.CellEdi1->ColWidth(1), 240);
  other.LoadLayout(saved);
  TWindowLayout again;
  other.SaveLayout(again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(other.CellEdi1->ColWidth(1), 240);
  EXPECT_EQ(other.CellEdi1->Ilx(), Tffautomat::kColumns);

  const QRect before = other.geometry();
  // A default record is not from a window, so loading it changes neither the geometry nor the
  // column widths.
  other.LoadLayout(TWindowLayout());  // never a window's
  EXPECT_EQ(other.geometry(), before);
  EXPECT_EQ(other.CellEdi1->ColWidth(1), 240);
}

}  // namespace
