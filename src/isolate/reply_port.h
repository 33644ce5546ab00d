#pragma once
// A reply port that receives any number of answers (a qBittorrent detail request is answered
// four times) until it is closed or destroyed; answers still under way then are dropped.

#include "isolate/port_hub.h"

class ReplyPort {
 public:
  /// Opens the port; `handler` runs on `receiver`'s thread. Close it before `receiver` goes.
  ReplyPort(QObject* receiver, PortHub::Handler handler)
      : id_(PortHub::instance().open(receiver, std::move(handler))) {}
  ~ReplyPort() { close(); }
  ReplyPort(const ReplyPort&) = delete;
  ReplyPort& operator=(const ReplyPort&) = delete;

  PortId id() const { return id_; }
  void close() {
    if (id_ == 0) return;
    PortHub::instance().close(id_);
    id_ = 0;
  }

 private:
  PortId id_ = 0;
};
