/*
 * Keeps the two aria2 limit texts as typed and gives the form's one mission to the base class,
 * which decides when filling and saving happen.
 */
#include "task_aria2_config_model.h"

#include "index/state_container.h"

using namespace TaskConfigFields;

TaskAria2ConfigModel::TaskAria2ConfigModel(QObject* parent)
    : TaskAria2ConfigModel(StateContainer::instance(), parent) {}

TaskAria2ConfigModel::TaskAria2ConfigModel(TaskCtlProvider* ctl, QObject* parent)
    : TaskConfigModel(ctl, parent) {}

void TaskAria2ConfigModel::step(const QString& field, bool up) {
  QString* text = field == u"dl" ? &form_.dl : field == u"up" ? &form_.up : nullptr;
  // Any other name leaves before the tick, so it changes nothing and signals nothing.
  if (!text) return;
  tick();
  *text = stepWhole(*text, up ? 100 : -100);
  emit fieldsChanged();
}

void TaskAria2ConfigModel::fill(const std::optional<LimitModel>& limit) {
  form_ = Aria2Form::fill(limit);
}

void TaskAria2ConfigModel::submit() {
  send({form_.submit()}, NasType::aria2);
}
