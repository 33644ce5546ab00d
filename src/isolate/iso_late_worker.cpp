#include "isolate/iso_late_worker.h"

#include "data_model/reply_read.h"
#include "generated/l10n.h"

#include "isolate/downloader/login/login_failure.h"
#include "isolate/mission.h"
#include "isolate/port_hub.h"
#include "isolate/prepared_list.h"
#include "isolate/reply_parser.h"
#include "isolate/sent_list.h"
#include "platform/log.h"

#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

void sendResult(PortId port, const DownloaderMsg& result, DownloaderAction action,
                TorrentList::PreparedList prepared = nullptr) {
  WorkerMsg msg;
  msg.action = action;
  if (result.err) {
    msg.type = WorkerMsgType::snackErr;
    msg.data = *result.err;
  } else {
    msg.type = WorkerMsgType::dioData;
    msg.data = result.data;
    msg.preparedList = std::move(prepared);
  }
  PortHub::instance().send(port, std::move(msg));
}

// A list that replaces the server's list whole is converted here, off the interface thread;
// the reply then goes on without the list's members.
TorrentList::PreparedList prepareList(DownloaderMsg& result, NasType kind, const QString& uuid,
                                      TorrentList::SentList* kept = nullptr) {
  if (result.err) return nullptr;
  TorrentList::PreparedReply prepared = TorrentList::prepareReply(result.data, {kind, uuid}, kept);
  result.data = std::move(prepared.data);
  return std::move(prepared.list);
}

// Sends `update`, compared with the list sent before, as the list of `result`, whose reply then
// goes on without the list's members.
void sendUpdate(PortId port, DownloaderMsg& result, ReplyDocumentPtr reply,
                TorrentList::ListUpdate update, bool changed) {
  update.unchanged = !changed;
  result.data = TorrentList::withoutList(*reply, update.kind);
  sendResult(port, result, DownloaderAction::torrentList,
             std::make_shared<TorrentList::ListUpdate>(std::move(update)));
}

// A Transmission or aria2 list is compared with the list sent before: a list that reads the same
// goes as an unchanged mark, and a changed one shares the objects sent before for the tasks that
// did not change. Transmission's recently active torrents are merged into the list sent before.
// Returns false for a reply that holds no list that could be read.
bool sendTaskList(PortId port, DownloaderMsg result, NasType kind, const QString& uuid,
                  const std::shared_ptr<TorrentList::SentList>& sent) {
  if (result.repeated && sent && sent->known()) {
    // An idle aria2 server answers the very same bytes every second: not even parsed.
    TorrentList::ListUpdate same;
    same.kind = kind;
    same.tasks = sent->tasks();
    same.unchanged = true;
    sendResult(port, result, DownloaderAction::torrentList,
               std::make_shared<TorrentList::ListUpdate>(std::move(same)));
    return true;
  }
  if (!sent || result.err || kind == NasType::qb) {
    TorrentList::PreparedList prepared = prepareList(result, kind, uuid);
    sendResult(port, result, DownloaderAction::torrentList, std::move(prepared));
    return !result.err;
  }
  const auto* doc = std::get_if<ReplyDocumentPtr>(&result.data);
  std::optional<TorrentList::ListUpdate> update;
  ReplyDocument::Print print;
  if (doc && *doc) {
    // The same tasks, written otherwise.
    print = (*doc)->print();
    if (sent->repeats(print)) {
      sent->madeFrom(result.bodyPrint);
      TorrentList::ListUpdate same;
      same.kind = kind;
      same.tasks = sent->tasks();
      sendUpdate(port, result, *doc, std::move(same), false);
      return true;
    }
    const QList<TaskPtr> none;
    sent->memo().beginRound();
    update = TorrentList::convertTorrentList((*doc)->root(), {kind, uuid},
                                             sent->known() ? sent->tasks() : none, TmpModel(),
                                             nullptr, &sent->memo());
  }
  // A list merged into nothing would lose the tasks it does not name; one that does not convert
  // goes as it came, for the interface to report.
  if (!update || (!sent->known() && TorrentList::mergesIntoList(**doc, kind))) {
    TorrentList::PreparedList prepared = prepareList(result, kind, uuid);
    sendResult(port, result, DownloaderAction::torrentList, std::move(prepared));
    return update.has_value();
  }
  const bool changed = sent->take(*update, print);
  sent->madeFrom(result.bodyPrint);
  sendUpdate(port, result, *doc, std::move(*update), changed);
  return true;
}

