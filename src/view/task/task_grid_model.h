#pragma once
// The task grid's list: one row per task of the grid's source list (the search results in edit
// mode once a search began, else the shown list), keyed by server uuid and task id. Each rebuild
// of the shown list is applied in place: rows that stay keep their place, changed rows get
// dataChanged for the roles that changed, new and gone rows are inserted and removed, a new
// order is moves. Texts are worked out when a role is read, and rows are told apart by their
// records first (a record that did not change is the same object), so a rebuild costs a walk of
// the record pointers and work in proportion to the rows that changed.

#include "data/taskctl.h"
#include "task_grid_rules.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <vector>

class TaskGridModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  /// The tasks of all enabled servers before filter and search (placeholders choose by it).
  Q_PROPERTY(int allCount READ allCount NOTIFY countChanged)
  /// What stands in for an empty grid: "filtered" (tasks exist, none passes the filter),
  /// "waiting" (no task yet), or "" (cards, or a search in edit mode that found nothing).
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY countChanged)

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    NasUuidRole,
    TitleRole,
    HasMatchRole,
    BackdropRole,
    StatusIconRole,
    StatusLabelRole,
    StatusColorRole,
    AlertColorRole,
    ActivityColorRole,
    StripeColorRole,
    ProgressRole,
    ShowProgressRole,
    SizeTextRole,
    ReseedRole,
    DlSpeedRole,
    HasUploadRole,
    UploadTextRole,
    UpSpeedRole,
    SavePathRole,
    ServerTitleRole,
    CategoryRole,
    TagsRole,
    TrackersRole,
    ErrorRole,
    AddedRole,
    EtaRole,
    SelectedRole,
    /// "start", "pause" or "": what the start-or-pause action offers (TaskGrid::startOrPause).
    StartOrPauseRole,
  };

  explicit TaskGridModel(QObject* parent = nullptr);
  TaskGridModel(TaskCtlProvider* ctl, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(rows_.size()); }
  int allCount() const;
  QString placeholder() const { return placeholder_; }
  /// The row of the task with `key`, or -1.
  int rowOf(const QString& key) const;
  QString keyAt(int row) const;
  TaskPtr taskAt(int row) const;
  /// A first guess of the card's height at `width`, from which lines it has; the view measures it.
  double estimatedHeight(int row, double width) const;
  /// Whether the server's polls fail: its cards show what it sent last. Kept per server, so an
  /// outage changes no row.
  bool serverFailing(const QString& nasUuid) const { return failingServers_.contains(nasUuid); }

  /// Applies the state object's current source list and display settings; returns at once when
  /// neither changed since the last refresh.
  void refresh();

  static QString keyOf(const TaskModel& task);

 signals:
  void countChanged();
  /// A refresh was applied (after all row signals of it).
  void refreshed();
  /// Edit mode changed: every card is made afresh.
  void editModeChanged();
  /// A server's polls began to fail or delivered again.
  void serverHealthChanged();
  /// A refresh listed the results of another search or filter (after its row signals): the
  /// view shows them from the top.
  void queryChanged();

 private:
  struct Row {
    QString key;
    TaskPtr task;
    /// The movie match shown with the task when the row was made.
    std::shared_ptr<const TMDBTask> tmdb;
    bool selected = false;
    /// The row's place in rowOfSlot_, kept for the life of the row.
    int slot = -1;
  };
  /// What every card reads besides its task.
  struct Display {
    bool editMode = false;
    bool showCategory = false;
    bool showTag = false;
    bool showTracker = false;
    bool showError = false;
    QHash<QString, QString> serverTitles;
    QHash<QString, NasType> serverTypes;
    bool operator==(const Display&) const = default;
  };

  /// What the rows were last made from, to tell a notification that changed none of it.
  struct Seen {
    quint64 revision = ~quint64(0);
    const void* source = nullptr;
    qsizetype size = -1;
    qsizetype all = -1;
    OrderedMap<QString, QStringList> selection;
    bool operator==(const Seen&) const = default;
  };

  /// What a refresh makes rows from besides their records.
  struct Making {
    /// The selection or the movie matches differ from those the rows were made with: every
    /// row is made again, else only those with a new record.
    bool selectionChanged = false;
    bool matchesChanged = false;
    /// The selected keys per server, gathered when first needed.
    std::optional<QHash<QString, QSet<QString>>> selected;
  };

  const QList<TaskPtr>& sourceList() const;
  Seen currentSeen() const;
  /// New records of shown tasks, in their rows (TaskCtlProvider::shownTasksReplaced).
  void replaceTasks(const QList<TaskPtr>& tasks);
  Display currentDisplay() const;
  bool isSelected(const TaskModel& task, Making& making) const;
  /// The row of `task` as this refresh makes it (its key and slot are the row's own).
  Row rowFor(const TaskPtr& task, Making& making) const;
  /// Whether `row` is as this refresh would make it for `task`.
  static bool madeAlike(const Row& row, const TaskPtr& task, const Making& making) {
    return row.task == task && !making.selectionChanged && !making.matchesChanged;
  }
  /// The roles that read differently in `after`, one bit per role from KeyRole on.
  using RoleSet = quint64;
  RoleSet changedRoles(const Row& before, const Row& after) const;
  static QList<int> rolesOf(RoleSet set);
  /// Takes `next` into row `i` of the rows in place, and reports its changed roles, joined with
  /// those of the rows before it that changed alike into one range. Returns whether it changed.
  bool updateRow(int i, Row&& next);
  /// Takes the record, movie match and selection of `made` into `row`.
  void takeMade(Row& row, Row&& made);
  /// Reports the range of rows changed alike, if any.
  void flushChanged();
  /// Applies `source` when it holds the same tasks in the same order; false otherwise.
  bool updateInOrder(const QList<TaskPtr>& source, Making& making);
  void applyRows(const QList<TaskPtr>& source, Making& making);
  /// Makes the rows anew in one reset: `slotOf` holds each listed task's slot, or kNew with its
  /// key in `freshKeys`, or kRepeated; `listed` marks the slots that stay.
  void resetRows(const QList<TaskPtr>& source, const std::vector<int>& slotOf,
                 const std::vector<char>& listed, std::vector<QString>& freshKeys, Making& making);
  /// Removes the rows whose slot `listed` does not mark.
  void removeGone(const std::vector<char>& listed);
  /// Puts the rows into the order of `targets`, their places in the new list.
  void placeInOrder(std::vector<qsizetype>& targets);
  void moveRow(qsizetype from, qsizetype to, std::vector<qsizetype>& targets,
               std::vector<qsizetype>& rowOfTarget);
  const QStringList& trackerNamesOf(const Row& row) const;
  /// Gives `row` a slot and makes it findable by its key and record.
  void adopt(Row& row);
  void release(const Row& row);
  /// Makes rowOfSlot_ follow the rows' places, when they moved since.
  void indexRows() const;
  void updateServerHealth();

  QPointer<TaskCtlProvider> ctl_;
  std::vector<Row> rows_;
  /// Each row's slot by its key and by its record; a slot stays with its row while it moves.
  QHash<QString, int> slotOfKey_;
  QHash<const TaskModel*, int> slotOfTask_;
  /// Whether slotOfTask_ holds every row's record.
  bool recordsIndexed_ = true;
  mutable std::vector<int> rowOfSlot_;
  mutable bool rowsIndexed_ = true;
  std::vector<int> freeSlots_;
  /// The movie matches the rows were made with.
  QHash<QString, std::shared_ptr<const TMDBTask>> matches_;
  /// Rows [changedFrom_, changedTo_] changed in the roles changedSet_, not reported yet.
  int changedFrom_ = -1;
  int changedTo_ = -1;
  RoleSet changedSet_ = 0;
  Display display_;
  std::optional<TaskGrid::ResultsQuery> query_;
  Seen seen_;
  int allCount_ = 0;
  QString placeholder_ = QStringLiteral("waiting");
  QSet<QString> failingServers_;
  /// Display names of each card's trackers, worked out once while its task announces to the same
  /// trackers (a new alias shows on a new card).
  mutable QHash<QString, QStringList> trackerNames_;
};
