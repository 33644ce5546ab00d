/*
 * Turns an operation into a qBittorrent form post. Unsupported operations are refused before any
 * login; the others wait for a session, and only then are path and form built, because the login
 * may change the known API version. The reply goes back through the caller's callback, after an
 * extra check when a torrent was added.
 */
#include "isolate/downloader/simpleAction/simple_action_qb.h"

#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/dio_qb.h"

#include <QStringList>

using namespace jsonio;

namespace SimpleAction {

namespace {

// Accepts a list or a lone id: ["a", "b"] gives "a|b" and "a" gives "a". Ids that are not strings
// are written as JSON.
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
  // An earlier error is kept, and only a body that is exactly "Fails." apart from surrounding
  // white space counts.
  if (msg.failed() || !body || body->trimmed() != QLatin1String("Fails.")) return;
  msg.err = QStringLiteral(
      "Fails.: the server added no torrent (it already has it, or nothing valid was sent).");
}

}  // namespace

std::optional<Json> qbActionForm(MissionType type, const QbActionPath& path, const Json& arguments,
                                 const Json& ids, const QbApiVersion& version) {
  if (type == MissionType::toggleSpeedLimitsMode) return std::nullopt;
  Json form = Json::object();
  if (hasIds(ids)) form[path.idField.toStdString()] = text(joinedIds(ids));
  const bool renamesPaused = type == MissionType::addTorrent && version.stopsAndStarts();
  // For pauseAndStart the "pause" argument has already chosen the path, so it is not sent as a
  // field.
  if (type != MissionType::pauseAndStart && arguments.is_object()) {
    for (const auto& item : arguments.items()) {
      form[renamesPaused && item.key() == "paused" ? std::string("stopped") : item.key()] =
          item.value();
    }
  }
  // Runs after the arguments are copied, so a limit given by the caller is kept.
  if (type == MissionType::setShareLimits && version.needsInactiveSeedingLimit() &&
      !form.contains("inactiveSeedingTimeLimit")) {
    form["inactiveSeedingTimeLimit"] = -2;
  }
  return form;
}

void torrentSimpleActionWithTypeQb(QBitTorrent& qb, MissionType type, const Json& arguments,
                                   const Json& ids, Downloader::Done done) {
  // The contains test must come first: reading a missing key of a const JSON object with [] is not
  // allowed.
  const bool pause = arguments.is_object() && arguments.contains("pause") &&
                     arguments["pause"].is_boolean() && arguments["pause"].get<bool>();
  if (!qbActionPath(type, pause, qb.apiVersion)) {
    done(DownloaderMsg::error(QStringLiteral("The downloader can't do this action: ") +
                              QLatin1String(missionTypeNames.name(type)) + u'.'));
    return;
  }
  // The path and the form are named after the version of the session they go out in, which a
  // login still to come may read.
  qb.waitForCookie(
      [&qb, type, pause, arguments, ids, done] {
        // The lookup cannot come back empty here, since support depends on the type alone and was
        // checked above. Only the name may differ from the first lookup, for example "stop" in
        // place of "pause".
        const QbActionPath path = *qbActionPath(type, pause, qb.apiVersion);
        // dioQb waits for a cookie too; as one is present now, it sends straight away with the
        // version used for the names.
        DioQb::dioQb(qb, qbActionForm(type, path, arguments, ids, qb.apiVersion), path.path,
                     [type, done](DownloaderMsg msg) {
                       if (type == MissionType::addTorrent) markAddFailure(msg);
                       done(std::move(msg));
                     });
      },
      done);
}

}  // namespace SimpleAction