// qBittorrent sends what changed since the revision asked for: an increment that names nothing
// changes no list.
bool emptyIncrement(const DownloaderMsg& result) {
  using replyread::FieldTable;
  using replyread::Members;
  static const FieldTable table{"full_update", "torrents", "torrents_removed", "trackers",
                                "trackers_removed"};
  const ReplyDocument* doc = result.document();
  simdjson::dom::object root;
  if (result.err || !doc || doc->root().get(root)) return false;
  bool empty = true;
  Members(root, table).each([&](int id, simdjson::dom::element value) {
    if (id == 0) {
      bool full = false;
      if (value.get(full) || full) empty = false;
      return;
    }
    simdjson::dom::object members;
    simdjson::dom::array items;
    if (!value.get(members)) {
      if (members.size() != 0) empty = false;
    } else if (!value.get(items)) {
      if (items.size() != 0) empty = false;
    } else {
      empty = false;
    }
  });
  return empty;
}

// The hashes of the torrents that a qBittorrent increment changes or removes.
QSet<QString> tasksNamed(const DownloaderMsg& result) {
  using replyread::FieldTable;
  using replyread::Members;
  static const FieldTable table{"torrents", "torrents_removed"};
  QSet<QString> named;
  const ReplyDocument* doc = result.document();
  simdjson::dom::object root;
  if (result.err || !doc || doc->root().get(root)) return named;
  Members(root, table).each([&](int id, simdjson::dom::element value) {
    simdjson::dom::object torrents;
    simdjson::dom::array removed;
    if (id == 0 && !value.get(torrents)) {
      for (const auto field : torrents) named.insert(replyread::qtext(field.key));
    } else if (id == 1 && !value.get(removed)) {
      for (const simdjson::dom::element hash : removed) {
        std::string_view text;
        if (!hash.get(text)) named.insert(replyread::qtext(text));
      }
    }
  });
  return named;
}

// aria2 gives its counts as decimal texts; a member that is absent or not an integer leaves its
// count as it was.
void takeAria2Counts(Downloader& client, const DownloaderMsg& stat) {
  using replyread::FieldTable;
  using replyread::Members;
  static const FieldTable replyTable{"result"};
  static const FieldTable counts{"numActive", "numStopped", "numStoppedTotal", "numWaiting"};
  const ReplyDocument* doc = stat.document();
  if (!doc) return;
  simdjson::dom::object root;
  simdjson::dom::object result;
  if (doc->root().get(root)) return;
  const auto carrier = Members(root, replyTable).get(0);
  if (!carrier || carrier->get(result)) return;
  Members(result, counts).each([&](int id, simdjson::dom::element value) {
    std::string_view text;
    int64_t number = 0;
    std::optional<qint64> count;
    if (!value.get(text))
      count = replyread::decimal(text);
    else if (!value.get(number))
      count = number;
    // A count sizes a list request: a negative one asks for nothing.
    if (!count) return;
    const std::string_view name = counts.name(id);
    client.setTaskCount(QString::fromLatin1(name.data(), qsizetype(name.size())),
                        std::max<qint64>(0, *count));
  });
}

// One poll; each step waits for its request, and each result is sent the moment it is in.
class Poll : public std::enable_shared_from_this<Poll> {
 public:
  Poll(const GlobalConfig& config, Downloader& client, const NasModel& nas, PortId port,
       bool fullUpdate, std::shared_ptr<TorrentList::SentList> sent,
       std::function<void(WorkerState)> done)
      : config_(config),
        client_(client),
        title_(nas.title),
        uuid_(nas.uuid),
        port_(port),
        fullUpdate_(fullUpdate),
        sent_(std::move(sent)),
        done_(std::move(done)) {}

