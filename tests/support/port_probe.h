/*
 * Opens a port on the hub and appends what arrives, with its arrival time, to two lists. The
 * filters copy out the messages of one variant type in order of arrival and remove nothing, so
 * they can be called repeatedly while messages still come in.
 */
#pragma once
// A port on the test thread that keeps everything it receives.

#include "isolate/port_hub.h"

#include <QElapsedTimer>
#include <QObject>

class PortProbe : public QObject {
 public:
  PortProbe() {
    clock.start();
    port = PortHub::instance().open(this, [this](PortMessage m) {
      // Both lists grow together, so at[i] is the arrival time of received[i] in milliseconds
      // since construction.
      received.append(std::move(m));
      at.append(clock.elapsed());
    });
  }
  // The port's callback holds `this`, so the port is closed before the lists go.
  ~PortProbe() override { close(); }
  void close() { PortHub::instance().close(port); }

  QList<WorkerMsg> envelopes(std::optional<WorkerMsgType> type = {}) const {
    QList<WorkerMsg> out;
    for (const PortMessage& m : received) {
      const auto* msg = std::get_if<WorkerMsg>(&m);
      if (msg && (!type || msg->type == *type)) out.append(*msg);
    }
    return out;
  }
  int count(WorkerMsgType type) const { return int(envelopes(type).size()); }
  QList<MissionDataModel> answers() const {
    QList<MissionDataModel> out;
    for (const PortMessage& m : received) {
      if (const auto* a = std::get_if<MissionDataModel>(&m)) out.append(*a);
    }
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (const PortMessage& m : received) {
      if (const auto* t = std::get_if<QString>(&m)) out.append(*t);
    }
    return out;
  }
  /// The worker's inbox, once `created` arrived.
  std::optional<PortId> inbox() const {
    for (const WorkerMsg& m : envelopes(WorkerMsgType::created)) {
      if (const auto* id = std::get_if<PortId>(&m.data)) return *id;
    }
    return std::nullopt;
  }

  PortId port = 0;
  QList<PortMessage> received;
  QList<qint64> at;
  QElapsedTimer clock;
};
