// A window's tool panel and its buttons made from the window's own table.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <stdexcept>

#include "platform/modal.h"

namespace {

// Stands in for a window whose fields the button table fills through member pointers;
// SpeedButton1Click only counts calls in printed, so a test can see whether a click reached it.
struct TPanelWindow : QWidget {
  QFrame* Panel1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  int printed = 0;
  void SpeedButton1Click() { ++printed; }
};

struct ToolPanelTest : ::testing::Test {
  TPanelWindow w;
  // Builds a 49-high panel named Panel1 and then its two buttons; the table lists SpeedButton2
  // first, which the order check in the placement test relies on.
  void SetUp() override {
    w.Panel1 = MakeToolPanel(&w, 49, "Panel1");
    // Each row gives the field to fill, the button's place on the panel, its hint, its glyph name
    // and its handler, which may be a member function or a lambda taking the window.
    const ToolButton<TPanelWindow> buttons[] = {
        {&TPanelWindow::SpeedButton2, QRect(48, 8, 32, 32), "Zamknij", "KONIEC",
         [](TPanelWindow&) { throw std::runtime_error("nie da się"); }},
        {&TPanelWindow::SpeedButton1, QRect(8, 8, 32, 32), "Wydrukuj", "DRUKUJ",
         &TPanelWindow::SpeedButton1Click},
    };
    MakeToolButtons(w, w.Panel1, buttons);
  }
  // Every answer a test arms must be used up; one left over means a dialog the test expected never
  // opened.
  void TearDown() override { EXPECT_EQ(modal::Pending(), 0); }
};

TEST_F(ToolPanelTest, ThePanelIsRaisedOfItsHeight) {
  EXPECT_EQ(w.Panel1->objectName(), QStringLiteral("Panel1"));
  EXPECT_EQ(w.Panel1->parentWidget(), &w);
  EXPECT_EQ(w.Panel1->minimumHeight(), 49);
  EXPECT_EQ(w.Panel1->maximumHeight(), 49);
  EXPECT_EQ(w.Panel1->frameShape(), QFrame::Panel);
  EXPECT_EQ(w.Panel1->frameShadow(), QFrame::Raised);
  // A panel made without a name is left with an empty object name.
  EXPECT_TRUE(MakeToolPanel(&w, 29)->objectName().isEmpty());
}

TEST_F(ToolPanelTest, EachButtonLandsInItsFieldAtItsPlaceWithItsHint) {
  const struct {
    QToolButton* button;
    QRect place;
    const char* hint;
  } cases[] = {
      {w.SpeedButton1, QRect(8, 8, 32, 32), "Wydrukuj"},
      {w.SpeedButton2, QRect(48, 8, 32, 32), "Zamknij"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    ASSERT_NE(c.button, nullptr);
    EXPECT_EQ(c.button->parentWidget(), w.Panel1);
    EXPECT_EQ(c.button->geometry(), c.place);
    EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.hint));
    // The glyph names in the table must resolve to pictures, so each button has an icon.
    EXPECT_FALSE(c.button->icon().isNull());
  }
  // Made in the table's order, as the design lists them.
  EXPECT_LT(w.Panel1->children().indexOf(w.SpeedButton2), w.Panel1->children().indexOf(w.SpeedButton1));
}

TEST_F(ToolPanelTest, AClickRunsItsHandlerAndAFailureStopsAtTheGuard) {
  w.SpeedButton1->click();
  EXPECT_EQ(w.printed, 1);

  QString shown;
  // The answer takes the place of the user at the message box the guard shows for the throwing
  // handler: it keeps the box's text and presses Ok, so the click returns without blocking.
  modal::Arm([&](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d)) shown = box->text();
    return int(QMessageBox::Ok);
  });
  w.SpeedButton2->click();
  EXPECT_EQ(shown, QString::fromUtf8("nie da się"));
  // Still 1: the failing handler did not fall through to SpeedButton1Click.
  EXPECT_EQ(w.printed, 1);
}

}  // namespace
