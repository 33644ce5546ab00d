#pragma once
// The entries of one page of the filter and sort sheet.

#include "view/task/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>

struct FilterEntry {
  /// What a tap changes: a status name, a member text, or the sort entry's position.
  QString key;
  QString title;
  QString icon;
  /// A colour name ("#FF9800"); empty: the theme's primary colour.
  QString iconColor;
  bool ticked = false;
  /// Sort entries: the direction arrow shows, and points up.
  bool arrowShown = false;
  bool arrowUp = false;

  bool operator==(const FilterEntry&) const = default;
};

class FilterEntryModel : public KeyedListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    TitleRole,
    IconRole,
    IconColorRole,
    TickedRole,
    ArrowShownRole,
    ArrowUpRole
  };

  using KeyedListModel::KeyedListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void apply(const QList<FilterEntry>& entries);
  const QList<FilterEntry>& entries() const { return rows_; }

 private:
  QList<FilterEntry> rows_;
};
