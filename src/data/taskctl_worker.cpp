#include "data/taskctl_worker.h"

#include "data/taskctl.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_torrentlist.h"
#include "data/taskctl_updatenasdata.h"
#include "isolate/port_hub.h"
#include "platform/log.h"

#include <QDeadlineTimer>
#include <QPointer>

namespace Worker {
namespace {

WorkerModel* handleOn(TaskCtlProvider& ctl, PortId receivePort) {
  for (WorkerModel& w : ctl.workers) {
    if (w.receivePort == receivePort) return &w;
  }
  return nullptr;
}

WorkerModel* handleOf(TaskCtlProvider& ctl, const QString& uuid) {
  for (WorkerModel& w : ctl.workers) {
    if (w.nas.uuid == uuid) return &w;
  }
  return nullptr;
}

void sendTo(const WorkerModel& w, WorkerMsg msg) {
  if (w.sendPort) PortHub::instance().send(*w.sendPort, std::move(msg));
}

QString messageText(const WorkerMsg& msg) {
  if (const auto* text = std::get_if<QString>(&msg.data)) return *text;
  return QStringLiteral("null");
}

// The interface's port of one worker: its messages go to the handle that owns the port.
void onPortMessage(TaskCtlProvider& ctl, PortId port, PortMessage message) {
  WorkerModel* handle = handleOn(ctl, port);
  if (!handle) return;
  const NasModel record = handle->nas;
  if (const auto* msg = std::get_if<WorkerMsg>(&message)) {
    receivedMessage(ctl, record, *msg);
  } else if (const auto* model = std::get_if<MissionDataModel>(&message)) {
    receivedMissionMessage(ctl, record, *model);
  } else {
    qCDebug(logWorker).noquote() << QStringLiteral("未指定的消息类型：\n") +
                                        std::get<QString>(message);
  }
}

// A failed polling step: the server's runtime record carries the failure's text, so the user
// sees the outage; the debug log gets a line only when the text changes.
void pollFailed(TaskCtlProvider& ctl, const NasModel& nas, const QString& text) {
  PollHealth& h = ctl.pollHealth[nas.uuid];
  ++h.failedSteps;
  if (text == h.failure) {
    ++h.repeats;
  } else {
    if (h.repeats > 0) {
      qCDebug(logWorker).noquote()
          << nas.title << "- the failure before came" << h.repeats << "more times";
    }
    qCDebug(logWorker).noquote() << nas.title << "- polling failed:" << text;
    h.failure = text;
    h.repeats = 0;
  }
  if (nas.tmp->message.err == text) return;
  nas.tmp->message.err = text;
  ctl.updateNasTmpInfo(nas);
}

// A task list arrived: a failure shown by the polls is over. Returns whether the server's record
// changed.
bool listDelivered(TaskCtlProvider& ctl, const NasModel& nas) {
  PollHealth& h = ctl.pollHealth[nas.uuid];
  if (!h.listArrived) {
    h.listArrived = true;
    qCInfo(logWorker).noquote() << nas.title << "- first task list";
  }
  if (h.failure.isEmpty()) return false;
  if (h.repeats > 0) {
    qCDebug(logWorker).noquote() << nas.title << "- the failure before came" << h.repeats
                                 << "more times";
  }
  qCInfo(logWorker).noquote() << nas.title << "- polling recovered after" << h.failedSteps
                              << "failed steps";
  const bool cleared = nas.tmp->message.err == h.failure;
  if (cleared) nas.tmp->message.err.clear();
  h = PollHealth{QString(), 0, 0, true};
  return cleared;
}

void startWorker(TaskCtlProvider& ctl, const NasModel& nas) {
  QPointer<TaskCtlProvider> guard(&ctl);
  auto port = std::make_shared<PortId>(0);
  *port = PortHub::instance().open(&ctl, [guard, port](PortMessage m) {
    if (guard) onPortMessage(*guard, *port, std::move(m));
  });
  WorkerModel w;
  w.nas = nas;
  w.receivePort = *port;
  w.workerHandle = std::make_shared<WorkerHandle>(*port, ctl.makeClient);
  ctl.workers.append(std::move(w));
  qCDebug(logWorker).noquote() << "worker started for" << nas.title;
}

}  // namespace

void callWorker(TaskCtlProvider& ctl) {
  const QList<NasModel> servers = ctl.nasList;
  for (const NasModel& nas : servers) {
    if (nas.enabled) flushWorker(ctl, nas);
  }
}

void flushWorker(TaskCtlProvider& ctl, const NasModel& nas) {
  if (!nas.enabled || nas.deleted) {
    stopWorker(ctl, nas.uuid);
    return;
  }
  // Its login would go with empty credentials (and count towards a daemon's ban).
  if (ctl.secretsPending.contains(nas.uuid)) {
    stopWorker(ctl, nas.uuid);
    nas.tmp->loggedIn = false;
    nas.tmp->waitingForSecrets = true;
    return;
  }
  if (const auto unread = ctl.secretsUnread.constFind(nas.uuid);
      unread != ctl.secretsUnread.cend()) {
    stopWorker(ctl, nas.uuid);
    nas.tmp->loggedIn = false;
    nas.tmp->message.err = *unread;
    return;
  }
  WorkerModel* handle = handleOf(ctl, nas.uuid);
  if (!handle) {
    startWorker(ctl, nas);
    return;
  }
  if (handle->nas.type != nas.type) {
    // A client of the old kind could not serve the server; its converted list was of that kind.
    stopWorker(ctl, nas.uuid);
    ctl.tasksByNas.remove(nas.uuid);
    startWorker(ctl, nas);
    return;
  }
  // Kept also before `created`: the handshake then sends the edited record.
  handle->nas = nas;
  sendTo(*handle, WorkerMsg{WorkerMsgType::reloadNas, nas, std::nullopt});
}

void stopWorker(TaskCtlProvider& ctl, const QString& nasUuid) {
  for (qsizetype i = ctl.workers.size() - 1; i >= 0; --i) {
    if (ctl.workers[i].nas.uuid != nasUuid) continue;
    WorkerModel w = ctl.workers.takeAt(i);
    ctl.pollHealth.remove(nasUuid);
    PortHub::instance().close(w.receivePort);
    if (w.sendPort) PortHub::instance().close(*w.sendPort);
    w.workerHandle->stop();
    qCDebug(logWorker).noquote() << "worker stopped for" << w.nas.title;
  }
}

void stopAllWorkers(TaskCtlProvider& ctl, int ms) {
  QList<std::shared_ptr<WorkerHandle>> handles;
  for (const WorkerModel& w : std::as_const(ctl.workers)) handles.append(w.workerHandle);
  while (!ctl.workers.isEmpty()) stopWorker(ctl, ctl.workers.constFirst().nas.uuid);
  QDeadlineTimer deadline(ms);
  for (const auto& handle : std::as_const(handles)) {
    if (!handle->wait(int(qMax<qint64>(0, deadline.remainingTime())))) {
      qCWarning(logWorker) << "a worker thread did not end in time";
    }
  }
}

void sendGlobalConf(TaskCtlProvider& ctl) {
  for (const WorkerModel& w : std::as_const(ctl.workers)) {
    sendTo(w, WorkerMsg{WorkerMsgType::setGlobalConf, ctl.globalConfig, std::nullopt});
  }
}

void receivedMessage(TaskCtlProvider& ctl, const NasModel& nas, const WorkerMsg& msg) {
  for (qsizetype i = 0; i < ctl.workers.size(); ++i) {
    if (ctl.workers[i].nas.uuid != nas.uuid) continue;
    switch (msg.type) {
      case WorkerMsgType::created: {
        WorkerModel& w = ctl.workers[i];
        const auto* inbox = std::get_if<PortId>(&msg.data);
        if (!inbox) break;
        w.sendPort = *inbox;
        sendTo(w, WorkerMsg{WorkerMsgType::setGlobalConf, ctl.globalConfig, std::nullopt});
        // The current record: an edit made before `created` reaches the worker here.
        sendTo(w, WorkerMsg{WorkerMsgType::setNasConf, w.nas, std::nullopt});
        sendTo(w, WorkerMsg{WorkerMsgType::start, ctl.globalConfig, std::nullopt});
        break;
      }
      case WorkerMsgType::nasErr: {
        const NasModel record = ctl.workers[i].nas;
        record.tmp->loggedIn = false;
        record.tmp->message.err = messageText(msg);
        ctl.updateNasTmpInfo(record);
        break;
      }
      case WorkerMsgType::loggedIn: {
        ctl.pollHealth[nas.uuid].listArrived = false;
        const NasModel record = ctl.workers[i].nas;
        qCInfo(logWorker).noquote() << record.title << "- logged in";
        record.tmp->loggedIn = true;
        record.tmp->message.err.clear();
        ctl.updateNasTmpInfo(record);
        // The handle may have gone while the listeners ran.
        if (WorkerModel* w = handleOf(ctl, nas.uuid)) {
          sendTo(*w, WorkerMsg{WorkerMsgType::startWork, std::monostate(), std::nullopt});
        }
        break;
      }
      case WorkerMsgType::dioData: {
        if (msg.action == DownloaderAction::torrentList) {
          const bool recovered = listDelivered(ctl, ctl.workers[i].nas);
          // An unchanged list is not followed by a rebuild that would show the recovery.
          if (msg.preparedList && msg.preparedList->unchanged) {
            if (recovered) ctl.notifyListeners();
            break;
          }
        }
        const ReplyData* data = std::get_if<ReplyData>(&msg.data);
        ctl.dioDataReceived(msg.action.value_or(DownloaderAction::nasData),
                            data ? *data : ReplyData(), ctl.workers[i].nas, msg.preparedList);
        break;
      }
      case WorkerMsgType::snackErr:
        pollFailed(ctl, ctl.workers[i].nas, messageText(msg));
        break;
      default:
        qCDebug(logWorker).noquote()
            << nas.title << workerMsgTypeNames.text(msg.type) << messageText(msg);
        break;
    }
    return;
  }
}

void receivedMissionMessage(TaskCtlProvider& ctl, const NasModel& nas,
                            const MissionDataModel& model) {
  Q_UNUSED(nas);
  Q_UNUSED(model);
  // Answers go to reply ports; one here changes no data, the shown list is only rebuilt.
  ctl.buildTaskList();
}

}  // namespace Worker

void TaskCtlProvider::dioDataReceived(
    DownloaderAction action, const ReplyData& data, const NasModel& nas,
    const std::shared_ptr<const TorrentList::ListUpdate>& prepared) {
  const auto entry = std::find_if(nasList.begin(), nasList.end(),
                                  [&](const NasModel& n) { return n.uuid == nas.uuid; });
  if (entry == nasList.end()) return notifyListeners();
  switch (action) {
    case DownloaderAction::nasData: {
      const std::optional<NasModel> updated = UpdateNasData::updateNasData(data, nas);
      // A reply that does not convert changes nothing and is not followed by a notification.
      if (!updated) return;
      entry->tmp = updated->tmp;
      break;
    }
    case DownloaderAction::torrentList:
      // Converts, rebuilds the shown list and notifies; a list that does not convert changes
      // nothing and is not followed by a notification.
      TorrentList::updateTorrentList(*this, data, nas, prepared);
      return;
  }
  notifyListeners();
}

void TaskCtlProvider::updateNasTmpInfo(const NasModel& nas) {
  for (NasModel& entry : nasList) {
    if (entry.uuid != nas.uuid) continue;
    entry.tmp = nas.tmp;
    notifyListeners();
    return;
  }
}
