#pragma once
// The files tab's list: the task's files, or the search results while searching, with the
// selection, the name display and the priority and verify commands. A new task is taken in
// place (rows matched by file id), so the list keeps its scroll position and its delegates;
// search results change only when the search is recomputed.

#include "view/task/keyed_list_model.h"

#include "model/nas_type.h"
#include "model/task_model.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QSet>
#include <QVariant>

class TaskCtlProvider;

class TaskFilesModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  /// A TaskModel, or a shared pointer to one.
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
  Q_PROPERTY(bool searchMode READ searchMode NOTIFY modeChanged)
  Q_PROPERTY(bool shortNames READ shortNames NOTIFY modeChanged)
  Q_PROPERTY(QString searchText READ searchText NOTIFY modeChanged)
  Q_PROPERTY(int fileCount READ fileCount NOTIFY taskChanged)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
  Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY selectionChanged)
  Q_PROPERTY(QString selectAllIcon READ selectAllIcon NOTIFY selectionChanged)
  /// The task is gone from its server: no command is offered for it.
  Q_PROPERTY(bool gone READ gone WRITE setGone NOTIFY taskChanged)
  /// Neither aria2 servers nor a task that is gone take priorities or verification.
  Q_PROPERTY(bool commands READ commands NOTIFY taskChanged)
  /// The priorities the server offers (Priority values, highest first): qBittorrent has no low.
  Q_PROPERTY(QVariantList priorityLevels READ priorityLevels NOTIFY taskChanged)
  /// Downloads without an info hash take no taps on their rows.
  Q_PROPERTY(bool tappable READ tappable NOTIFY taskChanged)

 public:
  enum Role {
    FileIdRole = Qt::UserRole + 1,
    NameRole,
    FullNameRole,
    ProgressRole,
    ShowsBarRole,
    PriorityIconRole,
    PriorityColorRole,
    PriorityTextRole,
    CloudIconRole,
    DoneRole,
    SizeTextRole,
    IndexTextRole,
    SelectedRole,
  };

  explicit TaskFilesModel(QObject* parent = nullptr);
  TaskFilesModel(TaskCtlProvider* ctl, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QVariant task() const { return taskValue_; }
  void setTask(const QVariant& task);
  /// Takes the task's current files, the server's kind from the state object's server list.
  void setTaskModel(const TaskModel& task);
  void setServerType(NasType type);

  bool searchMode() const { return searchMode_; }
  bool shortNames() const { return shortNames_; }
  QString searchText() const { return searchText_; }
  int fileCount() const { return int(task_.files.size()); }
  int selectedCount() const { return int(selected_.size()); }
  QString selectAllLabel() const;
  QString selectAllIcon() const;
  bool gone() const { return gone_; }
  void setGone(bool gone);
  bool commands() const { return type_ != NasType::aria2 && !gone_; }
  QVariantList priorityLevels() const;
  bool tappable() const;
  const QList<qint64>& selectedIds() const { return selected_; }
  /// The files the list shows, in order.
  const QList<FileStatModel>& rows() const { return rows_; }

  Q_INVOKABLE void toggle(int row);
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void toggleShortNames();
  Q_INVOKABLE void enterSearch();
  Q_INVOKABLE void exitSearch();
  Q_INVOKABLE void setSearchText(const QString& text);
  /// The filter menu: {"extension", "count"} per extension of the task's files.
  Q_INVOKABLE QVariantList extensions() const;
  Q_INVOKABLE void chooseExtension(const QString& extension);
  /// The shown name of the row, for the clipboard.
  Q_INVOKABLE QString shownName(int row) const;
  Q_INVOKABLE QString fullName(int row) const;
  /// Sends the priority (the Priority value) of the selected files, then empties the selection;
  /// a level the server does not offer sends nothing.
  Q_INVOKABLE void choosePriority(int priority);
  Q_INVOKABLE void reverify();
  /// The copy notice of a long press: the shown name to the clipboard.
  Q_INVOKABLE void copyRow(int row);

 signals:
  void taskChanged();
  void modeChanged();
  void selectionChanged();

 private:
  void showRows(const QList<FileStatModel>& next);
  void setSelection(QList<qint64> ids);
  void refreshAll();

  QPointer<TaskCtlProvider> ctl_;
  QVariant taskValue_;
  TaskModel task_;
  NasType type_ = NasType::tr;
  bool gone_ = false;
  QList<FileStatModel> rows_;
  QList<qint64> selected_;
  QSet<qint64> selectedSet_;
  bool shortNames_ = true;
  bool searchMode_ = false;
  QString searchText_;
};
