// The variant list and the rooms beside it, driven for real under the
// offscreen platform as the engine's manual choice: what each row shows,
// which choices let the window close, and the rooms window taking input
// while the variant list is modal.
#include "engine/windows/flistab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "engine/engine_fixture.h"
#include "engine/windows/flistac.h"
#include "grid/windows/celledi.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/school_builder.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class VariantWindowTest : public EngineTest {
 protected:
  uint32_t slot = 0;
  uint8_t cls = 0, subject = 0, room = 0, block = 0, flags = 0;

  void SetUp() override {
    EngineTest::SetUp();
    modal::Reset();
    modal::SetRequireAnswers(true);
    SchoolBuilder()
        .Period(5, 3)
        .HourLabels(0, {"8:00", "8:55", "9:50"})
        .HourLabels(1, {"8:00", "8:55", "9:50"})
        .Teacher("Kowalski")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Room("102")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cell(0, 0, 3, 0)
        .Cell(1, 0, 3, 0)
        .Group(0, {0, 1});
    Plan->Prepare();
    fflistab.Create();
    fflistac = fflistab->rooms;
    ListaWariantow.SetChooser(fflistab);
    fflistab->resize(700, 400);  // every row in view
  }
  void TearDown() override {
    fflistab.Destroy();
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(modal::UnansweredCount(), 0);
    modal::SetRequireAnswers(false);
    modal::Reset();
    EngineTest::TearDown();
  }
  // The engine's manual choice with `act` as the user.
  int32_t Choose(const std::function<void(Tfflistab&)>& act) {
    modal::Arm([&](QDialog& d) {
      act(static_cast<Tfflistab&>(d));
      return d.result();
    });
    return ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags);
  }
  // Four candidates of class 1a: two accepted, one accepted that displaces
  // a lesson elsewhere, one rejected; no rooms wanted.
  void FourCandidates() {
    PlanSettings.options.wpisujSale = false;
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(5, Slot(1, 0), 0, 0, 2, vcAccepted, 0, 2, 0);
    ListaWariantow.AddVariant(4, Slot(0, 1), 0, 0, 1, vcAccepted, vfPrzedmWDniu | vfOkienkoOddz, 1, 0);
    ListaWariantow.AddVariant(-1, kNoSlot, 0, 1, kNone, vcPrzedmPozaProg, 0, 0, 0);
    ListaWariantow.AddVariant(3, Slot(0, 0), 0, 0, 1, vcAccepted, vfPrzebudowa, 1, 1);
  }
  static int RowOf(const Tfflistab& w, uint32_t s, uint8_t subj) {
    for (uint32_t i = 0; i < ListaWariantow.Count(); ++i)
      if (ListaWariantow.variants[i].slot == s && ListaWariantow.variants[i].subject == subj) return int(i);
    ADD_FAILURE() << "no row";
    (void)w;
    return 0;
  }
  static std::vector<QString> Strips(const Tfflistab& w, int x, int y, TColor* colour = nullptr) {
    TTekstOczka cell(w.CellEdi1->OczkoKolor(), Lewo);
    w.CellEdi1Oczko(x, y, cell);
    if (colour) *colour = cell.Color;
    std::vector<QString> out;
    for (int i = 0; i < cell.Count; ++i) out.push_back(ToQ(cell.Text[size_t(i)]));
    return out;
  }
};

