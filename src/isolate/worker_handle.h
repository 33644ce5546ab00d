#pragma once
// The interface's hold on one worker thread: starts it, and stops it without ever terminating it.

#include "isolate/iso_late_worker.h"

#include <QPointer>
#include <QThread>

class WorkerHandle {
 public:
  /// Starts a thread with its own event loop and runs the worker's entry point in it, with the
  /// interface's port for this worker as its start argument.
  WorkerHandle(PortId interfacePort, ClientFactory makeClient = {});
  /// Stops the worker if that has not happened yet; does not wait for its thread.
  ~WorkerHandle();
  WorkerHandle(const WorkerHandle&) = delete;
  WorkerHandle& operator=(const WorkerHandle&) = delete;

  /// Asks the worker, in its thread, to abort its requests, close its inbox and quit. Returns at
  /// once. The caller closes its own ports for this worker first, so nothing more arrives.
  void stop();
  /// Waits up to `ms` milliseconds for the thread to end; true when it has ended.
  bool wait(int ms);
  bool isStopping() const { return stopping_; }

 private:
  QPointer<QThread> thread_;
  IsoLateWorker* worker_ = nullptr;
  bool stopping_ = false;
};
