#pragma once
// A list model of settings rows, each a map of role name to value, replaced in place: rows kept
// at the start and at the end stay (changed ones get dataChanged), and only the rows between
// them are removed and inserted. A view keeps its delegates, its scroll position and an open
// swipe pane across updates.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

class ProfileRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  /// `roles`: the names of the values of every row; `key`: the role that identifies a row.
  ProfileRows(QStringList roles, QString key, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(rows_.size()); }
  const QList<QVariantMap>& rows() const { return rows_; }
  void setRows(const QList<QVariantMap>& rows);

 signals:
  void countChanged();

 private:
  QStringList roles_;
  QString key_;
  QList<QVariantMap> rows_;
};
