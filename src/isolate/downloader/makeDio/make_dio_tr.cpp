/*
 * Turns the stored account and session id into request headers, then runs the shared set-up; the
 * headers hold copies, so a changed id needs another call.
 */
#include "isolate/downloader/makeDio/make_dio_tr.h"

#include "isolate/downloader/makeDio/make_dio.h"
#include "isolate/downloader/transmission.h"

namespace MakeDio {

QString makeDioTr(Transmission& client) {
  const AccountModel& account = client.nas.auth->account;
  // User "a" with password "b" gives "a:b", sent as "Basic YTpi".
  const QByteArray basic = (account.user + u':' + account.passwd).toUtf8().toBase64();
  return setUp(client.httpClient, client.nas, client.config,
               {{"Authorization", "Basic " + basic},
                {"X-Transmission-Session-Id", client.sessionId.toUtf8()}});
}

}  // namespace MakeDio
