#pragma once
// The Web API version a qBittorrent daemon reports ("/api/v2/app/webapiVersion", e.g. "2.8.19"),
// and which of the API's names and required fields the client uses for it.

#include <QStringView>
#include <compare>
#include <optional>

struct QbApiVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;

  /// "2.11.4" (a missing patch or minor reads as 0); none for anything else.
  static std::optional<QbApiVersion> parse(QStringView text);

  auto operator<=>(const QbApiVersion&) const = default;

  /// qBittorrent 5.0 (2.11.0) renamed torrents/pause and torrents/resume to torrents/stop and
  /// torrents/start, and the add form's "paused" to "stopped"; its stopped tasks are
  /// "stoppedUP"/"stoppedDL".
  bool stopsAndStarts() const { return *this >= QbApiVersion{2, 11, 0}; }
  /// qBittorrent 4.6 (2.9.x; 4.5 is 2.8.19, the last before it) refuses torrents/setShareLimits
  /// without inactiveSeedingTimeLimit; the versions before ignore the field.
  bool needsInactiveSeedingLimit() const { return *this >= QbApiVersion{2, 8, 20}; }
};
