#pragma once
// The interface side of the workers.

class TaskCtlProvider;

namespace Worker {

/// Starts one worker for every enabled server, in server-list order.
void callWorker(TaskCtlProvider& ctl);

}  // namespace Worker
