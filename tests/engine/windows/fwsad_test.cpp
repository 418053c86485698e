// The scope window and its item picker, driven for real under the offscreen
// platform: the counts, "Z pozycji kursora w Planie", and the picker editing
// one selection item by item.
#include "engine/windows/fwsad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "data/archive.h"
#include "engine/windows/fpodwsad.h"
#include "grid/windows/celledi.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

namespace {

// Builds a QString from a UTF-8 literal, for the Polish captions.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The school: 2 days of 3 hours (6 slots), three teachers, two classes, one subject and no rooms,
// so the rooms count is 0.
class ScopeWindowTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    // The manual preset checks scopeFromCursor, so each test starts with classes and slots taken
    // from the plan.
    PlanSettings.ManualPreset();
    modal::Reset();
    modal::SetRequireAnswers(true);
    SchoolBuilder()
        .Period(2, 3)
        .HourLabels(0, {"8:00", "8:55", "9:50"})
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Teacher("Wiśniewska")
        .Class("1a")
        .Class("1b")
        .Subject("Matematyka");
    ffwsad.Create();
    // The picker belongs to the scope window; the global is pointed at it for as long as that
    // window exists.
    ffpodwsad = ffwsad->Picker;
  }
  void TearDown() override {
    // The window is destroyed before the modal checks, and Wsad is cleared so the next test starts
    // with an empty selection.
    ffwsad.Destroy();
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(modal::UnansweredCount(), 0);
    modal::SetRequireAnswers(false);
    modal::Reset();
    Wsad.Clear();
    SchoolTest::TearDown();
  }
  // Shows the scope window with `act` as the user.
  void Show(const std::function<void(Tffwsad&)>& act) {
    modal::Arm([&](QDialog& d) {
      act(static_cast<Tffwsad&>(d));
      return d.result();
    });
    ffwsad->Execute();
  }
  // The count labels flag an empty selection with a red background, the Window palette role.
  static bool IsRed(QLabel* l) { return l->palette().color(QPalette::Window) == ToQColor(kRed); }
};

TEST_F(ScopeWindowTest, CountsFollowThePlanSelectionAndAnEmptyOneIsRed) {
  // The arguments are first class, first slot, last class, last slot: classes 0 to 1 and slots 1
  // to 2, while the first plan command selects every teacher and subject.
  Wsad.SetFromPlanRange(0, 1, 1, 2);  // both classes, slots 1 and 2; no rooms exist
  Show([](Tffwsad& w) {
    EXPECT_EQ(w.windowTitle(), U("Wsad"));
    EXPECT_EQ(w.Button1->text(), U("Oddziały"));
    EXPECT_EQ(w.Button5->text(), U("Sale"));
    EXPECT_EQ(w.CheckBox1->text(), U("Z pozycji kursora w Planie"));
    const struct {
      QLabel* label;
      const char* count;
      bool red;
    } cases[] = {{w.Label1, "2", false},
                 {w.Label2, "2", false},
                 {w.Label3, "3", false},
                 {w.Label4, "1", false},
                 {w.Label5, "0", true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.count);
      EXPECT_EQ(c.label->text(), QString::fromLatin1(c.count));
      EXPECT_EQ(IsRed(c.label), c.red);
    }
    // Classes and slots follow the plan while the box is checked.
    EXPECT_TRUE(w.CheckBox1->isChecked());
    // While the box is checked, the class and slot pickers (Button1, Button2) are disabled; the
    // teacher picker is not.
    EXPECT_FALSE(w.Button1->isEnabled());
    EXPECT_FALSE(w.Button2->isEnabled());
    EXPECT_TRUE(w.Button3->isEnabled());
  });
}

TEST_F(ScopeWindowTest, TheBoxIsTheSettingsStateBothWays) {
  Show([](Tffwsad& w) {
    // The box and scopeFromCursor mirror each other: a click here unchecks the setting and enables
    // the class picker and label.
    w.CheckBox1->click();
    EXPECT_FALSE(PlanSettings.scopeFromCursor.Checked());
    EXPECT_TRUE(w.Button1->isEnabled());
    EXPECT_TRUE(w.Label2->isEnabled());
    // The manual preset checks it again from elsewhere.
    PlanSettings.ManualPreset();
    EXPECT_TRUE(w.CheckBox1->isChecked());
    EXPECT_FALSE(w.Button2->isEnabled());
  });
  // With the box unchecked a plan selection leaves classes and slots alone.
  PlanSettings.scopeFromCursor.SetChecked(false);
  // Resize leaves both classes unselected; the unchecked box then keeps the plan range from adding
  // any class, so the count stays 0.
  Wsad.Selection(WsadDimension::Classes).Resize(2);
  Wsad.SetFromPlanRange(0, 0, 1, 5);
  EXPECT_EQ(Wsad.CountOf(WsadDimension::Classes), 0u);
}

TEST_F(ScopeWindowTest, SelectAllUnchecksTheBoxAndSelectNoneKeepsIt) {
  Wsad.SetFromPlanRange(0, 0, 0, 0);
  Show([](Tffwsad& w) {
    // Select all also unchecks the box, giving 2 classes and all 6 slots; select none leaves it
    // unchecked and empties every dimension, so all five labels turn red.
    w.SpeedButton1Click();
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("6"));
    w.SpeedButton2Click();
    EXPECT_FALSE(w.CheckBox1->isChecked());
    for (QLabel* l : w.labels) EXPECT_TRUE(IsRed(l));
  });
}

