/*
 * Holds the editable qBittorrent limits of one task and reports edits to QML through one shared
 * signal. The base class's fill and submit hooks load the form from the task's limits and send the
 * missions built from it.
 */
#include "task_qb_config_model.h"

#include "index/state_container.h"

using namespace TaskConfigFields;

TaskQbConfigModel::TaskQbConfigModel(QObject* parent)
    : TaskQbConfigModel(StateContainer::instance(), parent) {}

TaskQbConfigModel::TaskQbConfigModel(TaskCtlProvider* ctl, QObject* parent)
    : TaskConfigModel(ctl, parent) {}

void TaskQbConfigModel::setShareLimitMode(int mode) {
  // Any other number is ignored, so the form never takes an unknown mode from QML.
  if (mode != -2 && mode != -1 && mode != 0) return;
  if (mode == form_.shareLimitMode) return;
  form_.shareLimitMode = mode;
  emit fieldsChanged();
}

void TaskQbConfigModel::step(const QString& field, bool up) {
  const int sign = up ? 1 : -1;
  if (field == u"ratio") {
    tick();
    form_.ratio = stepRatio(form_.ratio, sign * 1.0);
  } else if (field == u"dl" || field == u"up" || field == u"time") {
    tick();
    // A reference into the form, so the assignment below changes the field itself. An unknown name
    // has already returned without a tick or a signal.
    QString& text = field == u"dl" ? form_.dl : field == u"up" ? form_.up : form_.time;
    text = stepWhole(text, sign * (field == u"time" ? 10 : 100));
  } else {
    return;
  }
  emit fieldsChanged();
}

void TaskQbConfigModel::fill(const std::optional<LimitModel>& limit) {
  form_ = QbForm::fill(limit);
}

void TaskQbConfigModel::submit() {
  tick();
  send(form_.submit(), NasType::qb);
  emit fieldsChanged();
}
