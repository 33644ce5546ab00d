#pragma once
// The interface side of the workers: starting, reloading and stopping them, and what their
// messages change in the state object. Everything here runs on the interface thread.

#include "isolate/worker_msg.h"
#include "model/nas_model.h"

class TaskCtlProvider;

namespace Worker {

/// Starts one worker for every enabled server, in server-list order.
void callWorker(TaskCtlProvider& ctl);

/// Brings the server's worker in line with `nas`, at once:
/// - disabled or deleted: its worker, if any, is stopped (stopWorker); it never gets one;
/// - it has a worker: the worker gets `reloadNas` with `nas` and logs in again; before the
///   worker's `created` the edited record is kept and sent in its handshake instead;
///   a changed kind of server gets a new worker with a client of the new kind, and the
///   server's converted tasks are dropped;
/// - otherwise: a new worker is started for it.
void flushWorker(TaskCtlProvider& ctl, const NasModel& nas);

/// Stops the server's worker, if it has one: closes its ports (nothing from it arrives any
/// more), removes its handle from `workers`, and asks it to abort its requests and quit. Returns
/// at once; its thread ends on its own shortly after.
void stopWorker(TaskCtlProvider& ctl, const QString& nasUuid);

/// Stops every worker and waits, at most `ms` milliseconds in all, for their threads to end.
/// For the end of the program.
void stopAllWorkers(TaskCtlProvider& ctl, int ms = 2000);

/// Sends `setGlobalConf` with the current settings to every worker whose inbox is known (the
/// others get them in their handshake).
void sendGlobalConf(TaskCtlProvider& ctl);

/// Handles one message of the worker that serves `nas` (the worker's record).
void receivedMessage(TaskCtlProvider& ctl, const NasModel& nas, const WorkerMsg& msg);
/// Handles an operation's answer that arrived on a worker's own port: rebuilds the shown list.
void receivedMissionMessage(TaskCtlProvider& ctl, const NasModel& nas,
                            const MissionDataModel& model);

}  // namespace Worker
