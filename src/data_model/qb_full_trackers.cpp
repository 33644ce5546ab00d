/*
 * Turns a map from tracker URL to hashes around into a tracker list for each hash. read() fills
 * the map and notes a (hash number, tracker position) pair per distinct listing. The first
 * trackersOf() call groups those pairs and drops them, so reading must be finished by then.
 */
#include "data_model/qb_full_trackers.h"

#include "data_model/getqbtrackersfromnas.h"

using namespace replyread;

namespace TorrentList {

QbFullTrackers::QbFullTrackers(std::size_t hashes) {
  hashes_.reserve(hashes);
  texts_.reserve(hashes);
  lastListed_.reserve(hashes);
}

std::uint32_t QbFullTrackers::number(std::string_view hash) {
  bool added = false;
  const std::uint32_t n = hashes_.insert(hash, &added);
  if (added) {
    texts_.push_back(qtext(hash));
    // Positions start at 0, so -1 lets the first listing of a new hash count.
    lastListed_.push_back(-1);
  }
  return n;
}

void QbFullTrackers::read(Element trackers) {
  eachLastMember(object(trackers, "trackers"), [&](std::string_view url, Element list) {
    const Array a = array(list, "trackers");
    const int position = int(trackers_.size());
    QStringList hashes;
    hashes.reserve(qsizetype(a.size()));
    for (Element hash : a) {
      const std::uint32_t n = number(rawText(hash, "trackers"));
      hashes.append(texts_[n]);
      // A hash listed twice under one URL still gives that tracker once.
      if (lastListed_[n] != position) listed_.emplace_back(n, position);
      lastListed_[n] = position;
    }
    const QString text = qtext(url);
    // Every URL gets a slot, even an empty one, so that indexes into trackers_ match the positions
    // in listed_.
    trackers_.push_back(a.size() ? GetQbTrackersFromNas::qbTracker(text) : std::nullopt);
    map_.insert(text, std::move(hashes));
  });
}

// A counting sort of the listings by hash, keeping their map order.
void QbFullTrackers::group() {
  grouped_ = true;
  start_.assign(std::size_t(hashes_.size()) + 1, 0);
  // Counts go one place up so that the running sum yields start offsets. Pairs (0,0), (1,0), (0,1)
  // give start_ 0, 2, 3 and positions_ 0, 1, 0.
  for (const auto& [n, position] : listed_) ++start_[n + 1];
  for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
  positions_.resize(listed_.size());
  std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
  for (const auto& [n, position] : listed_) positions_[next[n]++] = position;
  listed_ = {};
}

QList<TrackerModel> QbFullTrackers::trackersOf(std::uint32_t n) {
  if (!grouped_) group();
  // A hash first numbered after the grouping has no range in start_.
  if (std::size_t(n) + 1 >= start_.size()) return {};
  const int* first = positions_.data() + start_[n];
  const std::size_t count = start_[n + 1] - start_[n];
  if (!count) return {};
  bool added = false;
  // The key is the bytes of this hash's positions, so two hashes both listed at 0 and 2 share one
  // list.
  const std::uint32_t list = listIndex_.insert(
      std::string_view(reinterpret_cast<const char*>(first), count * sizeof(int)), &added);
  if (added) {
    QList<TrackerModel> out;
    out.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i) {
      if (const auto& t = trackers_[std::size_t(first[i])]) out.append(*t);
    }
    lists_.push_back(std::move(out));
  }
  return lists_[list];
}

}  // namespace TorrentList
