/*
 * Logs in to a Transmission daemon by calling "session-get" once the HTTP client is set up; a
 * refused setup or a server of another kind is reported through done without a request.
 */
#include "isolate/downloader/login/login_tr.h"

#include "isolate/downloader/makeDio/make_dio_tr.h"
#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission.h"

namespace Login {

void loginTr(Transmission& client, Downloader::Done done) {
  const QString refusal = MakeDio::makeDioTr(client);
  if (!refusal.isEmpty()) {
    done(DownloaderMsg::error(refusal));
    return;
  }
  if (client.nas.type != NasType::tr) {
    done(DownloaderMsg::error(QStringLiteral("not tr")));
    return;
  }
  // client is captured by reference, so it must still exist when the reply comes.
  DioTr::dioTr(
      client, Json::object(), QStringLiteral("session-get"),
      [&client, done = std::move(done)](DownloaderMsg msg) {
        if (!msg.failed()) {
          msg.ok = QStringLiteral("login success");
          MakeDio::makeDioTr(client);
        }
        done(std::move(msg));
      },
      DioTr::On409::complete);
}

}  // namespace Login
