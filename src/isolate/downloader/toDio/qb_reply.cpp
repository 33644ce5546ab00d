/*
 * Turns failed qBittorrent exchanges into error results. The general and the not-found case start
 * from a fixed or common message and append what the daemon wrote, if daemonText finds any; a
 * refused session instead starts a renewal.
 */
#include "isolate/downloader/toDio/qb_reply.h"

#include "isolate/downloader/qbittorrent.h"

namespace QbReply {

namespace {

DownloaderMsg withDaemonText(DownloaderMsg msg, const HttpResponse& response) {
  const QString own = daemonText(response);
  if (own.isEmpty()) return msg;
  QString text = *msg.err;
  // A closing full stop is dropped so that "Refused." and "No such tag" join as "Refused: No such
  // tag". The message must hold an error by now, since err is read unchecked.
  if (text.endsWith(u'.')) text.chop(1);
  msg.err = text + QStringLiteral(": ") + own;
  return msg;
}

}  // namespace

QString daemonText(const HttpResponse& response) {
  if (response.jsonMarked) return {};
  const QString text = response.bodyText().trimmed();
  if (text.isEmpty() || text.compare(response.reasonPhrase, Qt::CaseInsensitive) == 0) return {};
  // Longer bodies are cut to their first 500 characters.
  return text.left(500);
}

DownloaderMsg failure(const HttpResult& result) {
  return withDaemonText(failureMsg(result), result.response);
}

DownloaderMsg notFound(const HttpResult& result) {
  return withDaemonText(DownloaderMsg::error(QStringLiteral("Torrent hash was not found"),
                                             result.response.statusCode),
                        result.response);
}

DownloaderMsg sessionRefused(QBitTorrent& qb, int status) {
  qb.renewSession();
  return DownloaderMsg::error(
      QString::number(status) + QStringLiteral(": ") + qb.sessionExpiredText(), status);
}

}  // namespace QbReply
