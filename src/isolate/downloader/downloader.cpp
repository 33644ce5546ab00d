/*
 * Picks the protocol client for a server's kind and holds the behaviour that the kinds share. A
 * new client knows no server yet: relogin stores the settings and the server first, because the
 * login works from the client's own copies. The optional operations answer through the callback
 * before they return, without a request, so a caller can make them on any kind.
 */
#include "isolate/downloader/downloader.h"

#include "isolate/downloader/aria2.h"
#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/transmission.h"

std::unique_ptr<Downloader> Downloader::setType(const NasModel& nas) {
  switch (nas.type) {
    case NasType::tr:
      return std::make_unique<Transmission>();
    case NasType::qb:
      return std::make_unique<QBitTorrent>();
    case NasType::aria2:
      return std::make_unique<Aria2>();
  }
  // Reached when the type is none of the three kinds, so the caller has to check for null.
  return nullptr;
}

void Downloader::relogin(const GlobalConfig& config_, const NasModel& nas_, Done done) {
  config = config_;
  nas = nas_.deepCopy();
  // Another login may reach another daemon, or the same one restarted.
  askWholeList();
  login(std::move(done));
}

void Downloader::abortAll() {
  // Before the first login there is no HTTP client, and so nothing to abort.
  if (httpClient) httpClient->abortAll();
}

void Downloader::getPreferences(Done done) {
  done(DownloaderMsg());
}

void Downloader::getTaskTrackerDetail(const Json&, Done done) {
  done(DownloaderMsg::error(QStringLiteral("The downloader can't do this action: taskTrackers.")));
}

void Downloader::getTaskFileDetail(const Json&, Done done) {
  done(DownloaderMsg::error(QStringLiteral("The downloader can't do this action: taskFiles.")));
}

void Downloader::getTaskPeerDetail(const Json&, Done done) {
  done(DownloaderMsg::error(QStringLiteral("The downloader can't do this action: taskPeers.")));
}

void Downloader::setTaskCount(QStringView, qint64) {}
