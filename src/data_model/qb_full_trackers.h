#pragma once
// The tracker map of a qBittorrent full update, read once and turned around for its tasks: each
// hash text is made once and shared by the map and the tasks, and each task gets the list of the
// trackers naming it, in map order (tasks with the same trackers share one list). Equals, task
// by task, what GetQbTrackersFromNas gives for a server holding the map.

#include "data_model/reply_read.h"
#include "data_model/text_index.h"
#include "model/ordered_map.h"
#include "model/task_items.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

namespace TorrentList {

class QbFullTrackers {
 public:
  /// Room for `hashes` distinct hashes.
  explicit QbFullTrackers(std::size_t hashes);
  /// Reads the reply's "trackers" object (its last member of each URL) into the map.
  void read(replyread::Element trackers);
  /// The map as read.
  OrderedMap<QString, QStringList> takeMap() { return std::move(map_); }

  /// The number of `hash`, for the two below.
  std::uint32_t number(std::string_view hash);
  /// The shared text of a hash (valid until the next call of `number`).
  const QString& hashText(std::uint32_t hash) const { return texts_[hash]; }
  /// The trackers whose lists name a hash, in map order.
  QList<TrackerModel> trackersOf(std::uint32_t hash);

 private:
  void group();

  replyread::TextIndex hashes_;
  std::vector<QString> texts_;
  OrderedMap<QString, QStringList> map_;
  std::vector<std::optional<TrackerModel>> trackers_;  // by map position
  // Which hash each tracker names, as (hash, position) in map order, then grouped by hash.
  std::vector<std::pair<std::uint32_t, int>> listed_;
  std::vector<int> lastListed_;  // by hash: the last position it was listed at
  std::vector<std::size_t> start_;
  std::vector<int> positions_;
  bool grouped_ = false;
  // The lists already made, by the bytes of their positions.
  replyread::TextIndex listIndex_;
  std::vector<QList<TrackerModel>> lists_;
};

}  // namespace TorrentList
