/*
 * Maps an operation to its qBittorrent path and to the form field for its task ids. The operation
 * alone decides whether there is a path; the version and the pause flag only choose among the
 * names for pausing and starting. Callers may therefore test for support before the version is
 * known and look the path up again later.
 */
#include "isolate/downloader/simpleAction/qb_action_path.h"

std::optional<QbActionPath> qbActionPath(MissionType type, bool pause,
                                         const QbApiVersion& version) {
  // The id field must match the endpoint: renaming or editing trackers takes one torrent's "hash",
  // while bulk commands take "hashes".
  const auto hashes = [](const char* path) {
    return QbActionPath{QString::fromLatin1(path), QStringLiteral("hashes")};
  };
  const auto hash = [](const char* path) {
    return QbActionPath{QString::fromLatin1(path), QStringLiteral("hash")};
  };
  switch (type) {
    case MissionType::pauseAndStart:
      // Pausing gives "stop" when the version stops and starts, otherwise "pause".
      if (version.stopsAndStarts())
        return hashes(pause ? "/api/v2/torrents/stop" : "/api/v2/torrents/start");
      return hashes(pause ? "/api/v2/torrents/pause" : "/api/v2/torrents/resume");
    case MissionType::taskRemove:
      return hashes("/api/v2/torrents/delete");
    case MissionType::torrentReannounce:
      return hashes("/api/v2/torrents/reannounce");
    case MissionType::torrentReverify:
      return hashes("/api/v2/torrents/recheck");
    case MissionType::addTracker:
      return hash("/api/v2/torrents/addTrackers");
    case MissionType::editTracker:
      return hash("/api/v2/torrents/editTracker");
    case MissionType::removeTracker:
      return hash("/api/v2/torrents/removeTrackers");
    // The field name matters only if ids are passed, because qbActionForm leaves it out otherwise.
    case MissionType::addTorrent:
      return hashes("/api/v2/torrents/add");
    case MissionType::setUploadLimit:
      return hashes("/api/v2/torrents/setUploadLimit");
    case MissionType::setDownloadLimit:
      return hashes("/api/v2/torrents/setDownloadLimit");
    case MissionType::setShareLimits:
      return hashes("/api/v2/torrents/setShareLimits");
    case MissionType::changeLocation:
      return hashes("/api/v2/torrents/setLocation");
    case MissionType::taskRename:
      return hash("/api/v2/torrents/rename");
    case MissionType::setFilePrio:
      return hash("/api/v2/torrents/filePrio");
    case MissionType::setCategory:
      return hashes("/api/v2/torrents/setCategory");
    case MissionType::removeTags:
      return hashes("/api/v2/torrents/removeTags");
    case MissionType::addTags:
      return hashes("/api/v2/torrents/addTags");
    case MissionType::toggleSpeedLimitsMode:
      return hashes("/api/v2/transfer/toggleSpeedLimitsMode");
    // Both write server preferences; the arguments decide which one changes.
    case MissionType::setDownloadDir:
    case MissionType::setGlobalSpeedLimit:
      return hashes("/api/v2/app/setPreferences");
    // Listed without a default, so that a compiler's switch warning can point out a newly added
    // operation.
    case MissionType::taskDetail:
    case MissionType::taskTrackers:
    case MissionType::taskFiles:
    case MissionType::taskPeers:
    case MissionType::reloadTaskList:
    case MissionType::torrentSet:
    case MissionType::setTags:
      break;
  }
  return std::nullopt;
}
