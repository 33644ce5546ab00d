#pragma once
// qBittorrent's state texts ("stalledDL", "pausedUP", ...) as the common task status.

#include "model/torrent_status.h"

#include <QStringView>

/// The status of a qBittorrent state text, as the list conversion reads it (qbStatus).
TorrentStatus getTorrentStatusFromRawValue(QStringView raw);
