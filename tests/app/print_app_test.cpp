// Printing in the program: the PDF file dialog of the print dialog opens in
// the folder of the school file the program has open.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app_fixture.h"
#include "grid/windows/celledi.h"
#include "grid/windows/fdruk.h"

namespace {

class PrintAppTest : public AppTest {};

TEST_F(PrintAppTest, PdfFileDialogOpensInTheSchoolFilesFolder) {
  ASSERT_TRUE(ffdruk->SharedPrinter().ToFile()) << "this machine has a print queue";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("szkola")));
  fplosa->saveFileName = Path("szkola/plan.tmr");
  ASSERT_TRUE(fplosa->Save());
  fplosa->openFileName1 = fplosa->saveFileName;
  ASSERT_TRUE(fplosa->Load(kArchiveOwn));

  QString folder;
  modal::Arm([](QDialog& d) {
    auto* dlg = qobject_cast<Tffdruk*>(&d);
    EXPECT_NE(dlg, nullptr) << "expected the print dialog";
    if (!dlg) return int(QDialog::Rejected);
    dlg->Button1->click();  // asks for the file, declined
    dlg->Button2->click();
    return d.result();
  });
  modal::Arm([&folder](QDialog& d) {
    auto* fd = qobject_cast<QFileDialog*>(&d);
    EXPECT_NE(fd, nullptr) << "expected the file dialog";
    if (fd) folder = fd->directory().absolutePath();
    return int(QDialog::Rejected);
  });
  TCellEdi grid;
  PrintGrid(grid, "Kelto");
  EXPECT_EQ(folder.toStdString(), QFileInfo(Path("szkola")).absoluteFilePath().toStdString());
  EXPECT_TRUE(errors.shown.empty());
}

}  // namespace
