#include "data/task_detail_poll.h"

#include "data/task_detail_funcs.h"
#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "data_model/json_read.h"
#include "generated/l10n.h"

namespace {

/// Where an error came from: a kind of answer, or the worker's bare text.
constexpr int kWorkerText = -1;

/// The interval the file-count rule starts from; it grows only from exactly this value.
constexpr qint64 kGrowableDelay = 2;

// The notice titles, read from the catalog in the language of the moment.
QString taskErrorTitle() {
  return S::current().detailTaskError();
}
QString serverErrorTitle() {
  return S::current().detailServerError();
}

}  // namespace

TaskDetailPoll::TaskDetailPoll(TaskCtlProvider& ctl, const TaskModel& task, Clock& clock,
                               QObject* parent)
    : QObject(parent), ctl_(&ctl), clock_(clock) {
  state_.isHttp = task.hash == QLatin1String("noHash");
  delay_ = ctl.globalConfig.refresh.safeDurationInTaskDetail();
  state_.fillSeries(clock_.now());
  for (const NasModel& nas : ctl.nasList) {
    if (nas.uuid == task.nasUUID) {
      state_.nas = nas;
      break;
    }
  }
  // The lists are values: changing them here never changes the state object's task.
  state_.task = task.copyWith();
}

TaskDetailPoll::~TaskDetailPoll() {
  close();
}

bool TaskDetailPoll::hasWorker() const {
  return ctl_ && GetSenderByNas::getSenderByNas(*ctl_, state_.task.nasUUID).has_value();
}

qint64 TaskDetailPoll::requestTimeoutMs() const {
  // A Transmission request may be sent twice (a new session id), each with the time-out.
  const qint64 timeout = ctl_ ? ctl_->globalConfig.httpConf.safeTimeout() : 10;
  return (2 * timeout + 1) * 1000;
}

void TaskDetailPoll::start() {
  if (started_) return;
  started_ = true;
  cycle();
}

void TaskDetailPoll::close() {
  alive_ = false;
  sendWhenDone_ = false;
  request_.reset();
}

void TaskDetailPoll::cycle() {
  if (!alive_) return;
  sendRequest();
  clock_.singleShot(delay_ * 1000, this, [this] { afterWait(); });
}

void TaskDetailPoll::afterWait() {
  if (!alive_) return;
  applyFileRule();
  cycle();
}

void TaskDetailPoll::sendRequest() {
  if (!alive_ || !ctl_) return;
  const std::optional<PortId> inbox = GetSenderByNas::getSenderByNas(*ctl_, state_.task.nasUUID);
  if (!inbox) return;
  if (request_ && request_->inbox == *inbox) {
    sendWhenDone_ = true;
    return;
  }
  // A request to a worker that has since been replaced will not be answered: it is not waited
  // for, and the new worker is asked at once.
  request_.reset();
  sendWhenDone_ = false;
  auto request = std::make_unique<Request>();
  request->serial = ++serial_;
  request->inbox = *inbox;
  request->expected = state_.nas.type == NasType::qb ? 4 : 1;
  const quint64 serial = request->serial;
  request->port = std::make_unique<ReplyPort>(
      this, [this, serial](PortMessage message) { onAnswer(serial, message); });
  const Json id = askByHash_ ? jsonio::text(state_.task.hash) : taskIdJson(state_.task.uuid);
  MissionDataModel mission{request->port->id(), MissionType::taskDetail, Json{{"uuid", id}}};
  if (!PortHub::instance().send(*inbox, WorkerMsg{WorkerMsgType::mission, mission})) return;
  request_ = std::move(request);
  clock_.singleShot(requestTimeoutMs(), this, [this, serial] {
    if (request_ && request_->serial == serial) finishRequest();
  });
}

void TaskDetailPoll::finishRequest() {
  const std::unique_ptr<Request> done = std::move(request_);
  for (const Failure& f : done->failures) showError(f);
  if (sendWhenDone_ && alive_) {
    sendWhenDone_ = false;
    sendRequest();
  }
}

void TaskDetailPoll::onAnswer(quint64 serial, const PortMessage& message) {
  if (!alive_ || !request_ || request_->serial != serial) return;
  if (const auto* text = std::get_if<QString>(&message)) {
    failed(kWorkerText, *text, taskErrorTitle());
  } else if (const auto* answer = std::get_if<MissionDataModel>(&message)) {
    apply(*answer);
  }
  if (request_ && request_->serial == serial && ++request_->received >= request_->expected) {
    finishRequest();
  }
}

