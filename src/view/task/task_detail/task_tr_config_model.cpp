#include "task_tr_config_model.h"

#include "index/state_container.h"

using namespace TaskConfigFields;

TaskTrConfigModel::TaskTrConfigModel(QObject* parent)
    : TaskTrConfigModel(StateContainer::instance(), parent) {}

TaskTrConfigModel::TaskTrConfigModel(TaskCtlProvider* ctl, QObject* parent)
    : TaskConfigModel(ctl, parent) {}

void TaskTrConfigModel::step(const QString& field, bool up) {
  const int sign = up ? 1 : -1;
  if (field == u"ratio") {
    tick();
    form_.ratio = stepRatio(form_.ratio, sign * 1.0);
    emit fieldsChanged();
    return;
  }
  QString* text = field == u"dl"            ? &form_.dl
                  : field == u"up"          ? &form_.up
                  : field == u"connections" ? &form_.connections
                  : field == u"idle"        ? &form_.idle
                                            : nullptr;
  if (!text) return;
  tick();
  const bool speed = field == u"dl" || field == u"up";
  *text = stepWhole(*text, sign * (speed ? 100 : 10));
  emit fieldsChanged();
}

void TaskTrConfigModel::setSwitch(bool& flag, bool on) {
  tick();
  if (flag == on) return;
  flag = on;
  emit fieldsChanged();
}

void TaskTrConfigModel::cycle(qint64& mode) {
  tick();
  mode = nextMode(mode);
  emit fieldsChanged();
}

void TaskTrConfigModel::cycleRatioMode() {
  cycle(form_.seedRatioMode);
}
void TaskTrConfigModel::cycleIdleMode() {
  cycle(form_.seedIdleMode);
}

void TaskTrConfigModel::fill(const std::optional<LimitModel>& limit) {
  form_ = TrForm::fill(limit);
}

void TaskTrConfigModel::submit() {
  send({form_.submit()}, NasType::tr);
}
