#pragma once
// Message ports between the interface and the workers. A port is an id in one hub; a message is a
// copied value posted as a queued call to the thread of the port's receiver. A message for a port
// that is closed, when it is sent or by the time it arrives, is dropped here and never reaches a
// handler.

#include "isolate/worker_msg.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <variant>

/// What arrives on a port: an envelope, an operation's answer, or a bare text.
using PortMessage = std::variant<WorkerMsg, MissionDataModel, QString>;

class PortHub {
 public:
  using Handler = std::function<void(PortMessage)>;

  /// The one hub of the process.
  static PortHub& instance();

  /// Opens a port whose messages `handler` receives on the thread of `receiver`, one at a time
  /// and in the order sent. Call from the receiver's thread. The port must be closed before
  /// `receiver` is destroyed.
  PortId open(QObject* receiver, Handler handler);
  /// Closes a port; messages still under way to it are dropped. Any thread.
  void close(PortId port);
  bool isOpen(PortId port) const;
  /// Sends a copy of `message`, sharing nothing mutable with the sender. Any thread. Returns
  /// false when the port is closed (the message is dropped).
  bool send(PortId port, PortMessage message);
  /// How many ports are open (diagnostics and tests).
  int openCount() const;

 private:
  struct Entry {
    QObject* receiver = nullptr;
    std::shared_ptr<Handler> handler;
  };
  std::shared_ptr<Handler> handlerOf(PortId port) const;

  mutable QMutex mutex_;
  QHash<PortId, Entry> ports_;
  PortId next_ = 1;
};
