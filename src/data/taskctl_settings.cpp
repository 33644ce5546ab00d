/*
 * Changes settings and tracker aliases in memory, tells the listeners, then writes, so a listener
 * already reads the new value. Plain settings go through changeSetting and are stored by
 * SaveConf::configSave. The aliases live outside globalConfig and are written to the preferences
 * by flushTrackerAlias.
 */
#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"
#include "platform/log.h"

namespace {

// There is no comparison with the old value: setting the same one again still notifies and saves.
template <typename Change>
void changeSetting(TaskCtlProvider& ctl, Change change) {
  change(ctl.globalConfig);
  ctl.notifyListeners();
  SaveConf::configSave(ctl);
}

}  // namespace

void TaskCtlProvider::setLanguage(std::optional<UserLang> lang) {
  changeSetting(*this, [lang](GlobalConfig& c) { c.userLang = lang; });
}

void TaskCtlProvider::setThemeColor(qint64 index) {
  changeSetting(*this, [index](GlobalConfig& c) { c.themeColor = index; });
}

void TaskCtlProvider::setTimeout(qint64 seconds) {
  changeSetting(*this, [seconds](GlobalConfig& c) { c.httpConf.timeout = seconds; });
}

// The flag picks the one interval to write: (5, true) sets durationInTaskDetail to 5 and leaves
// duration as it is.
void TaskCtlProvider::setRefreshInterval(qint64 seconds, bool isDetailView) {
  changeSetting(*this, [seconds, isDetailView](GlobalConfig& c) {
    (isDetailView ? c.refresh.durationInTaskDetail : c.refresh.duration) = seconds;
  });
}

void TaskCtlProvider::setFileThreshold(qint64 value, bool fileThresholdRatio) {
  changeSetting(*this, [value, fileThresholdRatio](GlobalConfig& c) {
    (fileThresholdRatio ? c.refresh.fileThresholdRatio : c.refresh.fileThreshold) = value;
  });
}

void TaskCtlProvider::setAllowShowCategories(bool on) {
  changeSetting(*this, [on](GlobalConfig& c) { c.show.task.category = on; });
}

void TaskCtlProvider::setAllowShowTags(bool on) {
  changeSetting(*this, [on](GlobalConfig& c) { c.show.task.tag = on; });
}

void TaskCtlProvider::setAllowShowTracker(bool on) {
  changeSetting(*this, [on](GlobalConfig& c) { c.show.task.tracker = on; });
}

void TaskCtlProvider::changeRssViewEnable(bool on) {
  // Only a real flip moves pageIndex: switching on at page 4 gives 5, and switching on again
  // leaves 5. Without this test a repeated call would shift the page once more.
  if (on != globalConfig.show.showRss) {
    globalConfig.show.showRss = on;
    // The feed page sits before the settings page, the only page this is changed from.
    pageIndex += on ? 1 : -1;
  }
  notifyListeners();
  SaveConf::configSave(*this);
}

// With two aliases, index 1 replaces the last one and index 2 is refused, so a replace never grows
// the list.
void TaskCtlProvider::addTrackerAlias(const TrackerAlias& alias, std::optional<qsizetype> index) {
  if (!index) {
    trackerAliases.append(alias);
  } else if (*index >= 0 && *index < trackerAliases.size()) {
    trackerAliases[*index] = alias;
  } else {
    qCDebug(logState) << "no tracker alias at position" << *index << "to replace";
    return;
  }
  notifyListeners();
  flushTrackerAlias();
}

void TaskCtlProvider::removeTrackerAlias(qsizetype index) {
  // QList::removeAt needs an index within the list; a refused one returns before anything is
  // notified or written.
  if (index < 0 || index >= trackerAliases.size()) {
    qCDebug(logState) << "no tracker alias at position" << index << "to remove";
    return;
  }
  trackerAliases.removeAt(index);
  notifyListeners();
  flushTrackerAlias();
}

// The whole list goes under one key, so a removed alias disappears from the stored text as well.
void TaskCtlProvider::flushTrackerAlias() {
  QStringList texts;
  texts.reserve(trackerAliases.size());
  for (const TrackerAlias& a : trackerAliases) texts.append(a.toRawJson());
  services.preferences->setString(PrefKey::trackerAlias, jsonio::joinArrayText(texts));
}
