#pragma once
// The protocol client for aria2 daemons: JSON-RPC 2.0 posted to "/jsonrpc" under the server's URL,
// the secret first in every call; operations on several tasks go as one batch, the task list and
// a task's details as one "system.multicall" each.

#include "isolate/downloader/downloader.h"
#include "model/torrent_status.h"

class Aria2 : public Downloader {
  Q_OBJECT

 public:
  NasType kind() const override { return NasType::aria2; }

  void login(Done done) override;
  void getNasData(Done done) override;
  void getNasSpeedData(Done done) override;
  void getTorrentList(Done done) override;
  void getTorrentDetail(const Json& id, Done done) override;
  void torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                   Done done) override;

  /// "token:" followed by the server's secret, built anew for every call.
  Json secretParam() const;

  /// The counts of the last "aria2.getGlobalStat" (set by the poll); they size the list request.
  qint64 numActive = 0;
  qint64 numStopped = 0;
  qint64 numStoppedTotal = 0;
  qint64 numWaiting = 0;
  void setTaskCount(QStringView name, qint64 value) override;
};

/// An aria2 status text to the common status, by exact text.
TorrentStatus getAria2Status(const QString& status);
