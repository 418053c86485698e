// The error window, driven for real under the offscreen platform. Each test
// arms the user's answer before the message comes.
#include "data/windows/fpl_err.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/help.h"
#include "platform/modal.h"
#include "support/test_paths.h"
#include "support/window_manager.h"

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
  bool RaiseAndDo(int code, const std::function<void(Tffpl_err&)>& act, const std::string& detail = {}) {
    bool openAfter = true;
    modal::Arm([&](QDialog& d) {
      auto& w = static_cast<Tffpl_err&>(d);
      act(w);
      openAfter = w.isVisible();
      return w.result();
    });
    EKeltoError e(code, true, detail.empty() ? std::string() : "the log's text", detail);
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

// Paths as long as a save's under a long home folder: the file, and the copy
// kept in the user's state folder.
const std::string kFile =
    "/home/anna-maria.kowalska-wisniewska/Dokumenty/Szkoła Podstawowa nr 12 w Krakowie/Plany lekcji/"
    "2026-2027/plan-semestr-zimowy.tmr";
const std::string kCopy =
    "/home/anna-maria.kowalska-wisniewska/.local/state/tarmino/"
    ".tarm-7f3a9c1e0b2d4f6a8c9e1b3d5f7a9c1e-1734445509.kopia";
// The longest detail a message gives: four sentences, the file's path twice,
// the copy's and the system's reason.
const std::string kLongest = "Nie udało się zapisać pliku „" + kFile +
                             "” (Brak miejsca na urządzeniu). Plik na dysku został zapisany tylko w części "
                             "i nie da się go teraz wczytać. Przerwany zapis z 2026-12-17 14:05:09 zachował "
                             "kopię pliku sprzed zapisu: „" +
                             kCopy +
                             "”. Otwórz tę kopię poleceniem „Odczytaj wszystko” i zapisz ją poleceniem "
                             "„Zapisz pod nową nazwą” jako „" +
                             kFile + "”.";
// A file name longer than a line, with nowhere to break it.
const std::string kUnbreakable =
    "Plik „/home/ewa/Plan_lekcji_Szkoly_Podstawowej_nr_12_im_Marii_Konopnickiej_w_Pcimiu_Dolnym_"
    "rok_szkolny_2026_2027_wersja_ostateczna_poprawiona_po_radzie_pedagogicznej.tmr” jest uszkodzony albo "
    "nie jest plikiem z danymi o szkole. Szkoła w programie pozostała bez zmian.";

// The detail's lines as laid out in the window.
std::vector<QTextLine> LinesOf(const QTextEdit& detail) {
  std::vector<QTextLine> lines;
  for (QTextBlock b = detail.document()->begin(); b.isValid(); b = b.next())
    for (int i = 0; i < b.layout()->lineCount(); ++i) lines.push_back(b.layout()->lineAt(i));
  return lines;
}

// The detail is shown whole: every line inside the detail's area, the area
// inside the window under the message, the window no taller than a small
// screen allows and still in the screen's middle; a path breaks after its
// slashes, and a word longer than a line anywhere, never past the edge.
TEST_F(ErrorWindowTest, LongestDetailIsShownWholeInsideTheWindow) {
  constexpr int kSmallScreenHeight = 768, kFrameAndPanel = 100;
  const struct {
    const char* name;
    const std::string& text;
    bool breaksAtBoundaries;  // every line but the last ends at a space, a slash or a hyphen
  } cases[] = {
      {"the longest detail", kLongest, true},
      {"a name longer than a line", kUnbreakable, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaiseAndDo(
        1,
        [&](Tffpl_err& w) {
          const QTextEdit& d = *w.detail;
          ASSERT_TRUE(d.isVisible());
          EXPECT_EQ(d.toPlainText(), QString::fromStdString(c.text));
          EXPECT_EQ(w.width(), 567);
          EXPECT_TRUE(w.rect().contains(d.geometry())) << "the detail runs out of the window";
          EXPECT_GE(d.geometry().top(), w.SpeedButton1->geometry().bottom());
          EXPECT_GE(d.geometry().top(), w.tekst->geometry().bottom());
          EXPECT_LE(w.frameGeometry().height(), kSmallScreenHeight - kFrameAndPanel);
          // In the middle, as the offscreen platform frames it at once (a
          // window manager frames a window's first showing only after it
          // stands, so it may stand off by its title bar then).
          if (!UnderAWindowManager()) {
            const QPoint screenCentre = w.screen()->availableGeometry().center();
            EXPECT_LE((w.frameGeometry().center() - screenCentre).manhattanLength(), 2);
          }

          const int areaWidth = d.viewport()->width();
          EXPECT_EQ(areaWidth, d.width()) << "a scroll bar or a frame takes the detail's room";
          EXPECT_EQ(d.verticalScrollBar()->maximum(), 0) << "the detail scrolls";
          EXPECT_LE(d.document()->size().height(), d.viewport()->height());
          const std::vector<QTextLine> lines = LinesOf(d);
          EXPECT_GT(lines.size(), size_t(c.breaksAtBoundaries ? 4 : 2));
          const QString text = d.toPlainText();
          QString laidOut;
          for (size_t i = 0; i < lines.size(); ++i) {
            const QTextLine& line = lines[i];
            const QString part = text.mid(line.textStart(), line.textLength());
            SCOPED_TRACE(part.toStdString());
            laidOut += part;
            EXPECT_LE(line.naturalTextWidth(), areaWidth);
            EXPECT_LE(line.position().y() + line.height(), d.viewport()->height());
            if (c.breaksAtBoundaries && i + 1 < lines.size()) {
              EXPECT_TRUE(part.endsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char('/')) ||
                          part.endsWith(QLatin1Char('-')));
            }
          }
          EXPECT_EQ(laidOut, text) << "a part of the detail is laid out nowhere";

          if (UnderAWindowManager() && c.breaksAtBoundaries) {
            // Framed by the window manager, as a picture for a reviewer.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry() != w.geometry(); }, 10000))
                << "the window manager framed nothing";
            QTest::qWait(300);
            EXPECT_TRUE(w.rect().contains(d.geometry()));
            EXPECT_EQ(d.verticalScrollBar()->maximum(), 0);
            const QRect around = w.frameGeometry().adjusted(-12, -12, 12, 12);
            const QPixmap shot =
                w.screen()->grabWindow(0, around.x(), around.y(), around.width(), around.height());
            EXPECT_TRUE(
                shot.save(QString::fromStdString(TestOutputDir() + "/error_window_longest_detail.png")));
          }
        },
        c.text);
  }
}

// What is copied from the detail is the text as given: the line breaks are
// the window's, not the text's. The keys that copy do not close the window;
// any other typed key still does.
TEST_F(ErrorWindowTest, CopyingTheDetailGivesTheRealText) {
  const struct {
    const char* name;
    std::function<void(Tffpl_err&)> select;
  } cases[] = {
      {"all by its key", [](Tffpl_err& w) { QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier); }},
      {"all by the detail's own", [](Tffpl_err& w) { w.detail->selectAll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::clipboard()->clear();
    bool openAfterCopy = false;
    const bool open = RaiseAndDo(
        1,
        [&](Tffpl_err& w) {
          c.select(w);
          QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
          openAfterCopy = w.isVisible();
          EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(kLongest));
          QTest::keyClick(&w, Qt::Key_X);
        },
        kLongest);
    EXPECT_TRUE(openAfterCopy);
    EXPECT_FALSE(open);
  }
  // Part of it: the copy's path, as a planner would take it for the open dialog.
  RaiseAndDo(
      1,
      [&](Tffpl_err& w) {
        QTextCursor cursor = w.detail->document()->find(QString::fromStdString(kCopy));
        ASSERT_FALSE(cursor.isNull());
        w.detail->setTextCursor(cursor);
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(kCopy));
      },
      kLongest);
}

