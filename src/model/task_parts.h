#pragma once
// The parts of a task record: sizes, paths, dates, ratios, rates, limits and messages.
// SizeModel, SpeedModel, LimitModel and MsgModel also describe a server (TmpModel).

#include "data_model/json_read.h"

#include <QString>
#include <optional>

struct SizeModel {
  qint64 total = 0;
  qint64 selected = 0;
  qint64 downloaded = 0;
  qint64 uploaded = 0;
  qint64 amountLeft = 0;
  double progress = 0.0;
  qint64 used = 0;
  qint64 free = 0;

  Json toJson() const;
  static SizeModel fromJson(const Json& json);
  /// `free` is always carried over.
  SizeModel copyWith(std::optional<qint64> total = {}, std::optional<qint64> selected = {},
                     std::optional<qint64> downloaded = {}, std::optional<qint64> uploaded = {},
                     std::optional<qint64> amountLeft = {}, std::optional<double> progress = {},
                     std::optional<qint64> used = {}) const;
  bool operator==(const SizeModel&) const = default;
};

struct SpeedModel {
  qint64 up = 0;
  qint64 dl = 0;

  Json toJson() const;
  static SpeedModel fromJson(const Json& json);
  SpeedModel copyWith(std::optional<qint64> up = {}, std::optional<qint64> dl = {}) const;
  bool operator==(const SpeedModel&) const = default;
};

struct RatioModel {
  double current = 0.0;
  double limit = 0.0;

  Json toJson() const;
  RatioModel copyWith(std::optional<double> current = {}, std::optional<double> limit = {}) const;
  bool operator==(const RatioModel&) const = default;
};

struct DateModel {
  /// The last second of the year 9999: no date of a task lies later.
  static constexpr qint64 latest = 253402300799;
  /// A date a server gives, in seconds since the epoch, as a record keeps it: one before 1970 or
  /// after `latest` is no real date and is unknown, 0, as the servers write a date they lack.
  static constexpr qint64 fromServer(qint64 seconds) {
    return seconds >= 0 && seconds <= latest ? seconds : 0;
  }

  /// qBittorrent's remaining time for a task it has no estimate for (its cap, 100 days).
  static constexpr qint64 noEstimate = 8640000;

  qint64 add = 0;
  qint64 create = 0;
  qint64 done = 0;
  qint64 eta = 0;

  /// Whether `eta` is a time to go: above 0 and below qBittorrent's `noEstimate`. Transmission
  /// writes -1 and -2 for none, aria2 0 while nothing downloads.
  bool hasEstimate() const { return eta > 0 && eta < noEstimate; }

  Json toJson() const;
  /// `create` is always carried over.
  DateModel copyWith(std::optional<qint64> add = {}, std::optional<qint64> done = {},
                     std::optional<qint64> eta = {}) const;
  bool operator==(const DateModel&) const = default;
};

struct FileModel {
  QString path;
  QString savePath;
  std::optional<qint64> numDone;
  std::optional<qint64> numAll;

  Json toJson() const;
  /// The copy has no `numDone` and `numAll`.
  FileModel copyWith(std::optional<QString> path = {}, std::optional<QString> savePath = {}) const;
  bool operator==(const FileModel&) const = default;
};

struct MsgModel {
  QString err;
  QString ok;
  QString comment;

  Json toJson() const;
  static MsgModel fromJson(const Json& json);
  bool operator==(const MsgModel&) const = default;
};

struct LimitModel {
  /// A share ratio limit, as the server gives it (1.5 stays 1.5).
  std::optional<double> ratio;
  std::optional<qint64> time;
  std::optional<qint64> upSpeed;
  std::optional<qint64> dlSpeed;
  std::optional<qint64> connections;
  bool downloadLimited = false;
  bool uploadLimited = false;
  std::optional<qint64> seedRatioMode;
  std::optional<qint64> seedIdleMode;
  // A server's alternative limits; not part of the map form.
  std::optional<qint64> altUpSpeed;
  std::optional<qint64> altDlSpeed;
  bool altSpeedEnabled = false;

  Json toJson() const;
  static LimitModel fromJson(const Json& json);
  /// Replaces both speeds; every other field is carried over.
  LimitModel copyWith(std::optional<qint64> upSpeed, std::optional<qint64> dlSpeed) const;
  bool operator==(const LimitModel&) const = default;
};
