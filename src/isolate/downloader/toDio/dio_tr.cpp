/*
 * Posts one Transmission RPC call and turns the HTTP result into a DownloaderMsg for the caller's
 * callback. A reply that did not fail goes through readAnswer, which tells success from refusal by
 * the "result" member. A 409 hands its session id to the client, then the call is either sent
 * again or completed with a note. The id is kept in the client, so a call made later posts with
 * the latest one.
 */
#include "isolate/downloader/toDio/dio_tr.h"

#include "data_model/reply_read.h"
#include "isolate/downloader/transmission.h"
#include "platform/log.h"

namespace DioTr {

namespace {

constexpr int kSessionConflict = 409;

/// Reads an RPC answer: "result" "success" keeps the whole document as data.
DownloaderMsg readAnswer(Transmission& client, const HttpResponse& response) {
  DownloaderMsg msg;
  msg.statusCode = response.statusCode;
  ReplyDocumentPtr doc = response.jsonDocument();
  if (!doc || !doc->root().is_object()) {
    msg.err = QStringLiteral("The server's reply is not a JSON object.");
    return msg;
  }
  const auto resultMember = replyread::lastMember(doc->root(), "result");
  std::string_view result;
  // get returns an error code, so true here means that "result" is not a string.
  if (!resultMember || resultMember->get(result)) {
    // An answer without a result did nothing we know of: never report it as a success.
    msg.err = QStringLiteral("The server's reply has no result.");
    return msg;
  }
  if (result == "success") {
    msg.data = doc;
    return msg;
  }
  msg.err = QString::fromUtf8(result.data(), qsizetype(result.size()));
  const auto arguments = replyread::lastMember(doc->root(), "arguments");
  // A refusal can carry a session id in its arguments; one that is empty or not a string is
  // ignored, which keeps the id already held.
  const auto session = arguments ? replyread::lastMember(*arguments, "session-id") : std::nullopt;
  std::string_view sessionId;
  if (session && !session->get(sessionId) && !sessionId.empty()) {
    client.takeSessionId(QString::fromUtf8(sessionId.data(), qsizetype(sessionId.size())));
  }
  return msg;
}

}  // namespace

void dioTr(Transmission& client, const Json& arguments, const QString& method,
           Downloader::Done done, On409 on409) {
  if (!client.httpClient) {
    done(DownloaderMsg::error(QStringLiteral("Not logged in.")));
    return;
  }
  const QByteArray id = client.sessionId.toUtf8();
  // The resend passes here too, after takeSessionId has stored the new id, and that is how the
  // second post carries it.
  if (client.httpClient->header("X-Transmission-Session-Id") != id) {
    client.httpClient->setHeader("X-Transmission-Session-Id", id);
  }
  const Json body{{"method", method.toStdString()}, {"arguments", arguments}, {"tag", ""}};
  // The callback holds the client by reference, so the client must outlive it; arguments and
  // method are copied because a resend needs them after this call has returned.
  client.httpClient->postJson(
      QStringLiteral("/rpc"), body,
      [&client, arguments, method, done = std::move(done), on409](HttpResult r) mutable {
        if (!r.failed()) {
          DownloaderMsg msg = readAnswer(client, r.response);
          r = {};  // the body is read: a whole list is converted next without it
          done(std::move(msg));
          return;
        }
        if (r.response.statusCode != kSessionConflict) {
          done(failureMsg(r));
          return;
        }
        client.takeSessionId(QString::fromUtf8(
            r.response.header("X-Transmission-Session-Id").value_or(QByteArray())));
        if (on409 == On409::resendOnce) {
          qCDebug(logHttp) << "new Transmission session id; sending" << method << "again";
          // Passing On409::complete bounds the recursion: a second 409 ends in the branch below
          // instead of a third post.
          dioTr(client, arguments, method, std::move(done), On409::complete);
          return;
        }
        DownloaderMsg msg;
        msg.ok = QStringLiteral("Get session id successed");
        done(std::move(msg));
      });
}

}  // namespace DioTr
