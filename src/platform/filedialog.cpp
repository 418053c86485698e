// A proxy over the file dialog's model that writes the date column again,
// and a date column wide enough for what it writes.
#include "platform/filedialog.h"

#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTime>
#include <QTreeView>
#include <algorithm>

namespace {
constexpr int kDateColumn = 3;  // name, size, type, date

class TLocalDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() == kDateColumn) {
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QDateTime when = files->lastModified(mapToSource(index));
        if (when.isValid()) return QLocale().toString(when, QLocale::ShortFormat);
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// The widest date and time the column writes: two-digit fields, every digit
// the font's widest, as a cell of the view lays it out.
int DateCellWidth(const QTreeView& view) {
  const QFontMetrics fm(view.font());
  QChar widest = QLatin1Char('0');
  for (char d = '1'; d <= '9'; ++d)
    if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
  QString text = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(22, 58)), QLocale::ShortFormat);
  for (QChar& c : text)
    if (c.isDigit()) c = widest;
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  option.fontMetrics = fm;
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = text;
  return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}
}  // namespace

void UseProgramLocale(QFileDialog& dialog) {
  dialog.setProxyModel(new TLocalDates(&dialog));
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  const int wanted = std::max(DateCellWidth(*view), header->sectionSizeHint(kDateColumn));
  if (header->sectionSize(kDateColumn) < wanted) header->resizeSection(kDateColumn, wanted);
}
