#pragma once
// The torrent fields MORVIK asks Transmission for, in the order it asks for them. The client
// sends them and the list conversion reads replies by them, so both take them from here.

#include "data_model/global_config.h"

#include <array>
#include <string_view>

namespace TransmissionFields {

/// The fields of every task list.
inline constexpr std::array<std::string_view, 26> list{"hashString",
                                                       "id",
                                                       "bandwidthPriority",
                                                       "name",
                                                       "status",
                                                       "downloadDir",
                                                       "labels",
                                                       "group",
                                                       "addedDate",
                                                       "dateCreated",
                                                       "eta",
                                                       "doneDate",
                                                       "magnetLink",
                                                       "uploadRatio",
                                                       "rateUpload",
                                                       "rateDownload",
                                                       "totalSize",
                                                       "leftUntilDone",
                                                       "sizeWhenDone",
                                                       "downloadedEver",
                                                       "uploadedEver",
                                                       "percentDone",
                                                       "recheckProgress",
                                                       "comment",
                                                       "errorString",
                                                       "error"};

inline constexpr std::string_view trackerStats = "trackerStats";

/// Whether the task list asks for "trackerStats": while the cards show trackers, a tracker
/// filter is set, or the filter sheet's tracker tab is open (without them the filter would drop
/// every task and the tab would offer nothing).
inline bool listAsksTrackerStats(const GlobalConfig& config) {
  return config.show.task.tracker || !config.filter.trackers.isEmpty() || config.trackersInView;
}

/// The fields added for one task in full.
inline constexpr std::array<std::string_view, 12> detail{
    "fileStats",       "files",         "peers",         "downloadLimit",
    "downloadLimited", "peer-limit",    "seedIdleLimit", "seedIdleMode",
    "seedRatioLimit",  "seedRatioMode", "uploadLimit",   "uploadLimited"};

}  // namespace TransmissionFields
