// The example file's window records as a planner sees them on a 1600 x 1000
// screen: every window in view and clear of the others, the plan's rows and
// columns big enough for what the plan writes in them, and the records
// through the file unchanged.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/archive.h"
#include "gen_school.h"
#include "support/school_fixture.h"

namespace {
constexpr int kScreenWidth = 1600, kWorkAreaHeight = 1000 - 40;  // above a task bar
constexpr int kTitleBar = 30, kBorder = 4;                       // a window manager's frame
// Below the plan window's client top: its menu bar and tool panel, then the grid.
constexpr int kPlanGridOffset = 19 + 81;
constexpr int kScrollBar = 20;
// The grid font, Arial 8 pt at 96 dpi, generously: a line and a character;
// a strip's text sits 2 pixels in from both edges.
constexpr int kLine = 14, kCharWidth = 7, kStripPadding = 4;

struct Rect {
  int left, top, right, bottom;
};

// A window record holds the whole window, frame included.
Rect Frame(const TBoundsRect& b) { return {b.left, b.top, b.right, b.bottom}; }
int ClientWidth(const TBoundsRect& b) { return b.right - b.left - 2 * kBorder; }
int ClientHeight(const TBoundsRect& b) { return b.bottom - b.top - kTitleBar - kBorder; }
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool OnScreen(const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.right <= kScreenWidth && r.bottom <= kWorkAreaHeight;
}
int TextWidth(const AnsiString& text) { return int(text.size()) * kCharWidth + kStripPadding; }

class ExampleTrailerTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    GenerateSchool(SchoolProfile::example, 1);
    trailer = ExampleTrailer();
  }
  TArchiveTrailer trailer;
};

TEST_F(ExampleTrailerTest, WindowsLieOnTheScreenClearOfEachOther) {
  // The main window's record is its frame, at its designed place.
  const TBoundsRect& m = trailer.mainWindow;
  EXPECT_EQ(m.left, 3);
  EXPECT_EQ(m.top, 2);
  EXPECT_GE(m.right - m.left, 440);
  EXPECT_GE(m.bottom - m.top, 170);
  const Rect main{m.left, m.top, m.right, m.bottom};

  const Rect plan = Frame(trailer.Layout(TrailerWindow::ffplan).bounds);
  const int planGridTop = trailer.Layout(TrailerWindow::ffplan).bounds.top + kTitleBar + kPlanGridOffset;
  const struct {
    const char* name;
    TrailerWindow window;
  } cases[] = {{"plan", TrailerWindow::ffplan},
               {"variants", TrailerWindow::fflistab},
               {"rooms", TrailerWindow::fflistac}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TBoundsRect& b = trailer.Layout(c.window).bounds;
    ASSERT_GT(b.right, b.left);
    ASSERT_GT(b.bottom, b.top);
    const Rect f = Frame(b);
    EXPECT_TRUE(OnScreen(f));
    EXPECT_FALSE(Overlap(f, main));
    // The lists come up while a variant is chosen: the plan's grid stays in view.
    if (c.window != TrailerWindow::ffplan) {
      EXPECT_LE(f.bottom, planGridTop);
    }
  }
  EXPECT_FALSE(Overlap(Frame(trailer.Layout(TrailerWindow::fflistab).bounds),
                       Frame(trailer.Layout(TrailerWindow::fflistac).bounds)));
  EXPECT_GE(plan.bottom - plan.top, kWorkAreaHeight / 2);  // the working window is the big one
}

