/*
 * Mirrors one server's categories into rows for a view. A change of server or a notification from
 * the state object leads to refresh(), which fetches the list again and lets replaceRows() signal
 * just the rows that differ. A change of the current name leaves the rows alone and re-announces
 * one role.
 */
#include "widget/category_list_model.h"

#include "data/taskctl.h"
#include "index/state_container.h"

CategoryListModel::CategoryListModel(QObject* parent)
    : CategoryListModel(StateContainer::instance(), parent) {}

CategoryListModel::CategoryListModel(TaskCtlProvider* ctl, QObject* parent)
    : InPlaceListModel(parent), ctl_(ctl) {
  connect(ctl_, &TaskCtlProvider::changed, this, &CategoryListModel::refresh);
}

void CategoryListModel::setNasUuid(const QString& uuid) {
  if (uuid == nasUuid_) return;
  nasUuid_ = uuid;
  emit nasUuidChanged();
  refresh();
}

void CategoryListModel::setCurrent(const QString& name) {
  if (name == current_) return;
  current_ = name;
  emit currentChanged();
  // The guard matters because an empty list would give row -1 as the range's end. The whole range
  // is reported since both the old and the new current row change.
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(count() - 1), {IsCurrentRole});
}

QList<Category> CategoryListModel::serverCategories() const {
  if (nasUuid_.isEmpty()) return {};
  for (const NasModel& nas : ctl_->nasList) {
    // A server without tmp lists nothing, just as an unknown uuid does.
    if (nas.uuid == nasUuid_) return nas.tmp ? nas.tmp->categories : QList<Category>();
  }
  return {};
}

void CategoryListModel::refresh() {
  if (replaceRows(rows_, serverCategories())) emit countChanged();
}

int CategoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const Category& c = rows_[index.row()];
  switch (role) {
    case NameRole:
      return c.name;
    case SavePathRole:
      return c.savePath;
    case IsCurrentRole:
      return c.name == current_;
    default:
      return {};
  }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const {
  return {{NameRole, "name"}, {SavePathRole, "savePath"}, {IsCurrentRole, "isCurrent"}};
}
