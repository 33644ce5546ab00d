#include "data/taskctl_saveconf.h"

#include "data/taskctl.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_worker.h"
#include "platform/log.h"

#include <QPointer>

namespace SaveConf {
namespace {

struct SaveRun {
  QPointer<TaskCtlProvider> ctl;
  QList<NasModel> servers;
  int pendingWrites = 0;
  QSet<QString> failed;
  QList<NasSaveDone> done;
};

// The entry of a server whose secrets are still stored in clear and not yet confirmed by the
// credential store. The clear text is kept as long as it holds exactly the secrets the server
// has now; secrets that were never in clear (a changed password) are not written out in clear.
QString clearEntryText(const TaskCtlProvider& ctl, const NasModel& nas) {
  const QString raw = ctl.clearTextEntries.value(nas.uuid);
  try {
    if (!raw.isEmpty()) {
      const Json stored = jsonio::parseObject(raw);
      if (NasModel::fromJson(stored).toJson() == nas.toJson()) return raw;
      if (NasCredentials::readFrom(stored) == NasCredentials::of(nas)) return nas.toRawJson();
    }
  } catch (const JsonReadError&) {
  }
  return jsonio::dump(nasStoredForm(nas));
}

void startRun(TaskCtlProvider& ctl, QList<NasSaveDone> done);

void finishRun(const std::shared_ptr<SaveRun>& run) {
  TaskCtlProvider* ctl = run->ctl;
  if (!ctl) return;
  QStringList entries;
  QStringList failedTitles;
  for (const NasModel& nas : run->servers) {
    const bool confirmed = ctl->storedCredentials.value(nas.uuid) == NasCredentials::of(nas) &&
                           ctl->storedCredentials.contains(nas.uuid);
    const QString stored = jsonio::dump(nasStoredForm(nas));
    const QString text =
        !confirmed && ctl->clearTextEntries.contains(nas.uuid) ? clearEntryText(*ctl, nas) : stored;
    entries.append(text);
    // Secrets that stay in the file as they were are not lost with the session.
    if (run->failed.contains(nas.uuid) && text == stored) failedTitles.append(nas.title);
  }
  entries += ctl->unreadableNasEntries;
  Preferences* prefs = ctl->services.preferences;
  if (prefs->stringList(PrefKey::nasList) != entries)
    prefs->setStringList(PrefKey::nasList, entries);
  for (const NasSaveDone& d : run->done) {
    if (d) d(failedTitles);
  }

  auto& queue = ctl->nasSaveQueue;
  queue.running = false;
  if (queue.pending) {
    queue.pending = false;
    startRun(*ctl, std::exchange(queue.waiting, {}));
  }
}

// Whether these secrets are those the server's entry holds in clear in the file: writing them
// only moves them, which the user did not ask for by name.
bool onlyMoves(const TaskCtlProvider& ctl, const QString& uuid, const NasCredentials& creds) {
  const auto clear = ctl.clearTextEntries.constFind(uuid);
  if (clear == ctl.clearTextEntries.cend()) return false;
  try {
    return NasCredentials::readFrom(jsonio::parseObject(*clear)) == creds;
  } catch (const JsonReadError&) {
    return false;
  }
}

void writeAll(const std::shared_ptr<SaveRun>& run,
              const QList<std::pair<QString, NasCredentials>>& writes,
              const QStringList& removals) {
  TaskCtlProvider* ctl = run->ctl;
  if (!ctl) return;
  run->pendingWrites = int(writes.size() + removals.size());
  for (const QString& uuid : removals) {
    ctl->services.credentials->remove(uuid, [run, uuid](QString error) {
      if (TaskCtlProvider* c = run->ctl) {
        if (error.isEmpty()) {
          c->storedCredentials.remove(uuid);
          c->credentialRemovals.remove(uuid);
        } else {
          qCDebug(logState) << "credential store kept the secrets of deleted server" << uuid << ":"
                            << error;
        }
      }
      if (--run->pendingWrites == 0) finishRun(run);
    });
  }
  for (const auto& write : writes) {
    const QString uuid = write.first;
    const NasCredentials creds = write.second;
    ctl->services.credentials->write(uuid, creds.toSecret(), [run, uuid, creds](QString error) {
      if (TaskCtlProvider* c = run->ctl) {
        if (error.isEmpty()) {
          c->storedCredentials.insert(uuid, creds);
          c->clearTextEntries.remove(uuid);
        } else {
          run->failed.insert(uuid);
          qCDebug(logState) << "credential store refused the secrets of server" << uuid << ":"
                            << error;
        }
      }
      if (--run->pendingWrites == 0) finishRun(run);
    });
  }
}

void startRun(TaskCtlProvider& ctl, QList<NasSaveDone> done) {
  ctl.nasSaveQueue.running = true;
  auto run = std::make_shared<SaveRun>();
  run->ctl = &ctl;
  run->servers = ctl.nasList;
  run->done = std::move(done);

  QList<std::pair<QString, NasCredentials>> writes;
  QSet<QString> listed;
  bool askAgain = false;
  for (const NasModel& nas : run->servers) {
    listed.insert(nas.uuid);
    // Its secrets were not read: the empty ones held here must not replace them in the store.
    if (ctl.secretsUnread.contains(nas.uuid) || ctl.secretsPending.contains(nas.uuid)) continue;
    const NasCredentials creds = NasCredentials::of(nas);
    const auto stored = ctl.storedCredentials.constFind(nas.uuid);
    if (stored == ctl.storedCredentials.cend() || *stored != creds) {
      writes.append({nas.uuid, creds});
      askAgain = askAgain || !onlyMoves(ctl, nas.uuid, creds);
    }
  }
  QStringList removals;
  for (const QString& uuid : std::as_const(ctl.credentialRemovals)) {
    if (!listed.contains(uuid)) removals.append(uuid);
  }
  if (writes.isEmpty() && removals.isEmpty()) return finishRun(run);

  // Secrets the user gave or took away in this session are worth another prompt; moving those
  // the file holds in clear is not, once the store has been refused.
  askAgain = askAgain || !removals.isEmpty();
  Secrets::whenUnlocked(ctl, askAgain, [run, writes, removals](CredentialStore::Failure failure) {
    if (!run->ctl) return;
    if (failure == CredentialStore::Failure::none) {
      return writeAll(run, writes, removals);
    }
    for (const auto& write : writes) run->failed.insert(write.first);
    finishRun(run);
  });
}

}  // namespace

void nasSave(TaskCtlProvider& ctl, NasSaveDone done) {
  auto& queue = ctl.nasSaveQueue;
  if (queue.running) {
    queue.pending = true;
    queue.waiting.append(std::move(done));
    return;
  }
  startRun(ctl, {std::move(done)});
}

void configSave(TaskCtlProvider& ctl) {
  Worker::sendGlobalConf(ctl);
  ctl.services.preferences->setString(PrefKey::globalConf, ctl.globalConfig.toRawJson());
}

}  // namespace SaveConf