TEST_F(ExampleTrailerTest, PlanRowsAndColumnsHoldWhatThePlanWrites) {
  const TWindowLayout& plan = trailer.Layout(TrailerWindow::ffplan);
  const TGridLayout& g = plan.grid;
  // Grid column 0 and row 0 are the headers; then the slot labels' column and
  // the class names' row; one column a class, one row a slot.
  const size_t classes = Oddzialy->Count(), slots = Dni->totalSlots;
  ASSERT_EQ(g.colWidths.size(), classes + 2);
  ASSERT_EQ(g.rowHeights.size(), slots + 2);

  // A slot's label: date, full day name and hour on three lines.
  ASSERT_TRUE(Dni->showDates);
  int label = 0;
  for (uint32_t d = 0; d < Dni->DayCount(); ++d) {
    label = std::max({label, TextWidth(Dni->DateText(d)), TextWidth(Dni->DayName(d, 0))});
    for (const auto& h : Dni->days[d].hours) label = std::max(label, TextWidth(h.label));
  }
  EXPECT_GE(g.colWidths[1], label);
  // A lesson's subject, teacher and room on three lines; a class's name over its hours.
  EXPECT_GE(g.rowHeights[1], 2 * kLine);
  for (size_t r = 2; r < g.rowHeights.size(); ++r) EXPECT_GE(g.rowHeights[r], 3 * kLine) << "row " << r;
  int surname = 0;
  for (const TNaucz& t : Nauczle->items) surname = std::max(surname, TextWidth(t.surname));
  for (size_t c = 2; c < g.colWidths.size(); ++c) EXPECT_GE(g.colWidths[c], surname) << "column " << c;

  // Every class in view at once: a slot reads across the whole school.
  int width = kScrollBar;
  for (int32_t w : g.colWidths) width += w + 1;
  EXPECT_LE(width, ClientWidth(plan.bounds));
}

// The data windows show their headers whole and all their columns.
TEST_F(ExampleTrailerTest, TheDataWindowsShowTheirHeadersWhole) {
  const struct {
    TrailerWindow window;
    std::vector<const char*> headers;
  } cases[] = {
      {TrailerWindow::ffnaucz, {"Nazwisko", "Imię", "Liczba okien", "Dyspozycja"}},
      {TrailerWindow::ffoddz, {"Nazwa", "Dyspozycja"}},
      {TrailerWindow::ffsale, {"Nazwa", "1. Należy do", "2. Należy do", "3. Należy do", "Dyspozycja"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.window));
    const TWindowLayout& l = trailer.Layout(c.window);
    ASSERT_EQ(l.grid.colWidths.size(), c.headers.size() + 1);
    int width = l.grid.colWidths[0];
    for (size_t x = 0; x < c.headers.size(); ++x) {
      EXPECT_GE(l.grid.colWidths[x + 1], TextWidth(PL(c.headers[x]))) << c.headers[x];
      width += l.grid.colWidths[x + 1] + 1;
    }
    EXPECT_LE(width, ClientWidth(l.bounds));
    EXPECT_TRUE(OnScreen(Frame(l.bounds)));
  }
}

// The timetables come up over the plan while it is worked in: they keep clear
// of the main window, the variant lists and each other, and leave the plan's
// upper half in view; their columns hold the names they head and their rows
// a lesson's three lines.
TEST_F(ExampleTrailerTest, TheTimetablesLeaveThePlansFirstHoursInViewAndHoldTheirNames) {
  const TBoundsRect& m = trailer.mainWindow;
  const Rect main{m.left, m.top, m.right, m.bottom};
  const TBoundsRect& planBounds = trailer.Layout(TrailerWindow::ffplan).bounds;
  const TGridLayout& planGrid = trailer.Layout(TrailerWindow::ffplan).grid;
  // The plan keeps its upper half in view: its headers and first hours.
  const Rect plan = Frame(planBounds);
  const int planHalf = plan.top + (plan.bottom - plan.top) / 2;

  std::vector<AnsiString> surnames, roomNames;
  for (const TNaucz& t : Nauczle->items) surnames.push_back(t.surname);
  for (const TSala& r : Sale->items) roomNames.push_back(r.name);
  const struct {
    const char* name;
    TrailerWindow window;
    const std::vector<AnsiString>& heads;
  } cases[] = {{"teachers", TrailerWindow::ffplannaucz, surnames},
               {"rooms", TrailerWindow::ffplansal, roomNames}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TWindowLayout& l = trailer.Layout(c.window);
    ASSERT_GT(l.bounds.right, l.bounds.left);
    const Rect f = Frame(l.bounds);
    EXPECT_TRUE(OnScreen(f));
    EXPECT_FALSE(Overlap(f, main));
    EXPECT_GE(f.top, planHalf);
    for (TrailerWindow other : {TrailerWindow::fflistab, TrailerWindow::fflistac})
      EXPECT_FALSE(Overlap(f, Frame(trailer.Layout(other).bounds)));
    ASSERT_EQ(l.grid.colWidths.size(), c.heads.size() + 2);
    EXPECT_EQ(l.grid.colWidths[1], planGrid.colWidths[1]);  // the slot labels as the plan has them
    for (size_t x = 0; x < c.heads.size(); ++x) EXPECT_GE(l.grid.colWidths[x + 2], TextWidth(c.heads[x]));
    EXPECT_GE(l.grid.rowHeights[1], kLine);
    ASSERT_EQ(l.grid.rowHeights.size(), size_t(Dni->totalSlots) + 2);
    for (size_t r = 2; r < l.grid.rowHeights.size(); ++r) EXPECT_GE(l.grid.rowHeights[r], 3 * kLine);
    // Six slots and three resources in view at the least.
    EXPECT_GE(ClientHeight(l.bounds), 49 + kScrollBar + 6 * (3 * kLine + 1));
    EXPECT_GE(ClientWidth(l.bounds), l.grid.colWidths[0] + l.grid.colWidths[1] + 3 * l.grid.colWidths[2]);
  }
  EXPECT_FALSE(Overlap(Frame(trailer.Layout(TrailerWindow::ffplannaucz).bounds),
                       Frame(trailer.Layout(TrailerWindow::ffplansal).bounds)));
}

