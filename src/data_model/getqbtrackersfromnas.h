#pragma once
// The trackers of a qBittorrent task, taken from its server's tracker map.

#include "model/nas_model.h"
#include "model/ordered_map.h"
#include "model/task_items.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace GetQbTrackersFromNas {

/// The record of one tracker URL of the map; none when the URL does not parse. Its host is
/// scheme, "://", host, ":" and the port (80 for http, 443 for https, 0 for any other scheme
/// when the URL names none), the form Transmission gives its tracker hosts.
std::optional<TrackerModel> qbTracker(const QString& url);

/// A new list of the trackers whose hash list holds `hash`, in map order. Reads only the
/// server's tracker map.
QList<TrackerModel> getQbTrackersFromNas(const NasModel& nas, const QString& hash);

/// The tracker map turned around once per message: hash to its trackers, in map order.
class TrackerIndex {
 public:
  /// Indexes the hashes of `map`; with `only`, just the hashes in that set.
  explicit TrackerIndex(const OrderedMap<QString, QStringList>& map,
                        const QSet<QString>* only = nullptr);
  /// Equals getQbTrackersFromNas of a server holding `map`. Tasks with the same trackers share
  /// one list.
  QList<TrackerModel> trackersOf(const QString& hash) const;

 private:
  std::vector<std::optional<TrackerModel>> trackers_;
  QHash<QString, QList<int>> byHash_;
  mutable QHash<QList<int>, QList<TrackerModel>> lists_;
};

}  // namespace GetQbTrackersFromNas