  void run() {
    if (fullUpdate_) {
      qCDebug(logWorker).noquote() << "Requesting a full update: " + title_ + ".";
      client_.rid = 0;
      if (sent_) sent_->forget();
    }
    auto self = shared_from_this();
    client_.getNasData([self](DownloaderMsg result) { self->serverDataIn(std::move(result)); });
  }

 private:
  void serverDataIn(DownloaderMsg result) {
    askWholeListAfter(result);
    // qBittorrent's sync reply is its task list too: converted before any other reply is parsed.
    // A full update shares the records of the one before that read the same, so that the
    // interface only handles the tasks that changed.
    if (client_.kind() == NasType::qb) {
      preparedList_ = prepareList(result, NasType::qb, uuid_, sent_.get());
      if (!preparedList_ && sent_) sent_->release(tasksNamed(result));
    }
    sendResult(port_, result, DownloaderAction::nasData);
    serverData_ = std::move(result);
    auto self = shared_from_this();
    if (client_.kind() == NasType::qb && QString::number(client_.rid).endsWith(u'1')) {
      client_.getPreferences([self](DownloaderMsg prefs) {
        if (!prefs.err) sendResult(self->port_, prefs, DownloaderAction::nasData);
        self->speeds();
      });
    } else {
      speeds();
    }
  }

  void speeds() {
    auto self = shared_from_this();
    client_.getNasSpeedData([self](DownloaderMsg result) {
      self->askWholeListAfter(result);
      if (self->client_.kind() == NasType::aria2) takeAria2Counts(self->client_, result);
      sendResult(self->port_, result, DownloaderAction::nasData);
      self->taskList();
    });
  }

  void taskList() {
    if (client_.kind() == NasType::qb) {
      // The sync reply of the first step is the task list too.
      if (sent_ && emptyIncrement(serverData_)) {
        auto unchanged = std::make_shared<TorrentList::ListUpdate>();
        unchanged->kind = NasType::qb;
        unchanged->unchanged = true;
        serverData_.data = std::monostate();
        preparedList_ = std::move(unchanged);
      }
      sendResult(port_, serverData_, DownloaderAction::torrentList, std::move(preparedList_));
      return finish();
    }
    auto self = shared_from_this();
    client_.sentListBody = sent_ ? sent_->body() : std::nullopt;
    client_.getTorrentList([self](DownloaderMsg result) {
      if (result.document()) self->client_.rid = 1;
      const bool read = sendTaskList(self->port_, std::move(result), self->client_.kind(),
                                     self->uuid_, self->sent_);
      // A list that failed or could not be read may have held changes that no later list of
      // recently active tasks names again.
      if (!read) self->client_.askWholeList();
      // Without a list sent before, the next one is asked for whole.
      if (self->sent_ && !self->sent_->known()) self->client_.rid = 0;
      self->finish();
    });
  }

  // After a failed step the worker cannot know what it missed of the server's list.
  void askWholeListAfter(const DownloaderMsg& result) {
    if (result.err) client_.askWholeList();
  }

  void finish() {
    ReplyParser::trim();
    done_(client_.loginExhausted() ? WorkerState::autherror : WorkerState::working);
  }

  GlobalConfig config_;
  Downloader& client_;
  QString title_;
  QString uuid_;
  PortId port_;
  bool fullUpdate_;
  std::shared_ptr<TorrentList::SentList> sent_;
  std::function<void(WorkerState)> done_;
  DownloaderMsg serverData_;
  TorrentList::PreparedList preparedList_;
};

}  // namespace

IsoLateWorker::IsoLateWorker(PortId interfacePort, ClientFactory makeClient)
    : port_(interfacePort), makeClient_(std::move(makeClient)) {
  if (!makeClient_) makeClient_ = &Downloader::setType;
}

IsoLateWorker::~IsoLateWorker() {
  if (client_) client_->abortAll();
  if (inbox_) PortHub::instance().close(inbox_);
}

