/*
 * Shows the provider's refresh, threshold and time-out values and sends edits back to it. No value
 * is cached, so an edit appears when the provider emits changed. Input passes through RefreshSteps
 * before it is stored, which keeps the limits in one place.
 */
#include "refresh_settings_model.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "refresh_steps.h"

RefreshSettingsModel::RefreshSettingsModel(QObject* parent)
    : RefreshSettingsModel(StateContainer::instance(), parent) {}

RefreshSettingsModel::RefreshSettingsModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  // One signal forwarded to another, without comparing: all five properties are read again on each
  // change.
  connect(ctl_, &TaskCtlProvider::changed, this, &RefreshSettingsModel::valuesChanged);
}

int RefreshSettingsModel::duration() const {
  return int(ctl_->globalConfig.refresh.duration);
}

int RefreshSettingsModel::durationInTaskDetail() const {
  return int(ctl_->globalConfig.refresh.durationInTaskDetail);
}

qint64 RefreshSettingsModel::fileThreshold() const {
  return ctl_->globalConfig.refresh.fileThreshold;
}

qint64 RefreshSettingsModel::fileThresholdRatio() const {
  return ctl_->globalConfig.refresh.fileThresholdRatio;
}

int RefreshSettingsModel::timeout() const {
  return int(ctl_->globalConfig.httpConf.timeout);
}

void RefreshSettingsModel::tick() {
  // With no haptics object set, the sliders work without a tick.
  if (ctl_->haptics) ctl_->haptics->lightImpact();
}

void RefreshSettingsModel::slideDuration(double position) {
  // Position 12.9 stores 12, and 0.4 stores 1, the lowest interval.
  ctl_->setRefreshInterval(RefreshSteps::sliderSeconds(position));
  tick();
}

void RefreshSettingsModel::slideDurationInTaskDetail(double position) {
  // The flag selects the task-detail interval instead of the general one.
  ctl_->setRefreshInterval(RefreshSteps::sliderSeconds(position), true);
  tick();
}

void RefreshSettingsModel::slideTimeout(double position) {
  ctl_->setTimeout(RefreshSteps::sliderSeconds(position));
  tick();
}

void RefreshSettingsModel::stepFileThreshold(int delta) {
  ctl_->setFileThreshold(RefreshSteps::thresholdStep(fileThreshold(), delta));
}

void RefreshSettingsModel::stepFileThresholdRatio(int delta) {
  const std::optional<qint64> next =
      RefreshSteps::ratioStep(fileThresholdRatio(), fileThreshold(), delta);
  // With threshold 1000 and ratio 900, a step of 100 ends here and the stored ratio stays 900.
  if (!next) {
    SnackOptions o;
    o.red = true;
    ShowSnack::showSnackBar(*ctl_, S::current().ratioLessThanThreshold(), o);
    return;
  }
  // The flag makes the setter store the ratio, not the threshold.
  ctl_->setFileThreshold(*next, true);
}
