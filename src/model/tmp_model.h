#pragma once
// A server's runtime record: what the interface learns about the server while it runs.
// Never written out.

#include "model/ordered_map.h"
#include "model/task_items.h"
#include "model/task_parts.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TmpModel {
  MsgModel message;
  SizeModel size;
  SpeedModel speed;
  LimitModel limit;
  bool loggedIn = false;
  /// Its secrets are still being asked of the credential store: it does not log in yet.
  bool waitingForSecrets = false;
  std::optional<QString> defaultSavePath;
  /// Tracker URL to the hashes of the tasks that use it, in first-seen order.
  OrderedMap<QString, QStringList> trackerMap;
  QList<Category> categories;
  QStringList tags;

  TmpModel() = default;
  TmpModel(LimitModel limit, MsgModel message, SizeModel size, SpeedModel speed)
      : message(std::move(message)), size(size), speed(speed), limit(std::move(limit)) {}

  static TmpModel fresh() { return TmpModel(); }

  /// Free space as the record holds it: a negative value is the unknown value -1.
  static qint64 heldFreeSpace(qint64 bytes) { return bytes < 0 ? -1 : bytes; }

  /// "message", "size", "speed", "limit"; nothing in the program writes this form. The values
  /// read are held as a server's totals are: no negative speed, free space -1 when negative.
  Json toJson() const;
  static TmpModel fromJson(const Json& json);
};
