/*
 * Writes an alias entry to JSON and reads it back under the same two keys, and finds a host's
 * alias by linear search.
 */
#include "data_model/tracker_alias.h"

using namespace jsonio;

Json TrackerAlias::toJson() const {
  return Json{{"tracker", text(tracker)}, {"alias", text(alias)}};
}

QString TrackerAlias::toRawJson() const {
  return dump(toJson());
}

TrackerAlias TrackerAlias::fromJson(const Json& json) {
  return TrackerAlias{requireText(json, "tracker"), requireText(json, "alias")};
}

QString trackerAliasOf(const QList<TrackerAlias>& aliases, const QString& host) {
  for (const TrackerAlias& a : aliases) {
    // QString equality is case-sensitive, so an entry for "T.org" leaves "t.org" unaliased.
    if (a.tracker == host) return a.alias;
  }
  return host;
}
