// The subjects window and the groups editor as a planner works them:
// partners paired both ways, the groups matrix stored back row by row,
// subjects whose groups exceed the matrix, names pasted past the typing
// limit, and the layout records of the three windows of this family.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/numtext.h"
#include "data/school.h"
#include "entry_fixture.h"
#include "grid/windows/celledi.h"
#include "platform/qtext.h"
#include "support/school_builder.h"
#include "support/test_paths.h"

// A failed comparison of layout records names the fields that differ.
static void PrintTo(const TWindowLayout& r, std::ostream* o) {
  *o << "bounds " << r.bounds.left << ',' << r.bounds.top << ',' << r.bounds.right << ',' << r.bounds.bottom
     << " font " << r.grid.fontName << ' ' << r.grid.fontSize << " sizes " << r.grid.DefaultSzerIo << 'x'
     << r.grid.DefaultWysIo << " colours " << r.grid.InfoKolor << '/' << r.grid.OczkoKolor << " just "
     << int(r.grid.DefaultJust) << " columns";
  for (int32_t w : r.grid.colWidths) *o << ' ' << w;
  *o << " rows";
  for (int32_t h : r.grid.rowHeights) *o << ' ' << h;
}

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
using Groups = std::vector<std::vector<uint8_t>>;
constexpr int kName = 0, kPartner = 1, kGroups = 2;

class SubjectsWindowTest : public EntryWindowTest {
 protected:
  static QString Shown(int x, int y) {
    TTekstOczka cell(kWhite, Lewo);
    ffprzedm->CellEdi1Oczko(x, y, cell);
    return ToQ(cell.Text[0]);
  }
  static QString Dots() {
    TTekstOczka cell(kWhite, Lewo);
    SetCellDots(cell, 0);
    return ToQ(cell.Text[0]);
  }
  static void Type(int x, int y, char key, int button = 0) {
    ffprzedm->CellEdi1->SetCurX(x);
    ffprzedm->CellEdi1->SetCurY(y);
    ffprzedm->CellEdi1AkcjaEdit(x, y, key, button);
  }
  static std::vector<int> Partners() {
    std::vector<int> p;
    for (const TPrzedm& s : Przedmioty->items) p.push_back(s.splitWith);
    return p;
  }
  static Groups GroupsOf(uint32_t subject) {
    Groups g;
    for (const TUCharWektor& w : (*Przedmioty)[subject].groups.groups) g.push_back(w.data);
    return g;
  }
  static void SetGroups(uint32_t subject, const Groups& groups) {
    (*Przedmioty)[subject].groups.groups.clear();
    for (const auto& g : groups) {
      TUCharWektor w;
      w.data = g;
      (*Przedmioty)[subject].groups.groups.push_back(w);
    }
  }
  // The next pick-list: records the ids it offers and accepts `id` (or
  // cancels with Esc for -1).
  static void AnswerPickList(int id, std::vector<int>* offered = nullptr) {
    modal::Arm([id, offered](QDialog& d) {
      auto& list = static_cast<Tfflistaa&>(d);
      if (offered) {
        offered->clear();
        for (const TPozycjaMenu& p : list.items) offered->push_back(p.id);
      }
      if (id < 0) {
        QTest::keyClick(list.CellEdi1, Qt::Key_Escape);
        return d.result();
      }
      for (uint32_t row = 0; row < list.shown.Size(); ++row)
        if (list.items[list.shown[row]].id == id) list.CellEdi1->SetCurY(int(row));
      list.SpeedButton1->click();
      return d.result();
    });
  }
  // The groups window opened from the "Zespoły" cell of subject y; `act`
  // is the user, and Esc closes the window after it.
  static void EditGroups(int y, const std::function<void(Tffzesp&)>& act) {
    modal::Arm([act](QDialog& d) {
      act(static_cast<Tffzesp&>(d));
      QTest::keyClick(static_cast<Tffzesp&>(d).CellEdi1, Qt::Key_Escape);
      return d.result();
    });
    Type(kGroups, y, 0, kButtonLeft);
  }
  static void Key(Tffzesp& w, int x, int y, unsigned key, int button = 0) {
    w.CellEdi1->SetCurX(x);
    w.CellEdi1->SetCurY(y);
    w.CellEdi1Akcja(x, y, key, button, 0);
  }
  static QString ZespShown(int x, int y) {
    TTekstOczka cell(kWhite, Lewo);
    ffzesp->CellEdi1Oczko(x, y, cell);
    return ToQ(cell.Text[0]);
  }
};

