// The retouch note editor as the plan window opens it with R: what it offers,
// what each way of closing stores, the file's length limit, the modified flag
// and the cell repainted.
#include "plan/fretusz.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "data/subjects.h"
#include "plan_fixture.h"

namespace {

// Types text as a keyboard would, Polish letters included.
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    if (ch == '\n') {
      QTest::keyClick(w, Qt::Key_Return);
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

class RetouchTest : public PlanWindowTest {
 protected:
  void SetUp() override {
    PlanWindowTest::SetUp();
    ffretusz.Create();
  }
  void TearDown() override {
    ffretusz.Destroy();
    PlanWindowTest::TearDown();
  }
  // Opens the editor on class 1a at the first slot with R; `answer` acts on
  // the shown editor and says how it closed.
  void RetouchFirstCell(std::function<int(Tffretusz&)> answer) {
    Select(0, 0, 0, 0);
    modal::Arm([answer](QDialog&) { return answer(*ffretusz); });
    QTest::keyClick(grid, Qt::Key_R);
    QApplication::processEvents();
  }
  static QString NoteOfFirstCell() {
    AnsiString t;
    return (*Oddzialy)[0].retusz.GetText(t, Slot(0, 0)) ? ToQ(t) : QString("(none)");
  }
  static int Close(Tffretusz& w) {
    w.SpeedButton1->click();
    return QDialog::Accepted;
  }
  static int Escape(Tffretusz& w) {
    QTest::keyClick(w.Memo1, Qt::Key_Escape);
    return QDialog::Rejected;
  }
};

TEST_F(RetouchTest, OpensWithTheNoteAndEscapeLeavesItAsItWas) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  (*Oddzialy)[0].retusz.SetText(PL("Wycieczka"), Slot(0, 0));
  Open();
  Prog->modified = false;
  QString offered;
  RetouchFirstCell([&](Tffretusz& w) {
    offered = w.Memo1->toPlainText();
    Type(w.Memo1, "xyz");
    return Escape(w);
  });
  EXPECT_EQ(offered, U("Wycieczka"));
  EXPECT_EQ(ffretusz->cancelled, 1);
  EXPECT_EQ(NoteOfFirstCell(), U("Wycieczka"));
  EXPECT_FALSE(Prog->modified);
}

TEST_F(RetouchTest, ClosingStoresTheOfferedFirstStripAndRepaintsTheCell) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  Open();
  Prog->modified = false;
  RepaintSpy spy(*grid);
  QString offered;
  RetouchFirstCell([&](Tffretusz& w) {
    offered = w.Memo1->toPlainText();
    spy.Clear();
    return Close(w);
  });
  EXPECT_EQ(offered, U("Matematyka\nKowalski"));
  EXPECT_EQ(NoteOfFirstCell(), U("Matematyka\r\nKowalski"));
  EXPECT_TRUE(Prog->modified);
  EXPECT_TRUE(spy.Covers(2, 2));  // the grid's cell of 1a at 8:00
  TColor colour = 0;
  Strips(1, 1, &colour);
  EXPECT_EQ(colour, kWhite);  // a note now, on white
}

TEST_F(RetouchTest, ClearingThenClosingRemovesTheNoteAndTheLessonsShowAgain) {
  SmallSchool();
  SchoolBuilder().Placed(Slot(0, 0), 0, 0);
  (*Oddzialy)[0].retusz.SetText(PL("Wycieczka"), Slot(0, 0));
  Open();
  Prog->modified = false;
  RetouchFirstCell([](Tffretusz& w) {
    w.SpeedButton2->click();
    EXPECT_TRUE(w.isVisible());  // "Wyczyść" leaves the editor open
    return Close(w);
  });
  EXPECT_EQ(NoteOfFirstCell(), QString("(none)"));
  EXPECT_EQ((*Oddzialy)[0].retusz.Count(), 0u);
  EXPECT_TRUE(Prog->modified);
  EXPECT_EQ(Strips(1, 1), std::vector<QString>{U("Matematyka\r\nKowalski")});
}

TEST_F(RetouchTest, AnEmptyCellClosedUntouchedStoresNothingAndMarksNothing) {
  SmallSchool();
  Open();
  Prog->modified = false;
  const uint64_t generation = DataGeneration();
  QString offered = "?";
  RetouchFirstCell([&](Tffretusz& w) {
    offered = w.Memo1->toPlainText();
    return Close(w);
  });
  EXPECT_EQ(offered, QString());
  EXPECT_EQ((*Oddzialy)[0].retusz.Count(), 0u);
  EXPECT_FALSE(Prog->modified);
  EXPECT_EQ(DataGeneration(), generation);
}

TEST_F(RetouchTest, ANoteOfSeveralLinesIsStoredWithCrLfAndShownOverThem) {
  SmallSchool();
  Open();
  const uint64_t generation = DataGeneration();
  RetouchFirstCell([](Tffretusz& w) {
    Type(w.Memo1, "Wycieczka\n");  // Enter: a new line, not the end of the edit
    EXPECT_TRUE(w.isVisible());
    Type(w.Memo1, U("do Łodzi"));
    return Close(w);
  });
  EXPECT_EQ(NoteOfFirstCell(), U("Wycieczka\r\ndo Łodzi"));
  EXPECT_EQ(Strips(1, 1), std::vector<QString>{U("Wycieczka\r\ndo Łodzi")});
  EXPECT_GT(DataGeneration(), generation);  // written into the records directly
}

// The data file keeps at most 127 bytes of a note; the memo holds the user
// to that, counting CP1250 bytes and a line break as two.
TEST_F(RetouchTest, TheMemoStopsAtTheBytesTheFileKeeps) {
  struct Case {
    const char* name;
    QString typed;     // typed key by key; '\n' is Enter
    QString expected;  // what the note holds afterwards
  };
  const QString polish = QString(U("ż")).repeated(130);
  QString lines;
  for (int i = 0; i < 70; ++i) lines += "a\n";
  QString linesKept;
  for (int i = 0; i < 42; ++i) linesKept += "a\r\n";
  linesKept += "a";  // 42 * 3 + 1 = 127 bytes; a further break would be 129
  const Case cases[] = {
      {"one-byte Polish letters", polish, QString(U("ż")).repeated(127)},
      {"line breaks count two", lines, linesKept},
  };
  SmallSchool();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsiString shown;
    RetouchFirstCell([&](Tffretusz& w) {
      w.SpeedButton2->click();
      Type(w.Memo1, c.typed);
      shown = w.NoteText();  // the limit holds while typing, not only when stored
      return Close(w);
    });
    EXPECT_EQ(ToQ(shown), c.expected);
    EXPECT_EQ(NoteOfFirstCell(), c.expected);
    EXPECT_LE(FromQ(NoteOfFirstCell()).size(), size_t(Tffretusz::kMaxNoteBytes));
  }
}

TEST_F(RetouchTest, TheMenuItemAndTheToolButtonOpenTheEditorToo) {
  SmallSchool();
  Open();
  Select(0, 0, 0, 0);
  ASSERT_TRUE(plan->SpeedButton13->isEnabled());
  ASSERT_TRUE(plan->Retuszujoczko1->isEnabled());
  int shown = 0;
  for (int i = 0; i < 2; ++i)
    modal::Arm([&](QDialog&) {
      ++shown;
      return Escape(*ffretusz);
    });
  plan->SpeedButton13->click();
  plan->Retuszujoczko1->trigger();
  EXPECT_EQ(shown, 2);
}

}  // namespace