// A message with no detail keeps the designed window, whatever came before;
// one that comes with a longer detail while the window is open grows it and
// keeps it in the screen's middle.
TEST_F(ErrorWindowTest, TheWindowFitsEachMessagesDetail) {
  RaiseAndDo(
      1, [](Tffpl_err& w) { EXPECT_GT(w.height(), 48); }, kUnbreakable);
  RaiseAndDo(5, [](Tffpl_err& w) {
    EXPECT_EQ(w.size(), QSize(567, 48));
    EXPECT_FALSE(w.detail->isVisible());
  });
  RaiseAndDo(4, [](Tffpl_err& w) {
    ASSERT_EQ(w.size(), QSize(567, 48));
    const auto offCentre = [&] {
      return (w.frameGeometry().center() - w.screen()->availableGeometry().center()).manhattanLength();
    };
    EKeltoError(1, true, "the log's text", kLongest);
    EXPECT_GT(w.height(), 48 + 4 * 12);
    EXPECT_EQ(w.width(), 567);
    EXPECT_TRUE(w.detail->isVisible());
    EXPECT_LE(offCentre(), 2);
  });
}

// The same framed by a real window manager, with its picture.
TEST(ErrorWindowUnderAWindowManager, TheLongestDetailIsWholeFramedByARealOne) {
  RunUnderAWindowManager(QStringLiteral("ErrorWindowTest.LongestDetailIsShownWholeInsideTheWindow"));
}

}  // namespace