TEST_F(VariantWindowTest, EachRowShowsItsCandidateAsTheListHasIt) {
  FourCandidates();
  Choose([&](Tfflistab& w) {
    EXPECT_EQ(w.windowTitle(), U("Lista wariantów dozwolonych i zabronionych."));
    EXPECT_EQ(w.CellEdi1->Ily(), 4);
    EXPECT_EQ(ListaWariantow.variantSort, 7);
    const int a = RowOf(w, Slot(1, 0), 0), b = RowOf(w, Slot(0, 1), 0), c = RowOf(w, kNoSlot, 1),
              d = RowOf(w, Slot(0, 0), 0);
    EXPECT_EQ(a, 0);  // best score first
    const QString dots = QStringLiteral("........");
    struct Case {
      int row, col;
      std::vector<QString> text;
      TColor colour;
    };
    const Case cases[] = {
        {a, 0, {U("Wto")}, kAqua},
        {a, 1, {U("8:00")}, kAqua},
        {a, 2, {U("1a"), U("1b")}, kAqua},  // the joint group, one strip each
        {a, 3, {U("Matematyka")}, kAqua},
        {a, 4, {U("Kowalski"), U("Kowalski")}, kAqua},
        {a, 5, {U("2")}, kAqua},
        {a, 6, {QString()}, kAqua},
        {a, 7, {U("5")}, kAqua},
        {a, 8, {U("2/0")}, kAqua},
        {b, 6, {QString()}, kFuchsia},  // flags are marks, not text
        {b, 7, {QString()}, kFuchsia},  // a score of 0 shows nothing
        {b, 8, {U("1/0")}, kFuchsia},
        {c, 0, {dots}, kRed},  // no slot: the subject as a whole
        {c, 1, {dots}, kRed},
        {c, 3, {U("Fizyka")}, kRed},
        {c, 5, {dots}, kRed},
        {c, 6, {U("Przedmiotu nie ma w programie")}, kRed},
        {c, 7, {U("-1")}, kRed},
        {d, 6, {U("Opcje: nie wolno zmieniać wpisów")}, kRed},
        {d, 7, {U("-1")}, kRed},  // refused by the options: not usable
        {d, 8, {U("1/1")}, kRed},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "row " << k.row << " column " << k.col);
      TColor colour = 0;
      EXPECT_EQ(Strips(w, k.col, k.row, &colour), k.text);
      EXPECT_EQ(colour, k.colour);
    }
    w.Button2Click();
  });
  // Allowing changes of existing entries makes the displacing candidate choosable.
  PlanSettings.options.bezKasu = false;
  FourCandidates();
  Choose([&](Tfflistab& w) {
    const int d = RowOf(w, Slot(0, 0), 0);
    TColor colour = 0;
    EXPECT_EQ(Strips(w, 6, d, &colour), std::vector<QString>{QString()});
    EXPECT_EQ(colour, kFuchsia);
    EXPECT_EQ(Strips(w, 7, d), std::vector<QString>{QString()});  // flagged: score 0
    EXPECT_TRUE(w.RowValid(d));
    w.Button2Click();
  });
  PlanSettings.options.bezKasu = true;
}

TEST_F(VariantWindowTest, FlagsShowAsDotsInTheLegendsColours) {
  FourCandidates();
  Choose([&](Tfflistab& w) {
    const int b = RowOf(w, Slot(0, 1), 0);
    TRecordingCanvas canvas;
    w.CellEdi1->PaintCells(canvas, QRegion(w.CellEdi1->viewport()->rect()));
    TRect cell;
    ASSERT_TRUE(w.CellEdi1->CellRect(6, b, cell));  // "Komunikat"
    std::vector<const TRecordingCanvas::Op*> dots;
    for (const auto* op : canvas.OfKind(TRecordingCanvas::Kind::Ellipse))
      if (op->rect.top() >= cell.Top && op->rect.bottom() < cell.Bottom) dots.push_back(op);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->rect.center().x() + 1, cell.Left + 10);  // Qt's centre rounds down
    EXPECT_EQ(dots[1]->rect.center().x() + 1, cell.Left + 27);
    EXPECT_EQ(dots[0]->brush, ToQColor(0x808080));  // flag 2: grey
    EXPECT_EQ(dots[1]->brush, ToQColor(0xFF00FF));  // flag 64: fuchsia
    // The sorted column's header carries the triangle.
    TRect header;
    ASSERT_TRUE(w.CellEdi1->CellRect(7, -1, header));
    const auto triangles = canvas.OfKind(TRecordingCanvas::Kind::Polygon);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_TRUE(triangles[0]->points.boundingRect().intersects(
        QRect(header.Left, 0, header.Width(), header.Height())));
    w.Button2Click();
  });
}

TEST_F(VariantWindowTest, OnlyAValidChoiceOrACancelEndsTheChoice) {
  FourCandidates();
  // "Wpisz" and a click on a red row leave the window open; Esc cancels.
  EXPECT_EQ(Choose([&](Tfflistab& w) {
              w.CellEdi1->SetCurY(RowOf(w, kNoSlot, 1));
              w.Button1->click();
              EXPECT_TRUE(w.isVisible());
              w.CellEdi1->SetCurY(RowOf(w, Slot(0, 0), 0));
              QTest::keyClick(w.CellEdi1, Qt::Key_Return);
              EXPECT_TRUE(w.isVisible());
              QTest::keyClick(w.CellEdi1, Qt::Key_Escape);
              EXPECT_FALSE(w.isVisible());
            }),
            -2);
  EXPECT_EQ(ListaWariantow.cancelled, 1);
  // Any typed character chooses the cursor row when it may be applied.
  FourCandidates();
  EXPECT_EQ(Choose([&](Tfflistab& w) {
              w.CellEdi1->SetCurY(RowOf(w, Slot(1, 0), 0));
              QTest::keyClick(w.CellEdi1, Qt::Key_X);
              EXPECT_FALSE(w.isVisible());
            }),
            5);
  EXPECT_EQ(slot, Slot(1, 0));
  EXPECT_EQ(block, 2);
}

