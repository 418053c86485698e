// What a new user found missing in the first windows: the variant list's and
// the rooms window's records, the grid options on a grid's corner, windows
// kept on the screen, Qt's dialogs in Polish, and a plan selection that does
// not outlive the school it was made in.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app_fixture.h"
#include "data/archive.h"
#include "data/school.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fopcje.h"
#include "plan/fplan.h"
#include "platform/placement.h"

namespace {

class FirstWindowsTest : public AppTest {
 protected:
  void SavedSchool(const char* name, uint64_t seed) {
    GenerateSchool(SchoolProfile::small, seed);
    fplosa->saveFileName = Path(name);
    ASSERT_TRUE(fplosa->Save());
  }
  void OpenPlan() {
    ASSERT_TRUE(ffplan->ShowPlan());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ffplan));
    QApplication::processEvents();
  }
  static QRect Available(const QWidget& w) { return w.screen()->availableGeometry(); }
};

TEST_F(FirstWindowsTest, TheVariantListAndItsRoomsKeepTheirSizeAndColumnsInTheFile) {
  GenerateSchool(SchoolProfile::small, 1);
  fflistab->setGeometry(40, 300, 700, 260);
  fflistab->CellEdi1->SetColWidth(6, 240);  // "Komunikat"
  fflistac->setGeometry(760, 300, 320, 180);
  fflistac->CellEdi1->SetColWidth(1, 150);
  TWindowLayout variants, rooms;
  fflistab->SaveLayout(variants);
  fflistac->SaveLayout(rooms);
  fplosa->saveFileName = Path("warianty.tmr");
  ASSERT_TRUE(fplosa->Save());

  // What the file holds are the windows' records, not empty ones.
  TArchiveTrailer read;
  ASSERT_TRUE(LoadArchiveFile(Path("warianty.tmr").toStdString(), kArchiveOwn, read));
  EXPECT_EQ(read.Layout(TrailerWindow::fflistab), variants);
  EXPECT_EQ(read.Layout(TrailerWindow::fflistac), rooms);

  // Moved and resized, then reopened: both come back as they were saved.
  fflistab->setGeometry(10, 10, 500, 220);
  fflistab->CellEdi1->SetColWidth(6, 100);
  fflistac->setGeometry(10, 10, 200, 100);
  fflistac->CellEdi1->SetColWidth(1, 60);
  fplosa->openFileName1 = Path("warianty.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  EXPECT_EQ(fflistab->size(), QSize(700, 260));
  EXPECT_EQ(fflistab->CellEdi1->ColWidth(6), 240);
  EXPECT_EQ(fflistac->size(), QSize(320, 180));
  EXPECT_EQ(fflistac->CellEdi1->ColWidth(1), 150);
}

TEST_F(FirstWindowsTest, APressOnAGridsCornerOpensTheGridOptions) {
  GenerateSchool(SchoolProfile::small, 2);
  OpenPlan();
  fflistab->show();
  fflistac->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fflistac));
  for (TCellEdi* grid : {ffplan->CellEdi1, fflistab->CellEdi1, fflistac->CellEdi1}) {
    SCOPED_TRACE(grid->window()->objectName().toStdString());
    TCellEdi* shownFor = nullptr;
    modal::Arm([&](QDialog& d) {
      EXPECT_EQ(&d, static_cast<QDialog*>(ffopcje.get()));
      shownFor = ffopcje->Grid;
      // In the middle of the screen, as designed.
      const QPoint off = d.frameGeometry().center() - Available(d).center();
      EXPECT_LE(off.manhattanLength(), 2);
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shownFor, grid);
  }
  fflistac->hide();
  fflistab->hide();
}

