// The plan window in the program: reopened by a closing data window over
// whatever the data now hold, closed by the file commands, the two menus as
// designed, and the data windows taking the first key.
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "app/windows/fdni.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fprzydz.h"
#include "app/windows/fsale.h"
#include "app/windows/fspos.h"
#include "app_fixture.h"
#include "data/school.h"
#include "gen_school.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"
#include "support/school_builder.h"

namespace {

class PlanInProgramTest : public AppTest {
 protected:
  // Two days of three hours; 1a learns Matematyka (2 h, Kowalski) and Fizyka
  // (1 h, Nowak), 1b Matematyka (1 h, Kowalski); with `placed` 1a's first
  // Matematyka stands at the first hour.
  static void SmallSchool(bool placed) {
    SchoolBuilder b;
    b.Period(2, 3)
        .Teacher("Kowalski")
        .Teacher("Nowak")
        .Class("1a")
        .Class("1b")
        .Room("101")
        .Room("102")
        .Subject("Matematyka")
        .Subject("Fizyka")
        .Cell(0, 0, 2, 0)
        .Cell(0, 1, 1, 1)
        .Cell(1, 0, 1, 0);
    if (placed) b.Placed(0, 0, 0);
    Prog->modified = 0;
  }
  static void Click(QToolButton* b, int times = 1) {
    for (int i = 0; i < times; ++i) b->click();
  }
  // Shown as the user sees it: brought forward and active.
  static void Active(QWidget* w) {
    ASSERT_TRUE(w->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
};

// A data window closes while the plan is open: the plan comes back over what
// the data now hold, with no message, and its commands there do no harm
// (the sanitizers watch every read).
TEST_F(PlanInProgramTest, AClosingDataWindowReopensThePlanOverWhateverTheDataHold) {
  const struct {
    const char* name;
    bool placed;
    int cursorClass;  // the plan's cursor before the data window opens
    std::function<QWidget*()> edit;
    std::function<bool()> reached;
  } cases[] = {
      {"no class", false, 1,
       [] {
         ffmenu->MenuOddzialy->trigger();
         Click(ffoddz->SpeedButton2, 2);
         return static_cast<QWidget*>(ffoddz);
       },
       [] { return Oddzialy->Count() == 0; }},
      {"no day", true, 0,
       [] {
         ffmenu->MenuDni->trigger();
         Click(ffdni->SpeedButton3, 2);
         return static_cast<QWidget*>(ffdni);
       },
       [] { return Dni->days.size() == 0 && Dni->totalSlots == 0; }},
      {"no hour", true, 0,
       [] {
         ffmenu->MenuDni->trigger();
         for (int x = 0; x < 2; ++x) {
           ffdni->CellEdi1->SetCurX(x);
           ffdni->CellEdi1->SetCurY(0);
           Click(ffdni->SpeedButton4, 3);
         }
         return static_cast<QWidget*>(ffdni);
       },
       [] { return Dni->days.size() == 2 && Dni->totalSlots == 0; }},
      {"no teacher", false, 0,
       [] {
         ffmenu->MenuNauczyciele->trigger();
         Click(ffnaucz->SpeedButton2, 2);
         return static_cast<QWidget*>(ffnaucz);
       },
       [] { return Nauczle->Count() == 0; }},
      {"no subject", false, 0,
       [] {
         ffmenu->MenuPrzedmioty->trigger();
         Click(ffprzedm->SpeedButton2, 2);
         return static_cast<QWidget*>(ffprzedm);
       },
       [] { return Przedmioty->Count() == 0; }},
      {"hours without a teacher", true, 1,
       [] {
         ffmenu->MenuProg->trigger();
         // 1b's Fizyka has no teacher.
         ffprzydz->CellEdi1->SetCurX(1);
         ffprzydz->CellEdi1->SetCurY(1);
         QTest::keyClick(ffprzydz->CellEdi1, Qt::Key_2);
         return static_cast<QWidget*>(ffprzydz);
       },
       [] { return Prog->Hours(1, 1) == 2 && Prog->Teacher(1, 1) == kNone; }},
      {"the cursor's class deleted", true, 1,
       [] {
         ffmenu->MenuOddzialy->trigger();
         ffoddz->CellEdi1->SetCurY(1);
         Click(ffoddz->SpeedButton2);
         return static_cast<QWidget*>(ffoddz);
       },
       [] { return Oddzialy->Count() == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (ffplan->isVisible()) ffplan->close();
    Tffmenu::DestroyData();
    Tffmenu::CreateData();
    SmallSchool(c.placed);
    ASSERT_TRUE(ffmenu->MenuPlanClick());
    TCellEdi* grid = ffplan->CellEdi1;
    grid->SetCurX(Tffplan::ColumnOfClass(c.cursorClass));
    grid->SetCurY(Tffplan::RowOfSlot(1));
    QWidget* window = c.edit();
    ASSERT_TRUE(c.reached()) << "the data window did not get there";
    window->close();
    EXPECT_TRUE(ffplan->isVisible());
    EXPECT_TRUE(errors.shown.empty()) << "message " << (errors.shown.empty() ? 0 : errors.Codes()[0]);
    EXPECT_EQ(grid->Ilx(), int(Oddzialy->Count()) + 1);
    EXPECT_EQ(grid->Ily(), int(Dni->totalSlots) + 1);

    Active(ffplan);
    ffplan->CheckBox1->setChecked(true);  // no choice window
    grid->SetSelection({0, 0, grid->Ilx() - 1, grid->Ily() - 1});
    QTest::keyClick(grid, Qt::Key_P);
    QTest::keyClick(grid, Qt::Key_Delete);
    ffplan->SpeedButton2->click();
    ffplan->SpeedButton3->click();
    // Every toggle down and up again at the first class cell, or wherever
    // the cursor is when there is none.
    grid->SetCurX(Tffplan::ColumnOfClass(0));
    grid->SetCurY(Tffplan::RowOfSlot(0));
    for (QToolButton* t : ffplan->SmallButtons) t->click();
    for (QToolButton* t : ffplan->SmallButtons) t->click();
    EXPECT_TRUE(ffplan->isVisible());
    EXPECT_TRUE(errors.shown.empty());
    errors.shown.clear();
  }
}

// "&Nowy (kasuj wszystko)", a load and "clear the plan" close the plan window
// with the others: it never stays open on a replaced school.
TEST_F(PlanInProgramTest, TheFileCommandsCloseThePlan) {
  GenerateSchool(SchoolProfile::small, 3);
  fplosa->saveFileName = Path("szkola.tmr");
  ASSERT_TRUE(fplosa->Save());
  const struct {
    const char* name;
    std::function<bool()> command;
  } cases[] = {
      {"a load",
       [this] {
         AnswerFile(Path("szkola.tmr"));
         return ffmenu->MenuOdczytClick();
       }},
      {"clear the plan", [] { return ffmenu->Kasujtylkoplandanepozostaw1Click(); }},
      {"a new school", [] { return ffmenu->Nowy1Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ffmenu->MenuPlanClick());
    ASSERT_TRUE(ffplan->isVisible());
    Prog->modified = 0;  // no save prompt
    EXPECT_TRUE(c.command());
    EXPECT_FALSE(ffplan->isVisible());
  }
}

// Both menus item by item as designed: captions with their accelerator
// marks, separators and shortcuts.
TEST_F(PlanInProgramTest, TheMenusHoldTheirItemsAndShortcuts) {
  struct Item {
    const char* window;
    const char* menu;  // the bar's item; null item: it acts itself
    const char* item;  // "-" a separator
    QKeySequence key;
  };
  const QKeySequence none;
  const Item expected[] = {
      {"ffmenu", "&Pliki", "&Nowy (kasuj wszystko)", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"ffmenu", "&Pliki", "&Kasuj tylko plan, dane pozostaw", none},
      {"ffmenu", "&Pliki", "-", none},
      {"ffmenu", "&Pliki", "&Odczytaj wszystko", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"ffmenu", "&Pliki", "-", none},
      {"ffmenu", "&Pliki", "Za&inicjuj z Skorwel", none},
      {"ffmenu", "&Pliki", "-", none},
      {"ffmenu", "&Pliki", "Z&apisz pod nową nazwą", none},
      {"ffmenu", "&Pliki", "&Zapisz wszystko", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"ffmenu", "&Pliki", "-", none},
      {"ffmenu", "&Pliki", "&Ustawienia drukarki", none},
      {"ffmenu", "&Pliki", "Ko&niec", QKeySequence(Qt::ALT | Qt::Key_F4)},
      {"ffmenu", "&Dane", "&Dni i godziny", none},
      {"ffmenu", "&Dane", "&Nauczyciele", none},
      {"ffmenu", "&Dane", "&Oddziały", none},
      {"ffmenu", "&Dane", "&Przedmioty", none},
      {"ffmenu", "&Dane", "&Izby", none},
      {"ffmenu", "&Dane", "-", none},
      {"ffmenu", "&Dane", "P&rogram nauczania", none},
      {"ffmenu", "&Dane", "&Sposób realizacji", none},
      {"ffmenu", "&Dane", "Prz&ydział czynności", none},
      {"ffmenu", "&Dane", "-", none},
      {"ffmenu", "&Dane", "&Kontola poprawności danych", QKeySequence(Qt::CTRL | Qt::Key_K)},
      {"ffmenu", "P&lan", nullptr, none},
      {"ffmenu", "P&omoc", "&Info", none},
      {"ffmenu", "P&omoc", "-", none},
      {"ffmenu", "P&omoc", "&Spis treści", none},
      {"ffmenu", "P&omoc", "&Wyszukaj", none},
      {"ffmenu", "P&omoc", "&Jak szukać?", none},
      {"ffmenu", "P&omoc", "-", none},
      {"ffmenu", "P&omoc", "&Kelto", none},

      {"ffplan", "&Pliki", "&Drukuj", none},
      {"ffplan", "&Pliki", "&Koniec", none},
      {"ffplan", "&Edycja", "&Wsad", QKeySequence(Qt::CTRL | Qt::Key_W)},
      {"ffplan", "&Edycja", "Programowanie &Automatu", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"ffplan", "&Edycja", "-", none},
      {"ffplan", "&Edycja", "&Dopisz przedmioty i sale", QKeySequence(Qt::Key_Insert)},
      {"ffplan", "&Edycja", "&Usuń przedmioty i sale", QKeySequence(Qt::Key_Delete)},
      {"ffplan", "&Edycja", "&Zmień sale", none},
      {"ffplan", "&Edycja", "-", none},
      {"ffplan", "&Edycja", "&Blokuj/Odblokuj oczko", QKeySequence(Qt::CTRL | Qt::Key_B)},
      {"ffplan", "&Edycja", "&Odblokuj wszystkie oczka", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"ffplan", "&Edycja", "Wstaw &zakaz wpisu", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"ffplan", "&Edycja", "-", none},
      {"ffplan", "&Edycja", "&Retuszuj oczko", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"ffplan", "&Edycja", "-", none},
      {"ffplan", "&Edycja", "&Cofnij wpisy", none},
      {"ffplan", "&Edycja", "&Przywróć wpisy", none},
      {"ffplan", "&Info", nullptr, none},
      {"ffplan", "Okna po&mocnicze", "1. Co robi sala?", none},
      {"ffplan", "Okna po&mocnicze", "2. Co robi oddział?", none},
      {"ffplan", "Okna po&mocnicze", "3. Co robi nauczyciel?", none},
      {"ffplan", "Okna po&mocnicze", "4. Szczegóły w oczku", none},
      {"ffplan", "Okna po&mocnicze", "5. Gdzie wpisać?", none},
      {"ffplan", "Okna po&mocnicze", "6. Plan dla nauczycieli", none},
      {"ffplan", "Okna po&mocnicze", "7. Plan dla sal", none},
      {"ffplan", "&Opcje", "&Modyfikuj", QKeySequence(Qt::CTRL | Qt::Key_M)},
      {"ffplan", "&Opcje", "Ustaw do pracy &nieautomatycznej", none},
      {"ffplan", "&Opcje", "Ustaw do pracy &automatycznej", none},
      {"ffplan", "&Co widać?", "Pokazuj nauczyciela", none},
      {"ffplan", "&Co widać?", "Pokazuj oddział", none},
      {"ffplan", "&Co widać?", "Pokazuj przedmiot", none},
      {"ffplan", "&Co widać?", "Pokazuj salę", none},
      {"ffplan", "&Co widać?", "-", none},
      {"ffplan", "&Co widać?", "Kolor nauczyciela", none},
      {"ffplan", "&Co widać?", "Kolor oddziału", none},
      {"ffplan", "&Co widać?", "Kolor przedmiotu", none},
      {"ffplan", "&Co widać?", "Kolor sali", none},
      {"ffplan", "&Co widać?", "&Bez kolorów", none},
  };
  // What each bar holds, read the way the expected table is written.
  std::vector<Item> seen;
  std::vector<std::string> texts;  // keeps the captions alive
  texts.reserve(200);
  const auto text = [&](const QString& s) {
    texts.push_back(s.toStdString());
    return texts.back().c_str();
  };
  for (QMainWindow* w : {static_cast<QMainWindow*>(ffmenu.get()), static_cast<QMainWindow*>(ffplan.get())}) {
    const char* window = w == ffmenu.get() ? "ffmenu" : "ffplan";
    for (QAction* top : w->menuBar()->actions()) {
      if (!top->menu()) {
        seen.push_back({window, text(top->text()), nullptr, top->shortcut()});
        continue;
      }
      for (QAction* a : top->menu()->actions())
        seen.push_back({window, text(top->text()), a->isSeparator() ? "-" : text(a->text()), a->shortcut()});
    }
  }
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    const Item& e = expected[i];
    SCOPED_TRACE(std::string(e.window) + " " + e.menu + " " + (e.item ? e.item : ""));
    EXPECT_STREQ(seen[i].window, e.window);
    EXPECT_STREQ(seen[i].menu, e.menu);
    if (e.item)
      EXPECT_STREQ(seen[i].item, e.item);
    else
      EXPECT_EQ(seen[i].item, nullptr) << "a menu where an item acts itself";
    EXPECT_EQ(seen[i].key, e.key);
  }
}

// Every data window, opened from the main window for the first time, takes
// the first key in its grid.
TEST_F(PlanInProgramTest, EveryDataWindowTakesTheFirstKeyInItsGrid) {
  GenerateSchool(SchoolProfile::small, 7);
  Prog->modified = 0;
  ffmenu->RefreshCommands();
  const struct {
    const char* name;
    QAction* item;
    QWidget* window;
    TCellEdi* grid;
  } cases[] = {
      {"Dni i godziny", ffmenu->MenuDni, ffdni, ffdni->CellEdi1},
      {"Nauczyciele", ffmenu->MenuNauczyciele, ffnaucz, ffnaucz->CellEdi1},
      {"Oddziały", ffmenu->MenuOddzialy, ffoddz, ffoddz->CellEdi1},
      {"Przedmioty", ffmenu->MenuPrzedmioty, ffprzedm, ffprzedm->CellEdi1},
      {"Izby", ffmenu->MenuIzby, ffsale, ffsale->CellEdi1},
      {"Program nauczania", ffmenu->MenuProg, ffprzydz, ffprzydz->CellEdi1},
      {"Sposób realizacji", ffmenu->MenuSposreal, ffspos, ffspos->CellEdi1},
      {"Przydział czynności", ffmenu->MenuPrzydz, ffprzydz, ffprzydz->CellEdi1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.item->isEnabled());
    c.item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window));
    const int row = c.grid->CurY();
    ASSERT_LT(row + 1, c.grid->Ily());
    // The key goes where the window system sends it: to the window's focus.
    QTest::keyClick(c.window->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(c.grid->CurY(), row + 1);
    c.window->close();
  }
}

}  // namespace
