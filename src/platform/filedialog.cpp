// A proxy over the file dialog's model that writes the date column again.
#include "platform/filedialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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
}  // namespace

void UseProgramLocale(QFileDialog& dialog) {
  dialog.setProxyModel(new TLocalDates(&dialog));
}
