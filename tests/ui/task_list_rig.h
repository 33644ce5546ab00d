#pragma once
// A state object's three servers (Transmission, qBittorrent, aria2) with their tasks, and probes
// standing in for the workers' inboxes, so that every command can be read back.

#include "probe_servers.h"

/// Puts the three servers, their tasks and probe inboxes into `ctl`, replacing its servers.
class TaskListProbes : public ServerProbes {
 public:
  void install(TaskCtlProvider& ctl) {
    inboxes.clear();
    order.clear();
    ctl.workers.clear();
    ctl.nasList.clear();
    add(ctl, probeServersOfEachKind());
    ctl.tasksByNas.clear();
    ctl.tasksByNas.insert("tr",
                          {probeTask("tr", "t1", qint64(1)), probeTask("tr", "t2", qint64(2))});
    ctl.tasksByNas.insert(
        "qb", {probeTask("qb", "q1", QString("q1")), probeTask("qb", "q2", QString("q2"))});
    // aria2 tasks are selected by their gid, not by their hash.
    auto download = probeTask("ar", "a1", QString("gid1"));
    download->gid = QStringLiteral("gid1");
    ctl.tasksByNas.insert("ar", {download});
    ctl.buildTaskList();
  }
};
