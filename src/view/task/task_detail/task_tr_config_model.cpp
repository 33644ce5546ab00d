/*
 * Holds the editable Transmission limits of one task and sends them as a single mission. Edits
 * from QML go into the form and are announced by one shared signal. On submit, fields the form
 * left out of the mission are set back to the task's known limits, and a notice for each goes
 * along with the send.
 */
#include "task_tr_config_model.h"

#include "generated/l10n.h"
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
  QString* text = form_.text(field);
  // An unknown field name gives null and ends here, before the tick.
  if (!text) return;
  tick();
  const bool speed = field == u"dl" || field == u"up";
  *text = stepWhole(*text, sign * (speed ? 100 : 10));
  emit fieldsChanged();
}

void TaskTrConfigModel::setSwitch(bool& flag, bool on) {
  // Comes before the comparison, so a tap is felt even when the switch already has that value.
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
  // Must come before the loop below, which overwrites the left-out fields with the kept values.
  const Mission mission = form_.submit();
  // A field left out shows what the server keeps: the task's limit as the last detail reply
  // has it.
  const TrForm kept = TrForm::fill(task().limitModel.optional());
  QStringList unsent;
  for (const UnsentField::LeftOut& l : form_.leftOut()) {
    const QString keeps = *kept.text(l.field);
    // Speeds and idle time carry a unit in the notice; the ratio and the connection count are bare
    // numbers.
    const QString unit = l.field == u"dl" || l.field == u"up" ? QStringLiteral("KB/s")
                         : l.field == u"idle"                 ? S::current().minutes()
                                                              : QString();
    unsent << UnsentField::noticeLine(label(l.field), l.why,
                                      unit.isEmpty() ? keeps : keeps + u' ' + unit);
    *form_.text(l.field) = keeps;
  }
  // The form changes here only when a field was left out, so otherwise there is nothing to
  // announce.
  if (!unsent.isEmpty()) emit fieldsChanged();
  send({mission}, NasType::tr, unsent.join(u'\n'));
}

QString TaskTrConfigModel::label(QStringView field) {
  const S& s = S::current();
  // The time limit is the fallback, so a new form field would be labelled as time until it gets
  // its own case.
  return field == u"dl"            ? s.downloadLimit()
         : field == u"up"          ? s.uploadLimit()
         : field == u"connections" ? s.maxConnections()
         : field == u"ratio"       ? s.ratioLimit()
                                   : s.timeLimit();
}
