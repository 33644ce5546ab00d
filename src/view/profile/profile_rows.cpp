/*
 * Holds rows of named values for a view and numbers their roles from Qt::UserRole in the order of
 * the names. setRows turns a new list into at most one removal and one insertion, then reports
 * changed rows.
 */
#include "profile_rows.h"

ProfileRows::ProfileRows(QStringList roles, QString key, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)), key_(std::move(key)) {}

int ProfileRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ProfileRows::data(const QModelIndex& index, int role) const {
  const int r = index.row();
  // Built-in roles below Qt::UserRole come out negative and get an empty value.
  const int name = role - Qt::UserRole;
  if (r < 0 || r >= rows_.size() || name < 0 || name >= roles_.size()) return {};
  return rows_[r].value(roles_[name]);
}

QHash<int, QByteArray> ProfileRows::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i].toUtf8());
  return names;
}

void ProfileRows::setRows(const QList<QVariantMap>& next) {
  const auto sameKey = [this](const QVariantMap& a, const QVariantMap& b) {
    return a.value(key_) == b.value(key_);
  };
  const qsizetype before = rows_.size();
  qsizetype head = 0;
  while (head < before && head < next.size() && sameKey(rows_[head], next[head])) ++head;
  qsizetype tail = 0;
  // Rows already counted in head are excluded, so none counts twice: from [a, a] to [a], head is 1
  // and tail 0, and one row is removed.
  while (tail < before - head && tail < next.size() - head &&
         sameKey(rows_[before - 1 - tail], next[next.size() - 1 - tail]))
    ++tail;

  // From keys [a, b, c] to [a, d, c], head and tail are both 1: b goes, then d comes in.
  if (before - head - tail > 0) {
    beginRemoveRows({}, int(head), int(before - tail - 1));
    rows_.remove(head, before - head - tail);
    endRemoveRows();
  }
  if (next.size() - head - tail > 0) {
    beginInsertRows({}, int(head), int(next.size() - tail - 1));
    rows_.insert(head, next.size() - head - tail, QVariantMap());
    // Filled before endInsertRows, so views never read the blank maps.
    for (qsizetype i = head; i < next.size() - tail; ++i) rows_[i] = next[i];
    endInsertRows();
  }
  // Both lists now have equal length, and freshly inserted rows already match.
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    if (rows_[i] == next[i]) continue;
    rows_[i] = next[i];
    emit dataChanged(index(int(i)), index(int(i)));
  }
  if (rows_.size() != before) emit countChanged();
}
