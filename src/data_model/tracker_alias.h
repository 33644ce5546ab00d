#pragma once
// A tracker host and the alias shown in its place.

#include "data_model/json_read.h"

#include <QList>
#include <QString>

struct TrackerAlias {
  QString tracker;
  QString alias;

  Json toJson() const;
  QString toRawJson() const;
  static TrackerAlias fromJson(const Json& json);
  bool operator==(const TrackerAlias&) const = default;
};

/// The alias of the first entry whose tracker equals `host`, else `host` itself.
QString trackerAliasOf(const QList<TrackerAlias>& aliases, const QString& host);
