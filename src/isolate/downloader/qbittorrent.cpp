/*
 * Keeps a qBittorrent session usable: requests pass through waitForCookie, which sends at once
 * when a cookie is there and otherwise logs in and tries again. The failure counters are shared by
 * foreground and background logins, and loginBlocked ends the retries. Message texts are loaded on
 * first use and again when the configured language changes.
 */
#include "isolate/downloader/qbittorrent.h"

#include "isolate/downloader/login/login_qb.h"
#include "isolate/downloader/simpleAction/simple_action_qb.h"

#include <QTimer>

QBitTorrent::QBitTorrent(QObject* parent) {
  setParent(parent);
}

QBitTorrent::~QBitTorrent() = default;

void QBitTorrent::login(Done done) {
  QbLogin::loginQb(*this,
                   [done = std::move(done)](DownloaderMsg msg, bool) { done(std::move(msg)); });
}

void QBitTorrent::getNasSpeedData(Done done) {
  done(DownloaderMsg{});
}

void QBitTorrent::getTorrentList(Done done) {
  done(DownloaderMsg{});
}

bool QBitTorrent::loginBlocked() const {
  // The limit itself is still allowed: with maxLoginRetry 3, three failures permit another login
  // and the fourth blocks.
  return authErrorCount + loginErrorCount > config.httpConf.maxLoginRetry;
}

void QBitTorrent::renewSession() {
  if (renewing_) return;
  // Set before the login starts, so that a callback run at once can still clear it.
  renewing_ = true;
  QbLogin::loginQb(*this, [this](DownloaderMsg, bool) { renewing_ = false; });
}

void QBitTorrent::waitForCookie(std::function<void()> send, Done done) {
  if (loginBlocked()) {
    done(DownloaderMsg::error(loginTooManyErrText()));
    return;
  }
  if (!cookie.isEmpty() && httpClient) {
    send();
    return;
  }
  QbLogin::loginQb(*this, [this, send = std::move(send), done](DownloaderMsg login, bool sent) {
    // A login that sent nothing (refused past the limit, a bad URL, a server of another kind)
    // would fail the same way again: end the wait with its result.
    if (!sent) {
      done(std::move(login));
      return;
    }
    // Such a login is no failure, so without this exit the wait could go round without end.
    if (!login.failed() && cookie.isEmpty()) {
      done(DownloaderMsg::error(
          QStringLiteral("The server accepted the login but sent no session cookie."),
          login.statusCode));
      return;
    }
    // Both a failed login and a successful one come here; the next round checks the limit and the
    // cookie afresh. With this object as context, the timer's call is dropped if the client is
    // destroyed.
    QTimer::singleShot(1000, this, [this, send, done] { waitForCookie(send, done); });
  });
}

void QBitTorrent::torrentSimpleActionWithType(MissionType type, const Json& arguments,
                                              const Json& ids, Done done) {
  SimpleAction::torrentSimpleActionWithTypeQb(*this, type, arguments, ids, std::move(done));
}

const S& QBitTorrent::texts() const {
  // The outer optional is empty until the first load; the inner one is the configured language,
  // which may itself be unset.
  if (!textsLanguage_ || *textsLanguage_ != config.userLang) {
    texts_ = S::forLanguage(config.userLang);
    textsLanguage_ = config.userLang;
  }
  return texts_;
}

QString QBitTorrent::sessionExpiredText() const {
  return texts().sessionExpired();
}

QString QBitTorrent::loginTooManyErrText() const {
  if (refusedInARow > 0) return texts().loginRefusedTooMany(refusedInARow);
  return texts().loginTooManyErrReminder();
}