void IsoLateWorker::worker() {
  wait_ = new QTimer(this);
  wait_->setSingleShot(true);
  connect(wait_, &QTimer::timeout, this, &IsoLateWorker::waitEnded);
  inbox_ = PortHub::instance().open(this, [this](PortMessage m) { receive(std::move(m)); });
  send(WorkerMsg{WorkerMsgType::created, inbox_, std::nullopt});
  state_ = WorkerState::init;
}

void IsoLateWorker::shutdown() {
  if (stopped_) return;
  stopped_ = true;
  if (inbox_) PortHub::instance().close(inbox_);
  inbox_ = 0;
  if (wait_) wait_->stop();
  if (client_) {
    client_->abortAll();
    client_.reset();
  }
  ++generation_;
  thread()->quit();
}

void IsoLateWorker::send(WorkerMsg msg) {
  PortHub::instance().send(port_, std::move(msg));
}

void IsoLateWorker::receive(PortMessage message) {
  if (stopped_) return;
  auto* msg = std::get_if<WorkerMsg>(&message);
  if (!msg) return;
  qCDebug(logWorker) << "worker received" << workerMsgTypeNames.text(msg->type);
  switch (msg->type) {
    case WorkerMsgType::setGlobalConf:
      if (auto* config = std::get_if<GlobalConfig>(&msg->data)) setGlobalConf(*config);
      break;
    case WorkerMsgType::setNasConf: {
      auto* nas = std::get_if<NasModel>(&msg->data);
      setNasConf(nas ? std::optional<NasModel>(*nas) : std::nullopt);
      break;
    }
    case WorkerMsgType::start:
      start();
      break;
    case WorkerMsgType::startWork:
      startWork();
      break;
    case WorkerMsgType::reloadNas:
      if (auto* nas = std::get_if<NasModel>(&msg->data)) reloadNas(*nas);
      break;
    case WorkerMsgType::reloadGlobalConf:
      if (auto* config = std::get_if<GlobalConfig>(&msg->data)) reloadGlobalConf(*config);
      break;
    case WorkerMsgType::mission:
      if (auto* request = std::get_if<MissionDataModel>(&msg->data)) mission(*request);
      break;
    case WorkerMsgType::created:
    case WorkerMsgType::nasErr:
    case WorkerMsgType::loggedIn:
    case WorkerMsgType::snackErr:
    case WorkerMsgType::dioData:
      break;
  }
}

void IsoLateWorker::setGlobalConf(GlobalConfig config) {
  config_ = std::move(config);
  // The client reads some settings at each request (time-out, tracker field, login limit).
  // The client reads its texts' language from them too.
  if (client_) client_->setConfig(*config_);
}

void IsoLateWorker::setNasConf(std::optional<NasModel> nas) {
  if (!nas) {
    send(WorkerMsg{WorkerMsgType::nasErr, QStringLiteral("Unknown NAS type: null"), std::nullopt});
    return;
  }
  nas_ = std::move(nas);
  replaceClient(makeClient_(*nas_));
}

void IsoLateWorker::start() {
  if (!nas_ || !config_) return;
  replaceClient(makeClient_(*nas_));
  relogin();
}

void IsoLateWorker::relogin() {
  if (!client_) {
    send(WorkerMsg{
        WorkerMsgType::nasErr,
        QStringLiteral("Unknown NAS type: ") + QLatin1String(nasTypeNames.name(nas_->type)),
        std::nullopt});
    return;
  }
  const quint64 generation = generation_;
  client_->relogin(*config_, *nas_, [this, generation](DownloaderMsg result) {
    if (generation != generation_) return;
    reportLogin(result);
  });
}

void IsoLateWorker::reportLogin(const DownloaderMsg& result) {
  if (result.err) {
    // Said as the server editor's test says it, in the language of the worker's settings.
    const S texts = S::forLanguage(config_->userLang);
    send(WorkerMsg{WorkerMsgType::nasErr,
                   LoginFailure::text(result, nas_->type, texts).value_or(*result.err),
                   std::nullopt});
  } else {
    send(WorkerMsg{WorkerMsgType::loggedIn, result.ok.value_or(QString()), std::nullopt});
  }
}

