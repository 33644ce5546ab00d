#pragma once
// A list model that takes each new list in place: rows are matched by key, so that removed rows
// are removed, new ones inserted, moved ones moved and changed ones reported, never a reset. Views
// keep their scroll position, open swipe panes and live delegates.

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <type_traits>

class KeyedListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

 protected:
  /// Makes `rows` equal to `next`; `keyOf` gives a row's key, and Row compares with ==.
  template <typename Row, typename KeyOf>
  void applyRows(QList<Row>& rows, const QList<Row>& next, KeyOf keyOf) {
    QSet<std::decay_t<decltype(keyOf(next.first()))>> keep;
    for (const Row& r : next) keep.insert(keyOf(r));
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
      if (keep.contains(keyOf(rows[i]))) continue;
      beginRemoveRows({}, int(i), int(i));
      rows.removeAt(i);
      endRemoveRows();
    }
    for (qsizetype i = 0; i < next.size(); ++i) {
      const auto key = keyOf(next[i]);
      qsizetype at = i;
      while (at < rows.size() && keyOf(rows[at]) != key) ++at;
      if (at == rows.size()) {
        beginInsertRows({}, int(i), int(i));
        rows.insert(i, next[i]);
        endInsertRows();
        continue;
      }
      if (at != i) {
        beginMoveRows({}, int(at), int(at), {}, int(i));
        rows.move(at, i);
        endMoveRows();
      }
      if (!(rows[i] == next[i])) {
        rows[i] = next[i];
        emit dataChanged(index(int(i)), index(int(i)));
      }
    }
  }
};
