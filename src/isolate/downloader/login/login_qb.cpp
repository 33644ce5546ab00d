#include "isolate/downloader/login/login_qb.h"

#include "isolate/downloader/makeDio/make_dio_qb.h"
#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/qb_reply.h"

namespace QbLogin {

namespace {

void countFailure(QBitTorrent& qb, const HttpResult& result) {
  const int status = result.response.statusCode.value_or(0);
  if (status == 401 || status == 403) {
    ++qb.authErrorCount;
  } else {
    ++qb.loginErrorCount;
  }
}

/// The session is not used before its daemon's Web API version is known: the names of the
/// requests depend on it. A login whose version cannot be read fails like any login.
void readApiVersion(QBitTorrent& qb, const LoginDone& done) {
  qb.httpClient->get(
      QStringLiteral("/api/v2/app/webapiVersion"), {},
      [&qb, done](HttpResult result) {
        const QString body = result.response.bodyText();
        const std::optional<QbApiVersion> version =
            result.failed() ? std::nullopt : QbApiVersion::parse(body);
        if (!version) {
          qb.cookie.clear();
          if (result.failed()) {
            countFailure(qb, result);
            done(QbReply::failure(result), true);
            return;
          }
          ++qb.loginErrorCount;
          done(DownloaderMsg::error(
                   QStringLiteral("The server sent no Web API version: ") + body.left(40),
                   result.response.statusCode),
               true);
          return;
        }
        qb.apiVersion = *version;
        qb.loginErrorCount = 0;
        qb.authErrorCount = 0;
        DownloaderMsg msg;
        msg.statusCode = result.response.statusCode;
        msg.ok = QStringLiteral("login success");
        done(std::move(msg), true);
      },
      statusIs200);
}

void readReply(QBitTorrent& qb, const HttpResult& result, const LoginDone& done) {
  if (result.failed()) {
    countFailure(qb, result);
    // A 403 is the daemon's ban of this address, not a verdict on the password.
    const int status = result.response.statusCode.value_or(0);
    qb.refusedInARow = status == 401 ? qb.refusedInARow + 1 : 0;
    done(QbReply::failure(result), true);
    return;
  }
  DownloaderMsg msg;
  msg.statusCode = result.response.statusCode;
  const QString body = result.response.bodyText();
  if (body != QLatin1String("Ok.")) {
    // "Fails." for a wrong account.
    msg.err = body;
    ++qb.loginErrorCount;
    qb.refusedInARow = body.trimmed() == QLatin1String("Fails.") ? qb.refusedInARow + 1 : 0;
    done(std::move(msg), true);
    return;
  }
  qb.refusedInARow = 0;
  qb.cookie = QString::fromUtf8(result.response.header("set-cookie").value_or(QByteArray()));
  MakeDio::makeDioQb(qb);
  if (qb.cookie.isEmpty()) {
    // Nothing can be asked without a session; the caller reports the missing cookie.
    qb.loginErrorCount = 0;
    qb.authErrorCount = 0;
    msg.ok = QStringLiteral("login success");
    done(std::move(msg), true);
    return;
  }
  readApiVersion(qb, done);
}

}  // namespace

void loginQb(QBitTorrent& qb, LoginDone done) {
  if (qb.loginBlocked()) {
    done(DownloaderMsg::error(qb.loginTooManyErrText()), false);
    return;
  }
  if (const QString refused = MakeDio::makeDioQb(qb); !refused.isEmpty()) {
    done(DownloaderMsg::error(refused), false);
    return;
  }
  if (qb.nas.type != NasType::qb) {
    done(DownloaderMsg::error(QStringLiteral("not qbit")), false);
    return;
  }
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/api/v2/auth/login");
  request.multipart =
      FormFields{FormField(QStringLiteral("username"), qb.nas.auth->account.user),
                 FormField(QStringLiteral("password"), qb.nas.auth->account.passwd)};
  // A login that carries a still valid session cookie is answered "Ok." whatever the password:
  // the login goes without one.
  request.omitHeaders = {"Cookie"};
  request.statusCheck = statusIs2xx;
  qb.httpClient->send(std::move(request), [&qb, done = std::move(done)](HttpResult result) {
    readReply(qb, result, done);
  });
}

}  // namespace QbLogin
