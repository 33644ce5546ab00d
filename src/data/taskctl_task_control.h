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

/// Sends the command to the server's worker and shows its first answer as a snack bar (a success
/// is followed by reloads of that server's list 500 ms and 3 s later; a command the server had
/// but did not answer in time is said to be unanswered, not failed, as it may still take
/// effect). Returns at once. Nothing is sent when `ids` is empty (except for addTorrent,
/// setGlobalSpeedLimit, toggleSpeedLimitsMode and setDownloadDir), when the server is unknown,
/// or when its worker has no inbox yet. Only the map of the server's own kind is used by the
/// worker; the others may be empty.
void torrentSimpleActionWithType(TaskCtlProvider& ctl, const QString& nasUuid, MissionType type,
                                 const QList<TaskId>& ids,
                                 const Json& additionalTr = Json::object(),
                                 const Json& additionalQb = Json::object(),
                                 const Json& additionalAria2 = Json::object());

/// Sends several commands for the same tasks, in order and without waiting for each other, as
/// one request: one light tick, and one snack bar once every command is answered, showing the
/// first failure in sending order, else the first command the server did not answer in time,
/// or else the first answer as torrentSimpleActionWithType does. A command that would not be
/// sent on its own is left out. `unsent`: the lines that say which fields of a Save were not
/// sent; a success then shows them, not a plain success.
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
