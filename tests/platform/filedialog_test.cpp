// Qt's file dialog writes its dates in the program's locale, whatever the
// system's.
#include "platform/filedialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

class FileDialogDates : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  }
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_;
};

// The date column's text of the row named `name`, once the dialog's list has
// read the folder; empty when it never does.
QString DateShown(QFileDialog& dialog, const QString& name) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return QString();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
      if (model->index(r, 0, root).data().toString() == name) return model->index(r, 3, root).data().toString();
    }
    QTest::qWait(20);
  }
  return QString();
}

TEST_F(FileDialogDates, TheListWritesDatesInTheProgramsLocale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("szkola.tmr")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();  // the write would stamp the file after its time is set
  const QDateTime when(QDate(2026, 12, 16), QTime(9, 5));
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  file.close();

  QFileDialog dialog(nullptr, QStringLiteral("Otwórz"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  UseProgramLocale(dialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(dir.path());
  dialog.show();
  const QString shown = DateShown(dialog, QStringLiteral("szkola.tmr"));
  EXPECT_EQ(shown, QLocale().toString(when, QLocale::ShortFormat));
  EXPECT_FALSE(shown.contains(QStringLiteral("Dec")));
}

}  // namespace
