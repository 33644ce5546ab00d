#include "isolate/downloader/transmission.h"

#include "isolate/downloader/getTorrentList/get_torrent_list_tr.h"
#include "isolate/downloader/login/login_tr.h"
#include "isolate/downloader/simpleAction/simple_action_tr.h"
#include "isolate/downloader/toDio/dio_tr.h"

const QStringList Transmission::listFields{"hashString",
                                           "id",
                                           "bandwidthPriority",
                                           "name",
                                           "status",
                                           "downloadDir",
                                           "labels",
                                           "group",
                                           "addedDate",
                                           "dateCreated",
                                           "eta",
                                           "doneDate",
                                           "magnetLink",
                                           "uploadRatio",
                                           "rateUpload",
                                           "rateDownload",
                                           "totalSize",
                                           "leftUntilDone",
                                           "sizeWhenDone",
                                           "downloadedEver",
                                           "uploadedEver",
                                           "percentDone",
                                           "recheckProgress",
                                           "comment",
                                           "errorString"};

const QStringList Transmission::detailFields{"fileStats",     "files",           "peers",
                                             "downloadLimit", "downloadLimited", "peer-limit",
                                             "seedIdleLimit", "seedIdleMode",    "seedRatioLimit",
                                             "seedRatioMode", "uploadLimit",     "uploadLimited"};

void Transmission::login(Done done) {
  Login::loginTr(*this, std::move(done));
}

void Transmission::relogin(const GlobalConfig& config_, const NasModel& nas_, Done done) {
  sessionId.clear();
  Downloader::relogin(config_, nas_, std::move(done));
}

void Transmission::getNasData(Done done) {
  DioTr::dioTr(*this, Json::object(), QStringLiteral("session-get"), std::move(done));
}

void Transmission::getNasSpeedData(Done done) {
  DioTr::dioTr(*this, Json::object(), QStringLiteral("session-stats"), std::move(done));
}

void Transmission::getTorrentList(Done done) {
  GetTorrentList::getTorrentListTr(*this, std::move(done));
}

void Transmission::getTorrentDetail(const Json& id, Done done) {
  Json arguments = Json::object();
  arguments["fields"] = jsonio::textList(getTorrentListFileds(true, true));
  arguments["ids"] = Json::array({id});
  DioTr::dioTr(*this, arguments, QStringLiteral("torrent-get"), std::move(done));
}

void Transmission::torrentSimpleActionWithType(MissionType type, const Json& arguments,
                                               const Json& ids, Done done) {
  SimpleAction::torrentSimpleActionWithTypeTr(*this, type, arguments, ids, std::move(done));
}

QStringList Transmission::getTorrentListFileds(bool trackerStats, bool withDetail) const {
  QStringList fields = listFields;
  if (trackerStats) fields.append(QStringLiteral("trackerStats"));
  if (withDetail) fields += detailFields;
  return fields;
}
