/*
 * Serves filter entries to QML, one role per field, and hands each new list to the keyed diff, so
 * rows that did not change send no signal.
 */
#include "view/task/filter_entry_model.h"

int FilterEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant FilterEntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const FilterEntry& e = rows_.at(index.row());
  switch (role) {
    case KeyRole:
      return e.key;
    case TitleRole:
      return e.title;
    case IconRole:
      return e.icon;
    case IconColorRole:
      return e.iconColor;
    case TickedRole:
      return e.ticked;
    case ArrowShownRole:
      return e.arrowShown;
    case ArrowUpRole:
      return e.arrowUp;
    default:
      return {};
  }
}

QHash<int, QByteArray> FilterEntryModel::roleNames() const {
  return {{KeyRole, "key"},        {TitleRole, "title"},
          {IconRole, "iconName"},  {IconColorRole, "iconColor"},
          {TickedRole, "ticked"},  {ArrowShownRole, "arrowShown"},
          {ArrowUpRole, "arrowUp"}};
}

// The key alone identifies a row, so a new title or tick updates the row where it stands. Keys
// must be distinct within a list, because the diff drops a row only when its key is gone.
void FilterEntryModel::apply(const QList<FilterEntry>& entries) {
  applyRows(rows_, entries, [](const FilterEntry& e) { return e.key; });
}
