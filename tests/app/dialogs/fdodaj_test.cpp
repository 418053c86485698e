// The how-many dialog driven for real under the offscreen platform: the
// typed number clamped to the room left, Esc, the close box, and the fields
// filled without showing.
#include "app/dialogs/fdodaj.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/modal.h"
#include "support/school_fixture.h"

namespace {

class HowManyTest : public SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    modal::Reset();
    modal::SetRequireAnswers(true);
    ffdodaj.Create();
  }
  void TearDown() override {
    ffdodaj.Destroy();
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    modal::SetRequireAnswers(false);
    modal::Reset();
    SchoolTest::TearDown();
  }
  // Asks with `act` as the user; the dialog must be closed by what the user did.
  int Ask(int countSoFar, int maximum, int def, const std::function<void(Tffdodaj&)>& act) {
    modal::Arm([&](QDialog& d) {
      act(static_cast<Tffdodaj&>(d));
      EXPECT_FALSE(d.isVisible()) << "the user's action did not close the dialog";
      return d.result();
    });
    return ffdodaj->AskHowMany(countSoFar, maximum, def);
  }
};

TEST_F(HowManyTest, TheTypedNumberIsClampedToTheRoomLeft) {
  enum How { Enter, Button };
  const struct {
    int countSoFar, maximum;
    const char* typed;
    How how;
    int expected;
  } cases[] = {
      {248, 250, "5", Enter, 2},     // 248 teachers: at most 2 more
      {248, 250, "2", Button, 2},    // "Zamknij" takes the number too
      {248, 250, "1", Enter, 1},     // within the room left
      {0, 250, "17", Enter, 17},     // the default 1 is typed over, not added to
      {0, 250, "999", Button, 250},  // an empty list takes its whole limit
      {100, 100, "3", Enter, 0},     // a full job list takes nothing
      {10, 100, "0", Enter, 0},      // nothing added
      {0, 250, "x", Enter, 0},       // nothing readable as a number
      {0, 250, "1234", Enter, 123},  // the edit holds three characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.countSoFar);
    const int got = Ask(c.countSoFar, c.maximum, 1, [&](Tffdodaj& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Dodaj"));
      EXPECT_EQ(d.Label2->text(), QString::number(c.countSoFar));
      EXPECT_EQ(d.Edit1->text(), QStringLiteral("1"));
      EXPECT_EQ(d.focusWidget(), d.Edit1);
      QTest::keyClicks(d.Edit1, QString::fromLatin1(c.typed));
      if (c.how == Enter)
        QTest::keyClick(d.Edit1, Qt::Key_Return);
      else
        d.SpeedButton1->click();
    });
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(ffdodaj->result, c.expected);
  }
}

TEST_F(HowManyTest, EscAddsNothingAndTheCloseBoxTheDefault) {
  const struct {
    const char* name;
    std::function<void(Tffdodaj&)> close;
    int expected;
  } cases[] = {
      {"Esc", [](Tffdodaj& d) { QTest::keyClick(d.Edit1, Qt::Key_Escape); }, 0},
      {"Esc on the form", [](Tffdodaj& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
      {"close box", [](Tffdodaj& d) { d.close(); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int got = Ask(5, 250, 3, [&](Tffdodaj& d) {
      QTest::keyClicks(d.Edit1, QStringLiteral("9"));
      c.close(d);
    });
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(HowManyTest, SetValuesFillsTheDialogWithoutShowingIt) {
  ffdodaj->SetValues(7, 100, 2);
  EXPECT_FALSE(ffdodaj->isVisible());
  EXPECT_EQ(ffdodaj->countSoFar, 7);
  EXPECT_EQ(ffdodaj->maximum, 100);
  EXPECT_EQ(ffdodaj->result, 2);
  EXPECT_EQ(ffdodaj->Label2->text(), QStringLiteral("7"));
  EXPECT_EQ(ffdodaj->Edit1->text(), QStringLiteral("2"));
  // The fixture's teardown fails should it have shown a dialog.
}

}  // namespace
