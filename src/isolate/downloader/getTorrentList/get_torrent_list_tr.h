#pragma once

#include "isolate/downloader/downloader.h"

class Transmission;

namespace GetTorrentList {
/// "torrent-get" of the list fields ("trackerStats" as TransmissionFields::listAsksTrackerStats
/// says for the client's current settings);
/// only the recently active tasks once a list has arrived (`rid` not 0).
void getTorrentListTr(Transmission& client, Downloader::Done done);
}  // namespace GetTorrentList