TEST_F(SubjectsWindowTest, PairingIsMadeBothWaysAndFreesTheOldPartners) {
  constexpr int N = kNone;
  struct Case {
    const char* name;
    std::vector<int> before;
    int subject, chosen;
    std::vector<int> offered, after;
  };
  const Case cases[] = {
      {"neither paired", {N, N, N, N, N}, 0, 1, {1, 2, 3, 4}, {1, 0, N, N, N}},
      {"both sides with old partners", {2, 3, 0, 1, N}, 0, 1, {1, 3, 4}, {1, 0, N, N, N}},
      {"the subject's old partner freed", {2, N, 0, N, N}, 0, 3, {1, 3, 4}, {3, N, N, 0, N}},
      {"the chosen one's old partner freed", {N, 3, N, 1, N}, 4, 1, {0, 1, 2, 3}, {N, 4, N, N, 1}},
      {"the chosen one points here alone", {N, 0, N, N, N}, 0, 1, {1, 2, 3, 4}, {1, 0, N, N, N}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder().Period(1, 3).Class("1a");
    for (const char* s : {"P", "Q", "R", "S", "T"}) SchoolBuilder().Subject(s);
    for (size_t i = 0; i < c.before.size(); ++i) (*Przedmioty)[uint32_t(i)].splitWith = uint8_t(c.before[i]);
    Show(ffprzedm);
    Prog->modified = 0;
    std::vector<int> offered;
    AnswerPickList(c.chosen, &offered);
    Type(kPartner, c.subject, 0, kButtonLeft);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(Partners(), c.after);
    EXPECT_EQ(Prog->modified, 1);
    EXPECT_EQ(Shown(kPartner, c.subject), ToQ((*Przedmioty)[uint32_t(c.chosen)].name));
    ResetProgramState();
  }
}

TEST_F(SubjectsWindowTest, UnpairingAndCancellingChangeOnlyWhatThereIs) {
  SchoolBuilder().Period(1, 3).Class("1a").Subject("WF dz", 1).Subject("WF ch", 0).Subject("Fizyka");
  (*Przedmioty)[2].splitWith = 200;  // a partner that is no subject shows dots
  Show(ffprzedm);
  EXPECT_EQ(Shown(kPartner, 0), U("WF ch"));
  EXPECT_EQ(Shown(kPartner, 2), Dots());
  // The name and the partner in the subject's colour, the groups in the grid's.
  (*Przedmioty)[0].colour = kAqua;
  for (int x : {kName, kPartner, kGroups}) {
    TTekstOczka cell(kSilver, Lewo);
    ffprzedm->CellEdi1Oczko(x, 0, cell);
    EXPECT_EQ(cell.Color, x == kGroups ? kSilver : kAqua) << x;
  }
  Prog->modified = 0;

  // Cancelled: nothing changes.
  AnswerPickList(-1);
  Type(kPartner, 0, 0, kButtonLeft);
  EXPECT_EQ(Partners(), (std::vector<int>{1, 0, 200}));
  EXPECT_EQ(Prog->modified, 0);
  // '.' on a subject without a valid partner changes nothing, marks nothing.
  Type(kPartner, 2, '.');
  EXPECT_EQ(Partners(), (std::vector<int>{1, 0, 200}));
  EXPECT_EQ(Prog->modified, 0);
  // Delete unpairs both sides.
  Type(kPartner, 1, '~');
  EXPECT_EQ(Partners(), (std::vector<int>{kNone, kNone, 200}));
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_EQ(Shown(kPartner, 0), Dots());
}

TEST_F(SubjectsWindowTest, TheMatrixStoresItsRowsOfTwoOrMoreInOrder) {
  SchoolBuilder().Period(1, 3);
  for (const char* k : {"1a", "1b", "1c", "2a", "2b", "2c", "3a", "3b", "3c", "4a"}) SchoolBuilder().Class(k);
  SchoolBuilder().Subject("WF");
  Show(ffprzedm);
  EXPECT_EQ(Shown(kGroups, 0), Dots());
  EditGroups(0, [](Tffzesp& w) {
    EXPECT_EQ(w.P_gornyCaption->text(), U("WF "));
    w.matrix[3][5] = 2;
    w.matrix[7][5] = 6;
    w.matrix[4][9] = 1;
  });
  EXPECT_EQ(GroupsOf(0), (Groups{{2, 6}}));
  EXPECT_EQ(Shown(kGroups, 0), U("1"));
  EXPECT_EQ(Prog->modified, 1);
  // Opened again, the group stands in the first row.
  EditGroups(0, [](Tffzesp& w) {
    EXPECT_EQ(w.matrix[0][0], 2);
    EXPECT_EQ(w.matrix[1][0], 6);
    EXPECT_EQ(w.matrix[3][5], kNone);
    EXPECT_EQ(ZespShown(1, 0), U("3a"));
    EXPECT_EQ(ZespShown(2, 0), Dots());
    // One of its two classes removed: the group goes when the window closes.
    Key(w, 1, 0, vk::Delete);
    EXPECT_EQ(w.matrix[1][0], kNone);
  });
  EXPECT_TRUE(GroupsOf(0).empty());
  EXPECT_EQ(Shown(kGroups, 0), Dots());
}

TEST_F(SubjectsWindowTest, TheClassPickListOffersOnlyClassesStandingNowhere) {
  SchoolBuilder().Period(1, 3).Class("1a").Class("1b").Class("1c").Class("1d").Subject("WF");
  SetGroups(0, {{0, 1}});
  Show(ffprzedm);
  EditGroups(0, [](Tffzesp& w) {
    std::vector<int> offered;
    AnswerPickList(3, &offered);
    Key(w, 2, 0, 0, kButtonLeft);
    EXPECT_EQ(offered, (std::vector<int>{2, 3}));
    EXPECT_EQ(w.matrix[2][0], 3);
    // Removed with Delete, a class is offered again.
    Key(w, 0, 0, vk::Delete);
    AnswerPickList(0, &offered);
    Key(w, 0, 4, '1');  // typed: the names beginning with it
    EXPECT_EQ(offered, (std::vector<int>{0, 2}));
    // Shift alone opens nothing.
    Key(w, 0, 5, vk::Shift);
  });
  EXPECT_EQ(GroupsOf(0), (Groups{{1, 3}}));
}

TEST_F(SubjectsWindowTest, GroupsBeyondTheMatrixAreKeptThroughAnEdit) {
  // 25 groups; the first of 17 classes, the others pairs.
  SchoolBuilder().Period(1, 3);
  for (int k = 0; k < 70; ++k) {
    std::string name = "k";
    name += std::to_string(k);
    SchoolBuilder().Class(name.c_str());
  }
  SchoolBuilder().Subject("Religia");
  Groups groups;
  groups.push_back({});
  for (uint8_t k = 0; k < 17; ++k) groups[0].push_back(k);
  for (uint8_t g = 1; g < 25; ++g) groups.push_back({uint8_t(15 + 2 * g), uint8_t(16 + 2 * g)});
  SetGroups(0, groups);
  Show(ffprzedm);
  EXPECT_EQ(Shown(kGroups, 0), U("25"));
  EditGroups(0, [&](Tffzesp& w) {
    // The matrix shows what fits and nothing past it.
    for (int g = 0; g < Tffzesp::kGroups; ++g)
      for (int m = 0; m < Tffzesp::kMembers; ++m) {
        const uint8_t want = size_t(m) < groups[size_t(g)].size() ? groups[size_t(g)][size_t(m)] : kNone;
        ASSERT_EQ(w.matrix[size_t(m)][size_t(g)], want) << "member " << m << " group " << g;
      }
    // Classes in hidden places are not offered.
    std::vector<int> offered;
    AnswerPickList(-1, &offered);
    Key(w, 5, 19, 0, kButtonLeft);
    for (uint8_t hidden : {uint8_t(15), uint8_t(16), groups[20][0], groups[24][1]})
      EXPECT_EQ(std::count(offered.begin(), offered.end(), hidden), 0) << int(hidden);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 69), 1);
    EXPECT_EQ(w.IsClassFree(16), -1);
    // Group 4 loses one of its two classes.
    Key(w, 0, 3, vk::Delete);
  });
  Groups expected = groups;
  expected.erase(expected.begin() + 3);
  EXPECT_EQ(GroupsOf(0), expected);  // the hidden members and groups 21 to 25 among them
  SaveAndLoadBack();
  EXPECT_EQ(GroupsOf(0), expected);
}

