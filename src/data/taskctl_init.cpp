#include "data/taskctl_init.h"

#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"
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
};

struct Loading {
  QPointer<TaskCtlProvider> ctl;
  QList<StoredEntry> entries;
  int pendingReads = 0;
  std::function<void()> done;
};

void readEntry(TaskCtlProvider& ctl, StoredEntry& entry) {
  try {
    entry.nas = NasModel::fromJson(entry.json);
  } catch (const JsonReadError& e) {
    qCDebug(logInit) << "a stored server could not be read and is kept as it is:" << e.what();
    ctl.unreadableNasEntries.append(entry.raw);
  }
}

// Only when no server is stored: the servers of the earlier storage layout.
void migrateLegacyServers(TaskCtlProvider& ctl, std::function<void()> next) {
  Preferences* prefs = ctl.services.preferences;
  QList<NasModel> migrated;
  try {
    for (const QString& text : prefs->stringList(PrefKey::configureList).value_or(QStringList())) {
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
      migrated.append(nas);
    }
  } catch (const JsonReadError& e) {
    qCDebug(logInit) << "legacy server list not migrated:" << e.what();
    return next();
  }
  if (migrated.isEmpty()) return next();

  ctl.nasList += migrated;
  // Until the credential store confirms, the migrated secrets stay in clear, as they were.
  for (const NasModel& nas : migrated) ctl.clearTextEntries.insert(nas.uuid, nas.toRawJson());
  QPointer<TaskCtlProvider> guard(&ctl);
  SaveConf::nasSave(ctl, [guard, next](QStringList) {
    if (guard) guard->services.preferences->remove(PrefKey::configureList);
    next();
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
    readEntry(*ctl, entry);
    if (!entry.nas) continue;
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
    if (loading->done) loading->done();
  };
  auto afterLegacy = [loading, rest] {
    TaskCtlProvider* c = loading->ctl;
    if (!c) return;
    if (c->nasList.isEmpty() && c->unreadableNasEntries.isEmpty()) {
      migrateLegacyServers(*c, rest);
    } else {
      rest();
    }
  };
  if (rewrite) {
    SaveConf::nasSave(*ctl, [afterLegacy](QStringList) { afterLegacy(); });
  } else {
    afterLegacy();
  }
}

}  // namespace

void init(TaskCtlProvider& ctl, std::function<void()> done) {
  auto loading = std::make_shared<Loading>();
  loading->ctl = &ctl;
  loading->done = std::move(done);

  const QStringList texts =
      ctl.services.preferences->stringList(PrefKey::nasList).value_or(QStringList());
  for (const QString& text : texts) {
    StoredEntry entry{text, Json(), false, std::nullopt};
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
    StoredEntry& entry = loading->entries[i];
    if (!entry.json.is_object() || entry.carriesSecrets) continue;
    const Json* uuid = entry.json.contains("uuid") ? &entry.json["uuid"] : nullptr;
    if (!uuid || !uuid->is_string()) continue;
    const QString key = QString::fromStdString(uuid->get<std::string>());
    ++loading->pendingReads;
    ctl.services.credentials->read(key, [loading, i, key](CredentialStore::ReadResult result) {
      TaskCtlProvider* c = loading->ctl;
      if (!c) return;
      NasCredentials creds;
      if (result.value) {
        try {
          creds = NasCredentials::fromSecret(*result.value);
        } catch (const JsonReadError& e) {
          qCDebug(logInit) << "stored secrets of server" << key << "unreadable:" << e.what();
        }
      } else if (!result.error.isEmpty()) {
        qCDebug(logInit) << "credential store unreadable for server" << key << ":" << result.error;
      }
      c->storedCredentials.insert(key, creds);
      creds.fillInto(loading->entries[i].json);
      if (--loading->pendingReads == 0) finishServers(loading);
    });
  }
  if (loading->pendingReads == 0) finishServers(loading);
}

}  // namespace Init
