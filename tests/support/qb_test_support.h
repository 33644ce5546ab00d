#pragma once
// Helpers of the qBittorrent client tests: waiting for a client's result, and an independent
// session on the same daemon to check its state.

#include "daemon_fixture.h"
#include "isolate/downloader/makeDio/http_client.h"
#include "isolate/downloader/qbittorrent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <memory>

namespace qbtest {

/// Runs one client operation and waits for its result (a failure text when none came).
inline DownloaderMsg await(const std::function<void(Downloader::Done)>& op, int timeoutMs = 30000) {
  auto out = std::make_shared<std::optional<DownloaderMsg>>();
  op([out](DownloaderMsg msg) { *out = std::move(msg); });
  QElapsedTimer timer;
  timer.start();
  while (!*out && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return out->value_or(DownloaderMsg::error(QStringLiteral("test: no result in time")));
}

/// Processes events for a while (to see that nothing more happens).
inline void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
}

inline NasModel qbNas(const QString& url, const QString& user, const QString& password) {
  NasModel nas;
  nas.uuid = QStringLiteral("qb-test");
  nas.title = QStringLiteral("qb");
  nas.type = NasType::qb;
  nas.url = url;
  nas.auth->account.user = user;
  nas.auth->account.passwd = password;
  return nas;
}

inline GlobalConfig qbConfig(std::optional<UserLang> lang = UserLang::en) {
  GlobalConfig config;
  config.userLang = lang;
  return config;
}

/// A client with its settings and server stored, not logged in.
inline std::unique_ptr<QBitTorrent> qbClient(const NasModel& nas,
                                             const GlobalConfig& config = qbConfig()) {
  auto client = std::make_unique<QBitTorrent>();
  client->config = config;
  client->nas = nas.deepCopy();
  return client;
}

inline QString body(const DownloaderMsg& msg) {
  if (const QString* text = msg.bodyText()) return *text;
  if (const ReplyDocument* doc = msg.document()) return doc->toText();
  return {};
}

inline QJsonDocument json(const DownloaderMsg& msg) {
  return QJsonDocument::fromJson(body(msg).toUtf8());
}

/// A session of its own on the daemon, for reading its state independently of the client.
class Probe {
 public:
  bool login(const DaemonFixture& fx) {
    HttpOptions options;
    options.baseUrl = fx.url;
    options.headers = {{"Referer", fx.url.toUtf8()}};
    http_.setOptions(options);
    const HttpResult r = send("/api/v2/auth/login",
                              {FormField("username", fx.user), FormField("password", fx.password)});
    const auto cookie = r.response.header("set-cookie");
    if (r.failed() || !cookie) return false;
    options.headers.append({"Cookie", *cookie});
    http_.setOptions(options);
    return true;
  }

  HttpResult send(const QString& path, const FormFields& fields = {}) {
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    if (fields.isEmpty()) {
      request.contentType = "application/x-www-form-urlencoded";
    } else {
      request.multipart = fields;
    }
    auto out = std::make_shared<std::optional<HttpResult>>();
    http_.send(request, [out](HttpResult r) { *out = std::move(r); });
    QElapsedTimer timer;
    timer.start();
    while (!*out && timer.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return out->value_or(HttpResult{});
  }

  QJsonDocument read(const QString& path, const FormFields& fields = {}) {
    return QJsonDocument::fromJson(send(path, fields).response.body);
  }

  /// The torrents/info object of one task; empty when the daemon does not have it.
  QJsonObject torrent(const QString& hash) {
    const QJsonArray list = read("/api/v2/torrents/info", {FormField("hashes", hash)}).array();
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
  }

  QStringList trackerUrls(const QString& hash) {
    QStringList urls;
    for (const auto& t : read("/api/v2/torrents/trackers", {FormField("hash", hash)}).array()) {
      urls << t.toObject().value("url").toString();
    }
    return urls;
  }

  QJsonObject preferences() { return read("/api/v2/app/preferences").object(); }

 private:
  HttpClient http_;
};

}  // namespace qbtest
