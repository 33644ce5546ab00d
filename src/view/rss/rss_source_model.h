#pragma once
// The feed sources of the drawer, one row per source in the state object's order, and the rules
// of the source editor. Rows are changed in place as the state object notifies.

#include "data_model/rss.h"
#include "widget/in_place_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

class TaskCtlProvider;

class RssSourceModel : public InPlaceListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, UrlRole, EnabledRole };

  explicit RssSourceModel(QObject* parent = nullptr);
  RssSourceModel(TaskCtlProvider* ctl, QObject* parent);

  int count() const { return int(rows_.size()); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  Q_INVOKABLE void toggle(int row);
  /// Removes the source with this id, wherever the list has moved it since it was asked about.
  Q_INVOKABLE void remove(const QString& id);
  /// The editor's starting values of a row: id, title, url, remark; for -1 a new source with a
  /// fresh time-based id and empty fields.
  Q_INVOKABLE QVariantMap editorValues(int row) const;
  /// Whether the editor may save: title and address both non-empty (blanks count).
  Q_INVOKABLE static bool canSave(const QString& title, const QString& url);
  /// Puts the editor's answer (id, title, url, remark) in place or appends it, enabled.
  Q_INVOKABLE void save(const QVariantMap& values);

 signals:
  void countChanged();

 private:
  void refresh();

  TaskCtlProvider* ctl_;
  QList<Rss> rows_;
};
