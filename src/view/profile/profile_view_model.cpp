/*
 * Gathers the settings hub's values from the provider. Numbers are read from it on each access,
 * while server and language tiles are copied into two row models. Each changed signal runs update,
 * which refreshes both models before it emits valuesChanged, so a handler of that signal finds
 * them current. A language choice goes to the provider alone, and the chosen mark moves with the
 * next update.
 */
#include "profile_view_model.h"

#include "data/taskctl.h"
#include "generated/l10n.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "model/nas_type.h"

namespace {

// This order gives both the tiles of the sheet and the index that chooseLanguage takes.
const QList<UserLang> languageOrder{UserLang::zh, UserLang::en};

QString languageLabel(UserLang lang) {
  const UserLangInfo info = userLangInfo(lang);
  return QString::fromUtf8(info.label) + QStringLiteral(" (") + userLangLocaleName(lang) + u')';
}

}  // namespace

ProfileViewModel::ProfileViewModel(QObject* parent)
    : ProfileViewModel(StateContainer::instance(), parent) {}

ProfileViewModel::ProfileViewModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent),
      ctl_(ctl),
      servers_({"uuid", "title", "kind", "tappable", "altSpeed"}, "uuid"),
      languages_({"code", "label", "chosen"}, "code") {
  connect(ctl_, &TaskCtlProvider::changed, this, &ProfileViewModel::update);
  // Fills the rows at once instead of waiting for the first changed signal.
  update();
}

int ProfileViewModel::timeout() const {
  return int(ctl_->globalConfig.httpConf.timeout);
}

int ProfileViewModel::refreshInterval() const {
  return int(ctl_->globalConfig.refresh.duration);
}

int ProfileViewModel::aliasCount() const {
  return int(ctl_->trackerAliases.size());
}

void ProfileViewModel::update() {
  QList<QVariantMap> servers;
  // tmp is read for disabled servers too, so every entry must have one.
  for (const NasModel& nas : ctl_->nasList) {
    servers.append({{"uuid", nas.uuid},
                    {"title", nas.title},
                    {"kind", nasTypeName(nas.type)},
                    {"tappable", nas.enabled && nas.tmp->loggedIn},
                    {"altSpeed", nas.tmp->limit.altSpeedEnabled}});
  }
  servers_.setRows(servers);
  QList<QVariantMap> languages;
  for (const UserLang lang : languageOrder) {
    languages.append({{"code", userLangLocaleName(lang)},
                      {"label", languageLabel(lang)},
                      {"chosen", ctl_->globalConfig.userLang == lang}});
  }
  languages_.setRows(languages);
  // Emitted without a comparison, unlike the row models, which report only differences.
  emit valuesChanged();
}

void ProfileViewModel::chooseLanguage(int index) {
  if (index < 0 || index >= languageOrder.size()) return;
  const UserLang lang = languageOrder[index];
  if (ctl_->globalConfig.userLang == lang) return;
  ctl_->setLanguage(lang);
}

QString ProfileViewModel::discussionUrl() const {
  return S::current().discussionUrl();
}

bool ProfileViewModel::openDiscussion() {
  return ShellPlatform::instance()->openUrl(discussionUrl());
}
