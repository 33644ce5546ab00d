#include "isolate/port_hub.h"

#include <QMetaObject>

namespace {

void settle(const ReplyData& data) {
  if (const auto* doc = std::get_if<ReplyDocumentPtr>(&data); doc && *doc) (*doc)->settle();
}

void settle(const MissionDataModel& mission) {
  if (const DownloaderMsg* answer = mission.answer()) settle(answer->data);
}

// Server records hold their credentials and runtime record behind shared pointers: a message
// carries its own copies of them. A reply document still read in place in the sender's parser
// takes its own copy before it leaves the sender's thread.
void detach(PortMessage& message) {
  if (auto* msg = std::get_if<WorkerMsg>(&message)) {
    if (auto* nas = std::get_if<NasModel>(&msg->data)) *nas = nas->deepCopy();
    if (const auto* data = std::get_if<ReplyData>(&msg->data)) settle(*data);
    if (const auto* mission = std::get_if<MissionDataModel>(&msg->data)) settle(*mission);
  } else if (const auto* mission = std::get_if<MissionDataModel>(&message)) {
    settle(*mission);
  }
}

}  // namespace

PortHub& PortHub::instance() {
  static PortHub hub;
  return hub;
}

PortId PortHub::open(QObject* receiver, Handler handler) {
  QMutexLocker lock(&mutex_);
  const PortId id = next_++;
  ports_.insert(id, Entry{receiver, std::make_shared<Handler>(std::move(handler))});
  return id;
}

void PortHub::close(PortId port) {
  std::shared_ptr<Handler> released;
  {
    QMutexLocker lock(&mutex_);
    auto it = ports_.find(port);
    if (it == ports_.end()) return;
    released = std::move(it->handler);
    ports_.erase(it);
  }
  // The handler (and what it captured) is released outside the lock.
}

bool PortHub::isOpen(PortId port) const {
  QMutexLocker lock(&mutex_);
  return ports_.contains(port);
}

int PortHub::openCount() const {
  QMutexLocker lock(&mutex_);
  return int(ports_.size());
}

std::shared_ptr<PortHub::Handler> PortHub::handlerOf(PortId port) const {
  QMutexLocker lock(&mutex_);
  auto it = ports_.constFind(port);
  return it == ports_.constEnd() ? nullptr : it->handler;
}

bool PortHub::send(PortId port, PortMessage message) {
  detach(message);
  QMutexLocker lock(&mutex_);
  auto it = ports_.constFind(port);
  if (it == ports_.constEnd()) return false;
  // Posted while the port is registered: its receiver is alive (it closes the port before it
  // goes), and a receiver's posted events go with it.
  QMetaObject::invokeMethod(
      it->receiver,
      [this, port, message = std::move(message)]() mutable {
        // Checked again on arrival: a port closed meanwhile receives nothing.
        if (auto handler = handlerOf(port)) (*handler)(std::move(message));
      },
      Qt::QueuedConnection);
  return true;
}
