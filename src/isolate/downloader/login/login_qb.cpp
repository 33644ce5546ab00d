#include "isolate/downloader/login/login_qb.h"

#include "isolate/downloader/makeDio/make_dio_qb.h"
#include "isolate/downloader/qbittorrent.h"
#include "isolate/downloader/toDio/qb_reply.h"

namespace QbLogin {

namespace {

void readReply(QBitTorrent& qb, const HttpResult& result, const LoginDone& done) {
  if (result.failed()) {
    const int status = result.response.statusCode.value_or(0);
    if (status == 401 || status == 403) {
      ++qb.authErrorCount;
    } else {
      ++qb.loginErrorCount;
    }
    // A 403 is the daemon's ban of this address, not a verdict on the password.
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
  qb.loginErrorCount = 0;
  qb.authErrorCount = 0;
  msg.ok = QStringLiteral("login success");
  done(std::move(msg), true);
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