// The assignment summary comes up beside the work: clear of the main window,
// the variant lists and the timetables, its columns holding their headers,
// the subjects' names and the partners' names, several rows in view.
TEST_F(ExampleTrailerTest, TheSummaryKeepsClearOfTheOthersAndHoldsItsNames) {
  const TBoundsRect& m = trailer.mainWindow;
  const TWindowLayout& l = trailer.Layout(TrailerWindow::ffmprzydz);
  ASSERT_GT(l.bounds.right, l.bounds.left);
  const Rect f = Frame(l.bounds);
  EXPECT_TRUE(OnScreen(f));
  EXPECT_FALSE(Overlap(f, Rect{m.left, m.top, m.right, m.bottom}));
  for (TrailerWindow other : {TrailerWindow::fflistab, TrailerWindow::fflistac, TrailerWindow::ffplannaucz,
                              TrailerWindow::ffplansal, TrailerWindow::ffkonc})
    EXPECT_FALSE(Overlap(f, Frame(trailer.Layout(other).bounds))) << "window " << int(other);

  const std::vector<int32_t>& w = l.grid.colWidths;
  ASSERT_EQ(w.size(), 5u);  // the header column and four
  int subject = TextWidth(PL("Przedmiot")),
      partner = std::max(TextWidth(PL("Nauczyciel")), TextWidth(PL("Oddział")));
  for (const TPrzedm& p : Przedmioty->items) subject = std::max(subject, TextWidth(p.name));
  for (const TNaucz& t : Nauczle->items) partner = std::max(partner, TextWidth(t.surname));
  for (const TOddz& k : Oddzialy->items) partner = std::max(partner, TextWidth(k.name));
  EXPECT_GE(w[1], subject);
  EXPECT_GE(w[2], partner);
  EXPECT_GE(w[3], TextWidth(PL("Ile godzin")));
  EXPECT_GE(w[4], TextWidth(PL("Ile wpisano")));
  int width = kScrollBar;
  for (int32_t c : w) width += c + 1;
  EXPECT_LE(width, ClientWidth(l.bounds));
  // Below its tool panel and header row, ten subjects of a teacher at least.
  EXPECT_GE(ClientHeight(l.bounds), 49 + kScrollBar + 11 * (kLine + 1));
}

TEST_F(ExampleTrailerTest, TheMissingLessonsListStaysClearOfTheWindowsItWorksWith) {
  const TWindowLayout& konc = trailer.Layout(TrailerWindow::ffkonc);
  ASSERT_GT(konc.bounds.right, konc.bounds.left);
  const Rect f = Frame(konc.bounds);
  EXPECT_TRUE(OnScreen(f));
  const Rect main{trailer.mainWindow.left, trailer.mainWindow.top, trailer.mainWindow.right,
                  trailer.mainWindow.bottom};
  EXPECT_FALSE(Overlap(f, main));
  for (TrailerWindow w : {TrailerWindow::fflistab, TrailerWindow::fflistac, TrailerWindow::ffplannaucz,
                          TrailerWindow::ffplansal}) {
    SCOPED_TRACE(int(w));
    EXPECT_FALSE(Overlap(f, Frame(trailer.Layout(w).bounds)));
  }
  // The headers "Przedmiot", "Nauczyciel", "Niedobór" fit their columns,
  // and the columns the window.
  const std::vector<int32_t>& cols = konc.grid.colWidths;
  ASSERT_EQ(cols.size(), 4u);
  const char* headers[] = {"Przedmiot", "Nauczyciel", "Niedobór"};
  for (size_t i = 0; i < 3; ++i) EXPECT_GE(cols[i + 1], TextWidth(headers[i])) << headers[i];
  int sum = 0;
  for (int32_t w : cols) sum += w;
  EXPECT_LE(sum + kScrollBar, ClientWidth(konc.bounds));
}

