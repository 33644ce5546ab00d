#pragma once
// The interface's handle on one running worker.

#include "isolate/worker_handle.h"
#include "isolate/worker_msg.h"
#include "model/nas_model.h"

#include <memory>
#include <optional>

struct WorkerModel {
  /// The server record the worker serves: the one it was started with, replaced by each edit.
  /// Its runtime record is the one the worker's messages update.
  NasModel nas;
  /// The worker's inbox; none until its `created` arrives.
  std::optional<PortId> sendPort;
  /// The interface's port on which this worker's messages arrive.
  PortId receivePort = 0;
  /// Stops the worker.
  std::shared_ptr<WorkerHandle> workerHandle;
};
