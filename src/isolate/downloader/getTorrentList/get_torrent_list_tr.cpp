#include "isolate/downloader/getTorrentList/get_torrent_list_tr.h"

#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission.h"
#include "isolate/downloader/transmission_fields.h"

namespace GetTorrentList {

void getTorrentListTr(Transmission& client, Downloader::Done done) {
  Json arguments = Json::object();
  arguments["fields"] = jsonio::textList(
      client.getTorrentListFileds(TransmissionFields::listAsksTrackerStats(client.config)));
  const bool whole = client.asksWholeList();
  const quint64 asks = client.wholeListAsks();
  if (!whole) arguments["ids"] = "recently-active";
  DioTr::dioTr(client, arguments, QStringLiteral("torrent-get"),
               [&client, whole, asks, done = std::move(done)](DownloaderMsg msg) mutable {
                 // A whole list came to be needed while the recently active tasks were asked
                 // for (a new session met on the way numbers the tasks afresh): they are not
                 // merged, the list is asked for again, whole.
                 if (!whole && !msg.err && client.asksWholeList()) {
                   getTorrentListTr(client, std::move(done));
                   return;
                 }
                 if (whole && msg.document()) client.wholeListArrived(asks);
                 done(std::move(msg));
               });
}

}  // namespace GetTorrentList