// The four availability windows each show the whole week; the class's and
// the teacher's, which open together, stand side by side clear of the
// windows they open with, and none covers another or the windows that come
// up over the plan.
TEST_F(ExampleTrailerTest, TheAvailabilityWindowsStandSideBySideClearOfTheOthers) {
  const Rect main{trailer.mainWindow.left, trailer.mainWindow.top, trailer.mainWindow.right,
                  trailer.mainWindow.bottom};
  const TrailerWindow weeks[] = {TrailerWindow::ffdyspOddz, TrailerWindow::ffdyspNaucz,
                                 TrailerWindow::ffdyspGdzie, TrailerWindow::ffdysp};
  for (TrailerWindow w : weeks) {
    SCOPED_TRACE(int(w));
    const TWindowLayout& l = trailer.Layout(w);
    ASSERT_GT(l.bounds.right, l.bounds.left);
    const Rect f = Frame(l.bounds);
    EXPECT_TRUE(OnScreen(f));
    EXPECT_FALSE(Overlap(f, main));
    for (TrailerWindow other : {TrailerWindow::fflistab, TrailerWindow::fflistac, TrailerWindow::ffkonc,
                                TrailerWindow::ffmprzydz}) {
      // The marks window stands over the rooms list's place: that list comes
      // up only with a variant chosen by hand, which the Dogrywka mode's
      // automatic preset does not do.
      if (w == TrailerWindow::ffdyspGdzie && other == TrailerWindow::fflistac) continue;
      EXPECT_FALSE(Overlap(f, Frame(trailer.Layout(other).bounds))) << "window " << int(other);
    }
    for (TrailerWindow other : weeks) {
      if (other == w) continue;
      EXPECT_FALSE(Overlap(f, Frame(trailer.Layout(other).bounds))) << "window " << int(other);
    }
    // A column for each day and a row for each hour of the longest day, all
    // in view below the tool panel.
    ASSERT_EQ(l.grid.colWidths.size(), size_t(Dni->DayCount()) + 1);
    ASSERT_EQ(l.grid.rowHeights.size(), size_t(Dni->HourCountOfDay(Dni->longestDay)) + 1);
    EXPECT_GE(l.grid.rowHeights[0], 2 * 13);  // the date over the day's name
    int width = 0, height = 49;
    for (int32_t c : l.grid.colWidths) width += c + 1;
    for (int32_t r : l.grid.rowHeights) height += r + 1;
    EXPECT_LE(width, l.bounds.right - l.bounds.left);
    EXPECT_LE(height, l.bounds.bottom - l.bounds.top);
  }
  const TBoundsRect& cls = trailer.Layout(TrailerWindow::ffdyspOddz).bounds;
  const TBoundsRect& teacher = trailer.Layout(TrailerWindow::ffdyspNaucz).bounds;
  EXPECT_EQ(cls.top, teacher.top);
  EXPECT_GT(teacher.left, Frame(cls).right);
  for (TrailerWindow w : {TrailerWindow::ffdyspOddz, TrailerWindow::ffdyspNaucz})
    for (TrailerWindow timetable : {TrailerWindow::ffplannaucz, TrailerWindow::ffplansal})
      EXPECT_FALSE(Overlap(Frame(trailer.Layout(w).bounds), Frame(trailer.Layout(timetable).bounds)));
}

