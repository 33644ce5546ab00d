#pragma once
// The list items of a task: trackers, peers, files, and a server's categories.

#include "data_model/json_read.h"
#include "model/torrent_status.h"

#include <QString>

struct TrackerModel {
  QString announce;
  qint64 announceState = 0;
  qint64 downloadCount = 0;
  bool lastAnnounceSucceeded = false;
  QString host;
  qint64 id = 0;
  qint64 lastAnnouncePeerCount = 0;
  QString lastAnnounceResult;
  qint64 leecherCount = 0;
  qint64 seederCount = 0;
  qint64 tier = 0;

  Json toJson() const;
  /// Reads one element of Transmission's "trackerStats"; every key is required.
  static TrackerModel fromJson(const Json& json);
  bool operator==(const TrackerModel&) const = default;
};

struct PeerModel {
  QString address;
  QString clientName;
  QString flagStr;
  bool isDownloadingFrom = false;
  bool isUTP = false;
  bool isUploadingTo = false;
  qint64 port = 0;
  double progress = 0.0;
  qint64 rateToClient = 0;
  qint64 rateToPeer = 0;

  Json toJson() const;
  /// Reads one element of Transmission's "peers"; every key is required.
  static PeerModel fromJson(const Json& json);
  bool operator==(const PeerModel&) const = default;
};

struct FileStatModel {
  qint64 id = 0;
  QString name;
  double progress = 0.0;
  qint64 size = 0;
  Priority priority = Priority::normal;

  /// "priority" holds the value's name.
  Json toJson() const;
  bool operator==(const FileStatModel&) const = default;
};

struct Category {
  QString name;
  QString savePath;

  Json toJson() const;
  bool operator==(const Category&) const = default;
};
