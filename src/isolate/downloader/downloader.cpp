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
  return nullptr;
}

void Downloader::relogin(const GlobalConfig& config_, const NasModel& nas_, Done done) {
  config = config_;
  nas = nas_.deepCopy();
  login(std::move(done));
}

void Downloader::abortAll() {
  if (httpClient) httpClient->abortAll();
}