TEST_F(SubjectsWindowTest, AMatrixValueNoClassHasShowsDotsAndIsNeverStored) {
  SchoolBuilder().Period(1, 3).Class("1a").Class("1b").Class("1c").Subject("WF");
  Show(ffprzedm);
  EditGroups(0, [](Tffzesp& w) {
    w.matrix[0][0] = 7;  // past the three classes, below 251
    w.matrix[1][0] = 0;
    w.matrix[2][0] = 1;
    w.matrix[0][1] = 250;
    EXPECT_EQ(ZespShown(0, 0), Dots());
    EXPECT_EQ(ZespShown(0, 1), Dots());
    w.CellEdi1->RefreshAll();
    w.grab();  // painted without naming a class that is not there (the sanitizers watch)
    std::vector<int> offered;
    AnswerPickList(-1, &offered);
    Key(w, 3, 0, 0, kButtonLeft);
    EXPECT_EQ(offered, std::vector<int>{2});
  });
  EXPECT_EQ(GroupsOf(0), (Groups{{0, 1}}));
}

TEST_F(SubjectsWindowTest, TheGroupsThatDifferInHoursShowRed) {
  SchoolBuilder()
      .Period(1, 3)
      .Class("1a")
      .Class("1b")
      .Class("1c")
      .Subject("WF")
      .Cell(0, 0, 2)
      .Cell(1, 0, 3)
      .Cell(2, 0, 2)
      .Subject("Fizyka");
  SetGroups(0, {{0, 2}, {0, 1}});
  Show(ffprzedm);
  ffzesp->ShowForSubject(0);
  const auto headerColour = [](int y) {
    TTekstOczka cell(kSilver, Lewo);
    ffzesp->CellEdi1LeftInfo(y, cell);
    return cell.Color;
  };
  EXPECT_NE(headerColour(0), kRed);
  EXPECT_EQ(headerColour(1), kRed);
  EXPECT_NE(headerColour(2), kRed);
  TTekstOczka header(kSilver, Lewo);
  ffzesp->CellEdi1LeftInfo(19, header);
  EXPECT_EQ(ToQ(header.Text[0]), U("Grupa 20"));
  ffzesp->CellEdi1TopInfo(14, header);
  EXPECT_EQ(ToQ(header.Text[0]), U("Oddział 15"));

  // The subjects grid: a red disc at the right of WF's "Zespoły" cell only.
  const auto redAtRight = [](int y) {
    TRect r;
    EXPECT_TRUE(ffprzedm->CellEdi1->CellRect(kGroups, y, r));
    const QImage shot = ffprzedm->CellEdi1->viewport()->grab().toImage();
    const QPoint at(r.Right - 8, (r.Top + r.Bottom) / 2);
    return shot.pixelColor(at) == QColor(Qt::red);
  };
  ffprzedm->CellEdi1->RefreshAll();
  EXPECT_TRUE(redAtRight(0));
  EXPECT_FALSE(redAtRight(1));
}

