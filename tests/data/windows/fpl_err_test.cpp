// The error window, driven for real under the offscreen platform. Each test
// arms the user's answer before the message comes.
#include "data/windows/fpl_err.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

#include "platform/help.h"
#include "platform/modal.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ErrorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modal::Reset();
    modal::SetRequireAnswers(true);
    help::Reset();
    ffpl_err.Create();
    SetErrorReporter(ffpl_err);
    ASSERT_NE(ffpl_err, nullptr);
    ASSERT_EQ(GetErrorReporter(), ffpl_err);
  }
  void TearDown() override {
    EXPECT_EQ(modal::Pending(), 0) << "an expected error window never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "an error window came unexpected";
    ffpl_err.Destroy();
    EXPECT_EQ(GetErrorReporter(), nullptr);
    modal::SetRequireAnswers(false);
    modal::Reset();
  }

  // Raises a message with `act` as the user; returns whether the window was
  // still open after the act (the seam closes it afterwards either way).
  bool RaiseAndDo(int code, const std::function<void(Tffpl_err&)>& act) {
    bool openAfter = true;
    modal::Arm([&](QDialog& d) {
      auto& w = static_cast<Tffpl_err&>(d);
      act(w);
      openAfter = w.isVisible();
      return w.result();
    });
    EKeltoError e(code);
    return openAfter;
  }
};

TEST_F(ErrorWindowTest, LooksAsItShould) {
  RaiseAndDo(5, [](Tffpl_err& w) {
    EXPECT_EQ(w.windowTitle(), U("Błąd w programie"));
    EXPECT_EQ(w.tekst->text(), U(" Limit godzin w dniu jest już wyczerpany"));
    EXPECT_EQ(w.size(), QSize(567, 48));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(w.autoFillBackground());
    EXPECT_EQ(w.tekst->pos(), QPoint(8, 8));
    EXPECT_EQ(w.tekst->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(w.tekst->font().bold());
    EXPECT_EQ(w.tekst->font().pixelSize(), 16);
    EXPECT_GE(w.tekst->width(), w.tekst->sizeHint().width()) << "the label sizes itself to the text";

    EXPECT_EQ(w.SpeedButton1->geometry(), QRect(488, 8, 32, 32));
    EXPECT_EQ(w.SpeedButton2->geometry(), QRect(528, 8, 32, 32));
    EXPECT_EQ(w.SpeedButton1->toolTip(), U("Skomentuj"));
    EXPECT_EQ(w.SpeedButton2->toolTip(), U("Zamknij"));
    EXPECT_FALSE(w.SpeedButton1->icon().isNull());
    EXPECT_FALSE(w.SpeedButton2->icon().isNull());

    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    const QPoint screenCentre = w.screen()->availableGeometry().center();
    EXPECT_LE((w.frameGeometry().center() - screenCentre).manhattanLength(), 2);
  });
}

TEST_F(ErrorWindowTest, ClickOnTextBackgroundOrCloseButtonCloses) {
  struct Case {
    const char* where;
    std::function<void(Tffpl_err&)> click;
  } cases[] = {
      {"text", [](Tffpl_err& w) { QTest::mouseClick(w.tekst, Qt::LeftButton); }},
      {"background", [](Tffpl_err& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(470, 44)); }},
      {"Zamknij", [](Tffpl_err& w) { QTest::mouseClick(w.SpeedButton2, Qt::LeftButton); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_FALSE(RaiseAndDo(12, c.click));
    EXPECT_EQ(help::RequestCount(), 0);
  }
}

TEST_F(ErrorWindowTest, AnyTypedCharacterClosesOtherKeysDoNot) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;  // the character the key types; empty when none
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a"},         {Qt::Key_Return, Qt::NoModifier, "\r"},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, {Qt::Key_Space, Qt::NoModifier, " "},
      {Qt::Key_unknown, Qt::NoModifier, "ż"},   {Qt::Key_Shift, Qt::ShiftModifier, ""},
      {Qt::Key_Left, Qt::NoModifier, ""},       {Qt::Key_F2, Qt::NoModifier, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed[0] ? c.typed : "no character");
    const bool open = RaiseAndDo(14, [&](Tffpl_err& w) {
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, U(c.typed));
      QApplication::sendEvent(&w, &press);
    });
    EXPECT_EQ(open, c.typed[0] == 0);
  }
}

TEST_F(ErrorWindowTest, HelpButtonAndF1AskForTheMessagesTopicAndLeaveTheWindowOpen) {
  struct Case {
    int code;
    int topic;
  } cases[] = {{0, 2000}, {5, 2050}, {21, 2210}, {34, 2340}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    help::Reset();
    bool openAfterButton = false;
    bool openAfterF1 = false;
    RaiseAndDo(c.code, [&](Tffpl_err& w) {
      QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
      openAfterButton = w.isVisible();
      EXPECT_EQ(help::LastTopic(), c.topic);
      help::Reset();
      QTest::keyClick(&w, Qt::Key_F1);
      openAfterF1 = w.isVisible();
      EXPECT_EQ(help::LastTopic(), c.topic);
      EXPECT_EQ(w.errorHelpContext, c.topic);
    });
    EXPECT_TRUE(openAfterButton);
    EXPECT_TRUE(openAfterF1);
    EXPECT_EQ(help::RequestCount(), 1);
  }
}

TEST_F(ErrorWindowTest, UnknownErrorShowsItsTextAndTopic) {
  RaiseAndDo(34, [](Tffpl_err& w) {
    EXPECT_EQ(w.tekst->text(), U(" Nieznany błąd (F1 - komentarz)"));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
  });
  EXPECT_EQ(help::LastTopic(), 2340);
}

TEST_F(ErrorWindowTest, SecondMessageWhileOpenReplacesTextWithoutASecondLoop) {
  RaiseAndDo(4, [](Tffpl_err& w) {
    EXPECT_EQ(w.tekst->text(), U(" Niewłaściwa wersja pliku z danymi o szkole"));
    const int widthBefore = w.tekst->width();
    EKeltoError again(6);  // would count as unanswered if it opened a loop of its own
    EXPECT_EQ(modal::UnansweredCount(), 0);
    EXPECT_EQ(w.tekst->text(), U(" Godzina nie jest zdefiniowana i nie może być usunięta"));
    EXPECT_GT(w.tekst->width(), widthBefore);
    EXPECT_EQ(w.errorHelpContext, 2060);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
  });
  EXPECT_EQ(help::LastTopic(), 2060);
}

TEST_F(ErrorWindowTest, MessagesInTurnEachGetTheirWindow) {
  // A rejected file version is followed by the loader's own message.
  std::vector<QString> seen;
  for (int i = 0; i < 2; ++i)
    modal::Arm([&](QDialog& d) {
      seen.push_back(static_cast<Tffpl_err&>(d).tekst->text());
      return d.result();
    });
  try {
    throw EKeltoError(4);
  } catch (const EKeltoError&) {
    EKeltoError(1);
  }
  EXPECT_EQ(seen, (std::vector<QString>{U(" Niewłaściwa wersja pliku z danymi o szkole"),
                                        U(" Odczyt danych z archiwum nie powiódł się")}));
}

TEST_F(ErrorWindowTest, CodeWithoutATextStillSaysWhichErrorItWas) {
  RaiseAndDo(33, [](Tffpl_err& w) {
    EXPECT_EQ(w.tekst->text(), U(" Błąd nr 33"));
    EXPECT_EQ(w.errorHelpContext, 2330);
  });
}

}  // namespace
