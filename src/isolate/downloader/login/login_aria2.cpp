/*
 * Logs in to aria2 by setting up the HTTP client and making one cheap call: aria2 keeps no
 * session, so an answer to aria2.getVersion shows that the secret is accepted.
 */
#include "isolate/downloader/login/login_aria2.h"

#include "isolate/downloader/aria2.h"
#include "isolate/downloader/login/dio_aria2.h"
#include "isolate/downloader/makeDio/make_dio_aria2.h"

namespace Login {

void loginAria2(Aria2& client, Downloader::Done done) {
  const QString refusal = MakeDio::makeDioAria2(client);
  // A non-empty text is the reason the set-up was refused; it is reported and nothing is sent.
  if (!refusal.isEmpty()) {
    done(DownloaderMsg::error(refusal));
    return;
  }
  if (client.nas.type != NasType::aria2) {
    done(DownloaderMsg::error(QStringLiteral("not aria2")));
    return;
  }
  // The callback holds the client by reference, so the client has to outlive the request.
  dioAria2(client, Json{{"id", "login"}}, QStringLiteral("aria2.getVersion"),
           [&client, done = std::move(done)](DownloaderMsg msg) {
             if (!msg.failed()) {
               msg.ok = QStringLiteral("login success");
               MakeDio::makeDioAria2(client);
             }
             done(std::move(msg));
           });
}

}  // namespace Login
