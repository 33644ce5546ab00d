#pragma once
// The one way commands leave the interface for a server.

#include "data_model/json_read.h"
#include "isolate/worker_enums.h"
#include "model/task_model.h"

#include <QList>
#include <QString>

class TaskCtlProvider;

namespace TaskControl {

/// Sends the command to the server's worker and shows its first answer as a snack bar (a success
/// is followed by reloads of that server's list 500 ms and 3 s later). Returns at once. Nothing is
/// sent when `ids` is empty (except for addTorrent, setGlobalSpeedLimit, toggleSpeedLimitsMode and
/// setDownloadDir), when the server is unknown, or when its worker has no inbox yet. Only the
/// map of the server's own kind is used by the worker; the others may be empty.
/// setDownloadDir, setUploadLimit, setDownloadLimit and setShareLimits get no answer and show
/// nothing.
void torrentSimpleActionWithType(TaskCtlProvider& ctl, const QString& nasUuid, MissionType type,
                                 const QList<TaskId>& ids,
                                 const Json& additionalTr = Json::object(),
                                 const Json& additionalQb = Json::object(),
                                 const Json& additionalAria2 = Json::object());

/// Whether a command for the server would be handed to its worker now: the server is known and
/// its worker has announced its inbox. Commands that get no answer show nothing of their own,
/// so their callers tell the user only what this confirms.
bool reachesWorker(const TaskCtlProvider& ctl, const QString& nasUuid);

}  // namespace TaskControl
