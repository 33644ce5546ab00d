#include "isolate/downloader/simpleAction/simple_action_qb.h"

#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/dio_qb.h"

#include <QStringList>

using namespace jsonio;

namespace SimpleAction {

namespace {

QString joinedIds(const Json& ids) {
  QStringList parts;
  const auto add = [&parts](const Json& id) {
    parts.append(id.is_string() ? QString::fromStdString(id.get<std::string>()) : dump(id));
  };
  if (ids.is_array()) {
    for (const Json& id : ids) add(id);
  } else if (!ids.is_null()) {
    add(ids);
  }
  return parts.join(u'|');
}

bool hasIds(const Json& ids) {
  return ids.is_array() ? !ids.empty() : !ids.is_null();
}

/// torrents/add answers 200 "Fails." when it added nothing (a duplicate, an empty submission).
void markAddFailure(DownloaderMsg& msg) {
  const QString* body = msg.bodyText();
  if (msg.failed() || !body || body->trimmed() != QLatin1String("Fails.")) return;
  msg.err = QStringLiteral(
      "Fails.: the server added no torrent (it already has it, or nothing valid was sent).");
}

}  // namespace

std::optional<Json> qbActionForm(MissionType type, const QbActionPath& path, const Json& arguments,
                                 const Json& ids) {
  if (type == MissionType::toggleSpeedLimitsMode) return std::nullopt;
  Json form = Json::object();
  if (hasIds(ids)) form[path.idField.toStdString()] = text(joinedIds(ids));
  if (type != MissionType::pauseAndStart && arguments.is_object()) {
    for (const auto& item : arguments.items()) form[item.key()] = item.value();
  }
  return form;
}

void torrentSimpleActionWithTypeQb(QBitTorrent& qb, MissionType type, const Json& arguments,
                                   const Json& ids, Downloader::Done done) {
  const bool pause = arguments.is_object() && arguments.contains("pause") &&
                     arguments["pause"].is_boolean() && arguments["pause"].get<bool>();
  const std::optional<QbActionPath> path = qbActionPath(type, pause);
  if (!path) {
    done(DownloaderMsg::error(QStringLiteral("The downloader can't do this action: ") +
                              QLatin1String(missionTypeNames.name(type)) + u'.'));
    return;
  }
  DioQb::dioQb(qb, qbActionForm(type, *path, arguments, ids), path->path,
               [type, done = std::move(done)](DownloaderMsg msg) {
                 if (type == MissionType::addTorrent) markAddFailure(msg);
                 done(std::move(msg));
               });
}

}  // namespace SimpleAction
