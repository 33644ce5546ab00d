#pragma once
// One qBittorrent form post.

#include "data_model/json_read.h"
#include "isolate/downloader/downloader.h"

#include <QString>
#include <optional>

class QBitTorrent;

namespace DioQb {

/// Posts `form` to `path` once a session cookie is there. A map with fields travels as
/// multipart/form-data; an empty map as an empty body and none as no body, both typed
/// application/x-www-form-urlencoded. Only 200 passes; a 401 or 403 gives the session-expired
/// text and starts a new login in the background.
void dioQb(QBitTorrent& qb, std::optional<Json> form, const QString& path, Downloader::Done done);

}  // namespace DioQb
