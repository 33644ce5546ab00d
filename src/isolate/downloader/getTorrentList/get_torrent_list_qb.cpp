// The qBittorrent sync request and the detail requests of one task.
#include "data_model/reply_read.h"
#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/dio_qb.h"
#include "isolate/downloader/toDio/qb_reply.h"

namespace {

// Turns a sync reply into a message and moves the client's revision on. The revision is stored
// only once the reply is known to hold an integer "rid"; the error returns come before that
// assignment.
DownloaderMsg readSync(QBitTorrent& qb, const HttpResult& result) {
  if (result.failed()) {
    // A daemon that restarted, or whose password changed, refuses the old session: polling
    // alone must renew it, whatever the revision.
    const int status = result.response.statusCode.value_or(0);
    // A result without a status counts as 0, so it passes these checks and ends as a general
    // failure.
    if (status == 401 || status == 403) return QbReply::sessionRefused(qb, status);
    if (status == 404) return QbReply::notFound(result);
    return QbReply::failure(result);
  }
  const ReplyDocumentPtr doc = result.response.jsonDocument();
  const auto ridMember = doc ? replyread::lastMember(doc->root(), "rid") : std::nullopt;
  int64_t rid = 0;
  // A body that is not JSON, or that lacks an integer "rid", is an error even with status 200,
  // since the next poll would have no revision to continue from.
  if (!ridMember || ridMember->get(rid) != simdjson::SUCCESS) {
    return DownloaderMsg::error(QStringLiteral("Empty response."), result.response.statusCode);
  }
  // The next getNasData sends this value back: after a reply with rid 7 it asks with rid=7, and
  // the server can answer with just the changes since then.
  qb.rid = rid;
  DownloaderMsg msg;
  msg.statusCode = result.response.statusCode;
  msg.data = doc;
  return msg;
}

// Posts one hash under the field name that the path expects: torrents/info filters by "hashes",
// while the trackers, files and peers requests take "hash".
void postHash(QBitTorrent& qb, const char* path, const char* field, const Json& hash,
              Downloader::Done done) {
  DioQb::dioQb(qb, Json{{field, hash}}, QString::fromLatin1(path), std::move(done));
}

}  // namespace

void QBitTorrent::getNasData(Done done) {
  waitForCookie(
      [this, done] {
        // The revision is read when the request is sent, not when getNasData is called, so a login
        // that resets it during the wait for the cookie takes effect here.
        httpClient->get(
            QStringLiteral("/api/v2/sync/maindata"),
            {{QStringLiteral("rid"), QString::number(rid)}},
            [this, done](HttpResult result) {
              DownloaderMsg msg = readSync(*this, result);
              result = {};  // the body is read: a full update is converted next without it
              done(std::move(msg));
            },
            statusIs200);
      },
      done);
}

// Uses the list request filtered to one hash, so the reply is a list even for a single task.
void QBitTorrent::getTorrentDetail(const Json& id, Done done) {
  postHash(*this, "/api/v2/torrents/info", "hashes", id, std::move(done));
}

void QBitTorrent::getTaskTrackerDetail(const Json& hash, Done done) {
  postHash(*this, "/api/v2/torrents/trackers", "hash", hash, std::move(done));
}

void QBitTorrent::getTaskFileDetail(const Json& hash, Done done) {
  postHash(*this, "/api/v2/torrents/files", "hash", hash, std::move(done));
}

void QBitTorrent::getTaskPeerDetail(const Json& hash, Done done) {
  postHash(*this, "/api/v2/sync/torrentPeers", "hash", hash, std::move(done));
}

void QBitTorrent::getPreferences(Done done) {
  DioQb::dioQb(*this, Json::object(), QStringLiteral("/api/v2/app/preferences"), std::move(done));
}
