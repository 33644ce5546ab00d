/*
 * Makes blocking HTTP calls to Transmission, qBittorrent and aria2 and returns their parsed
 * replies. Each daemon's helpers build a request from its fixture, send it with post() or as a
 * multipart upload, and wait in finish() until the reply is done. The Transmission session id and
 * the qBittorrent cookie are fetched on first need and shared by later calls, so no login step is
 * needed. The fixtures must be assigned before the first call. Failures don't throw: they come
 * back as empty values or status 0.
 */
#pragma once
// Raw HTTP to the three daemons of the fixtures, past the program's own clients: for putting
// tasks on them before a test and for reading the results back.
//
//   DaemonAccess d;
//   d.tr = tr; d.qb = qb; d.ar = ar;            // the loaded fixtures
//   d.trAddTorrent(t);
//   QCOMPARE(d.trStatus(t.infoHash), 0);

#include "daemon_fixture.h"
#include "model/nas_model.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <memory>

struct DaemonAnswer {
  // Stays 0 when no HTTP answer came, for example on a refused connection.
  int status = 0;
  QByteArray body;
  QHash<QByteArray, QByteArray> headers;  // names in lower case
};

class DaemonAccess {
 public:
  DaemonFixture tr, qb, ar;

  DaemonAccess() {
    // Keeps requests to the fixtures off a proxy configured for the application or the system.
    nam_.setProxy(QNetworkProxy::NoProxy);
    // A redirect comes back as its own 3xx answer, so a test sees what the daemon really sent.
    nam_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    nam_.setTransferTimeout(15000);
  }

