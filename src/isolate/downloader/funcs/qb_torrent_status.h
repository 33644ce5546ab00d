#pragma once
// qBittorrent's state texts ("stalledDL", "pausedUP", ...) as the common task status.

#include "model/torrent_status.h"

#include <QStringView>

/// The status whose name equals `raw` exactly (case included); `unknown` for any other text.
TorrentStatus getTorrentStatusFromRawValue(QStringView raw);
