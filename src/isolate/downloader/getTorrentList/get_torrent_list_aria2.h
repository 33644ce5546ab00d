#pragma once

#include "isolate/downloader/downloader.h"

class Aria2;

namespace GetTorrentList {
/// One "system.multicall" of "aria2.tellStopped" and "aria2.tellWaiting" (sized by the last
/// counts) and "aria2.tellActive", each asking for the members the list conversion reads.
void getTorrentListAria2(Aria2& client, Downloader::Done done);

/// The detail multicall of one gid: status, files, peers, servers and options.
void getTorrentDetailAria2(Aria2& client, const Json& gid, Downloader::Done done);
}  // namespace GetTorrentList
