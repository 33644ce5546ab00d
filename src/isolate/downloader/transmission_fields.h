#pragma once
// The torrent fields MORVIK asks Transmission for, in the order it asks for them. The client
// sends them and the list conversion reads replies by them, so both take them from here.

#include <array>
#include <string_view>

namespace TransmissionFields {

/// The fields of every task list.
inline constexpr std::array<std::string_view, 25> list{"hashString",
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
                                                       "errorString"};

inline constexpr std::string_view trackerStats = "trackerStats";

/// The fields added for one task in full.
inline constexpr std::array<std::string_view, 12> detail{
    "fileStats",       "files",         "peers",         "downloadLimit",
    "downloadLimited", "peer-limit",    "seedIdleLimit", "seedIdleMode",
    "seedRatioLimit",  "seedRatioMode", "uploadLimit",   "uploadLimited"};

}  // namespace TransmissionFields