TEST_F(SubjectsWindowTest, NamesAreTypedWithLineBreaksAndPastedUpToWhatTheFileKeeps) {
  SchoolBuilder().Period(1, 3).Class("1a").Subject("WF").Subject("Fizyka");
  Show(ffprzedm);
  (*Przedmioty)[0].name = "WF";
  Type(kName, 0, 13);
  Type(kName, 0, 'd');
  EXPECT_EQ((*Przedmioty)[0].name, "WF\r\nd");
  // A press on a name marks the data as a key does.
  Prog->modified = 0;
  Type(kName, 1, 0, kButtonLeft);
  EXPECT_EQ(Prog->modified, 1);
  EXPECT_EQ((*Przedmioty)[1].name, "Fizyka");
  // Typing stops at 40.
  (*Przedmioty)[1].name = std::string(39, 'f');
  Type(kName, 1, 'g');
  Type(kName, 1, 'h');
  EXPECT_EQ((*Przedmioty)[1].name, std::string(39, 'f') + "g");

  // Pasted: cut only to the 127 bytes a name keeps; not into "Dzielony z".
  ffprzedm->CellEdi1->SetCurX(kName);
  ffprzedm->CellEdi1->SetCurY(0);
  ffprzedm->CellEdi1->PasteText(AnsiString(200, 'p') + "\t" + "Q\r\n");
  EXPECT_EQ((*Przedmioty)[0].name, std::string(127, 'p'));
  EXPECT_EQ((*Przedmioty)[0].splitWith, kNone);
  const QString shown = Shown(kName, 0);
  SaveAndLoadBack();
  EXPECT_EQ(Shown(kName, 0), shown);
  // Copied, a cell gives what it shows, dots included.
  AnsiString copied;
  ffprzedm->CellEdi1OczkoToClipboard(kPartner, 0, copied);
  EXPECT_EQ(ToQ(copied), Dots());
}