// The Dogrywka marks window stays in view whatever the plan's toggles open
// with it: the free rooms and the one-cell editor at their designed places
// (the example gives them no record), the other availability windows, the
// missing-lessons list with the windows its presses open, the timetables;
// and the main window and the variant list.
TEST_F(ExampleTrailerTest, NoWindowOfThePlansTogglesCoversTheMarks) {
  const auto opened = [&](TrailerWindow w, Rect designed) {
    const TBoundsRect& b = trailer.Layout(w).bounds;
    return b.right > b.left ? Frame(b) : designed;
  };
  // The designed frames: position and inner size as the windows are built.
  const auto designedFrame = [](int left, int top, int width, int height) {
    return Rect{left, top, left + width + 2 * kBorder, top + height + kTitleBar + kBorder};
  };
  const Rect marks = Frame(trailer.Layout(TrailerWindow::ffdyspGdzie).bounds);
  ASSERT_GT(marks.right, marks.left);
  EXPECT_TRUE(OnScreen(marks));
  const struct {
    const char* name;
    Rect frame;
  } cases[] = {
      {"1 free rooms", opened(TrailerWindow::ffwolnesale, designedFrame(461, 0, 370, 288))},
      {"2 class", Frame(trailer.Layout(TrailerWindow::ffdyspOddz).bounds)},
      {"3 teacher", Frame(trailer.Layout(TrailerWindow::ffdyspNaucz).bounds)},
      {"4 one cell", opened(TrailerWindow::fflupa, designedFrame(256, 175, 467, 139))},
      {"5 missing lessons", Frame(trailer.Layout(TrailerWindow::ffkonc).bounds)},
      {"5 its teacher's availability", Frame(trailer.Layout(TrailerWindow::ffdysp).bounds)},
      {"5 its summary", Frame(trailer.Layout(TrailerWindow::ffmprzydz).bounds)},
      {"6 teachers' timetable", Frame(trailer.Layout(TrailerWindow::ffplannaucz).bounds)},
      {"7 rooms' timetable", Frame(trailer.Layout(TrailerWindow::ffplansal).bounds)},
      {"main", Rect{trailer.mainWindow.left, trailer.mainWindow.top, trailer.mainWindow.right,
                    trailer.mainWindow.bottom}},
      {"variants", Frame(trailer.Layout(TrailerWindow::fflistab).bounds)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.frame.right, c.frame.left);
    EXPECT_FALSE(Overlap(marks, c.frame));
  }
}

// The program's own availability window opens from the teachers', classes'
// and rooms' lists: it stands by each of them, within its own height, and
// covers none.
TEST_F(ExampleTrailerTest, TheListsAvailabilityWindowStandsByTheLists) {
  const Rect dysp = Frame(trailer.Layout(TrailerWindow::ffdysp).bounds);
  ASSERT_GT(dysp.bottom, dysp.top);
  for (TrailerWindow list : {TrailerWindow::ffnaucz, TrailerWindow::ffoddz, TrailerWindow::ffsale}) {
    SCOPED_TRACE(int(list));
    const Rect l = Frame(trailer.Layout(list).bounds);
    EXPECT_FALSE(Overlap(dysp, l));
    const int gap =
        std::max({l.left - dysp.right, dysp.left - l.right, l.top - dysp.bottom, dysp.top - l.bottom});
    EXPECT_LE(gap, dysp.bottom - dysp.top);
  }
}

TEST_F(ExampleTrailerTest, RecordsGoThroughTheFileAndTheOthersKeepTheirDefaults) {
  TArchiveTrailer back;
  const TLoadResult r = LoadArchive(WriteArchiveImage(trailer), kArchiveOwn, back);
  ASSERT_TRUE(r) << r.failure;
  EXPECT_EQ(back, trailer);

  const TArchiveTrailer empty;
  for (size_t w = 0; w < size_t(TrailerWindow::count); ++w) {
    const auto window = TrailerWindow(w);
    if (window == TrailerWindow::ffplan || window == TrailerWindow::fflistab ||
        window == TrailerWindow::fflistac || window == TrailerWindow::ffnaucz ||
        window == TrailerWindow::ffoddz || window == TrailerWindow::ffsale ||
        window == TrailerWindow::ffplannaucz || window == TrailerWindow::ffplansal ||
        window == TrailerWindow::ffmprzydz || window == TrailerWindow::ffkonc ||
        window == TrailerWindow::ffdysp || window == TrailerWindow::ffdyspOddz ||
        window == TrailerWindow::ffdyspNaucz || window == TrailerWindow::ffdyspGdzie)
      continue;
    EXPECT_EQ(trailer.layouts[w], empty.layouts[w]) << "window " << w;
  }
  EXPECT_EQ(trailer.planOptions, empty.planOptions);
  EXPECT_EQ(trailer.html, empty.html);
}

}  // namespace
