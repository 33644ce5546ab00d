#include "data/taskctl_task_control.h"

#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_list_clear.h"
#include "generated/l10n.h"
#include "isolate/mission.h"
#include "isolate/port_hub.h"
#include "platform/log.h"

#include <QPointer>
#include <QTimer>

namespace TaskControl {
namespace {

bool runsWithoutTasks(MissionType type) {
  return type == MissionType::addTorrent || type == MissionType::setGlobalSpeedLimit ||
         type == MissionType::toggleSpeedLimitsMode || type == MissionType::setDownloadDir;
}

constexpr int reloadAfterSuccessMs = 500;
constexpr int followUpReloadMs = 3000;

QString actionSuccessText() {
  return S::current().actionSuccess();
}
QString showMoreText() {
  return S::current().showMore();
}

void showAnswer(TaskCtlProvider& ctl, const QString& nasUuid, const QString& title,
                const PortMessage& message) {
  if (const auto* text = std::get_if<QString>(&message)) {
    SnackOptions o;
    o.red = true;
    return ShowSnack::showSnackBar(ctl, *text, o);
  }
  const auto* model = std::get_if<MissionDataModel>(&message);
  if (!model) return;
  const DownloaderMsg* result = model->answer();
  if (!result) {
    const Json* data = model->arguments();
    if (data && data->is_string()) {
      SnackOptions o;
      o.red = true;
      ShowSnack::showSnackBar(
          ctl, title + QStringLiteral(": ") + QString::fromStdString(data->get<std::string>()), o);
    }
    return;
  }
  if (result->err) {
    SnackOptions o;
    o.title = title + QStringLiteral(": 任务执行错误");
    o.detail = *result->err;
    o.red = true;
    return ShowSnack::showSnackBar(ctl, showMoreText().toUpper(), o);
  }
  const QString success = title + QStringLiteral(": ") + actionSuccessText().toUpper();
  SnackOptions o;
  o.green = true;
  if (result->ok && !result->ok->isEmpty()) {
    // A note that comes with a success (a batch of which some calls failed) is shown with it.
    o.title = success;
    ShowSnack::showSnackBar(ctl, *result->ok, o);
  } else {
    ShowSnack::showSnackBar(ctl, success, o);
  }
  // Transmission and qBittorrent show some changes only after their next internal update (up to
  // about 1.5 s later), so a second reload follows the first.
  QPointer<TaskCtlProvider> guard(&ctl);
  for (const int ms : {reloadAfterSuccessMs, followUpReloadMs}) {
    QTimer::singleShot(ms, &ctl, [guard, nasUuid] {
      if (guard) TaskListClear::reloadTaskList(*guard, nasUuid);
    });
  }
}

}  // namespace

bool reachesWorker(const TaskCtlProvider& ctl, const QString& nasUuid) {
  const bool known = std::any_of(ctl.nasList.cbegin(), ctl.nasList.cend(),
                                 [&](const NasModel& n) { return n.uuid == nasUuid; });
  return known && GetSenderByNas::getSenderByNas(ctl, nasUuid).has_value();
}

void torrentSimpleActionWithType(TaskCtlProvider& ctl, const QString& nasUuid, MissionType type,
                                 const QList<TaskId>& ids, const Json& additionalTr,
                                 const Json& additionalQb, const Json& additionalAria2) {
  if (ids.isEmpty() && !runsWithoutTasks(type)) return;
  const auto entry = std::find_if(ctl.nasList.cbegin(), ctl.nasList.cend(),
                                  [&](const NasModel& n) { return n.uuid == nasUuid; });
  if (entry == ctl.nasList.cend()) return;
  const QString title = entry->title;
  if (ctl.haptics) ctl.haptics->lightImpact();
  const std::optional<PortId> inbox = GetSenderByNas::getSenderByNas(ctl, nasUuid);
  if (!inbox) return;

  Json uuids = Json::array();
  for (const TaskId& id : ids) uuids.push_back(taskIdJson(id));
  MissionDataModel request{std::nullopt, type,
                           Json{{"uuids", uuids},
                                {"additionalTr", additionalTr},
                                {"additionalQb", additionalQb},
                                {"additionalAria2", additionalAria2}}};
  // An operation without an answer gets no port, so none is left waiting.
  if (Mission::answered(type)) {
    QPointer<TaskCtlProvider> guard(&ctl);
    auto port = std::make_shared<PortId>(0);
    *port = PortHub::instance().open(&ctl, [guard, port, nasUuid, title](PortMessage m) {
      // The first answer only: the port closes before anything else can arrive on it.
      PortHub::instance().close(*port);
      if (!guard) return;
      guard->replyPorts.remove(*port);
      showAnswer(*guard, nasUuid, title, m);
    });
    ctl.replyPorts.insert(*port);
    request.sendPort = *port;
  }
  PortHub::instance().send(*inbox, WorkerMsg{WorkerMsgType::mission, request, std::nullopt});
}

}  // namespace TaskControl
