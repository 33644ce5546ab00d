/*
 * Finds a task's trackers in a map that runs the other way, from tracker URL to task hashes.
 * getQbTrackersFromNas scans the map for one hash, while TrackerIndex walks it once, records
 * positions for each hash and builds the lists on demand.
 */
#include "data_model/getqbtrackersfromnas.h"

#include <QUrl>

namespace GetQbTrackersFromNas {

static int defaultPort(const QString& scheme) {
  if (scheme == QLatin1String("http")) return 80;
  if (scheme == QLatin1String("https")) return 443;
  return 0;
}

std::optional<TrackerModel> qbTracker(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  if (!u.isValid()) return std::nullopt;
  TrackerModel t;
  t.announce = url;
  t.announceState = 0;
  t.downloadCount = 0;
  t.lastAnnounceSucceeded = true;
  const QString scheme = u.scheme();
  t.host = scheme + QLatin1String("://") + u.host() + u':' +
           QString::number(u.port(defaultPort(scheme)));
  t.id = -1;
  t.lastAnnouncePeerCount = 0;
  t.lastAnnounceResult = QStringLiteral("lastAnnounceResult");
  t.leecherCount = 0;
  t.seederCount = 0;
  t.tier = 0;
  return t;
}

QList<TrackerModel> getQbTrackersFromNas(const NasModel& nas, const QString& hash) {
  QList<TrackerModel> out;
  for (const auto& [url, hashes] : nas.tmp->trackerMap) {
    if (!hashes.contains(hash)) continue;
    if (auto t = qbTracker(url)) out.append(std::move(*t));
  }
  return out;
}

TrackerIndex::TrackerIndex(const OrderedMap<QString, QStringList>& map, const QSet<QString>* only) {
  trackers_.reserve(std::size_t(map.size()));
  int position = 0;
  for (const auto& [url, hashes] : map) {
    bool used = false;
    for (const QString& hash : hashes) {
      if (only && !only->contains(hash)) continue;
      QList<int>& positions = byHash_[hash];
      // A hash listed twice under one URL still gives that tracker once.
      if (positions.isEmpty() || positions.last() != position) positions.append(position);
      used = true;
    }
    // A slot is added even for an unused or unparsable URL, so that indexes into trackers_ stay
    // equal to the positions kept in byHash_.
    trackers_.push_back(used ? qbTracker(url) : std::nullopt);
    ++position;
  }
}

QList<TrackerModel> TrackerIndex::trackersOf(const QString& hash) const {
  const auto found = byHash_.constFind(hash);
  if (found == byHash_.cend()) return {};
  const QList<int>* it = &*found;
  // The list of positions is the cache key: all hashes with positions {0, 2} get one implicitly
  // shared list. The cache is filled in a const method without a lock, so an index belongs to one
  // thread at a time.
  auto list = lists_.find(*it);
  if (list == lists_.end()) {
    QList<TrackerModel> out;
    out.reserve(it->size());
    for (int position : *it) {
      if (const auto& t = trackers_[std::size_t(position)]) out.append(*t);
    }
    list = lists_.insert(*it, out);
  }
  return *list;
}

}  // namespace GetQbTrackersFromNas
