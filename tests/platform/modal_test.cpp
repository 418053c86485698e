// The modal seam: armed answers stand in for the user, in order, and an
// unexpected dialog never blocks a test.
#include "platform/modal.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <stdexcept>
#include <vector>

namespace {

// Each test starts and ends with no armed answers and with answers not required.
class ModalTest : public ::testing::Test {
 protected:
  QDialog dialog;
  void SetUp() override { modal::Reset(); }
  void TearDown() override {
    modal::SetRequireAnswers(false);
    modal::Reset();
  }
};

TEST_F(ModalTest, ArmedAnswerGetsTheShownDialogAndGivesTheResult) {
  bool sawVisible = false;
  modal::Arm([&](QDialog& d) {
    // The dialog is already shown while its answer runs, as it would be before the user.
    sawVisible = d.isVisible();
    EXPECT_EQ(&d, &dialog);
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(modal::Pending(), 1);
  EXPECT_EQ(modal::Exec(dialog), int(QDialog::Accepted));
  EXPECT_TRUE(sawVisible);
  // Once the answer returns, the dialog is hidden and its result is the answer's value.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(modal::Pending(), 0);
}

// Answers form a queue, first armed first used; any int passes through, such as 7, not only
// Accepted or Rejected.
TEST_F(ModalTest, AnswersAreUsedInTheOrderArmed) {
  std::vector<int> order;
  modal::Arm([&](QDialog&) {
    order.push_back(1);
    return int(QDialog::Rejected);
  });
  modal::Arm([&](QDialog&) {
    order.push_back(2);
    return 7;
  });
  EXPECT_EQ(modal::Pending(), 2);
  EXPECT_EQ(modal::Exec(dialog), int(QDialog::Rejected));
  EXPECT_EQ(modal::Pending(), 1);
  EXPECT_EQ(modal::Exec(dialog), 7);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(modal::Pending(), 0);
}

TEST_F(ModalTest, AnAnswerMayOpenAnotherDialogWhichTakesTheNextAnswer) {
  QDialog inner;
  int innerResult = -1;
  modal::Arm([&](QDialog&) {
    // This answer is already off the queue, so the inner Exec takes the second one.
    innerResult = modal::Exec(inner);
    return int(QDialog::Accepted);
  });
  modal::Arm([&](QDialog& d) {
    EXPECT_EQ(&d, &inner);
    return 5;
  });
  EXPECT_EQ(modal::Exec(dialog), int(QDialog::Accepted));
  EXPECT_EQ(innerResult, 5);
  EXPECT_EQ(modal::Pending(), 0);
}

TEST_F(ModalTest, UnansweredDialogDoesNotBlockWhenAnswersAreRequired) {
  modal::SetRequireAnswers(true);
  // The dialog's result is set to Accepted beforehand, yet Exec returns Rejected for an unanswered
  // dialog.
  dialog.setResult(QDialog::Accepted);
  EXPECT_EQ(modal::Exec(dialog), int(QDialog::Rejected));  // returns at once, no event loop
  EXPECT_FALSE(dialog.isVisible());
  // Each unanswered Exec adds one to the count, and Reset sets it back to zero.
  EXPECT_EQ(modal::UnansweredCount(), 1);
  modal::Reset();
  EXPECT_EQ(modal::UnansweredCount(), 0);
}

TEST_F(ModalTest, ThrowingAnswerStillHidesTheDialog) {
  modal::Arm([](QDialog&) -> int { throw std::runtime_error("test failed inside"); });
  // The exception goes through Exec to the caller, and the dialog is hidden on the way out.
  EXPECT_THROW(modal::Exec(dialog), std::runtime_error);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ModalTest, ResetDropsArmedAnswers) {
  modal::Arm([](QDialog&) { return 1; });
  modal::Reset();
  EXPECT_EQ(modal::Pending(), 0);
  modal::SetRequireAnswers(true);
  // The dropped answer is not used, so this Exec counts as unanswered.
  modal::Exec(dialog);
  EXPECT_EQ(modal::UnansweredCount(), 1);
}

}  // namespace
