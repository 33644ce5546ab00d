#pragma once
// Servers whose workers' inboxes are probes on the test thread, so that every command sent to a
// server can be read back; and a state object with fake sheets and one such server of each kind.
// The probes have no threads: they are taken out of the state object's workers before it goes.

#include "data/taskctl.h"
#include "fake_dialogs.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "port_probe.h"
#include "recording_snacks.h"

#include <QTest>

/// One mission a probe received: its server, type, ids, the three argument maps, and whether
/// it came with a reply port for its answer.
struct SentMission {
  QString server;
  MissionType type;
  Json ids;
  Json tr, qb, aria2;
  bool answered = false;
};

/// A server record for the probes: the title is the uuid upper-cased, the address a closed
/// loopback port.
inline NasModel probeServer(const QString& uuid, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  return nas;
}

/// The servers "tr", "qb" and "ar" of the three kinds.
inline QList<NasModel> probeServersOfEachKind() {
  return {probeServer("tr", NasType::tr), probeServer("qb", NasType::qb),
          probeServer("ar", NasType::aria2)};
}

/// A task of `nas` titled with its hash.
inline std::shared_ptr<TaskModel> probeTask(const QString& nas, const QString& hash, TaskId id) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = hash;
  t->title = hash;
  t->uuid = std::move(id);
  return t;
}

class ServerProbes {
 public:
  /// Appends the servers to the server list, each with a worker whose inbox is a new probe.
  void add(TaskCtlProvider& ctl, const QList<NasModel>& servers) {
    for (const NasModel& nas : servers) {
      ctl.nasList.append(nas);
      auto probe = std::make_shared<PortProbe>();
      inboxes.insert(nas.uuid, probe);
      order.append(nas.uuid);
      WorkerModel w;
      w.nas = nas;
      w.sendPort = probe->port;
      ctl.workers.append(w);
    }
  }

  /// Takes the probes' workers out of the state object and forgets the probes.
  void uninstall(TaskCtlProvider& ctl) {
    ctl.workers.removeIf([&](const WorkerModel& w) {
      for (const auto& p : std::as_const(inboxes)) {
        if (w.sendPort == p->port) return true;
      }
      return false;
    });
  }

  /// Every mission the probes received, server by server in the order they were added; waits up
  /// to a second for `atLeast` of them.
  QList<SentMission> sent(int atLeast = 0) const { return collect(order, atLeast); }
  /// The missions the probe of `uuid` received.
  QList<SentMission> sentTo(const QString& uuid, int atLeast = 0) const {
    return collect({uuid}, atLeast);
  }

  QHash<QString, std::shared_ptr<PortProbe>> inboxes;
  QStringList order;

 private:
  QList<SentMission> collect(const QStringList& servers, int atLeast) const {
    (void)QTest::qWaitFor(
        [&] {
          int n = 0;
          for (const QString& uuid : servers) {
            if (inboxes.contains(uuid)) n += inboxes.value(uuid)->count(WorkerMsgType::mission);
          }
          return n >= atLeast;
        },
        1000);
    QTest::qWait(20);
    QList<SentMission> out;
    for (const QString& uuid : servers) {
      if (!inboxes.contains(uuid)) continue;
      for (const WorkerMsg& m : inboxes.value(uuid)->envelopes(WorkerMsgType::mission)) {
        const auto& r = std::get<MissionDataModel>(m.data);
        const Json& a = *r.arguments();
        out.append({uuid, r.type, a["uuids"], a["additionalTr"], a["additionalQb"],
                    a["additionalAria2"], r.sendPort.has_value()});
      }
    }
    return out;
  }
};

/// A state object of its own with fake sheets, recorded snack bars and a probe server of each
/// kind.
struct ProbeRig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  ServerProbes probes;

  ProbeRig() {
    ctl.dialogs = &dialogs;
    ctl.snackPresenter = &snacks;
    probes.add(ctl, probeServersOfEachKind());
  }
  // Every worker of this state object is a probe (or one a test took the inbox from).
  ~ProbeRig() { ctl.workers.clear(); }
};
