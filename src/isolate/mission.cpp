/*
 * Turns a mission message into calls on the client. Operations without a case of their own share
 * one generic action call, fed with the task ids and the argument object that the request's JSON
 * holds for the client's kind. Answers come back through callbacks that hold just a port id and an
 * answer type, so the request may be gone by then.
 */
#include "isolate/mission.h"

#include "generated/l10n.h"
#include "isolate/port_hub.h"

namespace Mission {
namespace {

// An absent key, a JSON null and arguments that are not an object all give `fallback`. The result
// refers into `args` or to `fallback`, so both must outlive its use.
const Json& member(const Json* args, const char* key, const Json& fallback) {
  if (!args || !args->is_object()) return fallback;
  auto it = args->find(key);
  if (it == args->end() || it->is_null()) return fallback;
  return *it;
}

const char* argumentKey(NasType kind) {
  switch (kind) {
    case NasType::tr:
      return "additionalTr";
    case NasType::qb:
      return "additionalQb";
    case NasType::aria2:
      return "additionalAria2";
  }
  return "additionalTr";
}

// Without a port the request still runs and its result is dropped.
Downloader::Done answerOn(std::optional<PortId> port, MissionType type) {
  return [port, type](DownloaderMsg result) {
    if (!port) return;
    PortHub::instance().send(*port, MissionDataModel{std::nullopt, type, std::move(result)});
  };
}

}  // namespace

void doMission(const MissionDataModel& request, Downloader& client, const NasModel& nas) {
  Q_UNUSED(nas);
  const Json* args = request.arguments();
  const std::optional<PortId> port = request.sendPort;
  switch (request.type) {
    case MissionType::taskDetail: {
      // Copied, because the fallback is a temporary that ends with this statement.
      const Json id = member(args, "uuid", Json());
      client.getTorrentDetail(id, answerOn(port, MissionType::taskDetail));
      if (client.kind() == NasType::qb) {
        // Sent right after, without waiting: answered in the order they complete.
        client.getTaskTrackerDetail(id, answerOn(port, MissionType::taskTrackers));
        client.getTaskFileDetail(id, answerOn(port, MissionType::taskFiles));
        client.getTaskPeerDetail(id, answerOn(port, MissionType::taskPeers));
      }
      return;
    }
    case MissionType::taskTrackers:
    case MissionType::taskFiles:
    case MissionType::taskPeers:
    case MissionType::reloadTaskList:
      if (port) {
        const QString type = QLatin1String(missionTypeNames.name(request.type));
        PortHub::instance().send(*port,
                                 S::forLanguage(client.config.userLang).unknownMissionType(type));
      }
      return;
    default:
      break;
  }
  // Static, since `member` may return references to them.
  static const Json emptyList = Json::array();
  static const Json emptyMap = Json::object();
  const Json& ids = member(args, "uuids", emptyList);
  const Json& arguments = member(args, argumentKey(client.kind()), emptyMap);
  client.torrentSimpleActionWithType(request.type, arguments, ids, answerOn(port, request.type));
}

}  // namespace Mission