TEST_F(VariantWindowTest, HeadersSortExceptTheUnsortableAndTheCurrentOne) {
  FourCandidates();
  Choose([&](Tfflistab& w) {
    for (int poz : {6, 7, 8}) {
      SCOPED_TRACE(poz);
      w.CellEdi1TopInfoAkcja(poz);
      EXPECT_EQ(ListaWariantow.variantSort, 7);
    }
    w.CellEdi1TopInfoAkcja(3);  // by subject: Matematyka first, Fizyka last
    EXPECT_EQ(ListaWariantow.variantSort, 3);
    EXPECT_EQ(ListaWariantow.variants.back().subject, 1);
    w.Button2Click();
  });
}

TEST_F(VariantWindowTest, LegendPressesStepTheMarksColour) {
  Tfflistab& w = *fflistab;
  w.LegendPress(1, kButtonLeft);  // flag 2: grey to red
  EXPECT_EQ(w.legendColour[1], 9);
  EXPECT_EQ(w.legendPanels[1]->palette().color(QPalette::Window), ToQColor(0x0000FF));
  w.LegendPress(0, kButtonRight);  // flag 1: black back round to white
  EXPECT_EQ(w.legendColour[0], 15);
  EXPECT_EQ(w.legendLabels[6]->text(), U("Okienko oddziału"));
}

class RoomWindowTest : public VariantWindowTest {
 protected:
  // One candidate with a free and an occupied room, one with the occupied only.
  void TwoCandidatesWithRooms() {
    PlanSettings.options.wpisujSale = true;
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(5, Slot(0, 0), 0, 0, 1, vcAccepted, 0, 1, 0);
    ListaWariantow.AddRoomVariant(-1, 1, vcSalaNiedost, 0);
    ListaWariantow.AddRoomVariant(3, 0, vcAccepted, 0);
    ListaWariantow.AddVariant(4, Slot(0, 1), 0, 0, 1, vcAccepted, 0, 1, 0);
    ListaWariantow.AddRoomVariant(-1, 1, vcSalaNiedost, 0);
  }
};

TEST_F(RoomWindowTest, TheRoomsOfTheCursorRowStandBesideAndDecideTheChoice) {
  TwoCandidatesWithRooms();
  EXPECT_EQ(Choose([&](Tfflistab& w) {
              Tfflistac& r = *fflistac;
              EXPECT_TRUE(r.isVisible());
              EXPECT_TRUE(r.isWindow());
              EXPECT_EQ(r.parentWidget(), &w);  // a window of the modal dialog
              EXPECT_EQ(r.windowTitle(), U("Sale do wariantu"));
              ASSERT_EQ(r.CellEdi1->Ily(), 2);
              TTekstOczka cell(0, Lewo);
              r.CellEdi1Oczko(0, 0, cell);
              EXPECT_EQ(ToQ(cell.Text[0]), U("101"));  // the best room first
              EXPECT_EQ(cell.Color, kAqua);
              TTekstOczka busy(0, Lewo);
              r.CellEdi1Oczko(1, 1, busy);
              EXPECT_EQ(ToQ(busy.Text[0]), U("Sala jest zajęta"));
              EXPECT_EQ(busy.Color, kRed);
              // The occupied room turns the candidate red and "Wpisz" refuses.
              r.CellEdi1->SetCurY(1);
              QApplication::processEvents();
              EXPECT_FALSE(w.RowValid(0));
              w.Button1->click();
              EXPECT_TRUE(w.isVisible());
              // The second candidate has no room that may be taken.
              w.CellEdi1->SetCurY(1);
              QApplication::processEvents();
              EXPECT_EQ(r.variantRow, 1);
              EXPECT_EQ(Strips(w, 6, 1), std::vector<QString>{U("Nie ma sali")});
              w.CellEdi1->SetCurY(0);
              QApplication::processEvents();
              EXPECT_TRUE(w.RowValid(0));
              w.Button1->click();
              EXPECT_FALSE(w.isVisible());
              EXPECT_FALSE(r.isVisible());  // closed with the variant list
            }),
            5);
  EXPECT_EQ(room, 0);
}

