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
  std::optional<NasModel> nas;
  /// Set when its secrets were not had from the credential store: the error it shows.
  QString secretsUnread;
};

struct Loading {
  QPointer<TaskCtlProvider> ctl;
  QList<StoredEntry> entries;
  /// Entries whose secrets come from the credential store, read one after another.
  QList<qsizetype> toRead;
  qsizetype nextRead = 0;
  /// The first failed read: the store is not asked again in this start.
  CredentialStore::Failure readFailure = CredentialStore::Failure::none;
  bool moveRefused = false;
  std::function<void()> done;
};

QString uuidOf(const Json& entry) {
  const auto it = entry.find("uuid");
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                              : QString();
}

void readEntry(TaskCtlProvider& ctl, StoredEntry& entry) {
  try {
    entry.nas = NasModel::fromJson(entry.json);
  } catch (const JsonReadError& e) {
    qCDebug(logInit) << "a stored server could not be read and is kept as it is:" << e.what();
    ctl.unreadableNasEntries.append(entry.raw);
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
// read stay in the legacy list as they were; the others are migrated. `next` learns whether the
// credential store refused the migrated passwords.
void migrateLegacyServers(TaskCtlProvider& ctl, std::function<void(bool)> next) {
  Preferences* prefs = ctl.services.preferences;
  QList<NasModel> migrated;
  QStringList kept;
  const QStringList texts = prefs->stringList(PrefKey::configureList).value_or(QStringList());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    try {
      migrated.append(fromLegacy(ctl, texts[i]));
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "legacy server entry" << i << "not migrated, kept as it is:" << e.what();
      kept.append(texts[i]);
    }
  }
  if (migrated.isEmpty()) return next(false);

  ctl.nasList += migrated;
  // Until the credential store confirms, the migrated secrets stay in clear, as they were.
  for (const NasModel& nas : migrated) ctl.clearTextEntries.insert(nas.uuid, nas.toRawJson());
  QPointer<TaskCtlProvider> guard(&ctl);
  SaveConf::nasSave(ctl, [guard, next, kept](QStringList refused) {
    if (guard) {
      Preferences* p = guard->services.preferences;
      if (kept.isEmpty()) {
        p->remove(PrefKey::configureList);
      } else {
        p->setStringList(PrefKey::configureList, kept);
      }
    }
    next(!refused.isEmpty());
  });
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

void finishServers(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider* ctl = loading->ctl;
  if (!ctl) return;
  bool rewrite = false;
  for (StoredEntry& entry : loading->entries) {
    if (!entry.json.is_object()) continue;
    // Held empty, never sent (see Secrets) and never written over the store's.
    if (!entry.secretsUnread.isEmpty()) NasCredentials().fillInto(entry.json);
    readEntry(*ctl, entry);
    if (!entry.nas) continue;
    if (!entry.secretsUnread.isEmpty()) {
      ctl->secretsUnread.insert(entry.nas->uuid, entry.secretsUnread);
      entry.nas->tmp->message.err = entry.secretsUnread;
    }
    ctl->nasList.append(*entry.nas);
    if (entry.carriesSecrets) {
      ctl->clearTextEntries.insert(entry.nas->uuid, entry.raw);
      rewrite = true;
    }
  }

  auto rest = [loading] {
    TaskCtlProvider* c = loading->ctl;
    if (!c) return;
    loadTheRest(*c);
    Worker::callWorker(*c);
    Secrets::noticeAtStart(*c, loading->readFailure, loading->moveRefused);
    if (loading->done) loading->done();
  };
  auto afterLegacy = [loading, rest] {
    TaskCtlProvider* c = loading->ctl;
    if (!c) return;
    if (c->nasList.isEmpty() && c->unreadableNasEntries.isEmpty()) {
      migrateLegacyServers(*c, [loading, rest](bool refused) {
        loading->moveRefused = loading->moveRefused || refused;
        rest();
      });
    } else {
      rest();
    }
  };
  if (rewrite) {
    SaveConf::nasSave(*ctl, [loading, afterLegacy](QStringList refused) {
      loading->moveRefused = loading->moveRefused || !refused.isEmpty();
      afterLegacy();
    });
  } else {
    afterLegacy();
  }
}

void storeNotRead(const std::shared_ptr<Loading>& loading, CredentialStore::Failure failure) {
  loading->readFailure = failure;
  const QString text = Secrets::unreadText(failure);
  for (qsizetype k = loading->nextRead - 1; k < loading->toRead.size(); ++k) {
    loading->entries[loading->toRead[k]].secretsUnread = text;
  }
  loading->nextRead = loading->toRead.size();
}

void secretsRead(const std::shared_ptr<Loading>& loading, StoredEntry& entry,
                 const CredentialStore::ReadResult& result) {
  TaskCtlProvider* c = loading->ctl;
  const QString key = uuidOf(entry.json);
  if (!result.error.isEmpty()) {
    // A cancelled unlock prompt, a locked or absent store: asking for every other server would
    // only prompt again, or fail the same way.
    qCDebug(logInit) << "credential store not read, not asked again in this start:" << result.error;
    return storeNotRead(loading, result.failure);
  }
  NasCredentials creds;
  if (result.value) {
    try {
      creds = NasCredentials::fromSecret(*result.value);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "stored secrets of server" << key << "unreadable:" << e.what();
      entry.secretsUnread = Secrets::garbledText();
      return;
    }
  }
  c->storedCredentials.insert(key, creds);
  creds.fillInto(entry.json);
}

void readNextSecrets(const std::shared_ptr<Loading>& loading) {
  TaskCtlProvider* c = loading->ctl;
  if (!c) return;
  if (loading->nextRead >= loading->toRead.size()) return finishServers(loading);
  const qsizetype i = loading->toRead[loading->nextRead++];
  c->services.credentials->read(uuidOf(loading->entries[i].json),
                                [loading, i](CredentialStore::ReadResult result) {
                                  if (!loading->ctl) return;
                                  secretsRead(loading, loading->entries[i], result);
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
  for (const QString& text : texts) {
    StoredEntry entry{text, Json(), false, std::nullopt, {}};
    try {
      entry.json = jsonio::parseObject(text);
      entry.carriesSecrets = NasCredentials::carriedBy(entry.json);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "a stored server is not a JSON object and is kept as it is:" << e.what();
      ctl.unreadableNasEntries.append(text);
    }
    loading->entries.append(std::move(entry));
  }

  // Secrets of entries that carry none come from the credential store.
  for (qsizetype i = 0; i < loading->entries.size(); ++i) {
    const StoredEntry& entry = loading->entries[i];
    if (entry.json.is_object() && !entry.carriesSecrets && !uuidOf(entry.json).isEmpty()) {
      loading->toRead.append(i);
    }
  }
  readNextSecrets(loading);
}

}  // namespace Init
