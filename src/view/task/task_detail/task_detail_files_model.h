#pragma once
// The files of the detail screen's task as a list model, updated in place on every reply: rows
// that changed get dataChanged, rows beyond the new count are removed and new ones appended,
// so the view keeps its scroll position and its delegates.

#include "model/task_items.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

class TaskDetailFilesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the detail screen's view-model")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, NameRole, SizeTextRole, ProgressRole, PriorityRole };

  explicit TaskDetailFilesModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(files_.size()); }

  /// Applies a new file list in place.
  void setFiles(const QList<FileStatModel>& files);

 signals:
  void countChanged();

 private:
  QList<FileStatModel> files_;
};
