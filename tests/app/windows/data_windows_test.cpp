// The teachers, classes and rooms windows as a user works them: records
// added before the cursor row, deleted, typed, pasted, coloured, the
// teachers' gaps over a selection and the rooms' owners from the pick-list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/fdodaj.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fsale.h"
#include "data/archive.h"
#include "data/notify.h"
#include "data/numtext.h"
#include "data/school.h"
#include "engine/wsad.h"
#include "entry_fixture.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "platform/colorpicker.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class DataWindowsTest : public EntryWindowTest {
 protected:
  // The next how-many question is answered with the typed text and Enter.
  static void AnswerHowMany(const char* typed, int* offered = nullptr) {
    modal::Arm([typed, offered](QDialog& d) {
      auto& w = static_cast<Tffdodaj&>(d);
      if (offered) *offered = w.maximum - w.countSoFar;
      w.Edit1->setText(QString::fromLatin1(typed));
      QTest::keyClick(w.Edit1, Qt::Key_Return);
      return d.result();
    });
  }
  static std::vector<std::string> Surnames() {
    std::vector<std::string> s;
    for (const TNaucz& t : Nauczle->items) s.push_back(t.surname);
    return s;
  }
  // What data cell (x, y) of a window's grid shows.
  static QString Shown(TDataListWindow& w, int x, int y) {
    TTekstOczka cell(kWhite, Lewo);
    w.CellEdi1Oczko(x, y, cell);
    return ToQ(cell.Text[0]);
  }
  static void Type(TDataListWindow& w, int x, int y, char key, int button = 0) {
    w.CellEdi1->SetCurX(x);
    w.CellEdi1->SetCurY(y);
    w.CellEdi1AkcjaEdit(x, y, key, button);
  }
};

TEST_F(DataWindowsTest, DodajPutsTheNewRecordsBeforeTheCursorRow) {
  SchoolBuilder().Period(1, 3).Teacher("A").Teacher("B").Teacher("C").Teacher("D").Teacher("E");
  Show(ffnaucz);
  ffnaucz->CellEdi1->SetCurY(3);
  Wsad.SetFromPlanRange(0, 0, 0, 0);  // the scope has taken its reset
  ASSERT_FALSE(Wsad.ResetPending());
  AnswerHowMany("2");
  ffnaucz->SpeedButton1->click();
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A", "B", "C", "", "", "D", "E"}));
  EXPECT_EQ(ffnaucz->CellEdi1->Ily(), 7);
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_TRUE(Wsad.ResetPending());
  EXPECT_TRUE(ffnaucz->CellEdi1->hasFocus());
}

TEST_F(DataWindowsTest, DodajOffersNoMoreThanTheListsLimitAndZeroStillMarks) {
  SchoolBuilder().Period(1, 3);
  for (int i = 0; i < 248; ++i) SchoolBuilder().Teacher("T");
  Show(ffnaucz);
  int offered = 0;
  AnswerHowMany("9", &offered);
  ffnaucz->SpeedButton1->click();
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(Nauczle->Count(), 250u);

  // Nothing more can be added; the tails still run.
  Prog->modified = 0;
  AnswerHowMany("0");
  ffnaucz->SpeedButton1->click();
  EXPECT_EQ(Nauczle->Count(), 250u);
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(DataWindowsTest, SkasujRefusesATeacherWithLessonsAndChangesNothing) {
  SchoolBuilder()
      .Period(1, 3)
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Class("1a")
      .Subject("Matematyka")
      .Cell(0, 0, 2, 1)
      .Placed(0, 0, 0);
  Show(ffnaucz);
  ffnaucz->CellEdi1->SetCurY(1);
  Prog->modified = 0;
  const std::string before = SchoolDump();
  ffnaucz->SpeedButton2->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>{13});
  // Everything as it was but the modified flag, which the tail sets anyway.
  Prog->modified = 0;
  EXPECT_EQ(SchoolDump(), before);
}