  // Transmission.
  QJsonObject trCall(const QString& method, const QJsonObject& args = {}) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{"method", method}, {"arguments", args}}).toJson();
    const QByteArray auth = "Basic " + (tr.user + u':' + tr.password).toUtf8().toBase64();
    DaemonAnswer a = post(tr.endpoint("/rpc"), body,
                          {{"Authorization", auth}, {"X-Transmission-Session-Id", trSession_}});
    // Transmission refuses a missing or stale session id with 409 and names the valid one in the
    // reply header. The first call therefore normally takes two requests and later ones take one.
    // It is repeated only once, so a second 409 ends as an empty object below.
    if (a.status == 409) {
      trSession_ = a.headers.value("x-transmission-session-id");
      a = post(tr.endpoint("/rpc"), body,
               {{"Authorization", auth}, {"X-Transmission-Session-Id", trSession_}});
    }
    return QJsonDocument::fromJson(a.body).object();
  }
  QJsonObject trTorrent(const QString& hash, const QJsonArray& fields) {
    const QJsonArray list = trCall("torrent-get", {{"ids", QJsonArray{hash}}, {"fields", fields}})
                                .value("arguments")
                                .toObject()
                                .value("torrents")
                                .toArray();
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
  }
  /// The daemon's result text ("success" when added).
  QString trAddTorrent(const testdata::TestTorrent& t) {
    return trCall("torrent-add", {{"metainfo", QString::fromLatin1(t.torrentData.toBase64())}})
        .value("result")
        .toString();
  }
  /// Transmission's status number (0 stopped, 4 downloading, 6 seeding); -1 without the task.
  int trStatus(const QString& hash) {
    // The fallback must differ from 0, which is a real status (stopped).
    return trTorrent(hash, {"status"}).value("status").toInt(-1);
  }

  // qBittorrent.
  DaemonAnswer qbPost(const QString& path, const QByteArray& form) {
    if (qbCookie_.isEmpty()) {
      // User and password are percent-encoded so that a "&" or "=" in them can't split the form.
      const DaemonAnswer login = post(qb.endpoint("/api/v2/auth/login"),
                                      "username=" + QUrl::toPercentEncoding(qb.user) +
                                          "&password=" + QUrl::toPercentEncoding(qb.password),
                                      {}, "application/x-www-form-urlencoded");
      const QByteArray cookie = login.headers.value("set-cookie");
      // Keeps only the name and value: "SID=abc; HttpOnly; path=/" becomes "SID=abc". Without a
      // cookie in the answer this stays empty, and the next call logs in again.
      qbCookie_ = cookie.left(cookie.indexOf(';'));
    }
    return post(qb.endpoint(path), form, {{"Cookie", qbCookie_}},
                "application/x-www-form-urlencoded");
  }
  DaemonAnswer qbAddTorrent(const testdata::TestTorrent& t) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"torrents\"; filename=\"%1.torrent\"").arg(t.name));
    file.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-bittorrent");
    file.setBody(t.torrentData);
    multi->append(file);
    qbPost("/api/v2/app/version", {});  // logs in when needed
    // Built here because post() takes plain bytes; Qt sets the multipart content type with its
    // boundary itself.
    QNetworkRequest request{QUrl(qb.endpoint("/api/v2/torrents/add"))};
    request.setRawHeader("Cookie", qbCookie_);
    QNetworkReply* reply = nam_.post(request, multi);
    // The parts must live until the upload ends. As a child of the reply they are deleted with it
    // in finish().
    multi->setParent(reply);
    return finish(reply);
  }
  QJsonObject qbTorrent(const QString& hash) {
    const QJsonArray list =
        QJsonDocument::fromJson(qbPost("/api/v2/torrents/info", "hashes=" + hash.toUtf8()).body)
            .array();
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
  }
  /// qBittorrent's state text ("pausedDL", "stalledUP", ...); empty without the task.
  QString qbState(const QString& hash) { return qbTorrent(hash).value("state").toString(); }

  // aria2.
  QJsonValue ariaCall(const QString& method, QJsonArray params = {}) {
    // The list is taken by value, so the caller's own list doesn't gain the token.
    params.prepend("token:" + ar.secret);
    const QByteArray body =
        QJsonDocument(
            QJsonObject{{"jsonrpc", "2.0"}, {"id", "t"}, {"method", method}, {"params", params}})
            .toJson();
    const QJsonObject reply =
        QJsonDocument::fromJson(post(ar.endpoint("/jsonrpc"), body, {}).body).object();
    // An error object takes the place of the result. ariaAddTorrent() turns it into an empty
    // string, while ariaStatus() returns it as it is, with no "status" key.
    return reply.contains("error") ? QJsonValue(reply.value("error")) : reply.value("result");
  }
  /// The new download's gid; empty when aria2 refused.
  QString ariaAddTorrent(const testdata::TestTorrent& t, const QString& dir) {
    // Parameters go by position: the empty array fills the place of the web seed addresses so that
    // the options come third.
    return ariaCall("aria2.addTorrent", {QString::fromLatin1(t.torrentData.toBase64()),
                                         QJsonArray(), QJsonObject{{"dir", dir}}})
        .toString();
  }
  QJsonObject ariaStatus(const QString& gid) {
    return ariaCall("aria2.tellStatus", {gid}).toObject();
  }
  QJsonObject ariaOption(const QString& gid) {
    return ariaCall("aria2.getOption", {gid}).toObject();
  }
  /// aria2's status text ("active", "paused", ...).
  QString ariaState(const QString& gid) { return ariaStatus(gid).value("status").toString(); }

 private:
  DaemonAnswer post(const QString& url, const QByteArray& body,
                    const QList<QPair<QByteArray, QByteArray>>& headers,
                    const QByteArray& type = "application/json") {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    return finish(nam_.post(request, body));
  }
  static DaemonAnswer finish(QNetworkReply* raw) {
    // Deletes the reply on return, after status, body and headers have been copied out.
    std::unique_ptr<QNetworkReply> reply(raw);
    QSignalSpy done(raw, &QNetworkReply::finished);
    // wait() needs a new signal, so a reply that has already finished would otherwise cost the
    // full 15 seconds.
    if (!raw->isFinished()) done.wait(15000);
    DaemonAnswer a;
    a.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = raw->readAll();
    // Lower-case names let callers look up "set-cookie" however the daemon spells it. A repeated
    // header keeps one value, the last inserted.
    for (const auto& [name, value] : raw->rawHeaderPairs()) a.headers.insert(name.toLower(), value);
    return a;
  }

  QNetworkAccessManager nam_;
  QByteArray trSession_;
  QByteArray qbCookie_;
};

/// A server record for the daemon of a fixture, titled with the upper-cased uuid.
inline NasModel serverFor(const DaemonFixture& fx, const QString& uuid, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.url = fx.url;
  // The secret is filled in for aria2 only; other types get an empty one.
  nas.auth->account = AccountModel{fx.user, fx.password, type == NasType::aria2 ? fx.secret : ""};
  return nas;
}

// Loads the three daemon fixtures as locals tr, qb and ar (skipping or failing the test like
// MORVIK_REQUIRE_FIXTURE) and hands them to `access`.
#define MORVIK_REQUIRE_THREE_DAEMONS(access)  \
  MORVIK_REQUIRE_FIXTURE(tr, "transmission"); \
  MORVIK_REQUIRE_FIXTURE(qb, "qbittorrent");  \
  MORVIK_REQUIRE_FIXTURE(ar, "aria2");        \
  (access).tr = tr;                           \
  (access).qb = qb;                           \
  (access).ar = ar
