#pragma once
// The interface of the three protocol clients. No operation throws: every outcome, failures
// included, arrives as a DownloaderMsg through the callback, on the thread that made the client.
// A client is used only by the thread that made it.

#include "data_model/global_config.h"
#include "data_model/json_read.h"
#include "isolate/downloader/makeDio/http_client.h"
#include "isolate/downloader_msg.h"
#include "isolate/worker_enums.h"
#include "model/nas_model.h"
#include "model/task_model.h"

#include <QObject>
#include <functional>
#include <memory>

class Downloader : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(DownloaderMsg)>;

  /// A new client for the server's kind, not logged in.
  static std::unique_ptr<Downloader> setType(const NasModel& nas);

  virtual NasType kind() const = 0;

  /// Logs in and builds the HTTP client.
  virtual void login(Done done) = 0;
  /// Stores the settings and the server, then logs in.
  virtual void relogin(const GlobalConfig& config, const NasModel& nas, Done done);

  /// Server settings and totals.
  virtual void getNasData(Done done) = 0;
  /// Server speeds.
  virtual void getNasSpeedData(Done done) = 0;
  /// The task list.
  virtual void getTorrentList(Done done) = 0;
  /// One task in full.
  virtual void getTorrentDetail(const Json& id, Done done) = 0;
  /// A command on tasks or on the server's settings: the ids (a JSON list) and the argument map
  /// of this kind of server.
  virtual void torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                           Done done) = 0;

  /// Aborts every request in flight; their callbacks are never called.
  virtual void abortAll();

  // What only some kinds have. The worker calls these on every client; the defaults suit the
  // kinds that lack them, so only the kind that has one overrides it.

  /// qBittorrent: the server's preferences (a form post to "/api/v2/app/preferences" with an
  /// empty body), read by some polls. Default: an empty result, nothing sent.
  virtual void getPreferences(Done done);
  /// qBittorrent: a task's trackers, files and peers, asked for beside getTorrentDetail.
  /// Default: refused with an error, nothing sent.
  virtual void getTaskTrackerDetail(const Json& id, Done done);
  virtual void getTaskFileDetail(const Json& id, Done done);
  virtual void getTaskPeerDetail(const Json& id, Done done);
  /// qBittorrent: whether the client has given up logging in (its failed logins are past
  /// HttpConf.maxLoginRetry); a poll then ends the polling loop. Default: never.
  virtual bool loginExhausted() const { return false; }
  /// aria2: one task count of the last "aria2.getGlobalStat" ("numActive", "numStopped",
  /// "numStoppedTotal", "numWaiting"); the poll sets them, the list request reads them.
  /// Default: ignored.
  virtual void setTaskCount(QStringView name, qint64 value);

  /// The worker cannot know that the task list it holds is the server's (a poll failed, a new
  /// login): the next list request asks for every task. Only Transmission lists are merged
  /// from increments the client chooses; a qBittorrent sync names the revision the worker last
  /// received (a login starts it again at 0), and aria2 answers whole lists. Default: nothing.
  virtual void askWholeList() {}

  /// Replaces the settings in use; the worker calls it at every setGlobalConf.
  virtual void setConfig(const GlobalConfig& next) { config = next; }

  /// The settings in use: set by relogin, and replaced by the worker at every setGlobalConf.
  GlobalConfig config;
  NasModel nas;
  /// Built by the kind's set-up at login; none before the first login.
  std::unique_ptr<HttpClient> httpClient;
  /// The qBittorrent session cookie.
  QString cookie;
  /// The revision counter of the polls.
  qint64 rid = 0;
  /// Set by the poll before it asks for the list: the print of the reply body that the list it
  /// last sent was made from. A kind whose every list is whole (aria2) has that very body, when it
  /// comes again, not parsed again (DownloaderMsg::repeated).
  std::optional<ReplyParser::BodyPrint> sentListBody;
};
