#pragma once
// The task list page: its two app-bar modes, the select-all button and counter, the batch menu
// with its enabling, the body's choice and the add-task button.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class TaskCtlProvider;

class TaskListViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool editMode READ editMode NOTIFY changed)
  Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
  /// Icons of the filter summary line; empty: no summary.
  Q_PROPERTY(QStringList filterMarks READ filterMarks NOTIFY changed)
  Q_PROPERTY(bool showFilterButton READ showFilterButton NOTIFY changed)
  /// "empty" (no server configured), "disabled" (none enabled) or "tasks".
  Q_PROPERTY(QString body READ body NOTIFY changed)
  Q_PROPERTY(bool canAddTask READ canAddTask NOTIFY changed)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
  Q_PROPERTY(int allCount READ allCount NOTIFY changed)
  /// "3/57".
  Q_PROPERTY(QString counter READ counter NOTIFY changed)
  /// The select-all icon: "none", "all" or "partial".
  Q_PROPERTY(QString selectAllState READ selectAllState NOTIFY changed)
  /// One map per batch item, in menu order: {"action", "label", "icon", "iconColor", "enabled"}.
  Q_PROPERTY(QVariantList batchItems READ batchItems NOTIFY changed)

 public:
  explicit TaskListViewModel(QObject* parent = nullptr);
  TaskListViewModel(TaskCtlProvider* ctl, QObject* parent);

  bool editMode() const;
  QString listTitle() const;
  QStringList filterMarks() const;
  bool showFilterButton() const;
  QString body() const;
  bool canAddTask() const;
  int selectedCount() const;
  int allCount() const;
  QString counter() const;
  QString selectAllState() const;
  QVariantList batchItems() const;

  Q_INVOKABLE void toggleEditMode();
  Q_INVOKABLE void search(const QString& text);
  /// Toggles the shown group (a filter or a search is active) or every task.
  Q_INVOKABLE void selectAll();
  /// Runs the batch item of BatchAction `action`.
  Q_INVOKABLE void runBatch(int action);
  /// Opens the add-task sheet; a count above 0 is reported in a snack bar.
  Q_INVOKABLE void addTask();

 signals:
  void changed();

 private:
  /// Every property's value, in declaration order.
  QVariantList values() const;
  void stateChanged();

  TaskCtlProvider* ctl_;
  QVariantList shown_;
};
