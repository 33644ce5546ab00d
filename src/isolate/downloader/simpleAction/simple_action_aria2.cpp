/*
 * Translates operations into aria2 RPC calls and hands them to Login::dioAria2. Commands on tasks
 * go through batch, which builds a call for each gid; adding a task and changing global options go
 * through single, which takes its parameters from the arguments. Operations outside the switch end
 * at once with a refusal.
 */
#include "isolate/downloader/simpleAction/simple_action_aria2.h"

#include "isolate/downloader/aria2.h"
#include "isolate/downloader/login/dio_aria2.h"
#include "isolate/downloader/simpleAction/refusal.h"

namespace SimpleAction {

namespace {

// Treats a null value like a missing key. The pointer refers into the caller's arguments and is
// valid only as long as they are.
const Json* argument(const Json& arguments, const char* key) {
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(key);
  return it == arguments.end() || it->is_null() ? nullptr : &*it;
}

// Only a JSON true counts: a missing key, the number 1 or the text "true" gives false.
bool flag(const Json& arguments, const char* key) {
  const Json* value = argument(arguments, key);
  return value && value->is_boolean() && value->get<bool>();
}

// A string is taken without its JSON quotes, which dump would keep; a number such as 12 becomes
// "12".
QString idText(const Json& gid) {
  return gid.is_string() ? QString::fromStdString(gid.get<std::string>())
                         : QString::fromStdString(gid.dump());
}

/// One call per gid: secret, gid and `extra` when given.
void batch(Aria2& client, const QString& method, const Json& ids, const Json* extra,
           Downloader::Done done) {
  Json calls = Json::array();
  if (ids.is_array()) {
    for (const Json& gid : ids) {
      // The secret comes first in the parameters of each call, then the gid, then the options if
      // there are any.
      Json params = Json::array({client.secretParam(), gid});
      if (extra) params.push_back(*extra);
      calls.push_back(Login::callObject(idText(gid), method, std::move(params)));
    }
  }
  Login::dioAria2(client, Json::object(), method, std::move(done), std::move(calls));
}

/// One call whose parameters after the secret are the argument "params": the elements of a list,
/// or the one value.
void single(Aria2& client, const QString& method, const Json& arguments, Downloader::Done done) {
  Json params = Json::array();
  if (const Json* given = argument(arguments, "params")) {
    // A list is used as it stands, so [a, b] stays two parameters; a lone object {x} becomes
    // [{x}].
    if (given->is_array()) {
      params = *given;
    } else {
      params.push_back(*given);
    }
  }
  Login::dioAria2(client, Json{{"params", params}}, method, std::move(done));
}

}  // namespace

void torrentSimpleActionWithTypeAria2(Aria2& client, MissionType type, const Json& arguments,
                                      const Json& ids, Downloader::Done done) {
  switch (type) {
    case MissionType::pauseAndStart:
      // A missing "pause" means unpause.
      batch(client, flag(arguments, "pause") ? "aria2.pause" : "aria2.unpause", ids, nullptr,
            std::move(done));
      return;
    case MissionType::taskRemove:
      // aria2.remove acts on a download still in the queue, while removeDownloadResult clears the
      // stored result of one that has ended.
      batch(client, flag(arguments, "isPurge") ? "aria2.removeDownloadResult" : "aria2.remove", ids,
            nullptr, std::move(done));
      return;
    case MissionType::addTorrent: {
      const Json* method = argument(arguments, "method");
      const QString name = method && method->is_string()
                               ? QString::fromStdString(method->get<std::string>())
                               : QString();
      single(client, name, arguments, std::move(done));
      return;
    }
    case MissionType::torrentSet:
    case MissionType::changeLocation:
    case MissionType::taskRename: {
      // Stands in for a missing "option" so that the call keeps its third parameter. It must live
      // until batch returns, which copies it into the parameters.
      const Json empty = Json::object();
      const Json* option = argument(arguments, "option");
      batch(client, QStringLiteral("aria2.changeOption"), ids, option ? option : &empty,
            std::move(done));
      return;
    }
    case MissionType::setGlobalSpeedLimit:
      single(client, QStringLiteral("aria2.changeGlobalOption"), arguments, std::move(done));
      return;
    default:
      done(refusal(client.nas.title, type));
      return;
  }
}

}  // namespace SimpleAction
