#pragma once
// One task of any kind of server.

#include "model/heap_optional.h"
#include "model/task_items.h"
#include "model/task_parts.h"
#include "model/torrent_status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

/// The identity commands send to the server: the Transmission id, or a hash or gid text.
using TaskId = std::variant<qint64, QString>;

Json taskIdJson(const TaskId& id);
QString taskIdText(const TaskId& id);

struct TaskModel {
  TaskId uuid = QString();
  QString hash;
  qint64 id = -1;
  QString gid = QStringLiteral("nogid");
  QString nasUUID;
  QString title;
  TorrentStatus status = TorrentStatus::unknown;
  qint64 priority = 0;
  SizeModel sizeModel;
  FileModel fileModel;
  QList<TrackerModel> trackers;
  QStringList tags;
  QList<FileStatModel> files;
  QList<PeerModel> peers;
  QString category;
  DateModel dateModel;
  std::optional<QString> magentUri;
  RatioModel ratioModel;
  SpeedModel speedModel;
  /// Only a detail reply has a task's limits.
  HeapOptional<LimitModel> limitModel;
  MsgModel msgModel;
  bool isFuZhong = false;

  Json toJson() const;
  bool operator==(const TaskModel&) const = default;

  struct Changes {
    std::optional<QString> category = {};
    std::optional<DateModel> dateModel = {};
    std::optional<FileModel> fileModel = {};
    std::optional<QList<FileStatModel>> files = {};
    std::optional<LimitModel> limitModel = {};
    std::optional<QString> magentUri = {};
    std::optional<QList<PeerModel>> peers = {};
    std::optional<qint64> priority = {};
    std::optional<RatioModel> ratioModel = {};
    std::optional<SizeModel> sizeModel = {};
    std::optional<SpeedModel> speedModel = {};
    std::optional<TorrentStatus> status = {};
    std::optional<QStringList> tags = {};
    std::optional<QString> title = {};
    std::optional<QList<TrackerModel>> trackers = {};
  };
  /// A copy with the given replacements; lists not replaced are shared with this task.
  TaskModel copyWith(const Changes& changes) const;
  TaskModel copyWith() const { return copyWith(Changes()); }
};

/// A task record as the lists hold it. A record is never changed once made: a worker and the
/// interface thread share the records of a list, and a task that changes gets a new record.
/// The movie match shown with a task is kept beside it by the state object.
using TaskPtr = std::shared_ptr<const TaskModel>;
