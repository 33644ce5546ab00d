/*
 * Turns an operation into one Transmission RPC call: trMethod picks the method, and the ids and
 * arguments become the call's argument object. An operation without a method is refused before
 * anything is sent. Replies pass unchanged to the caller, except that an added torrent's reply is
 * first checked for a duplicate, which becomes an error.
 */
#include "isolate/downloader/simpleAction/simple_action_tr.h"

#include "data_model/reply_read.h"
#include "isolate/downloader/simpleAction/refusal.h"
#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission.h"

namespace SimpleAction {

namespace {

// Requires a real JSON boolean; anything else, including arguments that are no object, reads as
// false.
bool flag(const Json& arguments, const char* key) {
  if (!arguments.is_object()) return false;
  const auto it = arguments.find(key);
  return it != arguments.end() && it->is_boolean() && it->get<bool>();
}

/// torrent-add answers "success" with "torrent-duplicate" in place of "torrent-added" when the
/// server already has the torrent: nothing was added.
void markDuplicate(DownloaderMsg& msg) {
  const ReplyDocument* doc = msg.document();
  // A message that has already failed keeps its own error, and one without a parsed document
  // cannot be checked.
  if (msg.failed() || !doc) return;
  const auto arguments = replyread::lastMember(doc->root(), "arguments");
  const auto duplicate =
      arguments ? replyread::lastMember(*arguments, "torrent-duplicate") : std::nullopt;
  // A reply that also holds "torrent-added" is left as a success.
  if (!duplicate || replyread::lastMember(*arguments, "torrent-added")) return;
  QString text = QStringLiteral("torrent-duplicate: the server already has this torrent");
  const auto name = replyread::lastMember(*duplicate, "name");
  std::string_view nameText;
  // The name is optional detail. With the name "x" the text reads "torrent-duplicate: the server
  // already has this torrent (x); nothing was added.", and without a usable name the brackets are
  // left out.
  if (name && !name->get(nameText) && !nameText.empty())
    text += QStringLiteral(" (") + replyread::qtext(nameText) + u')';
  msg.err = text + QStringLiteral("; nothing was added.");
}

}  // namespace

// The arguments matter only for pauseAndStart, where a missing "pause" means start.
std::optional<QString> trMethod(MissionType type, const Json& arguments) {
  switch (type) {
    case MissionType::pauseAndStart:
      return flag(arguments, "pause") ? QStringLiteral("torrent-stop")
                                      : QStringLiteral("torrent-start");
    case MissionType::taskRemove:
      return QStringLiteral("torrent-remove");
    case MissionType::torrentReannounce:
      return QStringLiteral("torrent-reannounce");
    case MissionType::torrentReverify:
      return QStringLiteral("torrent-verify");
    // These share one method because Transmission edits trackers, file priorities and labels as
    // fields of torrent-set; the arguments say which field changes.
    case MissionType::addTracker:
    case MissionType::editTracker:
    case MissionType::removeTracker:
    case MissionType::torrentSet:
    case MissionType::setFilePrio:
    case MissionType::setCategory:
    case MissionType::setTags:
      return QStringLiteral("torrent-set");
    case MissionType::addTorrent:
      return QStringLiteral("torrent-add");
    case MissionType::changeLocation:
      return QStringLiteral("torrent-set-location");
    case MissionType::taskRename:
      return QStringLiteral("torrent-rename-path");
    // The download directory and the global limits belong to the server's session, not to a
    // torrent.
    case MissionType::setDownloadDir:
    case MissionType::setGlobalSpeedLimit:
      return QStringLiteral("session-set");
    // Named one by one instead of under a default, so that a compiler's switch warning can show a
    // new operation that has no decision here.
    case MissionType::taskDetail:
    case MissionType::taskTrackers:
    case MissionType::taskFiles:
    case MissionType::taskPeers:
    case MissionType::reloadTaskList:
    case MissionType::setUploadLimit:
    case MissionType::setDownloadLimit:
    case MissionType::setShareLimits:
    case MissionType::removeTags:
    case MissionType::addTags:
    case MissionType::toggleSpeedLimitsMode:
      break;
  }
  return std::nullopt;
}

void torrentSimpleActionWithTypeTr(Transmission& client, MissionType type, const Json& arguments,
                                   const Json& ids, Downloader::Done done) {
  const std::optional<QString> method = trMethod(type, arguments);
  if (!method) {
    done(refusal(client.nas.title, type));
    return;
  }
  Json rpcArguments = Json::object();
  // An empty list or an id outside a list adds no "ids" entry.
  if (ids.is_array() && !ids.empty()) rpcArguments["ids"] = ids;
  // Pausing has already been expressed by the method: {"pause": true} with ids [3] sends
  // torrent-stop with only "ids". For other operations the copy comes second, so an argument
  // called "ids" would replace the list above.
  if (type != MissionType::pauseAndStart && arguments.is_object()) {
    for (const auto& [key, value] : arguments.items()) rpcArguments[key] = value;
  }
  // Each branch moves the callback into its own call, so this one must return before the wrapper
  // below takes it.
  if (type != MissionType::addTorrent)
    return DioTr::dioTr(client, rpcArguments, *method, std::move(done));
  DioTr::dioTr(client, rpcArguments, *method, [done = std::move(done)](DownloaderMsg msg) {
    markDuplicate(msg);
    done(std::move(msg));
  });
}

}  // namespace SimpleAction
