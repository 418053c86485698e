// A fresh school, engine and plan window for every plan window test, the
// modal windows answered through the modal seam, and small readers of what
// the window shows and what the records hold.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <set>
#include <vector>

#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "engine/windows/fplopcje.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "engine/wsad.h"
#include "grid/windows/celledi.h"
#include "plan/fplan.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shell.h"
#include "support/program_state.h"
#include "support/school_builder.h"
#include "support/school_fixture.h"

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Records what the grid was asked to repaint and passes it on.
class RepaintSpy : public IGridView {
 public:
  explicit RepaintSpy(TCellEdi& grid) : grid_(grid) { grid_.AttachView(this); }
  ~RepaintSpy() override { grid_.AttachView(&grid_); }
  std::vector<TGridRect> ranges;
  int wholeGrid = 0;

  void Clear() {
    ranges.clear();
    wholeGrid = 0;
  }
  // Whether grid cell (col, row) was asked to repaint.
  bool Covers(int col, int row) const {
    if (wholeGrid) return true;
    for (const TGridRect& r : ranges)
      if (r.Contains(col, row)) return true;
    return false;
  }
  void InvalidateRange(const TGridRect& cells) override {
    ranges.push_back(cells);
    grid_.InvalidateRange(cells);
  }
  void InvalidateGrid() override {
    ++wholeGrid;
    grid_.InvalidateGrid();
  }
  void GeometryChanged() override { grid_.GeometryChanged(); }
  void CurrentChanged() override { grid_.CurrentChanged(); }
  bool Showing() const override { return grid_.Showing(); }

 private:
  TCellEdi& grid_;
};

// The program as the plan window sees it: the main window's DataChanged and
// the data windows' cell colours.
class TestShell : public IProgramShell {
 public:
  std::vector<int> closed;                          // the kinds told to DataChanged
  std::function<TColor(TrailerWindow)> cellColour;  // unset: a new grid's own, yellow
  void DataWindowClosed(TChange kind) override { closed.push_back(DataKindOf(kind)); }
  TColor DataWindowCellColour(TrailerWindow w) const override { return cellColour ? cellColour(w) : kYellow; }
  IFileLayer& Files() override { return DefaultFileLayer(); }
  int saves = 0;  // the save command's runs; each succeeds
  bool SaveDataFile() override {
    ++saves;
    return true;
  }
};

class PlanWindowTest : public ::testing::Test {
 protected:
  ErrorRecorder errors;
  TestShell shell;
  Tffplan* plan = nullptr;
  TCellEdi* grid = nullptr;
  int syncs = 0;  // the auxiliary windows' follows
  std::vector<int>& dataChanged = shell.closed;

  void SetUp() override {
    SetErrorReporter(&errors);
    ResetProgramState();
    PlanSettings.ManualPreset();
    modal::Reset();
    modal::SetRequireAnswers(true);
    SetProgramShell(&shell);
    // The plan window and the dialogs it opens, in the program's order.
    plan = &ffplan.Create();
    ffplopcj.Create();
    fflistab.Create();
    fflistac = fflistab->rooms;
    ListaWariantow.SetChooser(fflistab);
    ffwsad.Create();
    ffpodwsad = ffwsad->Picker;
    grid = plan->CellEdi1;
    plan->onSyncAuxiliaryWindows = [this] { ++syncs; };
  }
  void TearDown() override {
    ffwsad.Destroy();
    fflistab.Destroy();
    ffplopcj.Destroy();
    ffplan.Destroy();
    SetProgramShell(nullptr);
    EXPECT_EQ(modal::Pending(), 0);
    EXPECT_EQ(modal::UnansweredCount(), 0);
    modal::SetRequireAnswers(false);
    modal::Reset();
    EndProgramState();
    SetErrorReporter(nullptr);
  }

  // Two days of four hours; 1a learns Matematyka (2 h, Kowalski) and Fizyka
  // (1 h, Nowak), 1b Matematyka (1 h, Kowalski); rooms 101 and 102.
  static void SmallSchool() {
    SchoolBuilder()
        .Period(2, 4)
        .HourLabels(0, {"8:00", "8:55", "9:50", "10:45"})
        .HourLabels(1, {"8:00", "8:55", "9:50", "10:45"})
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
  }

