#pragma once
// The trackers / download servers tab for QML: the task's tracker entries, taken in place on
// every new task, and the tracker commands of Transmission and qBittorrent servers: reannounce,
// add, edit and remove, each through its sheet, with addresses holding the reserved "|"
// refused before anything is sent.

#include "view/task/keyed_list_model.h"

#include "model/nas_type.h"
#include "model/task_model.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class TaskCtlProvider;

/// How a tracker row shows its last announce: a green link while the tracker works; for
/// qBittorrent a sync icon and "Updating" while it is being contacted and a red broken link and
/// "Not working" when it fails; a broken link in the text colour (`color` empty) otherwise.
struct TrackerLink {
  QString icon;
  QString color;
  QString text;
};
TrackerLink trackerLink(NasType type, const TrackerModel& tracker);

class TaskTrackersModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
  /// A download without an info hash: the rows are its download servers.
  Q_PROPERTY(bool isHttp READ isHttp NOTIFY taskChanged)
  /// The task is gone from its server: no command is offered for it.
  Q_PROPERTY(bool gone READ gone WRITE setGone NOTIFY taskChanged)
  /// Reannounce, add and the long press: neither for aria2 servers nor for a task that is gone.
  Q_PROPERTY(bool commands READ commands NOTIFY taskChanged)

 public:
  enum Role {
    HostRole = Qt::UserRole + 1,
    AnnounceRole,
    ResultRole,
    CountRole,
    LinkIconRole,
    LinkColorRole,
    LinkTextRole,
  };
  using SheetOpener = std::function<void(const QString& sheet, const QVariantMap& props,
                                         std::function<void(std::optional<QVariant>)> answer)>;

  explicit TaskTrackersModel(QObject* parent = nullptr);
  TaskTrackersModel(TaskCtlProvider* ctl, QObject* parent);
  void setSheetOpener(SheetOpener opener) { openSheet_ = std::move(opener); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QVariant task() const { return taskValue_; }
  void setTask(const QVariant& task);
  void setTaskModel(const TaskModel& task);
  bool isHttp() const;
  bool gone() const { return gone_; }
  void setGone(bool gone);
  bool commands() const { return type_ != NasType::aria2 && !gone_; }

  Q_INVOKABLE void reannounce();
  /// Opens the tracker card in add mode.
  Q_INVOKABLE void add();
  /// The long press on a row: the tracker card for that tracker.
  Q_INVOKABLE void edit(int row);

 signals:
  void taskChanged();

 private:
  QPointer<TaskCtlProvider> ctl_;
  SheetOpener openSheet_;
  QVariant taskValue_;
  TaskModel task_;
  NasType type_ = NasType::tr;
  bool gone_ = false;
  QList<TrackerModel> rows_;
};
