// Qt's file dialog writes its dates in the program's locale, whatever the
// system's, in a column that holds them whole.
#include "platform/filedialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QStyleOptionViewItem>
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

// The date cell of the row named `name`, once the dialog's list has read the
// folder; invalid when it never does.
QModelIndex DateCell(QFileDialog& dialog, const QString& name) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return QModelIndex();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
      if (model->index(r, 0, root).data().toString() == name) return model->index(r, 3, root);
    }
    QTest::qWait(20);
  }
  return QModelIndex();
}

QString DateShown(QFileDialog& dialog, const QString& name) {
  return DateCell(dialog, name).data().toString();
}

// A file in the folder, last changed then.
void MakeFile(const QString& path, const QDateTime& when) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();  // the write would stamp the file after its time is set
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST_F(FileDialogDates, TheListWritesDatesInTheProgramsLocale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime when(QDate(2026, 12, 16), QTime(9, 5));
  MakeFile(dir.filePath(QStringLiteral("szkola.tmr")), when);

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

// The date column holds a date and time whole, with the widest digits and
// the other columns narrowed: the cell's text is not elided.
TEST_F(FileDialogDates, TheDateColumnHoldsTheWholeDateAndTime) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime when(QDate(2026, 12, 28), QTime(20, 58));
  MakeFile(dir.filePath(QStringLiteral("szkola.tmr")), when);

  QFileDialog dialog(nullptr, QStringLiteral("Otwórz"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  // As Qt sizes the column for its own format, whatever a settings file
  // last kept of it.
  view->header()->resizeSection(3, view->fontMetrics().horizontalAdvance(QStringLiteral("10/29/81 02:02PM")));
  UseProgramLocale(dialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(dir.path());
  dialog.resize(640, 420);
  dialog.show();
  const QModelIndex date = DateCell(dialog, QStringLiteral("szkola.tmr"));
  ASSERT_TRUE(date.isValid());
  for (int column = 0; column < 3; ++column) view->header()->resizeSection(column, 40);
  QTest::qWait(20);

  QStyleOptionViewItem option;
  option.initFrom(view);
  option.font = view->font();
  option.fontMetrics = view->fontMetrics();
  const int needed = view->itemDelegateForIndex(date)->sizeHint(option, date).width();
  EXPECT_GE(view->header()->sectionSize(3), needed) << date.data().toString().toStdString();
  EXPECT_EQ(date.data().toString(), QLocale().toString(when, QLocale::ShortFormat));
}

}  // namespace
