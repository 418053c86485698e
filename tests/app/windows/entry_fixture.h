// The data windows' tests: the program as those windows see it (the kinds
// they report on closing), the windows created in the program's order, and
// modal dialogs answered by armed answers only.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "app/dialogs/fdodaj.h"
#include "app/windows/fdni.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fsale.h"
#include "app/windows/fzesp.h"
#include "data/archive.h"
#include "data/notify.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "support/school_fixture.h"

class EntryShell : public IProgramShell {
 public:
  std::vector<int> closed;
  void DataWindowClosed(TChange kind) override { closed.push_back(DataKindOf(kind)); }
  TColor DataWindowCellColour(TrailerWindow) const override { return kYellow; }
  IFileLayer& Files() override { return DefaultFileLayer(); }
  bool SaveDataFile() override { return true; }
};

class EntryWindowTest : public SchoolTest {
 protected:
  EntryShell shell;

  void SetUp() override {
    SchoolTest::SetUp();
    modal::Reset();
    modal::SetRequireAnswers(true);
    SetProgramShell(&shell);
    // In the program's order; the dialogs come after the windows.
    ffnaucz.Create();
    ffdni.Create();
    ffsale.Create();
    ffoddz.Create();
    ffprzedm.Create();
    fflistaa.Create();
    ffzesp.Create();
    ffdodaj.Create();
  }
  void TearDown() override {
    ffdodaj.Destroy();
    ffzesp.Destroy();
    fflistaa.Destroy();
    ffprzedm.Destroy();
    ffoddz.Destroy();
    ffsale.Destroy();
    ffdni.Destroy();
    ffnaucz.Destroy();
    SetProgramShell(nullptr);
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    modal::SetRequireAnswers(false);
    modal::Reset();
    SchoolTest::TearDown();
  }

  static void Show(QWidget* w) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
  }
  // The school saved and read back as a file is, the way the loader does it.
  static void SaveAndLoadBack() {
    const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
    TArchiveTrailer trailer;
    TEditScope load(TEditScope::Unmarked);
    ASSERT_TRUE(LoadArchive(image, kArchiveOwn, trailer));
    load.Changed(TChange::SchoolReplaced, TEditScope::Counted);
  }
};