TEST_F(RoomWindowTest, WithoutRoomsWantedTheRoomsWindowNeverOpens) {
  FourCandidates();
  Choose([&](Tfflistab& w) {
    EXPECT_FALSE(fflistac->isVisible());
    w.CellEdi1->SetCurY(0);
    w.Button1->click();
  });
  EXPECT_EQ(room, kNone);
}

// Qt blocks input to every window but the modal one and its own windows: the
// rooms window must be one of those, another top-level window must not.
TEST_F(RoomWindowTest, TheRoomsWindowTakesClicksWhileTheVariantListIsModal) {
  class Counting : public QWidget {
   public:
    int presses = 0;

   protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  } other;
  other.resize(200, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  TwoCandidatesWithRooms();
  modal::SetRequireAnswers(false);  // the dialog's own modal loop this time
  int roomRowSeen = -1;
  QTimer::singleShot(0, [&] {
    Tfflistac& r = *fflistac;
    TRect cell;
    ASSERT_TRUE(r.CellEdi1->CellRect(0, 1, cell));
    const QPoint at = r.CellEdi1->viewport()->mapTo(&r, QPoint(cell.Left + 5, cell.Top + 5));
    QTest::mouseClick(r.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    roomRowSeen = r.CellEdi1->CurY();
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    fflistab->Button2Click();
  });
  EXPECT_EQ(ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags), -2);
  EXPECT_EQ(roomRowSeen, 1);
  EXPECT_EQ(other.presses, 0);
}

// The choice inside the dialog's own modal loop: the user's presses and keys
// are posted from a timer into the running loop, through the window system
// as a user's would come, so that the modality decides who gets them.
class ModalChoiceTest : public RoomWindowTest {
 protected:
  // Candidates by score: 5 with rooms 101 (3) and 102 (2), 4 with 102 (1).
  void TwoCandidatesWithTwoRooms() {
    PlanSettings.options.wpisujSale = true;
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(5, Slot(0, 0), 0, 0, 1, vcAccepted, 0, 1, 0);
    ListaWariantow.AddRoomVariant(2, 1, vcAccepted, 0);
    ListaWariantow.AddRoomVariant(3, 0, vcAccepted, 0);
    ListaWariantow.AddVariant(4, Slot(0, 1), 0, 0, 1, vcAccepted, 0, 1, 0);
    ListaWariantow.AddRoomVariant(1, 1, vcAccepted, 0);
  }
  // A press on row y in the cursor's column: on the current cell when y is
  // the cursor row.
  static void PressRow(QWidget& window, TCellEdi& grid, int y) {
    const int x = grid.CurX();
    TRect cell;
    ASSERT_TRUE(grid.CellRect(x, y, cell));
    const QPoint at = grid.viewport()->mapTo(&window, QPoint(cell.Left + 5, cell.Top + 5));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // Runs the engine's manual choice with the real modal loop while `act`
  // plays the user from the loop; a dialog still open after a while is
  // cancelled and fails the test instead of hanging it.
  int32_t ChooseInTheLoop(const std::function<void()>& act) {
    modal::SetRequireAnswers(false);
    // The user acts once the shown windows have settled: the cell changes
    // the showing posted (the rooms following the variant cursor) are done.
    QTimer::singleShot(0, [act] {
      const auto settled = [](const TCellEdi& g) { return g.LastX == g.CurX() && g.LastY == g.CurY(); };
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return settled(*fflistab->CellEdi1) && (!fflistac->isVisible() || settled(*fflistac->CellEdi1));
          },
          5000));
      act();
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
      ADD_FAILURE() << "the choice did not end";
      fflistab->Button2Click();
    });
    stuck.start(10000);
    return ListaWariantow.ChooseBest(slot, cls, subject, room, block, flags);
  }
};

