// The pick-list driven for real under the offscreen platform: the letters
// that narrow it (Polish ones in either case), the ways it closes, the uses
// that show no window, the names it shows and the cursor row it keeps.
#include "app/windows/flistaa.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "data/numtext.h"
#include "grid/windows/celledi.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Polish expected rows are written as UTF-8 literals and compared as QStrings, so a letter such as
// Ł matches what the grid paints.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
using Rows = std::vector<QString>;

// Each test starts with a fresh pick-list window. Every modal dialog needs an armed answer, and
// TearDown fails the test if an armed answer was never used or a dialog came without one.
class PickListTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    modal::Reset();
    modal::SetRequireAnswers(true);
    fflistaa.Create();
  }
  void TearDown() override {
    fflistaa.Destroy();
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    modal::SetRequireAnswers(false);
    modal::Reset();
    SchoolTest::TearDown();
  }

  // One use as a caller makes it: the given indexes of the kind's list, each
  // with key, id and index equal to it; `act` is the user.
  static int Pick(IndexKind kind, char first, const std::vector<uint8_t>& indexes,
                  const std::function<void(Tfflistaa&)>& act) {
    // A use begins with the kind and the first letter typed. That letter already filters the list
    // before any AddItem, and 0 or 13 leaves it unfiltered.
    fflistaa->Begin(kind, first);
    for (uint8_t i : indexes) fflistaa->AddItem(i, i, i);
    // Execute shows the window modally, and the armed answer runs in its place. It calls `act` on
    // the window and hands back the result the window set, which Execute turns into the chosen id,
    // or -1 on cancel.
    modal::Arm([&](QDialog& d) {
      act(static_cast<Tfflistaa&>(d));
      return d.result();
    });
    return fflistaa->Execute();
  }
  // A character as the grid hands a typed one over (a composed Polish
  // letter has no key code and arrives only this way).
  static void Type(Tfflistaa& w, char key) {
    // Column 0 and the cursor row are passed with no button, so the handler treats it as a typed
    // key. `key` is a local copy, so whatever the handler does to it is not seen by the caller.
    w.CellEdi1->OnAkcjaEdit(*w.CellEdi1, 0, w.CellEdi1->CurY(), key, kButtonNone);
  }
  // The cells of the grid's rows as it paints them.
  static Rows Shown(Tfflistaa& w) {
    Rows rows;
    // Every one of the Ily rows is asked for its text through the same OnOczko handler the grid
    // uses to paint. Only the first text line of each cell is compared.
    for (int y = 0; y < w.CellEdi1->Ily(); ++y) {
      TTekstOczka cell(0, Lewo);
      w.CellEdi1->OnOczko(*w.CellEdi1, 0, y, cell);
      rows.push_back(ToQ(cell.Text[0]));
    }
    return rows;
  }
  // The caption above column 0 names the list's kind, for example Nauczyciele for teachers.
  static QString Header(Tfflistaa& w) {
    TTekstOczka cell(0, Lewo);
    w.CellEdi1->OnTopInfo(*w.CellEdi1, 0, cell);
    return ToQ(cell.Text[0]);
  }
};

