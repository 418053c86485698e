// The plan options window, driven for real under the offscreen platform: it
// shows the options value, its presets change the boxes, and the value
// follows every box however its state was set.
#include "engine/windows/fplopcje.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "data/school.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {

// Builds a QString from a UTF-8 literal, so the Polish captions below (ż, ę, ł) compare correctly.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class OptionsWindowTest : public ::testing::Test {
 protected:
  TPlanSettings settings;  // outlives the window
  // One window, bound to `settings`, serves every Show call in a test, so box states and the
  // settings value carry from one showing to the next; CaptionsTurnRedWhenShownUnchecked depends
  // on this.
  Tffplopcj window{settings};

  // Each test starts with no armed dialog handler and no recorded help topic; with answers
  // required, TearDown expects no pending dialog and no unanswered one.
  void SetUp() override {
    modal::Reset();
    modal::SetRequireAnswers(true);
    help::Reset();
  }
  void TearDown() override {
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(modal::UnansweredCount(), 0);
    modal::SetRequireAnswers(false);
    modal::Reset();
  }
  // Shows the window modally with `act` as the user; the dialog's result.
  int Show(const std::function<void(Tffplopcj&)>& act) {
    // The armed callback runs while the window is open modally; `act` is captured by reference,
    // which holds because Exec returns before Show does.
    modal::Arm([&](QDialog& d) {
      act(static_cast<Tffplopcj&>(d));
      return d.result();
    });
    return modal::Exec(window);
  }
};

