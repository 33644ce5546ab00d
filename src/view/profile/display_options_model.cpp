/*
 * Mirrors the provider's display and filter settings for the option pages and passes the user's
 * choices back to it. The setters change nothing here: a new value shows once the provider emits
 * changed, which runs update. That compares fresh values with the copies kept from the last time
 * and signals the two groups separately.
 */
#include "display_options_model.h"

#include "data/taskctl.h"
#include "generated/l10n.h"
#include "index/state_container.h"

DisplayOptionsModel::DisplayOptionsModel(QObject* parent)
    : DisplayOptionsModel(StateContainer::instance(), parent) {}

DisplayOptionsModel::DisplayOptionsModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  connect(ctl_, &TaskCtlProvider::changed, this, &DisplayOptionsModel::update);
  // The copies start out filled, so the first changed signal is compared with what the page
  // already reads.
  options_ = makeOptions();
  top_ = showTopFilterBtn();
  nav_ = useNavFilterBtn();
}

bool DisplayOptionsModel::showTopFilterBtn() const {
  return ctl_->globalConfig.filter.showTopFilterBtn;
}

bool DisplayOptionsModel::useNavFilterBtn() const {
  return ctl_->globalConfig.filter.useNavFilterBtn;
}

QVariantList DisplayOptionsModel::makeOptions() const {
  const S& s = S::current();
  const GlobalConfig& c = ctl_->globalConfig;
  const auto option = [&s](const QString& text, const QString& reminder, bool allowed) {
    return QVariantMap{{"text", text},
                       {"reminder", reminder},
                       {"allowed", allowed},
                       {"state", (allowed ? s.allow() : s.disAllow()).toUpper()}};
  };
  // An entry's position is the index that setOption takes, so both must be reordered together.
  return {option(s.showRssView(), s.showRssReminder(), c.show.showRss),
          option(s.isAllowShowServer(), s.showTrackerReminder(), c.show.task.tracker),
          option(s.isAllowShowTags(), s.showTagsReminder(), c.show.task.tag),
          option(s.isAllowShowCategory(), s.showCategoriesReminder(), c.show.task.category)};
}

void DisplayOptionsModel::update() {
  // Only real changes reach the page, so a poll does not rebuild its tiles.
  const QVariantList next = makeOptions();
  // The maps include the translated texts, so a changed text counts as a difference just as a
  // flipped flag does.
  if (next != options_) {
    options_ = next;
    emit optionsChanged();
  }
  // top_ and nav_ serve this comparison only; the getters read the provider directly.
  if (top_ != showTopFilterBtn() || nav_ != useNavFilterBtn()) {
    top_ = showTopFilterBtn();
    nav_ = useNavFilterBtn();
    emit filterChanged();
  }
}

void DisplayOptionsModel::setOption(int index, bool allowed) {
  switch (index) {
    case 0:
      return ctl_->changeRssViewEnable(allowed);
    case 1:
      return ctl_->setAllowShowTracker(allowed);
    case 2:
      return ctl_->setAllowShowTags(allowed);
    case 3:
      return ctl_->setAllowShowCategories(allowed);
    // An index outside 0 to 3 changes nothing.
    default:
      return;
  }
}

// The provider is handed a whole filter, so this starts from the current one and replaces a single
// field.
void DisplayOptionsModel::setShowTopFilterBtn(bool on) {
  Filter::Changes changes;
  changes.showTopFilterBtn = on;
  ctl_->changeFilterConf(ctl_->globalConfig.filter.copyWith(changes));
}

void DisplayOptionsModel::setUseNavFilterBtn(bool on) {
  Filter::Changes changes;
  changes.useNavFilterBtn = on;
  ctl_->changeFilterConf(ctl_->globalConfig.filter.copyWith(changes));
}
