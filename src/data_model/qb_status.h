#pragma once
// qBittorrent's state texts ("stalledDL", "pausedUP", ...) as the common task status.

#include "model/torrent_status.h"

#include <string_view>

/// The status whose name equals `raw` exactly (case included); qBittorrent 5's "stoppedUP" and
/// "stoppedDL" are 4.x's "pausedUP" and "pausedDL", and a forced magnet's "forcedMetaDL" (both
/// generations) is `metaDL`; `unknown` for any other text.
TorrentStatus qbStatus(std::string_view raw);