TEST_F(SubjectsWindowTest, DodajSkasujAndTheEmptyGrid) {
  SchoolBuilder().Period(1, 3).Class("1a");
  Show(ffprzedm);
  // No subject: a key shows message 25 and is consumed.
  char key = 'a';
  ffprzedm->CellEdi1AkcjaEdit(0, 0, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(errors.Codes(), std::vector<int>{25});
  for (const char* s : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) SchoolBuilder().Subject(s);
  (*Przedmioty)[4].splitWith = 9;
  (*Przedmioty)[9].splitWith = 4;
  ffprzedm->CellEdi1->SetIly(10);
  ffprzedm->CellEdi1->SetCurY(4);
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tffdodaj&>(d);
    EXPECT_EQ(w.maximum, 250);
    w.Edit1->setText(QStringLiteral("3"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    return d.result();
  });
  ffprzedm->SpeedButton1->click();
  EXPECT_EQ(Przedmioty->Count(), 13u);
  EXPECT_EQ(ffprzedm->CellEdi1->Ily(), 13);
  EXPECT_EQ((*Przedmioty)[7].name, "E");
  EXPECT_EQ(Shown(kPartner, 7), U("J"));  // the pair follows the renumbering
  // Deleted, its partner is left without one.
  ffprzedm->CellEdi1->SetCurY(12);
  ffprzedm->SpeedButton2->click();
  EXPECT_EQ((*Przedmioty)[7].splitWith, kNone);
  EXPECT_EQ(Przedmioty->Count(), 12u);
}

TEST_F(SubjectsWindowTest, ClosingReportsTheSubjectsAndTheGroupsWindowReportsNothing) {
  SchoolBuilder().Period(1, 3).Class("1a").Class("1b").Subject("WF").Subject("Fizyka");
  Show(ffprzedm);
  EXPECT_TRUE(ffprzedm->grab().save(QString::fromStdString(TestOutputDir() + "/ffprzedm.png")));
  EditGroups(0, [](Tffzesp& w) {
    w.matrix[0][0] = 0;
    w.matrix[1][0] = 1;
    w.CellEdi1->RefreshAll();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(TestOutputDir() + "/ffzesp.png")));
  });
  EXPECT_TRUE(shell.closed.empty());
  QTest::keyClick(ffprzedm->CellEdi1, Qt::Key_Escape);
  EXPECT_FALSE(ffprzedm->isVisible());
  EXPECT_EQ(shell.closed, std::vector<int>{3});
  EXPECT_TRUE(ffprzedm->SpeedButton3->isEnabled());  // "Wydrukuj"
  EXPECT_TRUE(ffzesp->SpeedButton1->isEnabled());
  EXPECT_EQ(ffprzedm->windowTitle(), U("Przedmioty."));
  EXPECT_EQ(ffzesp->windowTitle(), U("Zespoły na wybranym przedmiocie"));
}

TEST_F(SubjectsWindowTest, EachWindowGivesItsChangedLayoutRecordBack) {
  SchoolBuilder().Period(5, 6).Class("1a").Subject("WF");
  // Shown, the grids have their columns and rows: one a day, one a subject.
  Show(ffdni);
  Show(ffprzedm);
  struct Case {
    const char* name;
    std::function<void(TWindowLayout&)> save;
    std::function<void(const TWindowLayout&)> load;
  };
  const Case cases[] = {
      {"ffdni", [](TWindowLayout& r) { ffdni->SaveLayout(r); },
       [](const TWindowLayout& r) { ffdni->LoadLayout(r); }},
      {"ffprzedm", [](TWindowLayout& r) { ffprzedm->SaveLayout(r); },
       [](const TWindowLayout& r) { ffprzedm->LoadLayout(r); }},
      {"ffzesp", [](TWindowLayout& r) { ffzesp->SaveLayout(r); },
       [](const TWindowLayout& r) { ffzesp->LoadLayout(r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWindowLayout record;
    c.save(record);
    record.bounds = {60, 70, 60 + 520, 70 + 410};
    record.grid.colWidths[1] = 123;
    record.grid.rowHeights[1] = 17;
    record.grid.OczkoKolor = kAqua;
    c.load(record);
    TWindowLayout back;
    c.save(back);
    EXPECT_EQ(back, record);
    // A record no window produced changes nothing.
    c.load(TWindowLayout{});
    c.save(back);
    EXPECT_EQ(back, record);
  }
  EXPECT_EQ(ffdni->CellColour(), kAqua);
  EXPECT_EQ(ffprzedm->CellColour(), kAqua);
}

}  // namespace
