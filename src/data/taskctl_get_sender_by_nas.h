#pragma once
// Finding a server's worker inbox.

#include "isolate/worker_msg.h"

#include <QString>
#include <optional>

class TaskCtlProvider;

namespace GetSenderByNas {

/// The inbox of the server's worker; none when the server has no worker or its worker has not
/// sent `created` yet (the caller then sends nothing).
std::optional<PortId> getSenderByNas(const TaskCtlProvider& ctl, const QString& nasUuid);

}  // namespace GetSenderByNas
