#pragma once
// How a failed qBittorrent exchange becomes a result.

#include "isolate/downloader/makeDio/http_client.h"

class QBitTorrent;

namespace QbReply {

/// The common failure rule, followed by the daemon's own text when its reply body says more
/// than the status ("409 ...: Incorrect category name").
DownloaderMsg failure(const HttpResult& result);

/// The body's text when the daemon wrote one of its own: not empty, not the bare reason
/// phrase ("Not Found", "Forbidden") and not JSON.
QString daemonText(const HttpResponse& response);

/// A 404: "Torrent hash was not found", with the daemon's own text when it gave one.
DownloaderMsg notFound(const HttpResult& result);

/// A 401 or 403: the session is gone. Starts its renewal (QBitTorrent::renewSession) and gives
/// the status, ": " and the session-expired text.
DownloaderMsg sessionRefused(QBitTorrent& qb, int status);

}  // namespace QbReply
