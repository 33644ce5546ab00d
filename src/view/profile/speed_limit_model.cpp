/*
 * Turns one server's limits into editable texts and flags and sends them back as a single command.
 * Choosing a server copies its limits here; edits change only these copies until saving converts
 * them to the argument form of the server's type. The qBittorrent mode switch is the exception, as
 * it sends its request at once.
 */
#include "speed_limit_model.h"

#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "model/nas_type.h"

SpeedLimitModel::SpeedLimitModel(QObject* parent)
    : SpeedLimitModel(StateContainer::instance(), parent) {}

SpeedLimitModel::SpeedLimitModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {}

// The result points into the provider's list, so it is looked up again for each use and not
// stored.
const NasModel* SpeedLimitModel::server() const {
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == uuid_) return &nas;
  }
  return nullptr;
}

void SpeedLimitModel::setNasUuid(const QString& uuid) {
  // Assigning the same uuid again must not refill the fields, or it would overwrite what the user
  // has typed.
  if (uuid == uuid_) return;
  uuid_ = uuid;
  texts_ = {};
  flags_ = {};
  // When no server has this uuid, the reset values stay, and both signals still go out so that the
  // page drops the former server's texts.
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
  // The pointer leads into texts_, so writing through it edits the field itself; a null one ends
  // the call before the haptic tick.
  QString* text = texts_.field(field);
  if (!text) return;
  if (ctl_->haptics) ctl_->haptics->lightImpact();
  *text = SpeedLimitFields::step(*text, up);
  emit fieldsChanged();
}

void SpeedLimitModel::setAltSpeedEnabled(bool on) {
  // Besides aria2, an unchanged value must stop here: for qBittorrent a second toggle request
  // would flip the mode back.
  if (type_ == NasType::aria2 || on == flags_.altSpeedEnabled) return;
  flags_.altSpeedEnabled = on;
  emit fieldsChanged();
  if (type_ == NasType::qb) {
    TaskControl::torrentSimpleActionWithType(*ctl_, uuid_, MissionType::toggleSpeedLimitsMode, {});
  }
}

QString SpeedLimitModel::label(QStringView field) const {
  const S& s = S::current();
  // On aria2, "altDl" gives the per-task section followed by the download label; on the other
  // types the section is the temporary limit.
  const bool second = field == u"altDl" || field == u"altUp";
  const QString section = !second                   ? s.globalSpeedLimit()
                          : type_ == NasType::aria2 ? s.speedLimitPerTask()
                                                    : s.temporarySpeedLimit();
  const bool down = field == u"dl" || field == u"altDl";
  return section + QStringLiteral(" · ") + (down ? s.downloadLimit() : s.uploadLimit());
}

void SpeedLimitModel::save() {
  const NasModel* nas = server();
  if (!nas) return;
  TaskControl::Command command{MissionType::setGlobalSpeedLimit};
  switch (type_) {
    case NasType::tr:
      command.tr = SpeedLimitFields::trArguments(texts_, flags_);
      break;
    case NasType::qb:
      command.qb = SpeedLimitFields::qbArguments(texts_);
      break;
    case NasType::aria2:
      command.aria2 = SpeedLimitFields::aria2Arguments(texts_);
      break;
  }
  // A field left out shows the limit the server keeps, as its latest poll reported it.
  SpeedLimitFields::Texts kept = SpeedLimitFields::fill(type_, nas->tmp->limit);
  QStringList unsent;
  // The command already holds its arguments, so resetting texts here changes only the page. A kept
  // "500" is announced as "500 KB/s", an empty one as no value.
  for (const UnsentField::LeftOut& l : SpeedLimitFields::leftOut(type_, texts_)) {
    const QString keeps = *kept.field(l.field);
    unsent << UnsentField::noticeLine(
        label(l.field), l.why,
        keeps.isEmpty() ? std::nullopt : std::optional(keeps + QStringLiteral(" KB/s")));
    *texts_.field(l.field) = keeps;
  }
  if (!unsent.isEmpty()) emit fieldsChanged();
  TaskControl::torrentSimpleActionsWithType(*ctl_, uuid_, {}, {command}, unsent.join(u'\n'));
}
