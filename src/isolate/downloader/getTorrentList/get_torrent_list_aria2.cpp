/*
 * Builds the two multicalls that read tasks from aria2 and sends them through dioAria2. Each inner
 * call gets the secret here, because dioAria2 adds none to a multicall. The list request is sized
 * by the counts the client holds, so they have to be set before it for stopped and waiting tasks
 * to be included.
 */
#include "isolate/downloader/getTorrentList/get_torrent_list_aria2.h"

#include "isolate/downloader/aria2.h"
#include "isolate/downloader/aria2_fields.h"
#include "isolate/downloader/login/dio_aria2.h"

namespace GetTorrentList {

namespace {

Json innerCall(const char* method, Json params) {
  return Json{{"methodName", method}, {"params", std::move(params)}};
}

}  // namespace

void getTorrentListAria2(Aria2& client, Downloader::Done done) {
  const Json secret = client.secretParam();
  Json keys = Json::array();
  for (std::string_view key : Aria2Fields::list) keys.push_back(key);
  // The first two calls take an offset and a number of tasks: with numStopped at 5,
  // aria2.tellStopped asks for 5 tasks from offset 0. The active call takes no range.
  Json calls = Json::array({
      innerCall("aria2.tellStopped", Json::array({secret, 0, client.numStopped, keys})),
      innerCall("aria2.tellWaiting", Json::array({secret, 0, client.numWaiting, keys})),
      innerCall("aria2.tellActive", Json::array({secret, keys})),
  });
  // An idle server answers the very same bytes poll after poll.
  Login::dioAria2(client, Json{{"id", "getTasklist"}, {"params", Json::array({calls})}},
                  QStringLiteral("system.multicall"), std::move(done), std::nullopt,
                  RepeatCheck{client.sentListBody});
}

void getTorrentDetailAria2(Aria2& client, const Json& gid, Downloader::Done done) {
  const Json secret = client.secretParam();
  Json calls = Json::array();
  for (const char* method : {"aria2.tellStatus", "aria2.getFiles", "aria2.getPeers",
                             "aria2.getServers", "aria2.getOption"}) {
    calls.push_back(innerCall(method, Json::array({secret, gid})));
  }
  // The calls are wrapped in one more array because system.multicall takes the whole list as its
  // single parameter.
  Login::dioAria2(client, Json{{"id", "noid"}, {"params", Json::array({calls})}},
                  QStringLiteral("system.multicall"), std::move(done));
}

}  // namespace GetTorrentList
