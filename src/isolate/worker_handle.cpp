#include "isolate/worker_handle.h"

#include <QMetaObject>

WorkerHandle::WorkerHandle(PortId interfacePort, ClientFactory makeClient) {
  auto* thread = new QThread();
  thread->setObjectName(QStringLiteral("morvik-worker"));
  worker_ = new IsoLateWorker(interfacePort, std::move(makeClient));
  worker_->moveToThread(thread);
  // The worker goes with its thread's end, in that thread; the thread object afterwards, here.
  QObject::connect(thread, &QThread::finished, worker_, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread_ = thread;
  thread->start();
  QMetaObject::invokeMethod(worker_, &IsoLateWorker::worker, Qt::QueuedConnection);
}

WorkerHandle::~WorkerHandle() {
  stop();
}

void WorkerHandle::stop() {
  if (stopping_) return;
  stopping_ = true;
  // Queued behind the entry point, so a worker whose start has not run yet is stopped too.
  QMetaObject::invokeMethod(worker_, &IsoLateWorker::shutdown, Qt::QueuedConnection);
}

bool WorkerHandle::wait(int ms) {
  QThread* thread = thread_;
  if (!thread) return true;
  return thread->wait(QDeadlineTimer(ms));
}