TEST_F(PickListTest, TypedLettersNarrowTheListWithoutRegardToCase) {
  // Some of these names differ only in the case of Ł, Ó or Ż, so case folding is checked beyond
  // ASCII letters.
  SchoolBuilder()
      .Period(1, 1)
      .Teacher("Kowalski")
      .Teacher("kos")
      .Teacher("Nowak")
      .Teacher("Łódka")
      .Teacher("łódzki")
      .Teacher("Łopata")
      .Teacher("ŁÓŻKO");
  const std::vector<uint8_t> all{0, 1, 2, 3, 4, 5, 6};
  const Rows everyone{U("Kowalski ()"), U("kos ()"),    U("Nowak ()"), U("Łódka ()"),
                      U("łódzki ()"),   U("Łopata ()"), U("ŁÓŻKO ()")};
  // This is the single row shown when no name matches. It counts as zero rows, and Enter on it
  // gives -1.
  const QString dots = QStringLiteral("........");
  const struct {
    const char* name;
    char first;
    const char* typed;  // UTF-8; Backspace as \b
    Rows rows;
    const char* filter;
    int enter;  // what Enter on the first row gives
  } cases[] = {
      {"first letter k", 'k', "", {U("Kowalski ()"), U("kos ()")}, "k", 0},
      {"Enter as the first letter", 13, "", everyone, "", 0},
      {"upper ŁÓ", 0, "ŁÓ", {U("Łódka ()"), U("łódzki ()"), U("ŁÓŻKO ()")}, "ŁÓ", 3},
      {"lower łó", 0, "łó", {U("Łódka ()"), U("łódzki ()"), U("ŁÓŻKO ()")}, "łó", 3},
      {"mixed łÓd", 0, "łÓd", {U("Łódka ()"), U("łódzki ()")}, "łÓd", 3},
      {"a fourth letter is ignored", 0, "łódz", {U("Łódka ()"), U("łódzki ()")}, "łód", 3},
      {"Backspace drops the last", 0, "łóż\b", {U("Łódka ()"), U("łódzki ()"), U("ŁÓŻKO ()")}, "łó", 3},
      {"Backspace drops the first letter too", 'N', "\b", everyone, "", 0},
      {"a point empties the filter", 0, "Kow.", everyone, "", 0},
      {"Delete empties the filter", 0, "ko~", everyone, "", 0},
      {"nothing left", 0, "kx", {dots}, "kx", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The UTF-8 text becomes an AnsiString whose chars are then typed one by one, so a Polish
    // letter goes in as one char.
    const AnsiString typed = PL(c.typed);
    const int got = Pick(IndexKind::Teacher, c.first, all, [&](Tfflistaa& w) {
      EXPECT_EQ(w.windowTitle(), QStringLiteral(" Wybierz"));
      EXPECT_EQ(Header(w), U("Nauczyciele"));
      for (char k : typed) Type(w, k);
      EXPECT_EQ(Shown(w), c.rows);
      // Label1 shows how many rows match and Label2 shows the filter. For "kx" the only row is the
      // dots, so the count is 0 while the filter still reads "kx".
      const int count = c.rows == Rows{dots} ? 0 : int(c.rows.size());
      EXPECT_EQ(w.Label1->text(), QString::number(count));
      EXPECT_EQ(w.Label2->text(), U(c.filter));
      // The cursor is put on row 0 so that `enter` is the first shown row's index. Char 13 typed
      // through the edit handler then closes the window as the Return key does.
      w.CellEdi1->SetCurY(0);
      Type(w, 13);
      EXPECT_FALSE(w.isVisible()) << "Enter closes the window";
    });
    EXPECT_EQ(got, c.enter);
  }
}

TEST_F(PickListTest, EscCancelsWhileEnterTheButtonAndAClickOnTheCursorAccept) {
  SchoolBuilder().Period(1, 1).Class("1a").Class("1b").Class("2a").Class("2b");
  const struct {
    const char* name;
    std::function<void(Tfflistaa&)> act;
    bool closes;
    int expected;  // the id: 11 for 1b on the cursor row
  } cases[] = {
      {"Esc", [](Tfflistaa& w) { QTest::keyClick(w.CellEdi1, Qt::Key_Escape); }, true, -1},
      {"Esc reaching the window", [](Tfflistaa& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true, -1},
      {"Enter", [](Tfflistaa& w) { QTest::keyClick(w.CellEdi1, Qt::Key_Return); }, true, 11},
      {"Zamknij", [](Tfflistaa& w) { w.SpeedButton1->click(); }, true, 11},
      {"a click on the cursor cell",
       [](Tfflistaa& w) {
         TRect r;
         // The rectangle of column 0, row 1 is the cursor row, and a click 5 pixels inside its
         // corner lands on that cell, which accepts it.
         ASSERT_TRUE(w.CellEdi1->CellRect(0, 1, r));
         QTest::mouseClick(w.CellEdi1->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
       },
       true, 11},
      {"a click on another row moves the cursor only",
       [](Tfflistaa& w) {
         TRect r;
         // Row 2 is not the cursor row, so this click only moves the cursor. The window stays
         // open, and Execute still reports the id under the cursor, 12 for 2a.
         ASSERT_TRUE(w.CellEdi1->CellRect(0, 2, r));
         QTest::mouseClick(w.CellEdi1->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
         EXPECT_EQ(w.CellEdi1->CurY(), 2);
       },
       false, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Added out of key order: the rows come sorted, 1b on row 1.
    fflistaa->Begin(IndexKind::Class, 0);
    // Ids 10 to 13 differ from the keys and indexes, so the expected 11 proves that Execute
    // returns the item's id rather than its row or index.
    fflistaa->AddItem(3, 13, 3);
    fflistaa->AddItem(0, 10, 0);
    fflistaa->AddItem(2, 12, 2);
    fflistaa->AddItem(1, 11, 1);
    modal::Arm([&](QDialog& d) {
      auto& w = static_cast<Tfflistaa&>(d);
      EXPECT_EQ(Header(w), U("Oddziały"));
      EXPECT_EQ(Shown(w), (Rows{U("1a"), U("1b"), U("2a"), U("2b")}));
      // Before each action the cursor stands on 1b, row 1.
      w.CellEdi1->SetCurY(1);
      c.act(w);
      // Esc, Enter, the button and a click on the cursor row close the window; a click elsewhere
      // leaves it shown.
      EXPECT_EQ(w.isVisible(), !c.closes);
      return d.result();
    });
    EXPECT_EQ(fflistaa->Execute(), c.expected);
  }
}

TEST_F(PickListTest, F1AsksForItsHelpAndLeavesTheListOpen) {
  SchoolBuilder().Period(1, 1).Class("1a");
  // Reset clears earlier help requests, so the count below starts from zero. The second Reset at
  // the end leaves none behind for later tests.
  help::Reset();
  Pick(IndexKind::Class, 0, {0}, [](Tfflistaa& w) {
    QTest::keyClick(w.CellEdi1, Qt::Key_F1);
    // F1 makes exactly one help request, for the list's own topic. The filter label stays empty
    // afterwards.
    EXPECT_EQ(help::LastTopic(), 200);
    EXPECT_EQ(help::RequestCount(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Label2->text(), QString()) << "F1 is no letter of the filter";
    // Accepting closes the window, so the armed answer returns with the dialog done.
    w.SpeedButton1Click();
  });
  help::Reset();
}

TEST_F(PickListTest, NothingToChooseShowsNoWindow) {
  // No room name begins with 'z', so the third case filters away every candidate.
  SchoolBuilder().Period(1, 1).Room("101").Room("102").Room("Sala gimnastyczna");
  const struct {
    const char* name;
    char first;
    std::vector<uint8_t> indexes;
  } cases[] = {
      {"no candidates", 0, {}},
      {"no candidates and a first letter", '1', {}},
      {"a first letter that matches nothing", 'z', {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fflistaa->Begin(IndexKind::Room, c.first);
    for (uint8_t i : c.indexes) fflistaa->AddItem(i, i, i);
    // When nothing is left to choose, Execute returns -1 at once. Since answers are required, a
    // window that did open would be counted as an unanswered dialog.
    EXPECT_EQ(fflistaa->Execute(), -1);
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a window was shown";
    EXPECT_FALSE(fflistaa->isVisible());
  }
}

TEST_F(PickListTest, ATeacherShowsHisCurriculumHoursWithJointGroupsOnce) {
  // Nowak's 18 is 10 + 8 for the two classes in Matematyka. Wiśniewska's two 3-hour cells lie in
  // the joint group of 1a and 1b, so they count 3, not 6. Kowalski has no hours and shows empty
  // brackets.
  SchoolBuilder()
      .Period(5, 8)
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Teacher("Wiśniewska")
      .Class("1a")
      .Class("1b")
      .Subject("Matematyka")
      .Subject("Wychowanie fizyczne")
      .Cell(0, 0, 10, 1)
      .Cell(1, 0, 8, 1)
      .Cell(0, 1, 3, 2)
      .Cell(1, 1, 3, 2)
      .Group(1, {0, 1});
  Pick(IndexKind::Teacher, 0, {0, 1, 2}, [](Tfflistaa& w) {
    EXPECT_EQ(Shown(w), (Rows{U("Kowalski ()"), U("Nowak (18)"), U("Wiśniewska (3)")}));
    w.SpeedButton1Click();
  });
}

TEST_F(PickListTest, TheCursorRowIsKeptBetweenUsesWithinTheNewRows) {
  SchoolBuilder().Period(1, 1).Subject("Biologia").Subject("Chemia").Subject("Fizyka").Subject("Historia");
  // On the first use the cursor is left on row 3 and that row is accepted, giving id 3.
  EXPECT_EQ(Pick(IndexKind::Subject, 0, {0, 1, 2, 3},
                 [](Tfflistaa& w) {
                   EXPECT_EQ(Header(w), U("Przedmioty"));
                   w.CellEdi1->SetCurY(3);
                   w.SpeedButton1Click();
                 }),
            3);
  // The same four rows come back, so the cursor starts on row 3 again.
  EXPECT_EQ(Pick(IndexKind::Subject, 0, {0, 1, 2, 3},
                 [](Tfflistaa& w) {
                   EXPECT_EQ(w.CellEdi1->CurY(), 3);
                   w.SpeedButton1Click();
                 }),
            3);
  // Only two rows exist now, so the kept row 3 is past the end and the cursor lands on the last
  // row, 1.
  EXPECT_EQ(Pick(IndexKind::Subject, 0, {0, 1},
                 [](Tfflistaa& w) {
                   EXPECT_EQ(w.CellEdi1->CurY(), 1);
                   w.SpeedButton1Click();
                 }),
            1);
}

TEST_F(PickListTest, AnIndexOutsideItsListHasNoName) {
  SchoolBuilder().Period(1, 1).Teacher("Kowalski").Class("1a").Subject("Biologia").Room("101");
  const struct {
    IndexKind kind;
    const char* header;
    const char* name;
  } cases[] = {
      {IndexKind::Teacher, "Nauczyciele", "Kowalski ()"},
      {IndexKind::Class, "Oddziały", "1a"},
      {IndexKind::Subject, "Przedmioty", "Biologia"},
      {IndexKind::Room, "Sale", "101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    // The sanitizers fail the run on a read past a list.
    const int got = Pick(c.kind, 0, {0, 1, 200}, [&](Tfflistaa& w) {
      EXPECT_EQ(Header(w), U(c.header));
      EXPECT_EQ(Shown(w), (Rows{U(c.name), QString(), QString()}));
      w.CellEdi1->SetCurY(2);
      QTest::keyClick(w.CellEdi1, Qt::Key_Return);
    });
    EXPECT_EQ(got, 200);
  }
}

TEST_F(PickListTest, TheLayoutRecordKeepsOneColumn) {
  TWindowLayout record;
  fflistaa->CellEdi1->SetColWidth(0, 150);
  fflistaa->SaveLayout(record);
  // The saved widths cover the header column as well, so the one data column gives two entries.
  EXPECT_EQ(record.grid.colWidths.size(), 2u);  // the header column and the one data column
  // This record holds four widths, as a wider grid would save. Loading keeps the single data
  // column and takes its width, 150, from entry 1.
  record.grid.colWidths = {30, 150, 80, 80};
  fflistaa->CellEdi1->SetColWidth(0, 100);
  fflistaa->LoadLayout(record);
  EXPECT_EQ(fflistaa->CellEdi1->Ilx(), 1);
  EXPECT_EQ(fflistaa->CellEdi1->ColWidth(0), 150);
  // A record no window produced changes nothing.
  fflistaa->CellEdi1->SetColWidth(0, 100);
  // Empty bounds are what mark this record as produced by no window. Its width of 150 is left
  // unapplied, and the column stays at 100.
  record.bounds = TBoundsRect{};
  fflistaa->LoadLayout(record);
  EXPECT_EQ(fflistaa->CellEdi1->ColWidth(0), 100);
}

}  // namespace
