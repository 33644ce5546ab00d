#pragma once
// One task of any kind of server.

#include "model/task_items.h"
#include "model/task_parts.h"
#include "model/torrent_status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

struct TMDBTask;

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
  std::optional<LimitModel> limitModel;
  MsgModel msgModel;
  /// The movie match attached when the shown list is built; not part of the map form.
  std::shared_ptr<const TMDBTask> tmdb;
  bool isFuZhong = false;

  Json toJson() const;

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
  /// The copy has no movie match.
  TaskModel copyWith(const Changes& changes) const;
  TaskModel copyWith() const { return copyWith(Changes()); }
};