TEST_F(OptionsWindowTest, LooksAsItShould) {
  Show([](Tffplopcj& w) {
    EXPECT_EQ(w.windowTitle(), U("Opcje arkusza planu"));
    EXPECT_EQ(w.size(), QSize(621, 311));
    EXPECT_EQ(w.GroupBox1->title(), U("Sygnalizuj, że"));
    EXPECT_EQ(w.GroupBox1->geometry(), QRect(4, 52, 613, 149));
    EXPECT_EQ(w.GroupBox2->title(), U("Inne ograniczenia"));
    EXPECT_EQ(w.SpeedButton1->toolTip(), U("Nieautomatycznie"));
    EXPECT_EQ(w.SpeedButton2->toolTip(), U("Automatycznie"));
    EXPECT_EQ(w.SpeedButton3->toolTip(), U("Zamknij"));
    for (QToolButton* b : {w.SpeedButton1, w.SpeedButton2, w.SpeedButton3}) EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(w.SpeedButton2->geometry(), QRect(40, 8, 32, 32));
    EXPECT_EQ(w.ColorGrid1->geometry(), QRect(160, 272, 136, 32));
    struct Box {
      int code;
      const char* name;
      const char* caption;
      QPoint at;
    };
    // Each row gives a variant code, which is also the index into `signalBoxes`, with the name,
    // caption and position expected inside GroupBox1.
    const Box boxes[] = {
        {0, "NauczZakazBox", "Nauczyciel ma zakaz wpisu", {12, 16}},
        {6, "OkienkoNauczWpisBox", "Okienko wpisywanego nauczyciela", {12, 124}},
        {7, "OkienkoNauczKasBox", "Okienko kasowanego nauczyciela", {208, 16}},
        {14, "SalaNiedostBox", "Sala jest zajęta", {412, 16}},
        {19, "NoSalaZPrzydzBox", "W Przydziale określono inną salę", {412, 104}},
    };
    for (const Box& b : boxes) {
      SCOPED_TRACE(b.code);
      QCheckBox* box = w.signalBoxes[size_t(b.code)];
      EXPECT_EQ(box->objectName(), QLatin1String(b.name));
      EXPECT_EQ(box->text(), U(b.caption));
      EXPECT_EQ(box->pos(), b.at);
      EXPECT_EQ(box->parentWidget(), w.GroupBox1);
    }
    // All kVariantCodeCount boxes start checked, but only codes 0 to 19 are visible.
    for (int code = 0; code < kVariantCodeCount; ++code) {
      EXPECT_TRUE(w.signalBoxes[size_t(code)]->isChecked()) << code;
      EXPECT_EQ(w.signalBoxes[size_t(code)]->isVisible(), code < 20) << code;
    }
    EXPECT_EQ(w.signalBoxes[19]->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(w.ZespBlokCalyWeWsadzieBox->text(), U("Zespoły/bloki całe we Wsadzie"));
    EXPECT_EQ(w.ZespBlokCalyWeWsadzieBox->pos(), QPoint(412, 16));
    EXPECT_EQ(w.WpisujSaleBox->pos(), QPoint(206, 34));
    EXPECT_FALSE(w.ZespBlokCalyWeWsadzieBox->isChecked());
    for (QCheckBox* b :
         {w.BezKasuBox, w.BezOkienekOddzBox, w.SzczegWOczkuBox, w.WpisujSaleBox, w.TylkoPrzedmDzielBox})
      EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    // F1 on the window asks help for topic 700.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(help::LastTopic(), 700);
  });
}

TEST_F(OptionsWindowTest, PresetButtonsChangeTheBoxesAndTheValueFollows) {
  Show([this](Tffplopcj& w) {
    // SpeedButton2 runs the automatic preset: the signal boxes are disabled but keep their check
    // marks, SzczegWOczku is cleared, and the settings value and autoEntry follow.
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    for (int code = 0; code < kVariantCodeCount; ++code) {
      EXPECT_FALSE(w.signalBoxes[size_t(code)]->isEnabled()) << code;
      EXPECT_TRUE(w.signalBoxes[size_t(code)]->isChecked()) << code;  // disabled, not cleared
    }
    EXPECT_FALSE(w.SzczegWOczkuBox->isChecked());
    EXPECT_TRUE(w.TylkoPrzedmDzielBox->isChecked());
    EXPECT_FALSE(settings.options.szczegWOczku);
    EXPECT_FALSE(settings.options.signalsEnabled);
    EXPECT_TRUE(settings.autoEntry.Checked());

    // Both are set false first, so that the manual preset can be seen restoring them.
    settings.scopeFromCursor.SetChecked(false);
    w.TylkoPrzedmDzielBox->setChecked(false);
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(w.signalBoxes[0]->isEnabled());
    EXPECT_TRUE(w.SzczegWOczkuBox->isChecked());
    EXPECT_TRUE(w.TylkoPrzedmDzielBox->isChecked());
    EXPECT_TRUE(settings.options.szczegWOczku);
    EXPECT_TRUE(settings.options.tylkoPrzedmDziel);
    EXPECT_TRUE(settings.scopeFromCursor.Checked());
    EXPECT_FALSE(settings.autoEntry.Checked());
  });
}

// Box 4 starts checked, so the click unchecks it; both routes, setChecked and a real click, must
// update `settings.options`.
TEST_F(OptionsWindowTest, ABoxSetFromCodeReachesTheValueAsAClickDoes) {
  Show([this](Tffplopcj& w) {
    w.signalBoxes[9]->setChecked(false);
    EXPECT_FALSE(settings.options.Signal(9));
    QTest::mouseClick(w.signalBoxes[4], Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(settings.options.Signal(4));
    w.ZespBlokCalyWeWsadzieBox->setChecked(true);
    EXPECT_TRUE(settings.options.zespBlokCalyWeWsadzie);
    QTest::mouseClick(w.BezKasuBox, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(settings.options.bezKasu);
  });
}

// The window is never shown here; it still follows autoEntry, so the presets reach the boxes
// through the settings while the window is hidden.
TEST_F(OptionsWindowTest, APresetRunElsewhereShowsInTheBoxes) {
  // The plan window's "Wpisuj automatycznie" runs the automatic preset.
  settings.autoEntry.SetChecked(true);
  EXPECT_FALSE(window.SzczegWOczkuBox->isChecked());
  EXPECT_FALSE(window.signalBoxes[3]->isEnabled());
  settings.autoEntry.SetChecked(false);
  EXPECT_TRUE(window.SzczegWOczkuBox->isChecked());
  EXPECT_TRUE(window.signalBoxes[3]->isEnabled());
}

TEST_F(OptionsWindowTest, ShowingTakesTheLoadedValue) {
  // The record combines the automatic preset with two changes: box 2 unchecked and SzczegWOczku
  // set, which that preset would otherwise clear.
  settings.AutomaticPreset();
  TPlanOptionsRecord r = settings.options.ToRecord();
  r.signalBoxes[2] = false;
  r.SzczegWOczkuBox = true;
  settings.options.FromRecord(r);
  Show([](Tffplopcj& w) {
    EXPECT_FALSE(w.signalBoxes[2]->isChecked());
    EXPECT_FALSE(w.signalBoxes[2]->isEnabled());  // a load does not enable them
    EXPECT_TRUE(w.SzczegWOczkuBox->isChecked());
  });
}

TEST_F(OptionsWindowTest, ZamknijSynchronisesThePlanBoxAndEscDoesNot) {
  // With szczegWOczku false, closing through Zamknij is what checks autoEntry; Escape and Return
  // both leave the dialog rejected and autoEntry unchanged.
  settings.options.szczegWOczku = false;
  QSignalSpy repaint(&window, &Tffplopcj::planRepaintWanted);
  EXPECT_EQ(Show([](Tffplopcj& w) { QTest::keyClick(&w, Qt::Key_Escape); }), int(QDialog::Rejected));
  EXPECT_FALSE(settings.autoEntry.Checked());
  EXPECT_EQ(repaint.count(), 0);
  EXPECT_EQ(Show([](Tffplopcj& w) { QTest::keyClick(&w, Qt::Key_Return); }), int(QDialog::Rejected));
  EXPECT_FALSE(settings.autoEntry.Checked());

  // SpeedButton3 accepts and hides the dialog, checks autoEntry and emits planRepaintWanted once.
  EXPECT_EQ(Show([](Tffplopcj& w) {
              QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
              EXPECT_FALSE(w.isVisible());
            }),
            int(QDialog::Accepted));
  EXPECT_TRUE(settings.autoEntry.Checked());
  EXPECT_EQ(repaint.count(), 1);
  EXPECT_FALSE(settings.options.signalsEnabled);  // the box's handler ran the automatic preset
}

// A caption's colour is chosen only when the window is shown: red for a box shown unchecked, black
// otherwise.
TEST_F(OptionsWindowTest, CaptionsTurnRedWhenShownUnchecked) {
  const QColor red = ToQColor(kRed), black = ToQColor(0);
  settings.options.bezOkienekOddz = false;
  Show([&](Tffplopcj& w) {
    EXPECT_EQ(w.BezOkienekOddzBox->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(w.TylkoPrzedmDzielBox->palette().color(QPalette::WindowText), black);
    w.TylkoPrzedmDzielBox->setChecked(false);  // changed while open: not recoloured
    EXPECT_EQ(w.TylkoPrzedmDzielBox->palette().color(QPalette::WindowText), black);
    w.BezOkienekOddzBox->setChecked(true);
  });
  // The second showing reflects the first one's changes: BezOkienekOddz is now checked and black,
  // and TylkoPrzedmDziel, unchecked last time, is red.
  Show([&](Tffplopcj& w) {
    EXPECT_EQ(w.BezOkienekOddzBox->palette().color(QPalette::WindowText), black);
    EXPECT_EQ(w.TylkoPrzedmDzielBox->palette().color(QPalette::WindowText), red);
  });
}

TEST_F(OptionsWindowTest, PickingAColourGivesItToThePlanGridAndMarksTheDataModified) {
  // The data objects must exist, because picking a colour sets Prog->modified.
  CreateDataObjects();
  QSignalSpy chosen(&window, &Tffplopcj::cellColourChosen);
  Show([](Tffplopcj& w) {
    // The picker's 8 x 2 cells: index 9 is the second row's second cell.
    QTest::mouseClick(w.ColorGrid1, Qt::LeftButton, {}, QPoint(17 + 8, 16 + 8));
  });
  // ASSERT, so that at(0) is not read when no signal was emitted.
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).value<TColor>(), TColor(0x0000FF));
  EXPECT_EQ(Prog->modified, 1);
  DestroyDataObjects();
}

}  // namespace
