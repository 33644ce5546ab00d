/*
 * Looks up a server's worker by uuid; the first match decides, even while its port is empty.
 */
#include "data/taskctl_get_sender_by_nas.h"

#include "data/taskctl.h"

namespace GetSenderByNas {

std::optional<PortId> getSenderByNas(const TaskCtlProvider& ctl, const QString& nasUuid) {
  for (const WorkerModel& w : ctl.workers) {
    if (w.nas.uuid == nasUuid) return w.sendPort;
  }
  return std::nullopt;
}

}  // namespace GetSenderByNas
