#include "isolate/downloader/getTorrentList/get_torrent_list_tr.h"

#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission.h"
#include "isolate/downloader/transmission_fields.h"

namespace GetTorrentList {

void getTorrentListTr(Transmission& client, Downloader::Done done) {
  Json arguments = Json::object();
  arguments["fields"] = jsonio::textList(
      client.getTorrentListFileds(TransmissionFields::listAsksTrackerStats(client.config)));
  if (client.rid != 0) arguments["ids"] = "recently-active";
  DioTr::dioTr(client, arguments, QStringLiteral("torrent-get"), std::move(done));
}

}  // namespace GetTorrentList
