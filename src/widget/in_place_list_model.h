#pragma once
// A list model that takes each new list in place, row by row: rows past the new end are removed,
// rows that differ are reported changed, and new rows are appended; never a reset, so views keep
// their delegates and scroll position.

#include <QAbstractListModel>
#include <QList>
#include <algorithm>

class InPlaceListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

 protected:
  /// Makes `rows` equal to `next` (Row compares with ==); answers whether the number of rows
  /// changed.
  template <typename Row>
  bool replaceRows(QList<Row>& rows, const QList<Row>& next) {
    const int before = int(rows.size());
    const int after = int(next.size());
    if (after < before) {
      beginRemoveRows({}, after, before - 1);
      rows.resize(after);
      endRemoveRows();
    }
    for (int row = 0; row < std::min(before, after); ++row) {
      if (rows[row] == next[row]) continue;
      rows[row] = next[row];
      emit dataChanged(index(row), index(row));
    }
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      rows.append(next.mid(before));
      endInsertRows();
    }
    return after != before;
  }
};
