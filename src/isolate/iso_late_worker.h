#pragma once
// The background worker of one server: it lives in a thread of its own, holds its own copies of
// the server and the settings, owns the server's protocol client, logs in, polls the server and
// carries out operations. It talks to the interface only through ports (isolate/port_hub.h).

#include "data_model/global_config.h"
#include "isolate/client_factory.h"
#include "isolate/downloader/downloader.h"
#include "isolate/port_hub.h"
#include "isolate/worker_msg.h"
#include "model/nas_model.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
namespace TorrentList {
class SentList;
}

class IsoLateWorker : public QObject {
  Q_OBJECT

 public:
  /// Made in any thread and moved to the worker's thread before `worker` runs there.
  IsoLateWorker(PortId interfacePort, ClientFactory makeClient);
  ~IsoLateWorker() override;

  /// The entry point, run in the worker's thread: opens the inbox, sends `created` with its
  /// address and returns; the worker then lives by the messages of its inbox.
  void worker();
  /// Run in the worker's thread: aborts every request, closes the inbox and quits the thread.
  void shutdown();

  /// One poll: the server's settings and totals, its speeds and its task list, each sent to
  /// `port` as soon as it is in. `done` gets the state the loop goes on with. With `sent`, the
  /// list is compared with the one sent before and goes as an unchanged mark when it reads the
  /// same (a qBittorrent increment that names nothing, too).
  static void workerLoopMission(const GlobalConfig& config, Downloader& client, const NasModel& nas,
                                PortId port, bool fullUpdate, std::function<void(WorkerState)> done,
                                std::shared_ptr<TorrentList::SentList> sent = nullptr);

 private:
  void receive(PortMessage message);
  void setGlobalConf(GlobalConfig config);
  void setNasConf(std::optional<NasModel> nas);
  void start();
  void startWork();
  void reloadNas(NasModel nas);
  void reloadGlobalConf(GlobalConfig config);
  void mission(MissionDataModel request);

  void relogin();
  void reportLogin(const DownloaderMsg& result);
  void replaceClient(std::unique_ptr<Downloader> client);
  void send(WorkerMsg msg);

  // Polls never overlap: a reload asked for during a poll runs after it; several such reloads
  // join into one.
  void pump();
  void runPoll(bool fullUpdate, bool fromLoop);
  void pollFinished(quint64 generation, bool fromLoop, WorkerState state);
  void waitEnded();

  PortId port_;
  ClientFactory makeClient_;
  PortId inbox_ = 0;
  std::optional<NasModel> nas_;
  std::optional<GlobalConfig> config_;
  WorkerState state_ = WorkerState::init;
  std::unique_ptr<Downloader> client_;
  /// The task list last sent by the polls of client_.
  std::shared_ptr<TorrentList::SentList> sent_;
  /// Changes with every new client: answers of a replaced client's requests are ignored.
  quint64 generation_ = 0;
  bool stopped_ = false;

  bool loopRunning_ = false;
  bool pollRunning_ = false;
  bool loopPollRunning_ = false;
  bool loopDue_ = false;
  bool reloadDue_ = false;
  bool reloadFull_ = false;
  QTimer* wait_ = nullptr;
};