TEST_F(ModalChoiceTest, PressesChooseAndEscCancelsInTheModalLoop) {
  struct Case {
    const char* name;
    std::function<void()> candidates;
    std::function<void()> user;
    int32_t result;
    uint32_t slot;
    uint8_t room;
  };
  const Case cases[] = {
      {"a press on the current row chooses it", [&] { FourCandidates(); },
       [] { PressRow(*fflistab, *fflistab->CellEdi1, 0); }, 5, Slot(1, 0), kNone},
      {"a press on another row moves there, a second one chooses it", [&] { FourCandidates(); },
       [] {
         PressRow(*fflistab, *fflistab->CellEdi1, 1);
         EXPECT_TRUE(fflistab->isVisible());
         EXPECT_EQ(fflistab->CursorRow(), 1);
         PressRow(*fflistab, *fflistab->CellEdi1, 1);
       },
       0, Slot(0, 1), kNone},  // flagged: its score is 0
      {"a press on a room chooses that room", [&] { TwoCandidatesWithTwoRooms(); },
       [] {
         EXPECT_TRUE(fflistac->isVisible());
         PressRow(*fflistac, *fflistac->CellEdi1, 1);  // 102, below the best
         EXPECT_TRUE(fflistab->isVisible());
         EXPECT_EQ(fflistac->CellEdi1->CurY(), 1);
         PressRow(*fflistac, *fflistac->CellEdi1, 1);
       },
       5, Slot(0, 0), 1},
      {"Esc in the variant list cancels", [&] { TwoCandidatesWithTwoRooms(); },
       [] { QTest::keyClick(fflistab->windowHandle(), Qt::Key_Escape); }, -2, 0, 0},
      {"Esc in the rooms window cancels", [&] { TwoCandidatesWithTwoRooms(); },
       [] { QTest::keyClick(fflistac->windowHandle(), Qt::Key_Escape); }, -2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.candidates();
    slot = 0;
    room = 0;
    EXPECT_EQ(ChooseInTheLoop(c.user), c.result);
    EXPECT_FALSE(fflistab->isVisible());
    EXPECT_FALSE(fflistac->isVisible());
    EXPECT_EQ(ListaWariantow.cancelled, c.result == -2 ? 1 : 0);
    if (c.result < 0) continue;
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(room, c.room);
  }
}

// The rooms window lists its rooms best first, however many there are: the
// sort merges runs of 16, and 17 to 32 rooms take an odd number of passes.
TEST_F(RoomWindowTest, ManyRoomsAreListedBestFirst) {
  for (const int n : {30, 60, 100}) {
    SCOPED_TRACE(testing::Message() << n << " rooms");
    while (int(Sale->Count()) < n) SchoolBuilder().Room(std::to_string(Sale->Count() + 101).c_str());
    Plan->Prepare();
    PlanSettings.options.wpisujSale = true;
    ListaWariantow.Reset(0, 0);
    ListaWariantow.AddVariant(5, Slot(0, 0), 0, 0, 1, vcAccepted, 0, 1, 0);
    for (int r = 0; r < n; ++r) ListaWariantow.AddRoomVariant((r * 37) % n, uint8_t(r), vcAccepted, 0);
    Choose([&](Tfflistab& w) {
      Tfflistac& rooms = *fflistac;
      ASSERT_EQ(rooms.CellEdi1->Ily(), n);
      std::vector<int> scores;
      for (int y = 0; y < n; ++y) {
        TTekstOczka cell(0, Lewo);
        rooms.CellEdi1Oczko(2, y, cell);
        scores.push_back(ToQ(cell.Text[0]).isEmpty() ? 0 : ToQ(cell.Text[0]).toInt());
      }
      std::vector<int> expected(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) expected[size_t(i)] = n - 1 - i;  // (r * 37) % n covers 0 .. n-1
      EXPECT_EQ(scores, expected);
      w.Button2Click();
    });
  }
}

}  // namespace

namespace {

TEST_F(VariantWindowTest, TheWindowRecordsComeBackAndKeepTheColumns) {
  struct Case {
    const char* name;
    std::function<void(const TWindowLayout&)> load;
    std::function<void(TWindowLayout&)> save;
    int columns;
  };
  const Case cases[] = {
      {"variants", [](const TWindowLayout& l) { fflistab->LoadLayout(l); },
       [](TWindowLayout& l) { fflistab->SaveLayout(l); }, Tfflistab::kColumns},
      {"rooms", [](const TWindowLayout& l) { fflistac->LoadLayout(l); },
       [](TWindowLayout& l) { fflistac->SaveLayout(l); }, Tfflistac::kColumns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWindowLayout in;
    in.bounds = {20, 30, 620, 330};
    in.grid.OczkoKolor = 0x00FF00;
    in.grid.colWidths = {30, 40, 50};  // a record of fewer columns than the window has
    c.load(in);
    TWindowLayout out;
    c.save(out);
    EXPECT_EQ(out.bounds, in.bounds);
    EXPECT_EQ(out.grid.OczkoKolor, 0x00FF00u);
    EXPECT_EQ(int(out.grid.colWidths.size()), c.columns + 1);
    // A record with an empty rectangle was never a window's (files written
    // before these windows kept theirs hold one): it changes nothing, not
    // even the columns its default grid layout would bring.
    TWindowLayout empty;
    empty.bounds = {5, 6, 5, 6};
    c.load(empty);
    TWindowLayout after;
    c.save(after);
    EXPECT_EQ(after, out);
  }
}

}  // namespace