TEST_F(ScopeWindowTest, ThePickerInvertsTheSelectedRowsAndShowsThemInBlue) {
  Wsad.SetFromPlanRange(0, 0, 0, 0);  // every teacher selected
  // The picker's handler is armed inside the scope window's handler and before Button3 opens the
  // picker; the next modal dialog is then the picker.
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tffwsad&>(d);
    modal::Arm([](QDialog& p) {
      auto& picker = static_cast<Tffpodwsad&>(p);
      EXPECT_EQ(picker.windowTitle(), U("Którzy nauczyciele?"));
      EXPECT_EQ(picker.CellEdi1->Ily(), 3);
      EXPECT_EQ(picker.Label2->text(), QStringLiteral("3"));
      // Rows 2 and 3 selected, then any key on the cursor cell.
      picker.CellEdi1->SetSelection({0, 1, 0, 2});
      QTest::keyClick(picker.CellEdi1, Qt::Key_Space);
      EXPECT_EQ(picker.Label2->text(), QStringLiteral("1"));
      EXPECT_TRUE(picker.Bits()->Get(0));
      EXPECT_FALSE(picker.Bits()->Get(1));
      EXPECT_FALSE(picker.Bits()->Get(2));
      // Names and numbers as the grid paints them.
      TRecordingCanvas canvas;
      picker.CellEdi1->PaintCells(canvas, QRegion(picker.CellEdi1->viewport()->rect()));
      std::vector<QString> names, blue, black;
      for (const auto& op : canvas.ops) {
        if (op.kind != TRecordingCanvas::Kind::Text) continue;
        // The text operations are filtered by position to pick the names column, and by font
        // colour 16711680 to find the highlighted row number; only row 1's number, the one
        // selected row, uses that colour.
        if (op.rect.left() > 30 && op.rect.top() >= 15) names.push_back(op.text);
        if (op.fontColor == ToQColor(16711680)) blue.push_back(op.text);
      }
      EXPECT_EQ(names, (std::vector<QString>{U("Kowalski"), U("Nowak"), U("Wiśniewska")}));
      EXPECT_EQ(blue, std::vector<QString>{QStringLiteral("1 ")});
      // SpeedButton4 closes the picker; the scope window's teacher count and Wsad then both show
      // the edited selection.
      picker.SpeedButton4Click();
      return p.result();
    });
    w.Button3->click();
    EXPECT_EQ(w.Label3->text(), QStringLiteral("1"));
    return d.result();
  });
  ffwsad->Execute();
  EXPECT_EQ(Wsad.CountOf(WsadDimension::Teachers), 1u);
}

TEST_F(ScopeWindowTest, TheSlotPickerNamesDayAndHour) {
  // The unchecked box enables the slot picker (Button2), which the default checked box keeps
  // disabled.
  PlanSettings.scopeFromCursor.SetChecked(false);
  Wsad.SetFromPlanRange(0, 0, 0, 0);
  modal::Arm([](QDialog& d) {
    auto& w = static_cast<Tffwsad&>(d);
    modal::Arm([](QDialog& p) {
      auto& picker = static_cast<Tffpodwsad&>(p);
      EXPECT_EQ(picker.windowTitle(), U("Które momenty?"));
      EXPECT_EQ(picker.CellEdi1->Ily(), 6);
      TTekstOczka cell(0, Lewo);
      // Row 1 of six slots is day 0, hour 1, so the cell reads the day name and the second hour
      // label.
      picker.CellEdi1->OnOczko(*picker.CellEdi1, 0, 1, cell);
      EXPECT_EQ(ToQ(cell.Text[0]), U("Pon, 8:55"));
      picker.SpeedButton1Click();
      EXPECT_EQ(picker.Label2->text(), QStringLiteral("6"));
      return p.result();
    });
    w.Button2->click();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("6"));
    return d.result();
  });
  ffwsad->Execute();
}

}  // namespace

namespace {

// What the scope windows reach of the program: the progress window, counted.
class ProgressShell : public IProgramShell {
 public:
  int shown = 0;
  void DataWindowClosed(TChange) override {}
  TColor DataWindowCellColour(TrailerWindow) const override { return kYellow; }
  IFileLayer& Files() override { return DefaultFileLayer(); }
  bool SaveDataFile() override { return true; }
  void ShowProgress() override { ++shown; }
};

// "Informacja o zaawansowaniu" of the scope window and of its item picker
// show the progress window, which lives above them, through the shell.
TEST_F(ScopeWindowTest, BothProgressButtonsShowTheProgressWindow) {
  ProgressShell shell;
  // The shell is a local, so it is removed at the end; otherwise later tests would reach a
  // destroyed object.
  SetProgramShell(&shell);
  modal::Arm([&](QDialog& d) {
    auto& w = static_cast<Tffwsad&>(d);
    EXPECT_TRUE(w.SpeedButton3->isEnabled());
    // The scope window's button is the first call; the picker's button, inside the nested handler,
    // is the second.
    w.SpeedButton3->click();
    EXPECT_EQ(shell.shown, 1);
    modal::Arm([&](QDialog& p) {
      auto& picker = static_cast<Tffpodwsad&>(p);
      EXPECT_TRUE(picker.SpeedButton3->isEnabled());
      picker.SpeedButton3->click();
      EXPECT_EQ(shell.shown, 2);
      picker.SpeedButton4Click();
      return p.result();
    });
    w.Button3->click();
    return d.result();
  });
  ffwsad->Execute();
  SetProgramShell(nullptr);
  EXPECT_EQ(shell.shown, 2);
}

}  // namespace
