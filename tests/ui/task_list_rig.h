#pragma once
// A state object with three servers (Transmission, qBittorrent, aria2), their tasks, fake sheets
// and probes standing in for the workers' inboxes, so that every command can be read back.

#include "data/taskctl.h"
#include "fake_dialogs.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "port_probe.h"
#include "recording_snacks.h"

#include <QTest>

struct SentMission {
  QString server;
  MissionType type;
  Json ids;
  Json tr, qb, aria2;
};

inline NasModel rigServer(const QString& uuid, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  return nas;
}

inline TaskPtr rigTask(const QString& nas, const QString& hash, TaskId id) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = hash;
  t->title = hash;
  t->uuid = std::move(id);
  return t;
}

/// Puts the three servers, their tasks and probe inboxes into `ctl`.
class ServerProbes {
 public:
  void install(TaskCtlProvider& ctl) {
    ctl.nasList = {rigServer("tr", NasType::tr), rigServer("qb", NasType::qb),
                   rigServer("ar", NasType::aria2)};
    ctl.tasksByNas.clear();
    ctl.tasksByNas.insert("tr", {rigTask("tr", "t1", qint64(1)), rigTask("tr", "t2", qint64(2))});
    ctl.tasksByNas.insert("qb",
                          {rigTask("qb", "q1", QString("q1")), rigTask("qb", "q2", QString("q2"))});
    // aria2 tasks are selected by their gid, not by their hash.
    TaskPtr download = rigTask("ar", "a1", QString("gid1"));
    download->gid = QStringLiteral("gid1");
    ctl.tasksByNas.insert("ar", {download});
    inboxes.clear();
    ctl.workers.clear();
    for (const NasModel& nas : ctl.nasList) {
      auto probe = std::make_shared<PortProbe>();
      inboxes.insert(nas.uuid, probe);
      WorkerModel w;
      w.nas = nas;
      w.sendPort = probe->port;
      ctl.workers.append(w);
    }
    ctl.buildTaskList();
  }

  /// Takes the probes out of the workers: they have no threads to stop.
  void uninstall(TaskCtlProvider& ctl) {
    ctl.workers.removeIf([&](const WorkerModel& w) {
      for (const auto& p : inboxes) {
        if (w.sendPort == p->port) return true;
      }
      return false;
    });
  }

  /// Every mission the probes received, server by server.
  QList<SentMission> sent(int atLeast = 0) {
    (void)QTest::qWaitFor(
        [&] {
          int n = 0;
          for (const auto& p : inboxes) n += p->count(WorkerMsgType::mission);
          return n >= atLeast;
        },
        1000);
    QTest::qWait(20);
    QList<SentMission> out;
    for (const QString& uuid : {QStringLiteral("tr"), QStringLiteral("qb"), QStringLiteral("ar")}) {
      if (!inboxes.contains(uuid)) continue;
      for (const WorkerMsg& m : inboxes[uuid]->envelopes(WorkerMsgType::mission)) {
        const auto& r = std::get<MissionDataModel>(m.data);
        const Json& a = *r.arguments();
        out.append(
            {uuid, r.type, a["uuids"], a["additionalTr"], a["additionalQb"], a["additionalAria2"]});
      }
    }
    return out;
  }

  QHash<QString, std::shared_ptr<PortProbe>> inboxes;
};
