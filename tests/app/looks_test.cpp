// The program's windows as they were drawn: each with the border and border
// icons its design gives, the design's fonts drawn by faces of their widths,
// and Qt's own texts in Polish whatever the system speaks.
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include "app/dialogs/fdodaj.h"
#include "app/windows/fdni.h"
#include "app/windows/fintro.h"
#include "app/windows/fkelto.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fprzydz.h"
#include "app/windows/fsale.h"
#include "app/windows/fspos.h"
#include "app/windows/fzesp.h"
#include "app_fixture.h"
#include "data/windows/fpl_err.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/fkontrol.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "engine/windows/fplopcje.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fopcje.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fretusz.h"
#include "plan/fwolsale.h"
#include "plan/fzaawans.h"
#include "platform/controls.h"

namespace {

using LooksTest = AppTest;

// What a border shows: the close box (the system menu's), minimise,
// maximise; whether the window stays on top, can be sized, or is a tool
// window with its small caption.
struct Border {
  bool close, minimise, maximise, onTop, sizeable, tool = false;
};
constexpr Border kSizeable{true, true, true, false, true};        // the default
constexpr Border kDialog{false, false, false, false, false};      // a dialog without icons
constexpr Border kDialogClose{true, false, false, false, false};  // a dialog, its system menu
constexpr Border kMinMax{false, true, true, false, true};         // no system menu, so no close box
constexpr Border kNoIcons{false, false, false, false, true};

TEST_F(LooksTest, EveryWindowHasTheBorderItsDesignGives) {
  const struct {
    const char* name;
    QWidget* window;
    Border border;
  } cases[] = {
      {"main", ffmenu, {true, true, false, false, false}},  // single border, system menu and minimise
      {"error", ffpl_err, {false, false, false, true, false}},
      {"teachers", ffnaucz, kSizeable},
      {"days", ffdni, kSizeable},
      {"rooms", ffsale, kSizeable},
      {"classes", ffoddz, kSizeable},
      {"subjects", ffprzedm, kSizeable},
      {"availability", ffdysp, kMinMax},
      {"class availability", ffdyspOddz, kMinMax},
      {"teacher availability", ffdyspNaucz, kMinMax},
      {"where to enter", ffdyspGdzie, kMinMax},
      {"curriculum", ffprzydz, kSizeable},
      {"pick-list", fflistaa, kNoIcons},
      {"groups", ffzesp, kSizeable},
      {"plan", ffplan, kSizeable},
      {"plan options", ffplopcj, kDialog},
      {"variants", fflistab, {false, false, true, false, true}},
      {"variant rooms", fflistac, {false, false, false, false, true, true}},
      {"one-cell editor", fflupa, kMinMax},
      {"how many", ffdodaj, {true, false, false, true, false}},
      {"missing lessons", ffkonc, {false, false, false, true, true}},
      {"summary", ffmprzydz, kSizeable},
      {"progress", ffzaawans, kSizeable},
      {"scope", ffwsad, kDialogClose},
      {"scope items", ffpodwsad, kMinMax},
      {"retouch", ffretusz, kNoIcons},
      {"data check", ffkontrola, kMinMax},
      {"free rooms", ffwolnesale, {false, true, true, true, true}},
      {"block split", ffspos, kSizeable},
      {"teachers' timetable", ffplannaucz, kMinMax},
      {"rooms' timetable", ffplansal, kSizeable},
      {"automaton", ffautomat, {true, true, true, true, true}},
      {"contact", ffkelto, kDialogClose},  // a single border with the system menu only
      {"print", ffdruk, kDialog},
      {"grid options", ffopcje, {false, false, false, true, false}},
      {"web page", ffhtml, kDialogClose},
      {"information", ffintro, {false, false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, nullptr);
    ASSERT_TRUE(c.window->isWindow());
    const Qt::WindowFlags f = c.window->windowFlags();
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.border.close);
    EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.border.minimise);
    EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.border.maximise);
    EXPECT_EQ(bool(f & Qt::WindowStaysOnTopHint), c.border.onTop);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_EQ(c.window->minimumSize() != c.window->maximumSize(), c.border.sizeable);
    EXPECT_EQ(c.window->windowType() == Qt::Tool, c.border.tool);
  }
}

TEST_F(LooksTest, TheDesignsFontsAreDrawnByFacesOfTheirWidths) {
  const struct {
    const char* name;
    const char* face;
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.name))).family(), QString::fromLatin1(c.face));
  }
  EXPECT_EQ(QFontInfo(FormFont()).family(), QStringLiteral("Liberation Sans"));
  // The captions take the room the design gives them, the longest of the
  // plan options ("Pokazuj szczegóły w każdym oczku") too.
  for (const QCheckBox* box : ffplopcj->findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->text().toStdString());
    EXPECT_LE(box->sizeHint().width(), box->width());
  }
}

TEST_F(LooksTest, QtsOwnTextsArePolishAndTheProgramsNumbersStayPlain) {
  EXPECT_EQ(QLocale().language(), QLocale::Polish);
  EXPECT_EQ(QLocale().toString(QDate(2026, 12, 16), QStringLiteral("d MMM")), QStringLiteral("16 gru"));
  QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
  // The year in the days window reads as the number it is.
  ffdni->SpinEdit1->setValue(2026);
  EXPECT_EQ(ffdni->SpinEdit1->text(), QStringLiteral("2026"));
}

}  // namespace
