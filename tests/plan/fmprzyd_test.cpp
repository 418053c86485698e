// The assignment summary: a teacher's and a class's rows, sorting with ties
// and the ignored second click, green rows, a resource that is no resource,
// records deleted under the rows, the school replaced, the print title and
// the layout record.
#include "plan/fmprzyd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "grid/windows/fdruk.h"
#include "plan/fdysp.h"
#include "plan_fixture.h"

namespace {

constexpr IndexKind kTeacher = IndexKind::Teacher, kClass = IndexKind::Class;
constexpr TColor kDoneGreen = 0x008000;

struct Row {
  QString subject, partner, hours, entered;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << "{" << r.subject.toStdString() << ", " << r.partner.toStdString() << ", "
           << r.hours.toStdString() << ", " << r.entered.toStdString() << "}";
}

class SummaryWindowTest : public PlanWindowTest {
 protected:
  Tffmprzydz* w = nullptr;

  void SetUp() override {
    PlanWindowTest::SetUp();
    w = &ffmprzydz.Create();
  }
  void TearDown() override {
    ffmprzydz.Destroy();
    PlanWindowTest::TearDown();
  }

  // Subjects in an order that is not the alphabet's. Kowalski teaches
  // Matematyka in 1a (3 h, all placed) and 1b (2 h, 1 placed), Fizyka in 2a
  // (2 h) and Chemia in 1a (2 h); Nowak Fizyka in 1a (2 h); Biologia in 1a
  // (1 h) has no teacher; Wiśniewska teaches nothing.
  static void Assignments() {
    SchoolBuilder()
        .Period(2, 4)
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Teacher("Wiśniewska")
        .Class("1a")
        .Class("1b")
        .Class("2a")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Subject("Chemia")
        .Subject("Biologia")
        .Cell(0, 0, 3, 0)
        .Cell(1, 0, 2, 0)
        .Cell(0, 1, 2, 1)
        .Cell(2, 1, 2, 0)
        .Cell(0, 2, 2, 0)
        .Cell(0, 3, 1)
        .Placed(Slot(0, 0), 0, 0)
        .Placed(Slot(0, 1), 0, 0)
        .Placed(Slot(1, 0), 0, 0)
        .Placed(Slot(1, 1), 1, 0);
    (*Nauczle)[0].firstName = "Jan";
  }
  // The school built again from nothing, as a file opened would replace it.
  static void FreshAssignments() {
    TEditScope load(TChange::SchoolReplaced, TEditScope::Counted, TEditScope::Unmarked);
    ResetProgramState();
    Assignments();
  }

