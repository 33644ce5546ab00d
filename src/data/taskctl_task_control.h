#pragma once
// The one way commands leave the interface for a server.

#include "data_model/json_read.h"
#include "isolate/worker_enums.h"
#include "model/task_model.h"

#include <QList>
#include <QString>
#include <optional>

class TaskCtlProvider;

namespace TaskControl {

/// A command: the mission type and its argument map for each kind of server.
struct Command {
  MissionType type = MissionType::torrentSet;
  Json tr = Json::object();
  Json qb = Json::object();
  Json aria2 = Json::object();
  bool operator==(const Command&) const = default;
};

/// The commands of a request for some tasks of one server.
struct ServerCommands {
  QString nasUuid;
  QList<TaskId> ids;
  QList<Command> commands;
  /// The lines that say which fields of a Save were not sent; a success then shows them, not a
  /// plain success.
  QString unsent = {};
};

/// Sends one request: the commands of each part to its server's worker, in order and without
/// waiting for each other, after one light tick; once every command sent is answered, one snack
/// bar tells what became of the whole request (RequestNotice::noticeOf), and each server that
/// carried out something, even in part, has its list reloaded 500 ms and 3 s later (a command
/// the server had but did not answer in time is said to be unanswered, not failed, as it may
/// still take effect). Returns at once. A command is left out when it names no task (except for
/// addTorrent, setGlobalSpeedLimit, toggleSpeedLimitsMode and setDownloadDir); a server that is
/// unknown or whose worker has no inbox yet is left out silently, and nothing at all is shown
/// when no command is sent. Only the map of the server's own kind is used by the worker; the
/// others may be empty.
void sendRequest(TaskCtlProvider& ctl, const QList<ServerCommands>& parts);

/// A request of one command for tasks of one server (sendRequest).
void torrentSimpleActionWithType(TaskCtlProvider& ctl, const QString& nasUuid, MissionType type,
                                 const QList<TaskId>& ids,
                                 const Json& additionalTr = Json::object(),
                                 const Json& additionalQb = Json::object(),
                                 const Json& additionalAria2 = Json::object());

/// A request of several commands for the same tasks of one server (sendRequest); `unsent` as in
/// ServerCommands.
void torrentSimpleActionsWithType(TaskCtlProvider& ctl, const QString& nasUuid,
                                  const QList<TaskId>& ids, const QList<Command>& commands,
                                  const QString& unsent = {});

/// Shows the red notice of a command the server refused: titled with the server's title, the
/// error's first line before "SHOW MORE", which opens the whole error.
void showCommandError(TaskCtlProvider& ctl, const QString& nasTitle, const QString& error);

/// Shows the red notice of a failed request: `title` in bold, `reason` on the line before
/// "SHOW MORE", which opens the whole `error`.
void showRequestError(TaskCtlProvider& ctl, const QString& title, const QString& error,
                      const QString& reason);

/// The line that says why a request failed: that the server did not answer in time, else the
/// error's first line that says something.
QString failureReason(const QString& error, std::optional<qint64> unansweredSeconds = {});

}  // namespace TaskControl