TEST_F(DataWindowsTest, TheLastRecordDeletedLeavesOneRowOfDotsThatRefusesKeys) {
  SchoolBuilder().Period(1, 3).Class("1a");
  Show(ffoddz);
  ffoddz->SpeedButton2->click();
  EXPECT_EQ(Oddzialy->Count(), 0u);
  EXPECT_EQ(ffoddz->CellEdi1->Ily(), 1);
  EXPECT_FALSE(Shown(*ffoddz, 0, 0).isEmpty());
  TTekstOczka dots(kWhite, Lewo);
  SetCellDots(dots, 0);
  EXPECT_EQ(Shown(*ffoddz, 0, 0), ToQ(dots.Text[0]));
  // A key on the empty list: message 20, consumed, nothing added.
  char key = 'a';
  ffoddz->CellEdi1AkcjaEdit(0, 0, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(errors.Codes(), std::vector<int>{20});
  EXPECT_EQ(Oddzialy->Count(), 0u);
  // "Dodaj" on that row inserts at index 0.
  AnswerHowMany("1");
  ffoddz->SpeedButton1->click();
  EXPECT_EQ(Oddzialy->Count(), 1u);
}

TEST_F(DataWindowsTest, TypingStopsAtTheColumnsLimitAndMarksEveryKey) {
  SchoolBuilder().Period(1, 3).Class("1a").Room("101");
  Show(ffoddz);
  const std::string nineteen(19, 'x');
  (*Oddzialy)[0].name = nineteen;
  for (char c : {'y', 'z'}) Type(*ffoddz, 0, 0, c);
  EXPECT_EQ((*Oddzialy)[0].name, nineteen + "y");  // 20 at most
  Prog->modified = 0;
  Type(*ffoddz, 0, 0, 'q');  // at the limit: nothing changes, still marked
  EXPECT_EQ(Prog->modified, 1);
  Type(*ffoddz, 0, 0, 8);
  EXPECT_EQ((*Oddzialy)[0].name, nineteen);
  Type(*ffoddz, 0, 0, '~');
  EXPECT_EQ((*Oddzialy)[0].name, "");
  // A Polish letter as the keyboard brings it (CP1250).
  Type(*ffoddz, 0, 0, PL("ł")[0]);
  EXPECT_EQ(Shown(*ffoddz, 0, 0), U("ł"));
}

TEST_F(DataWindowsTest, APastedNameIsKeptWholeUpToWhatTheFileStores) {
  SchoolBuilder().Period(1, 3).Teacher("Kowalski");
  Show(ffnaucz);
  AnsiString pasted(200, 'a');
  ffnaucz->CellEdi1ClipboardToOczko(0, 0, pasted);
  // Longer than typing allows (40), cut only to the 127 bytes a name keeps.
  EXPECT_EQ((*Nauczle)[0].surname.size(), 127u);
  // Saved and read back, the school holds what the window showed.
  const QString shown = Shown(*ffnaucz, 0, 0);
  const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
  TArchiveTrailer trailer;
  ASSERT_TRUE(LoadArchive(image, kArchiveOwn, trailer));
  EXPECT_EQ(Shown(*ffnaucz, 0, 0), shown);
}

TEST_F(DataWindowsTest, GapsMoveEverySelectedTeacherWithinItsOwnBounds) {
  // Kowalski has one gap now (hours 1 and 3), Nowak none, Wiśniewska two.
  SchoolBuilder()
      .Period(1, 6)
      .Teacher("Kowalski", 1)
      .Teacher("Nowak", 100)
      .Teacher("Wiśniewska", 2)
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Subject("Matematyka")
      .Cell(0, 0, 2, 0)
      .Cell(2, 0, 2, 2)
      .Lesson(0, 0, 0, 0)
      .Lesson(2, 0, 0, 0)
      .Lesson(0, 2, 0, 2)
      .Lesson(3, 2, 0, 2);
  ASSERT_EQ((*Nauczle)[0].dysp.CountGaps(), 1u);
  ASSERT_EQ((*Nauczle)[2].dysp.CountGaps(), 2u);
  Show(ffnaucz);
  ffnaucz->CellEdi1->SetSelection({2, 0, 2, 2});
  const auto limits = [] {
    return std::vector<int>{(*Nauczle)[0].gapLimit, (*Nauczle)[1].gapLimit, (*Nauczle)[2].gapLimit};
  };
  char key = '+';
  ffnaucz->CellEdi1AkcjaEdit(2, 2, key, 0);
  EXPECT_EQ(limits(), (std::vector<int>{2, 100, 3}));  // Nowak at the upper bound stays
  key = 0;
  ffnaucz->CellEdi1AkcjaEdit(2, 2, key, kButtonRight);  // a right press takes one away
  key = 0;
  ffnaucz->CellEdi1AkcjaEdit(2, 2, key, kButtonRight);
  EXPECT_EQ(limits(), (std::vector<int>{1, 98, 2}));  // never below the gaps there are
  EXPECT_EQ(Shown(*ffnaucz, 2, 2), U("2 [2]"));
}

TEST_F(DataWindowsTest, OwnersComeFromThePickListWithoutTheOnesTheRoomHas) {
  SchoolBuilder().Period(1, 3).Class("1a").Class("1b").Class("1c").Room("101").Teacher("Kowalski");
  (*Sale)[0].owner[0] = 1;
  (*Sale)[0].ownerKind[0] = 1;  // 1b
  Show(ffsale);
  EXPECT_EQ(Shown(*ffsale, 1, 0), U("1b"));
  std::vector<int> offered;
  modal::Arm([&](QDialog& d) {
    auto& list = static_cast<Tfflistaa&>(d);
    for (const TPozycjaMenu& p : list.items) offered.push_back(p.id);
    list.CellEdi1->SetCurY(1);  // 1c
    list.SpeedButton1->click();
    return d.result();
  });
  Type(*ffsale, 2, 0, 'O');
  EXPECT_EQ(offered, (std::vector<int>{0, 2}));
  EXPECT_EQ((*Sale)[0].owner[1], 2);
  EXPECT_EQ((*Sale)[0].ownerKind[1], 1);
  EXPECT_EQ(Shown(*ffsale, 2, 0), U("1c"));
  EXPECT_FALSE(ffsale->IsOwnerFree(0, IndexKind::Class, 2));
  EXPECT_TRUE(ffsale->IsOwnerFree(0, IndexKind::Teacher, 1));

  // '.' clears the first owner; a teacher then goes into it with N.
  Type(*ffsale, 1, 0, '.');
  EXPECT_EQ((*Sale)[0].owner[0], kNone);
  EXPECT_EQ((*Sale)[0].ownerKind[0], kNone);
  modal::Arm([](QDialog& d) {
    auto& list = static_cast<Tfflistaa&>(d);
    EXPECT_EQ(list.items.size(), 1u);
    list.SpeedButton1->click();
    return d.result();
  });
  Type(*ffsale, 1, 0, 'n');
  EXPECT_EQ(Shown(*ffsale, 1, 0), U("Kowalski"));
}

TEST_F(DataWindowsTest, AnOwnerOutsideItsListShowsNothingAndThePickListStaysInside) {
  SchoolBuilder().Period(1, 3).Teacher("Kowalski").Teacher("Nowak").Room("101");
  TSala& r = (*Sale)[0];
  r.owner = {200, 1, 0};
  r.ownerKind = {0, 7, 0};  // a teacher past the list, a kind that is none, Kowalski
  Show(ffsale);
  EXPECT_EQ(Shown(*ffsale, 1, 0), QString());
  EXPECT_EQ(Shown(*ffsale, 2, 0), QString());
  EXPECT_EQ(Shown(*ffsale, 3, 0), U("Kowalski"));
  TTekstOczka cell(kWhite, Lewo);
  ffsale->CellEdi1Oczko(1, 0, cell);  // painted without reading past a list (the sanitizers watch)
  std::vector<int> offered;
  modal::Arm([&](QDialog& d) {
    for (const TPozycjaMenu& p : static_cast<Tfflistaa&>(d).items) offered.push_back(p.id);
    static_cast<Tfflistaa&>(d).SpeedButton1->click();
    return d.result();
  });
  Type(*ffsale, 2, 0, 'N');
  EXPECT_EQ(offered, std::vector<int>{1});  // Nowak: Kowalski is the third owner already
  EXPECT_EQ(r.owner[1], 1);
  EXPECT_EQ(r.ownerKind[1], 0);
}

TEST_F(DataWindowsTest, TheSelectedRowsTakeThePickedColour) {
  SchoolBuilder().Period(1, 3).Room("101").Room("102").Room("103");
  Show(ffsale);
  ffsale->CellEdi1->SetSelection({0, 0, 1, 1});
  QTest::mouseClick(ffsale->ColorGrid1, Qt::LeftButton, {}, ffsale->ColorGrid1->CellRect(9).center());
  const TColor picked = TPaletteColor(9).Color;
  EXPECT_EQ((*Sale)[0].colour, picked);
  EXPECT_EQ((*Sale)[1].colour, picked);
  EXPECT_NE((*Sale)[2].colour, picked);
  // The teachers' picker takes no background colour.
  const int background = ffnaucz->ColorGrid1->BackgroundIndex();
  QTest::mouseClick(ffnaucz->ColorGrid1, Qt::RightButton, {}, ffnaucz->ColorGrid1->CellRect(3).center());
  EXPECT_EQ(ffnaucz->ColorGrid1->BackgroundIndex(), background);
}

TEST_F(DataWindowsTest, ClosingReportsTheWindowsKindAndEscCloses) {
  SchoolBuilder().Period(1, 3).Teacher("Kowalski").Class("1a").Room("101");
  for (TDataListWindow* w :
       {static_cast<TDataListWindow*>(ffnaucz.get()), static_cast<TDataListWindow*>(ffoddz.get()),
        static_cast<TDataListWindow*>(ffsale.get())}) {
    Show(w);
    QTest::keyClick(w->CellEdi1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }
  EXPECT_EQ(shell.closed, (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(ffnaucz->SpeedButton3->isEnabled());  // "Wydrukuj"
}

TEST_F(DataWindowsTest, TheWindowsAreTheDesignedOnes) {
  struct Case {
    TDataListWindow* w;
    const char* caption;
    int help, columns;
    std::vector<const char*> headers;
  };
  const Case cases[] = {
      {ffnaucz, "Nauczyciele.", 120, 4, {"Nazwisko", "Imię", "Liczba okien", "Dyspozycja"}},
      {ffoddz, "Oddziały uczniowskie.", 130, 2, {"Nazwa", "Dyspozycja"}},
      {ffsale,
       "Izby lekcyjne.",
       160,
       5,
       {"Nazwa", "1. Należy do", "2. Należy do", "3. Należy do", "Dyspozycja"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.w->windowTitle(), U(c.caption));
    EXPECT_EQ(c.w->HelpContext, c.help);
    EXPECT_EQ(c.w->CellEdi1->Ilx(), c.columns);
    for (int x = 0; x < c.columns; ++x) {
      TTekstOczka cell(kWhite, Lewo);
      c.w->CellEdi1TopInfo(x, cell);
      EXPECT_EQ(ToQ(cell.Text[0]), U(c.headers[size_t(x)]));
    }
  }
  EXPECT_EQ(ffnaucz->size(), QSize(456, 245));
  EXPECT_EQ(
      ffsale->Label1->text(),
      U("1. W kolumnach \"Należy do\" możesz zaznaczyć (klawiszami N lub O lub P), do kogo należy sala."));
}

// A press on a name cell is a text edit as a key is: the data count as
// modified, and the name stays.
TEST_F(DataWindowsTest, APressOnANameMarksTheDataModified) {
  SchoolBuilder()
      .Period(1, 3)
      .Teacher("Kowalski")
      .Teacher("Nowak")
      .Class("1a")
      .Class("1b")
      .Room("101")
      .Room("102")
      .Subject("Matematyka")
      .Subject("Fizyka");
  (*Nauczle)[1].firstName = "Anna";
  const struct {
    const char* name;
    TDataListWindow* window;
    int column;
    const char* shown;
  } cases[] = {
      {"teacher's surname", ffnaucz, 0, "Nowak"}, {"teacher's first name", ffnaucz, 1, "Anna"},
      {"class", ffoddz, 0, "1b"},                 {"room", ffsale, 0, "102"},
      {"subject", ffprzedm, 0, "Fizyka"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.window);
    TCellEdi& grid = *c.window->CellEdi1;
    grid.SetCurX(c.column);
    grid.SetCurY(1);
    QApplication::processEvents();
    Prog->modified = 0;
    TRect r;
    ASSERT_TRUE(grid.CellRect(c.column, 1, r));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(Shown(*c.window, c.column, 1), U(c.shown));
    c.window->close();
  }
}

}  // namespace
