/*
 * Carries commands to the servers' workers and joins the answers into one notice. Both
 * torrentSimple functions lead to sendRequest, which picks the parts that can be sent, prepares a
 * shared Gathered and sends each remaining command with a reply port of its own. Each answer fills
 * its slot in Gathered and lowers the count of missing ones. The last answer runs finish, which
 * shows the notice and schedules the list reloads. Once sendRequest has returned, the reply
 * callbacks alone keep Gathered alive.
 */
#include "data/taskctl_task_control.h"

#include "data/request_notice.h"
#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_list_clear.h"
#include "generated/l10n.h"
#include "isolate/port_hub.h"
#include "platform/log.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace TaskControl {
namespace {

// These types act on the server itself or on a task it does not have yet, so an empty id list does
// not hold them back.
bool runsWithoutTasks(MissionType type) {
  return type == MissionType::addTorrent || type == MissionType::setGlobalSpeedLimit ||
         type == MissionType::toggleSpeedLimitsMode || type == MissionType::setDownloadDir;
}

constexpr int reloadAfterSuccessMs = 500;
constexpr int followUpReloadMs = 3000;

void show(TaskCtlProvider& ctl, const Notice& notice) {
  ShowSnack::showSnackBar(ctl, notice.message, notice.options);
}

// Transmission and qBittorrent show some changes only after their next internal update (up to
// about 1.5 s later), so a second reload follows the first.
void reloadSoon(TaskCtlProvider& ctl, const QString& nasUuid) {
  QPointer<TaskCtlProvider> guard(&ctl);
  // Both timers start now, so the second reload comes 2500 ms after the first, not 3000.
  for (const int ms : {reloadAfterSuccessMs, followUpReloadMs}) {
    QTimer::singleShot(ms, &ctl, [guard, nasUuid] {
      if (guard) TaskListClear::reloadTaskList(*guard, nasUuid);
    });
  }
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
  // The callback is built before open returns the port's number, so it shares this variable and
  // reads the number later; a plain copy would still hold 0.
  auto port = std::make_shared<PortId>(0);
  *port = PortHub::instance().open(&ctl, [guard, port, answered](PortMessage m) {
    PortHub::instance().close(*port);
    // When the provider is gone the answer is dropped, and the request it belongs to never reaches
    // finish.
    if (!guard) return;
    guard->replyPorts.remove(*port);
    answered(*guard, m);
  });
  ctl.replyPorts.insert(*port);
  request.sendPort = *port;
  PortHub::instance().send(inbox, WorkerMsg{WorkerMsgType::mission, request, std::nullopt});
}

// The pointer leads into ctl.nasList, so it must not be kept across a change of that list.
const NasModel* serverOf(const TaskCtlProvider& ctl, const QString& nasUuid) {
  const auto entry = std::find_if(ctl.nasList.cbegin(), ctl.nasList.cend(),
                                  [&](const NasModel& n) { return n.uuid == nasUuid; });
  return entry == ctl.nasList.cend() ? nullptr : &*entry;
}

// The titles of the server's tasks among `ids`, by id text and by hash, as the notice of a batch
// names those that failed; none for a single task, whose command cannot fail in part.
QHash<QString, QString> titlesOf(const TaskCtlProvider& ctl, const QString& nasUuid,
                                 const QList<TaskId>& ids) {
  QHash<QString, QString> titles;
  if (ids.size() < 2) return titles;
  QSet<QString> wanted;
  for (const TaskId& id : ids) wanted.insert(taskIdText(id));
  // Ids may be given as task id or as hash, and each title is stored under the form that was asked
  // for. For ids 7 and "ab12", the task with uuid 7 is stored under "7", and one with uuid 9 and
  // hash "ab12" under "ab12".
  for (const TaskPtr& task : ctl.tasksByNas.value(nasUuid)) {
    const QString id = taskIdText(task->uuid);
    if (wanted.contains(id)) {
      titles.insert(id, task->title);
    } else if (wanted.contains(task->hash)) {
      titles.insert(task->hash, task->title);
    }
  }
  return titles;
}

// A request under way: each server's answers, filled in as they come.
struct Gathered {
  // The three lists run in parallel: index k is the same server in each, and answers[k][j] belongs
  // to the j-th command sent to it. Two servers with 2 and 1 commands start with missing at 3.
  QStringList nasUuids;
  QList<ServerAnswers> servers;
  QList<QList<std::optional<PortMessage>>> answers;
  qsizetype missing = 0;
};

void finish(TaskCtlProvider& ctl, Gathered& gathered) {
  for (qsizetype k = 0; k < gathered.servers.size(); ++k) {
    // Every slot is filled here, since finish runs only when missing reaches 0. The answers are
    // appended in command order, whatever order they arrived in.
    for (const auto& answer : gathered.answers[k]) gathered.servers[k].answers.append(*answer);
  }
  show(ctl, RequestNotice::noticeOf(gathered.servers));
  for (qsizetype k = 0; k < gathered.servers.size(); ++k) {
    if (RequestNotice::carriedOut(gathered.servers[k])) reloadSoon(ctl, gathered.nasUuids[k]);
  }
}

}  // namespace

