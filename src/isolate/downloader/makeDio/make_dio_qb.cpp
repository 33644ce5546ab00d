/*
 * Prepares the qBittorrent HTTP client and restarts incremental sync, once the shared set-up has
 * accepted the server URL.
 */
#include "isolate/downloader/makeDio/make_dio_qb.h"

#include "isolate/downloader/makeDio/make_dio.h"
#include "isolate/downloader/qbittorrent.h"

namespace MakeDio {

QString makeDioQb(QBitTorrent& qb) {
  HttpHeaders headers;
  // Without a cookie no header is added.
  if (!qb.cookie.isEmpty()) headers.append({"Cookie", qb.cookie.toUtf8()});
  const QString refused = setUp(qb.httpClient, qb.nas, qb.config, headers);
  if (!refused.isEmpty()) return refused;
  qb.rid = 0;
  return {};
}

}  // namespace MakeDio
