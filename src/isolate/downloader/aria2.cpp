/*
 * Forwards the aria2 client's operations to free functions that build the JSON-RPC requests,
 * passing the client itself so that they can reach its HTTP client, secret and counts. Settings
 * and speeds are plain single calls, while the list, the details and the commands have builders of
 * their own. The counts stored here size the next list request.
 */
#include "isolate/downloader/aria2.h"

#include "isolate/downloader/getTorrentList/get_torrent_list_aria2.h"
#include "isolate/downloader/login/dio_aria2.h"
#include "isolate/downloader/login/login_aria2.h"
#include "isolate/downloader/simpleAction/simple_action_aria2.h"

void Aria2::login(Done done) {
  Login::loginAria2(*this, std::move(done));
}

void Aria2::getNasData(Done done) {
  // With an empty map the call goes out with the id "noid" and the secret as its only parameter.
  Login::dioAria2(*this, Json::object(), QStringLiteral("aria2.getGlobalOption"), std::move(done));
}

void Aria2::getNasSpeedData(Done done) {
  Login::dioAria2(*this, Json::object(), QStringLiteral("aria2.getGlobalStat"), std::move(done));
}

void Aria2::getTorrentList(Done done) {
  GetTorrentList::getTorrentListAria2(*this, std::move(done));
}

void Aria2::getTorrentDetail(const Json& id, Done done) {
  GetTorrentList::getTorrentDetailAria2(*this, id, std::move(done));
}

void Aria2::torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                        Done done) {
  SimpleAction::torrentSimpleActionWithTypeAria2(*this, type, arguments, ids, std::move(done));
}

Json Aria2::secretParam() const {
  return jsonio::text(QStringLiteral("token:") + nas.auth->account.token);
}

// Names are compared exactly; one that matches none of the four changes nothing.
void Aria2::setTaskCount(QStringView name, qint64 value) {
  if (name == u"numActive") numActive = value;
  if (name == u"numStopped") numStopped = value;
  if (name == u"numStoppedTotal") numStoppedTotal = value;
  if (name == u"numWaiting") numWaiting = value;
}
