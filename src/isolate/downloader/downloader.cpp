#include "isolate/downloader/downloader.h"

std::unique_ptr<Downloader> Downloader::setType(const NasModel& nas) {
  switch (nas.type) {
    case NasType::tr:
    case NasType::qb:
    case NasType::aria2:
      break;
  }
  return nullptr;
}

void Downloader::relogin(const GlobalConfig& config_, const NasModel& nas_, Done done) {
  config = config_;
  nas = nas_.deepCopy();
  login(std::move(done));
}
