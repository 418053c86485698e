// The progress window in the program: the scope window and its item picker,
// below the plan's library, reach it through the program's shell.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app_fixture.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "plan/fzaawans.h"
#include "support/school_builder.h"

namespace {

TEST_F(AppTest, TheScopeWindowsProgressButtonsShowTheProgressWindow) {
  SchoolBuilder().Period(1, 4).Teacher("Kowalski").Class("1a").Subject("Fizyka").Cell(0, 0, 3, 0);
  int shown = 0;
  const auto armProgress = [&shown] {
    modal::Arm([&shown](QDialog& d) {
      EXPECT_EQ(&d, ffzaawans.get()) << "expected the progress window";
      if (&d == ffzaawans.get() && ffzaawans->Label3->text() == QStringLiteral("3")) ++shown;
      return int(QDialog::Accepted);
    });
  };
  modal::Arm([&](QDialog& d) {
    auto& scope = static_cast<Tffwsad&>(d);
    armProgress();
    scope.SpeedButton3->click();
    modal::Arm([&](QDialog& p) {
      armProgress();
      static_cast<Tffpodwsad&>(p).SpeedButton3->click();
      return int(QDialog::Accepted);
    });
    scope.Button3->click();  // the teachers; the classes follow the plan
    return int(QDialog::Accepted);
  });
  ffwsad->Execute();
  EXPECT_EQ(shown, 2);
}

}  // namespace