void IsoLateWorker::replaceClient(std::unique_ptr<Downloader> client) {
  if (client_) {
    client_->abortAll();
    client_.release()->deleteLater();
  }
  client_ = std::move(client);
  if (client_ && config_) client_->config = *config_;
  // A new client starts with a whole list (its revision counter is 0).
  sent_ = std::make_shared<TorrentList::SentList>();
  ++generation_;
  // A poll of the replaced client never completes: the loop goes on with the new one.
  if (pollRunning_) {
    pollRunning_ = false;
    if (loopPollRunning_) loopDue_ = true;
    loopPollRunning_ = false;
    QTimer::singleShot(0, this, &IsoLateWorker::pump);
  }
}

void IsoLateWorker::startWork() {
  state_ = WorkerState::working;
  if (loopRunning_) return;
  loopRunning_ = true;
  loopDue_ = true;
  pump();
}

void IsoLateWorker::reloadNas(NasModel nas) {
  const bool kindChanged = !client_ || client_->kind() != nas.type;
  nas_ = std::move(nas);
  if (!config_) return;
  // A client of another kind could never log in to this server again.
  if (kindChanged) replaceClient(makeClient_(*nas_));
  relogin();
}

void IsoLateWorker::reloadGlobalConf(GlobalConfig config) {
  setGlobalConf(std::move(config));
  if (nas_) relogin();
}

void IsoLateWorker::mission(MissionDataModel request) {
  if (!nas_ || !client_) {
    if (request.sendPort) {
      const std::optional<UserLang> lang = config_ ? config_->userLang : std::nullopt;
      PortHub::instance().send(*request.sendPort, S::forLanguage(lang).noDownloaderConfig());
    }
    return;
  }
  if (request.type == MissionType::reloadTaskList) {
    const Json* args = request.arguments();
    bool full = false;
    if (args && args->is_object() && args->contains("fullUpdate") &&
        (*args)["fullUpdate"].is_boolean()) {
      full = (*args)["fullUpdate"].get<bool>();
    }
    reloadDue_ = true;
    reloadFull_ = reloadFull_ || full;
    pump();
    return;
  }
  Mission::doMission(request, *client_, *nas_);
}

void IsoLateWorker::pump() {
  if (stopped_ || pollRunning_ || !client_ || !config_ || !nas_) return;
  if (reloadDue_) {
    const bool full = reloadFull_;
    reloadDue_ = false;
    reloadFull_ = false;
    runPoll(full, false);
  } else if (loopDue_) {
    loopDue_ = false;
    runPoll(false, true);
  }
}

void IsoLateWorker::runPoll(bool fullUpdate, bool fromLoop) {
  pollRunning_ = true;
  loopPollRunning_ = fromLoop;
  const quint64 generation = generation_;
  workerLoopMission(
      *config_, *client_, *nas_, port_, fullUpdate,
      [this, generation, fromLoop](WorkerState state) {
        pollFinished(generation, fromLoop, state);
      },
      sent_);
}

void IsoLateWorker::pollFinished(quint64 generation, bool fromLoop, WorkerState state) {
  if (generation != generation_ || stopped_) return;
  pollRunning_ = false;
  loopPollRunning_ = false;
  if (fromLoop) {
    state_ = state;
    if (state_ == WorkerState::working) {
      // The interval is read at each wait; a wait already begun is not shortened.
      wait_->start(int(config_->refresh.safeDuration() * 1000));
    } else {
      loopRunning_ = false;
      // The client no longer logs in: its refusal, sent without a request, tells the interface
      // that the server is not logged in any more, and why.
      relogin();
    }
  }
  pump();
}

void IsoLateWorker::waitEnded() {
  if (state_ != WorkerState::working) {
    loopRunning_ = false;
    return;
  }
  loopDue_ = true;
  pump();
}

void IsoLateWorker::workerLoopMission(const GlobalConfig& config, Downloader& client,
                                      const NasModel& nas, PortId port, bool fullUpdate,
                                      std::function<void(WorkerState)> done,
                                      std::shared_ptr<TorrentList::SentList> sent) {
  std::make_shared<Poll>(config, client, nas, port, fullUpdate, std::move(sent), std::move(done))
      ->run();
}
