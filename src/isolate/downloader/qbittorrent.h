#pragma once
// The qBittorrent Web API client (paths under "/api/v2/"). It logs in with a form post and keeps
// the session cookie itself (there is no cookie jar), reads the daemon's Web API version once per
// login to name its requests by it, polls with the incremental sync request, and counts failed
// logins so that it stops trying past HttpConf.maxLoginRetry.

#include "generated/l10n.h"
#include "isolate/downloader/downloader.h"
#include "isolate/downloader/funcs/qb_api_version.h"

#include <functional>
#include <memory>

class QBitTorrent : public Downloader {
  Q_OBJECT

 public:
  explicit QBitTorrent(QObject* parent = nullptr);
  ~QBitTorrent() override;

  NasType kind() const override { return NasType::qb; }

  void login(Done done) override;
  /// The sync request "/api/v2/sync/maindata" with `rid`: server state and task list in one.
  void getNasData(Done done) override;
  /// No request: qBittorrent's speeds come with the sync reply.
  void getNasSpeedData(Done done) override;
  /// No request: the task list comes with the sync reply.
  void getTorrentList(Done done) override;
  void getTorrentDetail(const Json& id, Done done) override;
  void torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                   Done done) override;

  void getTaskTrackerDetail(const Json& hash, Done done) override;
  void getTaskFileDetail(const Json& hash, Done done) override;
  void getTaskPeerDetail(const Json& hash, Done done) override;
  /// The server's preferences ("/api/v2/app/preferences"), read by some polls.
  void getPreferences(Done done) override;

  /// The daemon's Web API version, read after each login before the session is used.
  QbApiVersion apiVersion;

  /// Logins that failed other than by a 401 or 403 refusal.
  qint64 loginErrorCount = 0;
  /// Logins refused with 401 or 403.
  qint64 authErrorCount = 0;
  /// The last logins in a row whose account the daemon refused ("Fails.", 401).
  qint64 refusedInARow = 0;
  /// Whether the two counts together are past the limit: no login is sent any more, and no
  /// request either, since the session it would carry is known to be gone.
  bool loginBlocked() const;
  bool loginExhausted() const override { return loginBlocked(); }
  /// A request was refused with 401 or 403: the session is gone. Starts a login in the
  /// background unless one is already under way; it counts like any login.
  void renewSession();
  /// Runs `send` once a session cookie is there, logging in first while there is none; ends
  /// with `done` and the login's result when no cookie can be had.
  void waitForCookie(std::function<void()> send, Done done);

  /// The texts of the messages this client composes ("sessionExpired", and once the limit is
  /// passed "loginRefusedTooMany" when the daemon refused the account, else
  /// "loginTooManyErrReminder"), in the language that `config` chooses. Loaded in the thread that
  /// uses the client, so a worker never touches the interface thread's texts.
  QString sessionExpiredText() const;
  QString loginTooManyErrText() const;

 private:
  const S& texts() const;

  bool renewing_ = false;
  mutable S texts_;
  mutable std::optional<std::optional<UserLang>> textsLanguage_;
};
