#include "data/taskctl_init.h"

#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_worker.h"
#include "model/conf.h"
#include "platform/log.h"

#include <QPointer>

namespace Init {
namespace {

// One stored "nasList" entry on its way to a server record.
struct StoredEntry {
  QString raw;
  Json json;
  bool carriesSecrets = false;
};

struct Loading {
  QPointer<TaskCtlProvider> ctl;
  /// Servers whose secrets come from the credential store, read one after another.
  QStringList toRead;
  qsizetype nextRead = 0;
  /// Those of them whose secrets the store gave.
  QSet<QString> given;
  /// Why the store did not give the secrets: it is not asked again in this start.
  CredentialStore::Failure readFailure = CredentialStore::Failure::none;
  /// Secrets found in clear (in the file, or in the legacy list) that go into the store.
  bool movesSecrets = false;
  bool moveRefused = false;
  /// The legacy entries that stay in the legacy list; set when servers were migrated from it.
  std::optional<QStringList> legacyKept;
  std::function<void()> done;
};

QString uuidOf(const Json& entry) {
  const auto it = entry.find("uuid");
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                              : QString();
}

std::optional<NasModel> readEntry(TaskCtlProvider& ctl, const StoredEntry& entry) {
  try {
    return NasModel::fromJson(entry.json);
  } catch (const JsonReadError& e) {
    qCDebug(logInit) << "a stored server could not be read and is kept as it is:" << e.what();
    ctl.unreadableNasEntries.append(entry.raw);
    return std::nullopt;
  }
}

NasModel fromLegacy(TaskCtlProvider& ctl, const QString& text) {
  const Conf conf = Conf::fromMap(jsonio::parseObject(text));
  if (conf.downloader < 0 || conf.downloader >= nasTypeNames.count()) {
    throw JsonReadError("\"downloader\": index out of range");
  }
  NasModel nas;
  nas.uuid = ctl.services.newUuid();
  nas.title = conf.title;
  nas.url = conf.url;
  nas.type = NasType(conf.downloader);
  nas.auth->account = AccountModel{conf.username, conf.password, {}};
  return nas;
}

// Only when no server is stored: the servers of the earlier storage layout. Entries that do not
// read stay in the legacy list as they were; the others are migrated, their passwords in clear
// until the credential store takes them.
void migrateLegacyServers(Loading& loading) {
  TaskCtlProvider& ctl = *loading.ctl;
  QList<NasModel> migrated;
  QStringList kept;
  const QStringList texts =
      ctl.services.preferences->stringList(PrefKey::configureList).value_or(QStringList());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    try {
      migrated.append(fromLegacy(ctl, texts[i]));
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "legacy server entry" << i << "not migrated, kept as it is:" << e.what();
      kept.append(texts[i]);
    }
  }
  if (migrated.isEmpty()) return;
  ctl.nasList += migrated;
  for (const NasModel& nas : migrated) ctl.clearTextEntries.insert(nas.uuid, nas.toRawJson());
  loading.movesSecrets = true;
  loading.legacyKept = kept;
}

template <typename Record>
QList<Record> readStoredArray(Preferences* prefs, const QString& key, Record (*read)(const Json&)) {
  try {
    return jsonio::readArrayText(prefs->string(key).value_or(QStringLiteral("[]")), read);
  } catch (const std::exception& e) {
    qCDebug(logInit) << "stored" << key << "skipped:" << e.what();
    return {};
  }
}

void loadTheRest(TaskCtlProvider& ctl) {
  Preferences* prefs = ctl.services.preferences;
  if (const auto text = prefs->string(PrefKey::globalConf)) {
    try {
      ctl.globalConfig = GlobalConfig::fromRawJson(*text);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "stored settings skipped, the initial ones stay:" << e.what();
    }
  }
  ctl.trackerAliases = readStoredArray(prefs, PrefKey::trackerAlias, &TrackerAlias::fromJson);
  ctl.tmdbList = readStoredArray(prefs, PrefKey::tmdbs, &TMDBTask::fromMap);
  ctl.rssList = readStoredArray(prefs, PrefKey::rssList, &Rss::fromJson);
}

void finish(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider* ctl = loading->ctl;
  if (!ctl) return;
  if (loading->legacyKept) {
    Preferences* p = ctl->services.preferences;
    if (loading->legacyKept->isEmpty()) {
      p->remove(PrefKey::configureList);
    } else {
      p->setStringList(PrefKey::configureList, *loading->legacyKept);
    }
  }
  Secrets::noticeAtStart(*ctl, loading->readFailure, loading->moveRefused);
  // Without a worker nothing else would show the screens what was loaded.
  ctl->notifyListeners();
  if (loading->done) loading->done();
}

// The servers whose secrets the store gave log in; the stored list is written when secrets
// found in clear are to move into the store.
void serversComplete(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider* ctl = loading->ctl;
  if (!ctl) return;
  for (const NasModel& nas : std::as_const(ctl->nasList)) {
    if (loading->given.contains(nas.uuid) && nas.enabled) Worker::flushWorker(*ctl, nas);
  }
  if (!loading->movesSecrets) return finish(loading);
  SaveConf::nasSave(*ctl, [loading](QStringList) {
    TaskCtlProvider* c = loading->ctl;
    if (!c) return;
    for (const NasModel& nas : std::as_const(c->nasList)) {
      if (c->clearTextEntries.contains(nas.uuid)) loading->moveRefused = true;
    }
    finish(loading);
  });
}

void notRead(const std::shared_ptr<Loading>& loading, CredentialStore::Failure failure) {
  TaskCtlProvider& ctl = *loading->ctl;
  const QString text = Secrets::unreadText(failure);
  for (qsizetype k = loading->nextRead; k < loading->toRead.size(); ++k) {
    const QString& uuid = loading->toRead[k];
    // Typed in by the user meanwhile, or deleted: nothing to wait for any more.
    if (!ctl.secretsPending.contains(uuid)) continue;
    loading->readFailure = failure;
    Secrets::setPending(ctl, uuid, false);
    ctl.secretsUnread.insert(uuid, text);
    for (NasModel& nas : ctl.nasList) {
      if (nas.uuid == uuid) nas.tmp->message.err = text;
    }
  }
  loading->nextRead = loading->toRead.size();
}

void secretsRead(const std::shared_ptr<Loading>& loading, const QString& uuid,
                 const CredentialStore::ReadResult& result) {
  TaskCtlProvider& ctl = *loading->ctl;
  if (!result.error.isEmpty()) {
    // Asking for every other server would fail the same way, or prompt again.
    qCDebug(logInit) << "credential store not read, not asked again in this start:" << result.error;
    --loading->nextRead;
    return notRead(loading, result.failure);
  }
  if (!ctl.secretsPending.contains(uuid)) return;
  Secrets::setPending(ctl, uuid, false);
  NasCredentials creds;
  if (result.value) {
    try {
      creds = NasCredentials::fromSecret(*result.value);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "stored secrets of server" << uuid << "unreadable:" << e.what();
      ctl.secretsUnread.insert(uuid, Secrets::garbledText());
      for (NasModel& nas : ctl.nasList) {
        if (nas.uuid == uuid) nas.tmp->message.err = Secrets::garbledText();
      }
      return;
    }
  }
  ctl.storedCredentials.insert(uuid, creds);
  loading->given.insert(uuid);
  for (NasModel& nas : ctl.nasList) {
    if (nas.uuid != uuid) continue;
    Json full = nas.toJson();
    creds.fillInto(full);
    const NasModel filled = NasModel::fromJson(full);
    nas.auth = filled.auth;
    nas.token = filled.token;
  }
}

void readNextSecrets(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider* c = loading->ctl;
  if (!c) return;
  while (loading->nextRead < loading->toRead.size() &&
         !c->secretsPending.contains(loading->toRead[loading->nextRead])) {
    ++loading->nextRead;
  }
  if (loading->nextRead >= loading->toRead.size()) return serversComplete(loading);
  const QString uuid = loading->toRead[loading->nextRead++];
  c->services.credentials->read(uuid, [loading, uuid](CredentialStore::ReadResult result) {
    if (!loading->ctl) return;
    secretsRead(loading, uuid, result);
    readNextSecrets(loading);
  });
}

// Every stored server is in the list, without the secrets the store keeps: those that have
// theirs start at once; the others wait for the store's one unlock.
void askTheStore(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider& ctl = *loading->ctl;
  if (loading->toRead.isEmpty() && !loading->movesSecrets) return finish(loading);
  Secrets::whenUnlocked(ctl, false, [loading](CredentialStore::Failure failure) {
    if (!loading->ctl) return;
    if (failure != CredentialStore::Failure::none) {
      notRead(loading, failure);
      return serversComplete(loading);
    }
    readNextSecrets(loading);
  });
}

}  // namespace