void showCommandError(TaskCtlProvider& ctl, const QString& nasTitle, const QString& error) {
  show(ctl, RequestNotice::commandError(nasTitle, error));
}

void showRequestError(TaskCtlProvider& ctl, const QString& title, const QString& error,
                      const QString& reason) {
  show(ctl, RequestNotice::requestError(title, error, reason));
}

// An empty optional, not a zero, means that the server did answer; 0 seconds would still give the
// unanswered text.
QString failureReason(const QString& error, std::optional<qint64> unansweredSeconds) {
  return unansweredSeconds ? S::current().serverUnanswered(*unansweredSeconds)
                           : RequestNotice::firstLine(error);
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
  sendRequest(ctl, {ServerCommands{nasUuid, ids, commands, unsent}});
}

void sendRequest(TaskCtlProvider& ctl, const QList<ServerCommands>& parts) {
  struct Planned {
    // Points into parts, which is enough because planned ends with this call; the callbacks
    // capture only gathered and the two indices.
    const ServerCommands* part;
    QList<Command> commands;
    PortId inbox;
  };
  QList<Planned> planned;
  bool ticked = false;
  for (const ServerCommands& part : parts) {
    QList<Command> sent;
    for (const Command& c : part.commands) {
      // A part without ids that holds a torrentSet and an addTorrent keeps just the addTorrent.
      // The answer slots are later sized by what is kept here.
      if (!part.ids.isEmpty() || runsWithoutTasks(c.type)) sent.append(c);
    }
    if (sent.isEmpty() || !serverOf(ctl, part.nasUuid)) continue;
    // One tick serves the whole request, given at the first part with a command left and a known
    // server, before its inbox is looked up.
    if (!ticked && ctl.haptics) ctl.haptics->lightImpact();
    ticked = true;
    const std::optional<PortId> inbox = GetSenderByNas::getSenderByNas(ctl, part.nasUuid);
    if (inbox) planned.append({&part, sent, *inbox});
  }
  if (planned.isEmpty()) return;

  auto gathered = std::make_shared<Gathered>();
  for (const Planned& p : planned) {
    gathered->nasUuids.append(p.part->nasUuid);
    // The lookup is not tested again, as only parts whose server was found above are in planned.
    gathered->servers.append(ServerAnswers{serverOf(ctl, p.part->nasUuid)->title,
                                           {},
                                           titlesOf(ctl, p.part->nasUuid, p.part->ids),
                                           p.part->unsent});
    gathered->answers.append(QList<std::optional<PortMessage>>(p.commands.size()));
    gathered->missing += p.commands.size();
  }
  // Sending starts after every command has been counted, so an early answer cannot bring missing
  // to 0 while others are still unsent.
  for (qsizetype k = 0; k < planned.size(); ++k) {
    for (qsizetype j = 0; j < planned[k].commands.size(); ++j) {
      send(ctl, planned[k].inbox, planned[k].part->ids, planned[k].commands[j],
           [gathered, k, j](TaskCtlProvider& c, const PortMessage& m) {
             gathered->answers[k][j] = m;
             if (--gathered->missing == 0) finish(c, *gathered);
           });
    }
  }
}

}  // namespace TaskControl