void TaskDetailPoll::apply(const MissionDataModel& answer) {
  const int source = int(answer.type);
  const DownloaderMsg* msg = answer.answer();
  if (!msg) {
    const Json* data = answer.arguments();
    if (data && data->is_string()) {
      failed(source, QString::fromStdString(data->get<std::string>()), taskErrorTitle());
    }
    return;
  }
  if (msg->err) return failed(source, *msg->err, taskErrorTitle(), msg->unansweredSeconds);
  switch (answer.type) {
    case MissionType::taskDetail: {
      const Funcs::DetailOutcome outcome = Funcs::flushDetail(state_, *msg, clock_.now());
      if (outcome.error) {
        const QString text =
            outcome.error->isEmpty() ? S::current().detailNoErrorDetail() : *outcome.error;
        return failed(source, text, serverErrorTitle());
      }
      if (outcome.gone) return notFound();
      askByHash_ = false;
      succeeded(source);
      if (outcome.applied) emit taskChanged();
      return;
    }
    case MissionType::taskFiles:
      if (auto files = Funcs::flushFiles(state_, *msg)) {
        state_.task.files = std::move(*files);
        succeeded(source);
        emit filesChanged();
      }
      return;
    case MissionType::taskTrackers:
      if (auto trackers = Funcs::flushTrackers(state_, *msg)) {
        state_.task.trackers = std::move(*trackers);
        succeeded(source);
        emit trackersChanged();
      }
      return;
    case MissionType::taskPeers:
      if (auto peers = Funcs::flushPeers(state_, *msg)) {
        state_.task.peers = std::move(*peers);
        succeeded(source);
        emit peersChanged();
      }
      return;
    default:
      return;
  }
}

void TaskDetailPoll::applyFileRule() {
  if (!ctl_) return;
  const Refresh& refresh = ctl_->globalConfig.refresh;
  const qint64 files = state_.task.files.size();
  if (files <= refresh.fileThreshold || delay_ != kGrowableDelay) return;
  const qint64 grown = kGrowableDelay + files / refresh.safeFileThresholdRatio();
  // The notice tells of a change: below one step of growth the interval stays, and so does
  // the screen's quiet.
  if (grown == delay_) return;
  delay_ = grown;
  ShowSnack::showSnackBar(
      *ctl_, S::current().fileCountRefreshNotice(files, refresh.fileThreshold, delay_));
}

void TaskDetailPoll::notFound() {
  // Transmission numbers its torrents afresh in each session, so after a restart the id may
  // name none: the hash, the same in every session, is asked once before the task counts as gone.
  if (state_.nas.type == NasType::tr && !askByHash_ && !state_.task.hash.isEmpty()) {
    askByHash_ = true;
    sendWhenDone_ = true;
    return;
  }
  close();
  gone_ = true;
  if (ctl_) {
    SnackOptions options;
    options.red = true;
    // Named after its server, as the page's other notices are.
    const QString server = state_.nas.title;
    const QString text = S::current().detailTaskGone();
    ShowSnack::showSnackBar(*ctl_, server.isEmpty() ? text : server + QStringLiteral(": ") + text,
                            options);
  }
  emit goneFromServer();
}

void TaskDetailPoll::failed(int source, const QString& text, const QString& title,
                            std::optional<qint64> unansweredSeconds) {
  failing_.insert(source);
  // A worker's bare text is its one answer; the other errors wait for the request's last answer,
  // which may say that the task is gone (qBittorrent answers the files, trackers and peers of a
  // task it no longer has with 404, before or after its empty list).
  if (request_ && source != kWorkerText) {
    request_->failures.append({text, title, unansweredSeconds});
    return;
  }
  showError({text, title, unansweredSeconds});
}

void TaskDetailPoll::showError(const Failure& failure) {
  const QString& text = failure.text;
  const QString& title = failure.title;
  if (text == state_.lastError || !ctl_) return;
  state_.lastError = text;
  // The server and the reason are read without opening the whole text.
  const QString server = state_.nas.title;
  TaskControl::showRequestError(*ctl_,
                                server.isEmpty() ? title : server + QStringLiteral(": ") + title,
                                text, TaskControl::failureReason(text, failure.unansweredSeconds));
}

void TaskDetailPoll::succeeded(int source) {
  failing_.remove(source);
  // A bare text of the worker has no answer that would clear it: any success does.
  failing_.remove(kWorkerText);
  if (failing_.isEmpty()) state_.lastError.clear();
}
