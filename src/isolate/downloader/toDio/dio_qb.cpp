/*
 * Posts a form within a qBittorrent session and turns the HTTP result into a message for the
 * caller. The post waits for a cookie, is built by send, and its result is sorted by readReply. A
 * refused session is reported and not retried here.
 */
#include "isolate/downloader/toDio/dio_qb.h"

#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/qb_form.h"
#include "isolate/downloader/toDio/qb_reply.h"

namespace DioQb {

namespace {

DownloaderMsg readReply(QBitTorrent& qb, const HttpResult& result) {
  if (!result.failed()) {
    DownloaderMsg msg;
    msg.statusCode = result.response.statusCode;
    msg.data = result.response.data;
    return msg;
  }
  // A failure without any status, such as a lost connection, becomes 0 and so reaches the general
  // failure below.
  const int status = result.response.statusCode.value_or(0);
  if (status == 401 || status == 403) {
    // The user repeats the operation once the new session is there.
    return QbReply::sessionRefused(qb, status);
  }
  if (status == 404) return QbReply::notFound(result);
  return QbReply::failure(result);
}

void send(QBitTorrent& qb, const std::optional<Json>& form, const QString& path,
          const Downloader::Done& done) {
  HttpRequest request;
  request.method = "POST";
  request.path = path;
  request.statusCheck = statusIs200;
  if (form && !form->empty()) {
    auto fields = QbForm::fields(*form);
    // fields gives either the form fields or an error text; on an error the caller is answered and
    // nothing is posted.
    if (const QString* err = std::get_if<QString>(&fields)) {
      done(DownloaderMsg::error(*err));
      return;
    }
    request.multipart = std::get<FormFields>(std::move(fields));
  } else {
    request.contentType = "application/x-www-form-urlencoded";
  }
  // The callback holds the client by reference, so the client must still exist when the reply
  // arrives.
  qb.httpClient->send(std::move(request),
                      [&qb, done](HttpResult result) { done(readReply(qb, result)); });
}

}  // namespace

void dioQb(QBitTorrent& qb, std::optional<Json> form, const QString& path, Downloader::Done done) {
  // The callback is passed twice because either the post answers the caller or, when no cookie can
  // be had, the wait does.
  qb.waitForCookie([&qb, form = std::move(form), path, done] { send(qb, form, path, done); }, done);
}

}  // namespace DioQb