  Row RowAt(int y, TColor* colour = nullptr) const {
    QString text[4];
    for (int x = 0; x < 4; ++x) {
      TTekstOczka cell(w->CellEdi1->OczkoKolor(), w->CellEdi1->DefaultJust());
      w->CellEdi1Oczko(x, y, cell);
      text[x] = ToQ(cell.Text[0]);
      if (colour && x == 0) *colour = cell.Color;
    }
    return {text[0], text[1], text[2], text[3]};
  }
  std::vector<Row> Rows() const {
    std::vector<Row> out;
    for (int y = 0; y < w->CellEdi1->Ily(); ++y) out.push_back(RowAt(y));
    return out;
  }
  QString Header(int x) const {
    TTekstOczka cell(0, Lewo);
    w->CellEdi1TopInfo(x, cell);
    return ToQ(cell.Text[0]);
  }
  void ClickHeader(int x) { w->CellEdi1TopInfoAkcja(x, kButtonLeft, 0); }
  std::vector<std::pair<int, int>> SubjectPartnerOrder() const {
    std::vector<std::pair<int, int>> out;
    for (const TPozycjaMikroP& r : w->rows) out.emplace_back(r.subject, r.partner);
    return out;
  }
};

TEST_F(SummaryWindowTest, ATeachersAndAClassesRowsReadTheirCurriculum) {
  Assignments();
  const struct {
    const char* name;
    IndexKind kind;
    uint8_t index;
    const char* caption;
    const char* partnerHeader;
    std::vector<Row> rows;
  } cases[] = {
      {"Kowalski: subject by subject, class by class",
       kTeacher,
       0,
       "Kowalski ",
       "Oddział",
       {{U("Matematyka"), U("1a"), U("3"), U("3")},
        {U("Matematyka"), U("1b"), U("2"), U("1")},
        {U("Fizyka"), U("2a"), U("2"), U("")},
        {U("Chemia"), U("1a"), U("2"), U("")}}},
      {"1a: every subject with hours, the teacher's surname or nothing",
       kClass,
       0,
       "1a ",
       "Nauczyciel",
       {{U("Matematyka"), U("Kowalski"), U("3"), U("3")},
        {U("Fizyka"), U("Nowak"), U("2"), U("")},
        {U("Chemia"), U("Kowalski"), U("2"), U("")},
        {U("Biologia"), U(""), U("1"), U("")}}},
      {"a teacher with nothing assigned: one row of dots",
       kTeacher,
       2,
       "Wiśniewska ",
       "Oddział",
       {{U("........"), U("........"), U("........"), U("........")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w->ShowForResource(c.kind, c.index, kNone, kNone);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Panel1Caption->text(), U(c.caption));
    EXPECT_EQ(Header(0), U("Przedmiot"));
    EXPECT_EQ(Header(1), U(c.partnerHeader));
    EXPECT_EQ(Header(2), U("Ile godzin"));
    EXPECT_EQ(Header(3), U("Ile wpisano"));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(w->CellEdi1->CurY(), 0);
  }
}

// The cursor goes to the row of the subject and partner asked for; a pair
// the list does not hold leaves it where it was.
TEST_F(SummaryWindowTest, TheCursorGoesToTheRowAskedFor) {
  Assignments();
  w->ShowForResource(kTeacher, 0, 2, 0);
  EXPECT_EQ(w->FindRow(2, 0), 3);
  EXPECT_EQ(w->CellEdi1->CurY(), 3);
  w->ShowForResource(kTeacher, 0, 0, 1);
  EXPECT_EQ(w->CellEdi1->CurY(), 1);
  w->ShowForResource(kTeacher, 0, 1, 1);  // Fizyka in 1b is not Kowalski's
  EXPECT_EQ(w->FindRow(1, 1), 4);
  EXPECT_EQ(w->CellEdi1->CurY(), 1);
  w->ShowForResource(kTeacher, 0, 1, kNone);
  EXPECT_EQ(w->CellEdi1->CurY(), 0);
}

// Ties keep the order the rows had, a click on the sort column is ignored,
// and "Przedmiot" sorts by the subject's index, not its name.
TEST_F(SummaryWindowTest, SortingKeepsTiesInOrderAndIgnoresASecondClick) {
  Assignments();
  w->ShowForResource(kTeacher, 0, kNone, kNone);
  RepaintSpy spy(*w->CellEdi1);
  using P = std::vector<std::pair<int, int>>;
  const struct {
    int column;
    bool repaints;
    P order;
  } clicks[] = {
      // Hours 3, 2, 2, 2: the three twos as they came.
      {2, true, P{{0, 1}, {1, 2}, {2, 0}, {0, 0}}},
      {2, false, P{{0, 1}, {1, 2}, {2, 0}, {0, 0}}},
      // Entered 1, 0, 0, 3 in that order: the two noughts keep theirs.
      {3, true, P{{1, 2}, {2, 0}, {0, 1}, {0, 0}}},
      // Matematyka (0) before Fizyka (1) before Chemia (2); 1b stays before 1a.
      {0, true, P{{0, 1}, {0, 0}, {1, 2}, {2, 0}}},
      {0, false, P{{0, 1}, {0, 0}, {1, 2}, {2, 0}}},
      {1, true, P{{0, 0}, {2, 0}, {0, 1}, {1, 2}}},
  };
  for (size_t i = 0; i < std::size(clicks); ++i) {
    SCOPED_TRACE(i);
    spy.Clear();
    ClickHeader(clicks[i].column);
    EXPECT_EQ(w->sortColumn, clicks[i].column);
    EXPECT_EQ(SubjectPartnerOrder(), clicks[i].order);
    EXPECT_EQ(spy.wholeGrid > 0, clicks[i].repaints);
  }
  // The sort column stays for the next resource shown.
  w->ShowForResource(kClass, 0, kNone, kNone);
  EXPECT_EQ(w->sortColumn, 1);
  EXPECT_EQ(SubjectPartnerOrder(), (P{{0, 0}, {2, 0}, {1, 1}, {3, kNone}}));
}

// Many equal keys, past the size where a sort could leave them in place by
// chance: each key's rows keep the class order they were taken in.
TEST_F(SummaryWindowTest, ManyTiesKeepTheirOrder) {
  SchoolBuilder builder;
  builder.Period(1, 4).Teacher("Kowalski").Subject("Matematyka");
  constexpr int kClasses = 40;
  for (int k = 0; k < kClasses; ++k) {
    std::string name = "k";
    name += std::to_string(k);
    builder.Class(name.c_str());
  }
  // Hours 1, 2 and 3 in turn.
  for (int k = 0; k < kClasses; ++k) builder.Cell(uint8_t(k), 0, uint8_t(1 + k % 3), 0);
  w->ShowForResource(kTeacher, 0, kNone, kNone);
  ClickHeader(2);
  std::vector<int> expected;
  for (int hours = 1; hours <= 3; ++hours)
    for (int k = 0; k < kClasses; ++k)
      if (1 + k % 3 == hours) expected.push_back(k);
  std::vector<int> partners;
  for (const TPozycjaMikroP& r : w->rows) partners.push_back(r.partner);
  EXPECT_EQ(partners, expected);
}

// A row whose hours are all placed is green in every column, read as the
// lessons are now; the others keep the grid's colour.
TEST_F(SummaryWindowTest, ARowWithEveryHourPlacedIsGreen) {
  Assignments();
  w->ShowForResource(kClass, 0, kNone, kNone);
  const TColor grid = w->CellEdi1->OczkoKolor();
  for (int y = 0; y < 4; ++y) {
    SCOPED_TRACE(y);
    for (int x = 0; x < 4; ++x) {
      TTekstOczka cell(grid, Lewo);
      w->CellEdi1Oczko(x, y, cell);
      EXPECT_EQ(cell.Color, y == 0 ? kDoneGreen : grid) << "column " << x;
    }
  }
  // A lesson placed after the rows were taken: read at the next paint.
  SchoolBuilder().Placed(Slot(1, 2), 0, 2).Placed(Slot(1, 3), 0, 2);
  TColor colour = 0;
  EXPECT_EQ(RowAt(2, &colour), (Row{U("Chemia"), U("Kowalski"), U("2"), U("2")}));
  EXPECT_EQ(colour, kDoneGreen);
}

// A teacher or class outside its list shows no rows and no name, and prints
// as "Kelto"; with no teachers at all index 0 is such an index.
TEST_F(SummaryWindowTest, AResourceOutsideItsListShowsNoRowsAndNoName) {
  const Row dots{U("........"), U("........"), U("........"), U("........")};
  const struct {
    const char* name;
    bool teachers;
    IndexKind kind;
    uint8_t index;
  } cases[] = {
      {"teacher 251, while a cell has no teacher", true, kTeacher, kNone},
      {"teacher 3 of 3", true, kTeacher, 3},
      {"teacher 0 without teachers", false, kTeacher, 0},
      {"class 3 of 3", true, kClass, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshAssignments();
    if (!c.teachers) {
      // The cells keep their teachers' old indexes, past the empty list.
      while (Nauczle->Count() > 0) Nauczle->items.pop_back();
    }
    w->ShowForResource(c.kind, c.index, kNone, kNone);
    EXPECT_TRUE(w->rows.empty());
    EXPECT_EQ(Rows(), std::vector<Row>{dots});
    EXPECT_EQ(w->Panel1Caption->text(), QString());
    EXPECT_EQ(w->Title(), "Kelto");
  }
}

// The summary is not modal: a subject deleted meanwhile shifts the indexes
// under its rows. A row no longer tied to the resource shows nothing, one
// past the shorter list too; the others read on.
TEST_F(SummaryWindowTest, RowsOfADeletedSubjectShowNothing) {
  const Row empty{};
  const struct {
    const char* name;
    IndexKind kind;
    std::vector<Row> after;
  } cases[] = {
      {"Kowalski",
       kTeacher,
       {{U("Matematyka"), U("1a"), U("3"), U("3")},
        {U("Matematyka"), U("1b"), U("2"), U("1")},
        empty,
        empty}},
      {"1a", kClass, {{U("Matematyka"), U("Kowalski"), U("3"), U("3")}, empty, empty, empty}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshAssignments();
    w->ShowForResource(c.kind, 0, kNone, kNone);
    w->CellEdi1->SetCurY(3);
    RepaintSpy spy(*w->CellEdi1);
    {
      // As the subjects window deletes: Fizyka goes, Chemia and Biologia move up.
      TEditScope edit;
      Przedmioty->DeleteSubject(1);
      edit.Changed(TChange::Subjects, TEditScope::Counted);
    }
    EXPECT_GT(spy.wholeGrid, 0);
    EXPECT_EQ(w->rows.size(), 4u);  // the snapshot stays
    EXPECT_EQ(Rows(), c.after);
    EXPECT_EQ(w->CellEdi1->CurY(), 3);
  }
}

// A school replaced leaves nothing of the old one: no rows, no name; the
// grid keeps the rows a file's record gave it, each showing dots.
TEST_F(SummaryWindowTest, ASchoolReplacedLeavesNoRows) {
  Assignments();
  w->ShowForResource(kClass, 0, kNone, kNone);
  {
    TEditScope load(TChange::SchoolReplaced, TEditScope::Counted, TEditScope::Unmarked);
    ResetProgramState();
    SchoolBuilder().Period(1, 2).Teacher("Zieliński").Class("3c").Subject("Historia").Cell(0, 0, 1, 0);
  }
  EXPECT_TRUE(w->rows.empty());
  EXPECT_EQ(w->index, kNone);
  EXPECT_EQ(w->Panel1Caption->text(), QString());
  const Row dots{U("........"), U("........"), U("........"), U("........")};
  EXPECT_EQ(Rows(), std::vector<Row>(size_t(w->CellEdi1->Ily()), dots));
  EXPECT_EQ(w->Title(), "Kelto");
}

// "Drukuj" prints the grid under the resource's full name; Esc closes.
TEST_F(SummaryWindowTest, PrintsUnderTheResourcesNameAndEscCloses) {
  Assignments();
  ffdruk.Create();
  const struct {
    IndexKind kind;
    uint8_t index;
    const char* title;
  } cases[] = {{kTeacher, 0, "Jan Kowalski"}, {kClass, 2, "2a"}, {kTeacher, kNone, "Kelto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    w->ShowForResource(c.kind, c.index, kNone, kNone);
    TCellEdi* seenGrid = nullptr;
    QString title;
    modal::Arm([&](QDialog& d) {
      auto* dlg = qobject_cast<Tffdruk*>(&d);
      EXPECT_NE(dlg, nullptr) << "expected the print dialog";
      if (!dlg) return int(QDialog::Rejected);
      seenGrid = dlg->Grid;
      title = dlg->Edit1->text();
      dlg->Button2->click();
      return d.result();
    });
    w->SpeedButton1->click();
    EXPECT_EQ(seenGrid, w->CellEdi1);
    EXPECT_EQ(title, U(c.title));
  }
  ffdruk.Destroy();

  ASSERT_TRUE(w->isVisible());
  unsigned esc = vk::Escape;
  w->CellEdi1Akcja(0, 0, esc, kButtonNone, 0);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(SummaryWindowTest, TheLayoutRecordComesBack) {
  Assignments();
  TWindowLayout saved;
  w->SaveLayout(saved);
  saved.bounds = {40, 50, 540, 350};
  saved.grid.colWidths = {30, 140, 90, 70, 70};
  w->LoadLayout(saved);
  w->ShowForResource(kTeacher, 0, kNone, kNone);
  TWindowLayout back;
  w->SaveLayout(back);
  EXPECT_EQ(back.bounds, saved.bounds);
  EXPECT_EQ(back.grid.colWidths, saved.grid.colWidths);
  EXPECT_EQ(w->CellEdi1->Ilx(), 4);
}

}  // namespace