  void Open() {
    ASSERT_TRUE(plan->ShowPlan());
    plan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(plan));
    QApplication::processEvents();
  }
  // Selects the class cells of classes c1..c2 at slots s1..s2; the cursor
  // ends on the last one, as a drag would leave it.
  void Select(int c1, int s1, int c2, int s2) {
    grid->SetSelection({c1 + 1, s1 + 1, c2 + 1, s2 + 1});
    QApplication::processEvents();
  }
  void Automatic() { plan->CheckBox1->setChecked(true); }
  void Manual() { plan->CheckBox1->setChecked(false); }

  // The strips of data cell (x, y) as the window fills them.
  std::vector<QString> Strips(int x, int y, TColor* colour = nullptr) const {
    TTekstOczka cell(grid->OczkoKolor(), grid->DefaultJust());
    plan->CellEdi1Oczko(x, y, cell);
    if (colour) *colour = cell.Color;
    std::vector<QString> out;
    for (int i = 0; i < cell.Count; ++i) out.push_back(ToQ(cell.Text[size_t(i)]));
    return out;
  }
  QString Copied(int x, int y) const {
    AnsiString t;
    plan->CellEdi1OczkoToClipboard(x, y, t);
    return ToQ(t);
  }

  // What the records hold at a slot.
  static std::vector<uint8_t> SubjectsOf(uint8_t cls, uint32_t slot) {
    return (*Oddzialy)[cls].subjects[slot].items.data;
  }
  static std::vector<uint8_t> RoomsOf(uint8_t cls, uint32_t slot) {
    return (*Oddzialy)[cls].rooms[slot].items.data;
  }
  static std::vector<uint8_t> ClassesOfTeacher(uint8_t t, uint32_t slot) {
    return (*Nauczle)[t].dysp[slot].items.data;
  }
  static std::vector<uint8_t> ClassesInRoom(uint8_t r, uint32_t slot) {
    return (*Sale)[r].dysp[slot].items.data;
  }
  static size_t LessonsPlaced() {
    size_t n = 0;
    for (const TOddz& k : Oddzialy->items)
      for (const TPozycjaDysp& p : k.subjects.slots) n += p.items.Size();
    return n;
  }

  // The variant list's row of a subject, by the name it shows.
  static int RowOfSubject(Tfflistab& w, const char* name) {
    for (uint32_t y = 0; y < ListaWariantow.Count(); ++y) {
      TTekstOczka cell(0, Lewo);
      w.CellEdi1Oczko(3, int(y), cell);
      if (ToQ(cell.Text[0]) == U(name)) return int(y);
    }
    ADD_FAILURE() << "no row for " << name;
    return 0;
  }
  static int RoomRowOf(const char* name) {
    for (int y = 0; y < fflistac->CellEdi1->Ily(); ++y) {
      TTekstOczka cell(0, Lewo);
      fflistac->CellEdi1Oczko(0, y, cell);
      if (ToQ(cell.Text[0]) == U(name)) return y;
    }
    ADD_FAILURE() << "no room " << name;
    return 0;
  }
  // Arms the next variant choice: the row of `subject` with room `room`
  // (nullptr when rooms are not wanted), then "Wpisz".
  static void ArmChoice(const char* subject, const char* room) {
    modal::Arm([subject, room](QDialog& d) {
      auto& w = static_cast<Tfflistab&>(d);
      w.CellEdi1->SetCurY(RowOfSubject(w, subject));
      QApplication::processEvents();  // the rooms follow the cursor row
      if (room) fflistac->CellEdi1->SetCurY(RoomRowOf(room));
      w.Button1->click();
      EXPECT_FALSE(w.isVisible()) << "the choice was refused";
      return d.result();
    });
  }
  static void ArmCancel() {
    modal::Arm([](QDialog& d) {
      static_cast<Tfflistab&>(d).Button2->click();
      return d.result();
    });
  }
};
