// The days and hours window as a planner works it: days added and deleted
// at the limits, hours inserted cell by cell across the selection, the
// start date clamped to the month, a file loaded while the window is
// hidden, and none of the date controls counting as unsaved work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "data/numtext.h"
#include "data/school.h"
#include "engine/plopcje.h"
#include "engine/wsad.h"
#include "entry_fixture.h"
#include "grid/palette.h"
#include "grid/windows/celledi.h"
#include "platform/colorpicker.h"
#include "platform/qtext.h"
#include "support/school_builder.h"
#include "support/test_paths.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
using Labels = std::vector<std::string>;

class DaysWindowTest : public EntryWindowTest {
 protected:
  static Labels LabelsOf(uint32_t d) {
    Labels l;
    for (const TGodz& h : Dni->days[d].hours) l.push_back(h.label);
    return l;
  }
  static std::vector<uint32_t> Hours() {
    std::vector<uint32_t> h;
    for (const TDzien& d : Dni->days) h.push_back(d.HourCount());
    return h;
  }
  static QString Shown(int x, int y) {
    TTekstOczka cell(kWhite, Lewo);
    ffdni->CellEdi1Oczko(x, y, cell);
    return ToQ(cell.Text[0]);
  }
  static QString Header(int x) {
    TTekstOczka cell(kWhite, Lewo);
    ffdni->CellEdi1TopInfo(x, cell);
    return ToQ(cell.Text[0]);
  }
  static QString Dots() {
    TTekstOczka cell(kWhite, Lewo);
    SetCellDots(cell, 0);
    return ToQ(cell.Text[0]);
  }
  static void Cursor(int x, int y) {
    ffdni->CellEdi1->SetCurX(x);
    ffdni->CellEdi1->SetCurY(y);
  }
  static void Type(int x, int y, char key) {
    Cursor(x, y);
    ffdni->CellEdi1AkcjaEdit(x, y, key, 0);
  }
  // The scope as it stands after its reset was taken.
  static void ScopeTaken() {
    Wsad.SetFromPlanRange(0, 0, 0, 0);
    ASSERT_FALSE(Wsad.ResetPending());
  }
};

TEST_F(DaysWindowTest, WithoutDaysOneColumnOfDotsTakesNoHourCommand) {
  SchoolBuilder().Period(std::vector<uint32_t>{});
  Show(ffdni);
  EXPECT_EQ(ffdni->CellEdi1->Ilx(), 1);
  EXPECT_EQ(ffdni->CellEdi1->Ily(), 15);
  EXPECT_EQ(Header(0), Dots());
  EXPECT_EQ(Shown(0, 0), Dots());
  ScopeTaken();
  Prog->modified = 0;
  // No day record to read: the hour commands, typing and pasting do nothing.
  ffdni->CellEdi1->SetSelection({0, 0, 0, 2});
  ffdni->SpeedButton2->click();
  ffdni->SpeedButton4->click();
  Type(0, 0, 'a');
  AnsiString pasted = "x";
  ffdni->CellEdi1ClipboardToOczko(0, 0, pasted);
  ffdni->SpeedButton5->click();
  EXPECT_TRUE(errors.Codes().empty());
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_FALSE(Wsad.ResetPending());
  // "Skasuj dzień" has nothing to delete: message 9, yet marked.
  ffdni->SpeedButton3->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>{9});
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(DaysWindowTest, DodajDzienAt300DaysShowsMessage8AndStillMarks) {
  SchoolBuilder().Period(300, 1);
  Show(ffdni);
  EXPECT_EQ(ffdni->CellEdi1->Ilx(), 300);
  Prog->modified = 0;
  ffdni->SpeedButton1->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>{8});
  EXPECT_EQ(Dni->DayCount(), 300u);
  EXPECT_EQ(ffdni->CellEdi1->Ilx(), 300);
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_TRUE(ffdni->CellEdi1->hasFocus());
}

