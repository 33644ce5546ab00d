#include "data/taskctl_worker.h"

#include "data/taskctl.h"

namespace Worker {

void callWorker(TaskCtlProvider& ctl) {
  // Workers do not exist yet; nothing is started.
  Q_UNUSED(ctl);
}

}  // namespace Worker