void init(TaskCtlProvider& ctl, std::function<void()> done) {
  auto loading = std::make_shared<Loading>();
  loading->ctl = &ctl;
  loading->done = std::move(done);

  const QStringList texts =
      ctl.services.preferences->stringList(PrefKey::nasList).value_or(QStringList());
  bool rewrite = false;
  for (const QString& text : texts) {
    StoredEntry entry{text, Json(), false};
    try {
      entry.json = jsonio::parseObject(text);
      entry.carriesSecrets = NasCredentials::carriedBy(entry.json);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "a stored server is not a JSON object and is kept as it is:" << e.what();
      ctl.unreadableNasEntries.append(text);
      continue;
    }
    const QString uuid = uuidOf(entry.json);
    const bool fromStore = !entry.carriesSecrets && !uuid.isEmpty();
    // Held empty until the store gives them; never sent, never written over the store's.
    if (fromStore) NasCredentials().fillInto(entry.json);
    std::optional<NasModel> nas = readEntry(ctl, entry);
    if (!nas) continue;
    ctl.nasList.append(*nas);
    if (fromStore) {
      loading->toRead.append(nas->uuid);
      Secrets::setPending(ctl, nas->uuid, true);
    }
    if (entry.carriesSecrets) {
      ctl.clearTextEntries.insert(nas->uuid, entry.raw);
      rewrite = true;
    }
  }
  loading->movesSecrets = rewrite;
  if (ctl.nasList.isEmpty() && ctl.unreadableNasEntries.isEmpty()) migrateLegacyServers(*loading);
  loadTheRest(ctl);

  Worker::callWorker(ctl);
  ctl.notifyListeners();
  askTheStore(loading);
}

}  // namespace Init
