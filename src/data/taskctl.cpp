/*
 * Sets up the application state with its services and, at its end, stops the workers before
 * closing the remaining reply ports.
 */
#include "data/taskctl.h"

#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "isolate/port_hub.h"

// tmdbApiKey reads the member `services`, declared before it and so already filled; `services_`
// has been moved from by then.
TaskCtlProvider::TaskCtlProvider(TaskCtlServices services_, QObject* parent)
    : QObject(parent), services(std::move(services_)), tmdbApiKey(services.install.tmdbApiKey) {
  reloadTaskListHook = [this](const QString& nasUuid, bool fullUpdate) {
    TaskListClear::reloadTaskList(*this, nasUuid, fullUpdate);
  };
}

TaskCtlProvider::~TaskCtlProvider() {
  Worker::stopAllWorkers(*this);
  for (quint64 port : std::as_const(replyPorts)) PortHub::instance().close(port);
}