TEST_F(FirstWindowsTest, WindowsPlacedOffTheScreenAreMovedOntoItAndKeepTheirRecords) {
  const QRect avail = Available(*ffplan);
  struct Case {
    const char* name;
    TBoundsRect record;
  };
  const Case cases[] = {
      {"above and left of the screen", {-500, -400, 100, 100}},
      {"beyond its right and bottom",
       {avail.right() + 200, avail.bottom() + 100, avail.right() + 700, avail.bottom() + 400}},
      {"larger than the screen", {100, 100, 100 + avail.width() + 300, 100 + avail.height() + 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWindowLayout in;
    ffplan->SaveLayout(in);
    in.bounds = c.record;
    ffplan->LoadLayout(in);
    const QRect frame = FrameOnScreen(*ffplan);
    EXPECT_GE(frame.left(), avail.left());
    EXPECT_GE(frame.top(), avail.top());
    if (frame.width() <= avail.width()) {
      EXPECT_LE(frame.right(), avail.right());
    }
    if (frame.height() <= avail.height()) {
      EXPECT_LE(frame.bottom(), avail.bottom());
    }
    // Saved unmoved, the window gives the file its record back.
    TWindowLayout out;
    ffplan->SaveLayout(out);
    EXPECT_EQ(out.bounds, c.record);
  }
  // Moved by the user, it saves where it is.
  ffplan->move(30, 40);
  TWindowLayout moved;
  ffplan->SaveLayout(moved);
  EXPECT_EQ(moved.bounds.left, 30);
  EXPECT_EQ(moved.bounds.top, 40);

  // The rooms window's designed place has its title bar above the screen.
  fflistac->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fflistac));
  EXPECT_GE(FrameOnScreen(*fflistac).top(), Available(*fflistac).top());
  fflistac->hide();
}

TEST_F(FirstWindowsTest, QtsOwnDialogsSpeakPolish) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarmino 5.0"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  const auto plain = [](QAbstractButton* b) { return b ? b->text().remove(QLatin1Char('&')) : QString(); };
  EXPECT_EQ(plain(box.button(QMessageBox::Yes)), QString::fromUtf8("Tak"));
  EXPECT_EQ(plain(box.button(QMessageBox::No)), QString::fromUtf8("Nie"));
  EXPECT_EQ(plain(box.button(QMessageBox::Cancel)), QString::fromUtf8("Anuluj"));
  // The program's own file dialogs (Qt's, not the desktop's), cancelled.
  const auto acceptCaption = [&](QString* seen) {
    modal::Arm([seen, plain](QDialog& d) {
      const auto* buttons = d.findChild<QDialogButtonBox*>();
      EXPECT_NE(buttons, nullptr);
      if (buttons)
        for (QAbstractButton* b : buttons->buttons())
          if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) *seen = plain(b);
      return int(QDialog::Rejected);
    });
  };
  QString open, save;
  acceptCaption(&open);
  EXPECT_FALSE(fplosa->Open(kArchiveOwn));
  acceptCaption(&save);
  EXPECT_FALSE(fplosa->SaveAs());
  EXPECT_EQ(open, QString::fromUtf8("Otwórz"));
  EXPECT_EQ(save, QString::fromUtf8("Zapisz"));
}

// Once, a selection of the whole old school locked the whole new one.
TEST_F(FirstWindowsTest, AReplacedSchoolPutsThePlansSelectionBackOnTheFirstCell) {
  SavedSchool("nowa.tmr", 4);
  SavedSchool("stara.tmr", 3);
  OpenPlan();
  TCellEdi* grid = ffplan->CellEdi1;
  grid->SetSelection({1, 1, grid->Ilx() - 1, grid->Ily() - 1});
  fplosa->openFileName1 = Path("nowa.tmr");
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));
  ASSERT_TRUE(ffplan->isVisible());
  const TGridRect first{Tffplan::ColumnOfClass(0), Tffplan::RowOfSlot(0), Tffplan::ColumnOfClass(0),
                        Tffplan::RowOfSlot(0)};
  EXPECT_EQ(grid->Selection(), first);
  const auto locks = [] {
    size_t n = 0;
    for (const TOddz& k : Oddzialy->items)
      for (uint32_t m = 0; m < k.lockedCells.Size(); ++m) n += k.lockedCells[m];
    return n;
  };
  const size_t before = locks();
  const uint8_t firstCell = (*Oddzialy)[0].lockedCells[0];
  QTest::keyClick(grid, Qt::Key_B);
  EXPECT_NE((*Oddzialy)[0].lockedCells[0], firstCell);
  EXPECT_EQ(locks(), firstCell ? before - 1 : before + 1);
}

}  // namespace
