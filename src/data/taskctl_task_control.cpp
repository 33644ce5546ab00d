#include "data/taskctl_task_control.h"

#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_list_clear.h"
#include "generated/l10n.h"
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
/// Long enough to read the lines of the fields a Save did not send.
constexpr int unsentNoticeSeconds = 8;

QString actionSuccessText() {
  return S::current().actionSuccess();
}
QString showMoreText() {
  return S::current().showMore();
}

/// The first line of a daemon's error text that says something, for the notice's one line.
QString firstLine(const QString& text) {
  for (const QString& line : text.split(u'\n')) {
    const QString said = line.simplified();
    if (!said.isEmpty()) return said;
  }
  return {};
}

// The server had the command and did not answer in time: it may still carry it out, and the
// list shows it once it does.
void showUnanswered(TaskCtlProvider& ctl, const QString& title, qint64 seconds) {
  ShowSnack::showSnackBar(ctl,
                          title + QStringLiteral(": ") + S::current().commandUnanswered(seconds));
}

// The rest of a Save was carried out, and some of its fields were not sent: no plain success.
void showUnsent(TaskCtlProvider& ctl, const QString& title, const QString& unsent) {
  SnackOptions o;
  o.title = title + QStringLiteral(": ") + S::current().savedExceptUnsent();
  o.duration = unsentNoticeSeconds;
  ShowSnack::showSnackBar(ctl, unsent, o);
}

void showAnswer(TaskCtlProvider& ctl, const QString& nasUuid, const QString& title,
                const PortMessage& message, const QString& unsent) {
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
    if (result->unansweredSeconds) return showUnanswered(ctl, title, *result->unansweredSeconds);
    return showCommandError(ctl, title, *result->err);
  }
  const QString success = title + QStringLiteral(": ") + actionSuccessText().toUpper();
  SnackOptions o;
  o.green = true;
  if (!unsent.isEmpty()) {
    showUnsent(ctl, title, unsent);
  } else if (result->ok && !result->ok->isEmpty()) {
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

// Whether an answer reports that the command did not happen.
bool failed(const PortMessage& message) {
  const auto* model = std::get_if<MissionDataModel>(&message);
  if (!model) return true;
  const DownloaderMsg* result = model->answer();
  return !result || (result->err && !result->unansweredSeconds);
}

// Whether an answer reports that the server did not answer the command in time.
bool unanswered(const PortMessage& message) {
  const auto* model = std::get_if<MissionDataModel>(&message);
  const DownloaderMsg* result = model ? model->answer() : nullptr;
  return result && result->err && result->unansweredSeconds;
}

using Answered = std::function<void(TaskCtlProvider&, const PortMessage&)>;

// Hands one command to the worker's inbox with a reply port of its own, whose first answer goes
// to `answered`; the port closes before anything else can arrive on it.
void send(TaskCtlProvider& ctl, PortId inbox, const QList<TaskId>& ids, const Command& command,
          Answered answered) {
  Json uuids = Json::array();
  for (const TaskId& id : ids) uuids.push_back(taskIdJson(id));
  MissionDataModel request{std::nullopt, command.type,
                           Json{{"uuids", uuids},
                                {"additionalTr", command.tr},
                                {"additionalQb", command.qb},
                                {"additionalAria2", command.aria2}}};
  QPointer<TaskCtlProvider> guard(&ctl);
  auto port = std::make_shared<PortId>(0);
  *port = PortHub::instance().open(&ctl, [guard, port, answered](PortMessage m) {
    PortHub::instance().close(*port);
    if (!guard) return;
    guard->replyPorts.remove(*port);
    answered(*guard, m);
  });
  ctl.replyPorts.insert(*port);
  request.sendPort = *port;
  PortHub::instance().send(inbox, WorkerMsg{WorkerMsgType::mission, request, std::nullopt});
}

// The server's title and its worker's inbox, after the light tick of a command; none when the
// server is unknown or its worker has no inbox yet.
std::optional<std::pair<QString, PortId>> receiver(TaskCtlProvider& ctl, const QString& nasUuid) {
  const auto entry = std::find_if(ctl.nasList.cbegin(), ctl.nasList.cend(),
                                  [&](const NasModel& n) { return n.uuid == nasUuid; });
  if (entry == ctl.nasList.cend()) return std::nullopt;
  const QString title = entry->title;
  if (ctl.haptics) ctl.haptics->lightImpact();
  const std::optional<PortId> inbox = GetSenderByNas::getSenderByNas(ctl, nasUuid);
  if (!inbox) return std::nullopt;
  return std::pair{title, *inbox};
}

}  // namespace

void showCommandError(TaskCtlProvider& ctl, const QString& nasTitle, const QString& error) {
  showRequestError(ctl, nasTitle + QStringLiteral(": ") + S::current().detailTaskError(), error,
                   firstLine(error));
}

void showRequestError(TaskCtlProvider& ctl, const QString& title, const QString& error,
                      const QString& reason) {
  SnackOptions o;
  o.title = title;
  o.detail = error;
  o.lead = reason;
  o.red = true;
  ShowSnack::showSnackBar(ctl, showMoreText().toUpper(), o);
}

QString failureReason(const QString& error, std::optional<qint64> unansweredSeconds) {
  return unansweredSeconds ? S::current().serverUnanswered(*unansweredSeconds) : firstLine(error);
}

void torrentSimpleActionWithType(TaskCtlProvider& ctl, const QString& nasUuid, MissionType type,
                                 const QList<TaskId>& ids, const Json& additionalTr,
                                 const Json& additionalQb, const Json& additionalAria2) {
  torrentSimpleActionsWithType(ctl, nasUuid, ids,
                               {Command{type, additionalTr, additionalQb, additionalAria2}});
}

void torrentSimpleActionsWithType(TaskCtlProvider& ctl, const QString& nasUuid,
                                  const QList<TaskId>& ids, const QList<Command>& commands,
                                  const QString& unsent) {
  QList<Command> sent;
  for (const Command& c : commands) {
    if (!ids.isEmpty() || runsWithoutTasks(c.type)) sent.append(c);
  }
  if (sent.isEmpty()) return;
  const auto to = receiver(ctl, nasUuid);
  if (!to) return;
  const QString title = to->first;
  const PortId inbox = to->second;

  // The answers in sending order, shown together once the last has come.
  struct Gathered {
    QList<std::optional<PortMessage>> answers;
    qsizetype missing = 0;
  };
  auto gathered = std::make_shared<Gathered>();
  gathered->answers.resize(sent.size());
  gathered->missing = sent.size();
  for (qsizetype k = 0; k < sent.size(); ++k) {
    send(ctl, inbox, ids, sent[k],
         [gathered, k, nasUuid, title, unsent](TaskCtlProvider& c, const PortMessage& m) {
           gathered->answers[k] = m;
           if (--gathered->missing > 0) return;
           const auto& answers = gathered->answers;
           auto shown = std::find_if(answers.cbegin(), answers.cend(),
                                     [](const auto& a) { return failed(*a); });
           if (shown == answers.cend()) {
             shown = std::find_if(answers.cbegin(), answers.cend(),
                                  [](const auto& a) { return unanswered(*a); });
           }
           showAnswer(c, nasUuid, title, shown != answers.cend() ? **shown : *answers.first(),
                      unsent);
         });
  }
}

}  // namespace TaskControl
