// The program starts as main() starts it: the example file beside the program
// is loaded when the main window is first shown, and the plan opens from the
// menu; the information window shows on the first activation. Screenshots go
// to the tests' output folder ($TARM_TEST_OUT).
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "app_fixture.h"
#include "data/school.h"
#include "support/test_paths.h"

namespace {
void Screenshot(QWidget* w, const char* name) {
  const QString out = QString::fromStdString(TestOutputDir());
  const QString file = out + QLatin1Char('/') + QString::fromLatin1(name);
  EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
}
}  // namespace

// As AppTest, but with the program's own folder.
class Start : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    fplosa->programDir = QStringLiteral(TARM_PROGRAM_DIR "/");
  }
};

TEST_F(Start, TheMainWindowOpensWithTheExampleFileLoaded) {
  // The information file beside the program shows on the first activation.
  QString shownTitle;
  modal::Arm([&](QDialog& d) {
    shownTitle = d.windowTitle();
    return int(QDialog::Rejected);
  });
  ffmenu->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ffmenu));
  EXPECT_TRUE(QTest::qWaitFor([] { return modal::Pending() == 0; })) << "the information window did not show";
  EXPECT_EQ(shownTitle, QStringLiteral(" Info"));
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(ffmenu->StatusText(), QStringLiteral(TARM_PROGRAM_DIR "/Przyklad.tmr"));
  EXPECT_GT(Nauczle->Count(), 0u);
  EXPECT_GT(Oddzialy->Count(), 0u);
  EXPECT_GT(Dni->totalSlots, 0u);
  EXPECT_EQ(Prog->modified, 0);
  EXPECT_EQ(ffmenu->ProgressMax(), uint16_t(Prog->TotalCurriculumHours()));
  EXPECT_EQ(ffmenu->windowTitle(), QStringLiteral("Tarmino 2001"));
  Screenshot(ffmenu, "main_window.png");

  // "P&lan" opens the plan window over the example school.
  ASSERT_TRUE(ffmenu->MenuPlan->isEnabled()) << "the plan window is not built into the program";
  ffmenu->MenuPlan->trigger();
  EXPECT_TRUE(errors.shown.empty());
  QWidget* plan = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != ffmenu && w->isVisible() && w->objectName() == QStringLiteral("ffplan")) plan = w;
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
  Screenshot(plan, "plan_window.png");
}

TEST(StartProgram, RunsFromAnyFolder) {
  // The real program, started elsewhere, finds its files and stays up until
  // it is stopped.
  QTemporaryDir elsewhere;
  QProcess program;
  program.setWorkingDirectory(elsewhere.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(TARM_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished(10000);
}
