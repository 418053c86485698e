// The grid options dialog: opening is no change, every user change reaches
// the grid at once, proportional sizes are exact, re-entry is ignored.
#include <QCheckBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "grid/windows/bindgrid.h"
#include "grid/windows/fontdialog.h"
#include "grid/windows/fopcje.h"
#include "grid_widget_fixture.h"
#include "platform/colorpicker.h"

namespace {

// Fixture for a 3x2 grid with column widths 100, 51 and 30 and row heights 20 and 31, using the
// program's single options dialog. Each dialog shown must be answered by a function queued with
// modal::Arm.
class OptionsTest : public GridWidgetTest {
 protected:
  Tffopcje* dlg = nullptr;  // the program's one dialog
  void SetUp() override {
    GridWidgetTest::SetUp();
    dlg = &ffopcje.Create();
    modal::SetRequireAnswers(true);
    grid->SetIlx(3);
    grid->SetIly(2);
    grid->SetColWidth(0, 100);
    grid->SetColWidth(1, 51);
    grid->SetColWidth(2, 30);
    grid->SetRowHeight(0, 20);
    grid->SetRowHeight(1, 31);
  }
  void TearDown() override {
    // Fails the test if a dialog showed with no armed answer, or if an armed answer was never
    // used.
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog showed that no test answered";
    EXPECT_EQ(modal::Pending(), 0) << "an expected dialog never showed";
    ffopcje.Destroy();
    GridWidgetTest::TearDown();
  }
  std::vector<int> Widths() const { return {grid->ColWidth(0), grid->ColWidth(1), grid->ColWidth(2)}; }
  std::vector<int> Heights() const { return {grid->RowHeight(0), grid->RowHeight(1)}; }
  // An armed answer that accepts the dialog without touching anything.
  static int Close(QDialog&) { return QDialog::Accepted; }
};

// In both modes the boxes open at 50 and 100, and closing the dialog changes no size. The second
// grid checks that reopening uses that grid's own values: column 0 stays at its default of 80 and
// column 1 stays at 33, rather than taking the 100 the box last showed.
TEST_F(OptionsTest, OpeningAndClosingChangesNoSize) {
  for (bool proportional : {false, true}) {
    SCOPED_TRACE(proportional);
    // The armed function runs while the dialog is showing, so its checks see the state just after
    // opening.
    modal::Arm([&](QDialog& d) {
      EXPECT_EQ(&d, dlg);
      EXPECT_EQ(dlg->SpinEdit1->value(), 50);
      EXPECT_EQ(dlg->SpinEdit3->value(), 100);  // per cent, or DefaultSzerIo
      EXPECT_EQ(Widths(), (std::vector<int>{100, 51, 30}));
      return Close(d);
    });
    dlg->ShowForGrid(grid, proportional, false);
    EXPECT_EQ(Widths(), (std::vector<int>{100, 51, 30}));
    EXPECT_EQ(Heights(), (std::vector<int>{20, 31}));
    EXPECT_EQ(grid->SzerInfo(), 50);
    EXPECT_EQ(grid->DefaultJust(), Lewo);
  }
  // Reopening on a grid whose defaults differ from what the boxes last showed.
  TCellEdi other(window.get());
  other.SetDefaultSzerIo(80);
  other.SetColWidth(1, 33);
  modal::Arm(Close);
  dlg->ShowForGrid(&other, false, false);
  EXPECT_EQ(other.ColWidth(1), 33);
  EXPECT_EQ(other.ColWidth(0), 80);
}

// In pixel mode each spin box change reaches the grid at once. All three widths are already 120
// while the dialog is open, and Escape closes it without undoing what was applied.
TEST_F(OptionsTest, PixelSizesApplyToEveryColumnAndRowAtOnce) {
  modal::Arm([&](QDialog& d) {
    dlg->SpinEdit1->setValue(77);
    dlg->SpinEdit2->setValue(25);
    dlg->SpinEdit3->setValue(120);
    EXPECT_EQ(Widths(), (std::vector<int>{120, 120, 120}));
    dlg->SpinEdit4->setValue(16);
    QTest::keyClick(&d, Qt::Key_Escape);  // closes, keeping what was applied
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
  dlg->ShowForGrid(grid, false, false);
  EXPECT_EQ(grid->SzerInfo(), 77);
  EXPECT_EQ(grid->WysInfo(), 25);
  EXPECT_EQ(grid->DefaultSzerIo(), 120);
  EXPECT_EQ(Heights(), (std::vector<int>{16, 16}));
}

// Each percentage is taken from the opening sizes and rounded down. For example, 150% of 51 is
// 76.5, giving 76, and 70% of 51 is 35.7, giving 35. Closing leaves SavedColWidths empty.
TEST_F(OptionsTest, ProportionalSizesAreExactPercentagesOfTheOpeningSizes) {
  modal::Arm([&](QDialog& d) {
    struct Step {
      int percent;
      std::vector<int> widths;
    } steps[] = {
        {150, {150, 76, 45}}, {100, {100, 51, 30}},  // back to the sizes the dialog opened with
        {53, {53, 27, 15}},                          // 53 % of 100 is 53
        {110, {110, 56, 33}}, {70, {70, 35, 21}},
    };
    // The steps run in order, and the second step checks that 100% brings back exactly the opening
    // widths after a step of 150%.
    for (const Step& s : steps) {
      dlg->SpinEdit3->setValue(s.percent);
      EXPECT_EQ(Widths(), s.widths) << s.percent;
    }
    dlg->SpinEdit4->setValue(200);
    EXPECT_EQ(Heights(), (std::vector<int>{40, 62}));
    return Close(d);
  });
  dlg->ShowForGrid(grid, true, false);
  EXPECT_EQ(Widths(), (std::vector<int>{70, 35, 21}));
  EXPECT_EQ(grid->DefaultSzerIo(), 100);  // proportional mode leaves the default alone
  EXPECT_TRUE(dlg->SavedColWidths.empty());
  EXPECT_EQ(Tffopcje::Percent(100, 53), 53);
}

TEST_F(OptionsTest, ProportionalRowHeightsReturnToTheOpeningHeights) {
  // Rows of 20 and 31: a base of the current heights, or a step taken from the
  // last percentage, would not come back to them.
  const int defaultHeight = grid->DefaultWysIo();
  modal::Arm([&](QDialog& d) {
    struct Step {
      int percent;
      std::vector<int> heights;
    } steps[] = {
        {200, {40, 62}},
        {100, {20, 31}},
        {150, {30, 46}},  // 46.5 cut down
        {100, {20, 31}},
    };
    for (const Step& s : steps) {
      dlg->SpinEdit4->setValue(s.percent);
      EXPECT_EQ(Heights(), s.heights) << s.percent;
      EXPECT_EQ(Widths(), (std::vector<int>{100, 51, 30})) << "rows leave the columns alone";
    }
    return Close(d);
  });
  dlg->ShowForGrid(grid, true, false);
  EXPECT_EQ(Heights(), (std::vector<int>{20, 31}));
  EXPECT_EQ(grid->DefaultWysIo(), defaultHeight);  // proportional mode leaves the default alone
  EXPECT_TRUE(dlg->SavedRowHeights.empty());
}

// With the options bound to the corner, a single click opens the dialog. The double click that
// arrives while it is showing must not open it again or reset Grid, SavedColWidths or the 150 just
// entered. So shown stays 1, and the widths at 150% remain after closing.
TEST_F(OptionsTest, ADoubleClickOnTheCornerOpensTheDialogOnce) {
  BindGrid(*grid, *window).OptionsOnCorner(true, true);
  int shown = 0;
  modal::Arm([&](QDialog& d) {
    ++shown;
    const std::vector<int> saved = dlg->SavedColWidths;
    dlg->SpinEdit3->setValue(150);
    // The second press of the double click arrives while the dialog shows.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(dlg->Grid, grid);
    EXPECT_EQ(dlg->SavedColWidths, saved);
    EXPECT_EQ(dlg->SpinEdit3->value(), 150);
    return Close(d);
  });
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Widths(), (std::vector<int>{150, 76, 45}));
  EXPECT_FALSE(dlg->Showing());
}

// On the first opening, with false as the third argument, CheckBox1 is hidden, and choosing
// RadioButton2 sets Centralnie at once.
TEST_F(OptionsTest, JustificationAndFrozenMargins) {
  modal::Arm([&](QDialog& d) {
    EXPECT_FALSE(dlg->CheckBox1->isVisible());
    dlg->RadioButton2->setChecked(true);
    EXPECT_EQ(grid->DefaultJust(), Centralnie);
    return Close(d);
  });
  dlg->ShowForGrid(grid, false, false);
  EXPECT_EQ(grid->FreezeMargins, 1);

  // On the second opening, with true, CheckBox1 shows ticked. Unticking it changes FreezeMargins
  // only once the dialog closes, while RadioButton3 sets Prawo.
  modal::Arm([&](QDialog& d) {
    EXPECT_TRUE(dlg->RadioButton2->isChecked());
    EXPECT_TRUE(dlg->CheckBox1->isVisible());
    EXPECT_TRUE(dlg->CheckBox1->isChecked());
    dlg->CheckBox1->setChecked(false);
    EXPECT_EQ(grid->FreezeMargins, 1) << "stored when the dialog closes";
    dlg->RadioButton3->setChecked(true);
    return Close(d);
  });
  dlg->ShowForGrid(grid, false, true);
  EXPECT_EQ(grid->FreezeMargins, 0);
  EXPECT_EQ(grid->DefaultJust(), Prawo);
}

// The font starts with a name that no system has. Armed answers are used in the order they were
// queued, so the first answer clicks Button1 and the second one answers the font dialog that the
// click opens.
TEST_F(OptionsTest, FontDialogAppliesAtOnceAndOnOk) {
  grid->SetFont({"NoSuchFontName", 24, false, false, false, false, 0x80000008});
  modal::Arm([&](QDialog&) {
    dlg->Button1->click();  // opens the font dialog, answered below
    return int(QDialog::Accepted);
  });
  // Apply sets size 14 at once and keeps the name. Bold is then ticked but the dialog is rejected,
  // so the size stays 14 while Bold is not applied, and the colour is unchanged.
  modal::Arm([&](QDialog& fd) {
    TGridFontDialog* f = dlg->FontDialog1;
    EXPECT_EQ(&fd, f);
    EXPECT_EQ(f->Size->minimum(), 6);
    EXPECT_EQ(f->Size->maximum(), 20);
    f->Size->setValue(14);
    f->ApplyButton->click();
    EXPECT_EQ(grid->Font().Size, 14);
    EXPECT_EQ(grid->Font().Name, "NoSuchFontName") << "an untouched name stays";
    f->Bold->setChecked(true);
    return int(QDialog::Rejected);
  });
  dlg->ShowForGrid(grid, false, false);
  EXPECT_EQ(grid->Font().Size, 14);
  EXPECT_FALSE(grid->Font().Bold) << "cancelled after Apply";
  EXPECT_EQ(grid->Font().Color, 0x80000008u) << "an untouched colour stays";

  // Second round: Italic and foreground index 9 are accepted, giving colour 0x0000FF. GridQFont
  // then reports the size of 14 and italic.
  modal::Arm([&](QDialog&) {
    dlg->Button1->click();
    return int(QDialog::Accepted);
  });
  modal::Arm([&](QDialog&) {
    TGridFontDialog* f = dlg->FontDialog1;
    f->Italic->setChecked(true);
    f->Colour->SetForegroundIndex(9);
    return int(QDialog::Accepted);
  });
  dlg->ShowForGrid(grid, false, false);
  EXPECT_TRUE(grid->Font().Italic);
  EXPECT_EQ(grid->Font().Color, 0x0000FFu);
  EXPECT_EQ(grid->GridQFont().pointSize(), 14);
  EXPECT_TRUE(grid->GridQFont().italic());
}

// With 20-pixel cells the tests show index = row * 8 + column: (25, 25) is column 1, row 1, so
// index 9. A left press sets the foreground, a right press sets the background, and both fire
// OnClick.
TEST(ColorPicker, LeftPressChoosesTheForeground) {
  TColorPicker p(nullptr, 8);
  p.resize(160, 40);
  int clicks = 0;
  p.OnClick = [&] { ++clicks; };
  QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(20 * 1 + 5, 20 + 5));  // column 1, row 1: index 9
  EXPECT_EQ(p.ForegroundIndex(), 9);
  QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(p.BackgroundIndex(), 0);
  EXPECT_EQ(p.ForegroundIndex(), 9);
  EXPECT_EQ(clicks, 2);
  // The point (159, 39) is column 7, row 1, so index 8 + 7 = 15. A point left of the picker gives
  // -1.
  EXPECT_EQ(p.IndexAt(QPoint(159, 39)), 15);
  EXPECT_EQ(p.IndexAt(QPoint(-1, 3)), -1);
}

}  // namespace
