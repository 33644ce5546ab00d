#include "speed_limit_model.h"

#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "index/state_container.h"
#include "model/nas_type.h"

SpeedLimitModel::SpeedLimitModel(QObject* parent)
    : SpeedLimitModel(StateContainer::instance(), parent) {}

SpeedLimitModel::SpeedLimitModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {}

const NasModel* SpeedLimitModel::server() const {
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == uuid_) return &nas;
  }
  return nullptr;
}

void SpeedLimitModel::setNasUuid(const QString& uuid) {
  if (uuid == uuid_) return;
  uuid_ = uuid;
  texts_ = {};
  flags_ = {};
  if (const NasModel* nas = server()) {
    type_ = nas->type;
    const LimitModel& limit = nas->tmp->limit;
    texts_ = SpeedLimitFields::fill(type_, limit);
    if (type_ == NasType::tr) {
      flags_.downloadLimited = limit.downloadLimited;
      flags_.uploadLimited = limit.uploadLimited;
    }
    if (type_ != NasType::aria2) flags_.altSpeedEnabled = limit.altSpeedEnabled;
  }
  emit filled();
  emit fieldsChanged();
}

QString SpeedLimitModel::kind() const {
  return nasTypeName(type_);
}

void SpeedLimitModel::setText(QString& field, const QString& text) {
  if (field == text) return;
  field = text;
  emit fieldsChanged();
}

void SpeedLimitModel::setFlag(bool& flag, bool on) {
  if (flag == on) return;
  flag = on;
  emit fieldsChanged();
}

void SpeedLimitModel::step(const QString& field, bool up) {
  QString* text = field == u"dl"      ? &texts_.dl
                  : field == u"up"    ? &texts_.up
                  : field == u"altDl" ? &texts_.altDl
                  : field == u"altUp" ? &texts_.altUp
                                      : nullptr;
  if (!text) return;
  if (ctl_->haptics) ctl_->haptics->lightImpact();
  *text = SpeedLimitFields::step(*text, up);
  emit fieldsChanged();
}

void SpeedLimitModel::setAltSpeedEnabled(bool on) {
  if (type_ == NasType::aria2 || on == flags_.altSpeedEnabled) return;
  flags_.altSpeedEnabled = on;
  emit fieldsChanged();
  if (type_ == NasType::qb) {
    TaskControl::torrentSimpleActionWithType(*ctl_, uuid_, MissionType::toggleSpeedLimitsMode, {});
  }
}

void SpeedLimitModel::save() {
  if (!server()) return;
  const Json empty = Json::object();
  switch (type_) {
    case NasType::tr:
      return TaskControl::torrentSimpleActionWithType(
          *ctl_, uuid_, MissionType::setGlobalSpeedLimit, {},
          SpeedLimitFields::trArguments(texts_, flags_), empty, empty);
    case NasType::qb:
      return TaskControl::torrentSimpleActionWithType(*ctl_, uuid_,
                                                      MissionType::setGlobalSpeedLimit, {}, empty,
                                                      SpeedLimitFields::qbArguments(texts_), empty);
    case NasType::aria2:
      return TaskControl::torrentSimpleActionWithType(
          *ctl_, uuid_, MissionType::setGlobalSpeedLimit, {}, empty, empty,
          SpeedLimitFields::aria2Arguments(texts_));
  }
}
