#pragma once
// The categories the category card offers: the given server's categories in their order, read
// again whenever the state object notifies, so a list that changes while the card is open shows
// at once. Rows are changed in place.

#include "model/task_items.h"
#include "widget/in_place_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QList>

class TaskCtlProvider;

class CategoryListModel : public InPlaceListModel {
  Q_OBJECT
  QML_ELEMENT
  /// The server whose categories are listed; empty for none.
  Q_PROPERTY(QString nasUuid READ nasUuid WRITE setNasUuid NOTIFY nasUuidChanged)
  /// The task's current category; its row is emphasised.
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { NameRole = Qt::UserRole + 1, SavePathRole, IsCurrentRole };

  explicit CategoryListModel(QObject* parent = nullptr);
  CategoryListModel(TaskCtlProvider* ctl, QObject* parent);

  QString nasUuid() const { return nasUuid_; }
  void setNasUuid(const QString& uuid);
  QString current() const { return current_; }
  void setCurrent(const QString& name);
  int count() const { return int(rows_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void nasUuidChanged();
  void currentChanged();
  void countChanged();

 private:
  QList<Category> serverCategories() const;
  void refresh();

  TaskCtlProvider* ctl_;
  QString nasUuid_;
  QString current_;
  QList<Category> rows_;
};