TEST_F(DaysWindowTest, DodajGodzineTakesEachSelectedCellOnItsOwn) {
  // A full day beside a 7-hour one, rows 0 to 2 of both selected.
  SchoolBuilder().Period({15, 7}).HourLabels(1, {"a", "b", "c", "d", "e", "f", "g"});
  Show(ffdni);
  ffdni->CellEdi1->SetSelection({0, 0, 1, 2});
  ffdni->SpeedButton2->click();
  EXPECT_EQ(errors.Codes(), (std::vector<int>{5, 5, 5}));
  ASSERT_EQ(Hours(), (std::vector<uint32_t>{15, 10}));
  EXPECT_EQ(LabelsOf(1), (Labels{"", "", "", "a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(Shown(1, 3), U("a"));
  EXPECT_EQ(Shown(1, 10), Dots());

  // A cell far below a day's last hour appends the hour at the day's end.
  ffdni->CellEdi1->SetSelection({1, 13, 1, 13});
  ffdni->SpeedButton2->click();
  EXPECT_EQ(LabelsOf(1), (Labels{"", "", "", "a", "b", "c", "d", "e", "f", "g", ""}));
}

TEST_F(DaysWindowTest, DodajGodzineAsksForNoClassGapsAsThePlanOptionSays) {
  struct Case {
    const char* name;
    bool noClassGaps;
    std::vector<int> messages;
    uint32_t hours;
  };
  const Case cases[] = {
      {"Plan bez okienek uczniowskich", true, {21}, 3},
      {"gaps allowed", false, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.shown.clear();
    // 1a has lessons at hours 0 and 1; an hour between them opens a gap.
    SchoolBuilder()
        .Period({3})
        .Teacher("Kowalski", 10)
        .Class("1a")
        .Subject("Matematyka")
        .Lesson(0, 0, 0, 0)
        .Lesson(1, 0, 0, 0);
    PlanSettings.options.bezOkienekOddz = c.noClassGaps;
    Show(ffdni);
    ffdni->CellEdi1->SetSelection({0, 1, 0, 1});
    ffdni->SpeedButton2->click();
    EXPECT_EQ(errors.Codes(), c.messages);
    EXPECT_EQ(Dni->days[0].HourCount(), c.hours);
    ResetProgramState();
  }
}

TEST_F(DaysWindowTest, PlusAddsHoursWhereverTheFocusIsASpinBoxToo) {
  SchoolBuilder().Period({3}).HourLabels(0, {"1", "2", "3"});
  Show(ffdni);
  ffdni->PokazujDatyBox->setChecked(true);
  ffdni->CellEdi1->SetSelection({0, 1, 0, 1});
  ffdni->SpinEdit3->setFocus();
  const int day = ffdni->SpinEdit3->value();
  QTest::keyClick(ffdni->SpinEdit3, '+');
  EXPECT_EQ(ffdni->SpinEdit3->value(), day);  // nothing typed into the box
  EXPECT_EQ(LabelsOf(0), (Labels{"1", "", "2", "3"}));
  // In the grid "+" adds an hour too rather than typing into the label.
  QTest::keyClick(ffdni->CellEdi1, '+');
  EXPECT_EQ(LabelsOf(0), (Labels{"1", "", "", "2", "3"}));
}

TEST_F(DaysWindowTest, SkasujDzienDeletesTheLastDayWhateverTheCursor) {
  SchoolBuilder().Period({1, 2, 3});
  Show(ffdni);
  Cursor(0, 0);
  ffdni->SpeedButton3->click();
  EXPECT_EQ(Hours(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(ffdni->CellEdi1->Ilx(), 2);
  // "Skasuj godzinę" below the cursor day's hours: message 6, nothing deleted.
  Cursor(0, 5);
  ffdni->SpeedButton4->click();
  EXPECT_EQ(errors.Codes(), std::vector<int>{6});
  Cursor(1, 0);
  ffdni->SpeedButton4->click();
  EXPECT_EQ(Hours(), (std::vector<uint32_t>{1, 1}));
}

TEST_F(DaysWindowTest, KopiujInTheFirstColumnDoesNothingAtAll) {
  SchoolBuilder().Period({2, 0}).HourLabels(0, {"8:00", "8:50"});
  Show(ffdni);
  Prog->modified = 0;
  Cursor(0, 0);
  ffdni->SpeedButton5->click();
  EXPECT_EQ(Hours(), (std::vector<uint32_t>{2, 0}));
  EXPECT_EQ(Prog->modified, 0);
  Cursor(1, 0);
  ffdni->SpeedButton5->click();
  EXPECT_EQ(LabelsOf(1), (Labels{"8:00", "8:50"}));
  EXPECT_EQ(Prog->modified, 1);
}

TEST_F(DaysWindowTest, OnlyTheHourCommandsResetTheScope) {
  struct Case {
    const char* name;
    QToolButton* Tffdni::*button;
    bool resets;
  };
  const Case cases[] = {
      {"Dodaj dzień", &Tffdni::SpeedButton1, false},          {"Dodaj godzinę", &Tffdni::SpeedButton2, true},
      {"Skasuj dzień", &Tffdni::SpeedButton3, false},         {"Skasuj godzinę", &Tffdni::SpeedButton4, true},
      {"Kopiuj z poprzedniej", &Tffdni::SpeedButton5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder().Period({3, 3});
    Show(ffdni);
    Cursor(1, 0);
    ffdni->CellEdi1->SetSelection({1, 0, 1, 0});
    ScopeTaken();
    Prog->modified = 0;
    (ffdni->*c.button)->click();
    EXPECT_EQ(Wsad.ResetPending(), c.resets);
    EXPECT_EQ(Prog->modified, 1);
    ffdni->close();
  }
}

TEST_F(DaysWindowTest, TheStartDateIsClampedToTheMonth) {
  struct Case {
    int year, month, typed, expected;
  };
  const Case cases[] = {
      {2001, 4, 31, 30}, {2004, 2, 31, 29}, {2001, 2, 31, 28},  {2004, 2, 29, 29},
      {2001, 2, 29, 28}, {2000, 2, 30, 29}, {2050, 12, 31, 31},
  };
  SchoolBuilder().Period(5, 6);
  Show(ffdni);
  ffdni->PokazujDatyBox->setChecked(true);
  Prog->modified = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.typed));
    ffdni->SpinEdit3->setValue(1);
    ffdni->SpinEdit1->setValue(c.year);
    ffdni->SpinEdit2->setValue(c.month);
    ffdni->SpinEdit3->setValue(c.typed);
    EXPECT_EQ(ffdni->SpinEdit3->value(), c.expected);
    EXPECT_EQ(Dni->year, c.year);
    EXPECT_EQ(Dni->month, c.month);
    EXPECT_EQ(Dni->day, c.expected);
    // The period starts on the Monday of that week or the next.
    const int32_t entered = TDate::FromYMD(c.year, c.month, c.expected).serial;
    EXPECT_EQ(Dni->startDate.DayOfWeek(), 2);
    EXPECT_GE(Dni->startDate.serial, entered);
    EXPECT_LT(Dni->startDate.serial, entered + 7);
  }
  // A month change brings a day the month lacks back too.
  ffdni->SpinEdit1->setValue(2001);
  ffdni->SpinEdit2->setValue(1);
  ffdni->SpinEdit3->setValue(31);
  ffdni->SpinEdit2->setValue(6);
  EXPECT_EQ(Dni->day, 30);
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(DaysWindowTest, DatesAndTheFillAtShowingAreNoUnsavedWork) {
  SchoolBuilder().Period(5, 6);
  Prog->modified = 0;
  Show(ffdni);
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_FALSE(ffdni->SpinEdit1->isEnabled());
  EXPECT_EQ(Header(0), U("Poniedziałek"));

  ffdni->PokazujDatyBox->setChecked(true);
  EXPECT_EQ(Dni->showDates, 1);
  EXPECT_TRUE(ffdni->SpinEdit1->isEnabled());
  EXPECT_TRUE(ffdni->Label2->isEnabled());
  // The date above the name: the period starts on Monday 2001-01-01.
  EXPECT_EQ(Header(1), U("2001-1-2\rWtorek"));
  ffdni->SpinEdit2->setValue(3);
  EXPECT_EQ(Dni->month, 3);
  EXPECT_EQ(Header(0), U("2001-3-5\rPoniedziałek"));
  EXPECT_EQ(Prog->modified, 0);

  // Shown again: the fill leaves the flag alone too.
  ffdni->close();
  Show(ffdni);
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(ffdni->SpinEdit2->value(), 3);
}

TEST_F(DaysWindowTest, ShownAgainAfterALoadTheWindowKeepsTheLoadedDate) {
  SchoolBuilder().Period(5, 6);
  // The file: 2010-06-20 without dates in the headers.
  Dni->year = 2010;
  Dni->month = 6;
  Dni->day = 20;
  Dni->showDates = 0;
  Dni->Recompute();
  const std::vector<uint8_t> file = WriteArchiveImage(TArchiveTrailer());

  // The window shown over another date, with dates on, then hidden.
  Dni->year = 2005;
  Dni->month = 3;
  Dni->day = 15;
  Dni->showDates = 1;
  Dni->Recompute();
  Show(ffdni);
  EXPECT_EQ(ffdni->SpinEdit2->value(), 3);
  EXPECT_TRUE(ffdni->PokazujDatyBox->isChecked());
  ffdni->close();

  {
    TArchiveTrailer trailer;
    TEditScope load(TEditScope::Unmarked);
    ASSERT_TRUE(LoadArchive(file, kArchiveOwn, trailer));
    load.Changed(TChange::SchoolReplaced, TEditScope::Counted);
  }
  Show(ffdni);
  EXPECT_EQ(Dni->year, 2010);
  EXPECT_EQ(Dni->month, 6);
  EXPECT_EQ(Dni->day, 20);
  EXPECT_EQ(Dni->showDates, 0);
  EXPECT_EQ(ffdni->SpinEdit1->value(), 2010);
  EXPECT_EQ(ffdni->SpinEdit2->value(), 6);
  EXPECT_EQ(ffdni->SpinEdit3->value(), 20);
  EXPECT_FALSE(ffdni->PokazujDatyBox->isChecked());
  EXPECT_FALSE(ffdni->SpinEdit1->isEnabled());
  EXPECT_EQ(Prog->modified, 0);
}

TEST_F(DaysWindowTest, LabelsAreTypedUpTo20AndPastedUpToWhatTheFileKeeps) {
  SchoolBuilder().Period({2});
  Show(ffdni);
  for (int i = 0; i < 21; ++i) Type(0, 0, 'x');
  EXPECT_EQ(Dni->days[0].hours[0].label, std::string(20, 'x'));
  // A key on a cell that is no hour does nothing.
  Prog->modified = 0;
  Type(0, 5, 'a');
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(Hours(), std::vector<uint32_t>{2});

  // Pasted: a long label cut to the 127 bytes a label keeps, a label of
  // two lines whole; the third row is no hour and takes nothing.
  Cursor(0, 0);
  ffdni->CellEdi1->PasteText(AnsiString(200, 'a') + "\r\nx\r\nz\r\n");
  EXPECT_EQ(Dni->days[0].hours[0].label, std::string(127, 'a'));
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_EQ(Hours(), std::vector<uint32_t>{2});
  AnsiString twoLines = "8:00\r\n8:45";
  ffdni->CellEdi1ClipboardToOczko(0, 1, twoLines);
  EXPECT_EQ(Dni->days[0].hours[1].label, "8:00\r\n8:45");
  AnsiString copied;
  ffdni->CellEdi1OczkoToClipboard(0, 1, copied);
  EXPECT_EQ(copied, "8:00\r\n8:45");
  copied = "none";
  ffdni->CellEdi1OczkoToClipboard(0, 2, copied);
  EXPECT_EQ(copied, "none");

  const QString first = Shown(0, 0), second = Shown(0, 1);
  SaveAndLoadBack();
  EXPECT_EQ(Shown(0, 0), first);
  EXPECT_EQ(Shown(0, 1), second);
}

TEST_F(DaysWindowTest, TheDayColourCoversItsWholeColumn) {
  SchoolBuilder().Period({2, 3, 1});
  Show(ffdni);
  ffdni->CellEdi1->SetSelection({0, 1, 1, 1});
  QTest::mouseClick(ffdni->ColorGrid1, Qt::LeftButton, {}, ffdni->ColorGrid1->CellRect(9).center());
  const TColor picked = TPaletteColor(9).Color;
  EXPECT_EQ(Dni->days[0].colour, picked);
  EXPECT_EQ(Dni->days[1].colour, picked);
  EXPECT_NE(Dni->days[2].colour, picked);
  TTekstOczka dotted(kWhite, Lewo);
  ffdni->CellEdi1Oczko(0, 10, dotted);  // below the day's hours
  EXPECT_EQ(dotted.Color, picked);
}

TEST_F(DaysWindowTest, ClosingReportsTheDaysAndEscCloses) {
  SchoolBuilder().Period(5, 6).HourLabels(0, {"8:00", "8:55", "9:50"});
  Show(ffdni);
  ffdni->PokazujDatyBox->setChecked(true);
  const QString shot = QString::fromStdString(TestOutputDir() + "/ffdni.png");
  EXPECT_TRUE(ffdni->grab().save(shot)) << shot.toStdString();
  QTest::keyClick(ffdni->CellEdi1, Qt::Key_Escape);
  EXPECT_FALSE(ffdni->isVisible());
  EXPECT_EQ(shell.closed, std::vector<int>{0});
  EXPECT_TRUE(ffdni->SpeedButton6->isEnabled());  // "Wydrukuj"
  EXPECT_EQ(ffdni->windowTitle(), U("Dni i godziny."));
  EXPECT_EQ(ffdni->HelpContext, 110);
}

}  // namespace
