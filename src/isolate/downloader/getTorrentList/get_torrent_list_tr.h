#pragma once

#include "isolate/downloader/downloader.h"

class Transmission;

namespace GetTorrentList {
/// "torrent-get" of the list fields ("trackerStats" as TransmissionFields::listAsksTrackerStats
/// says for the client's current settings); only the recently active tasks unless the client
/// asks for a whole list (Transmission::asksWholeList).
void getTorrentListTr(Transmission& client, Downloader::Done done);
}  // namespace GetTorrentList
