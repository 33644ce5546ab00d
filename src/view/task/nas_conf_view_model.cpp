/*
 * Holds the state of the server editor from load() until saved() is emitted. load() sets the
 * working record, kind and fields, so it comes before any edit. The setters change only this
 * object and mark it dirty. The finished record leaves through the saved signal and is not written
 * to the server list here.
 */
#include "view/task/nas_conf_view_model.h"

#include "data/taskctl.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "view/task/nas_login_test.h"
#include "view/task/nas_records.h"

#include <QPointer>

NasConfViewModel::NasConfViewModel(QObject* parent)
    : NasConfViewModel(StateContainer::instance(), parent) {}

NasConfViewModel::NasConfViewModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {}

void NasConfViewModel::load(const QString& nasUuid) {
  nasUuid_ = nasUuid;
  edited_.reset();
  for (const NasModel& nas : ctl_->nasList) {
    // An empty or unknown uuid leaves edited_ unset, which makes this a new server.
    if (!nasUuid.isEmpty() && nas.uuid == nasUuid) edited_ = nas;
  }
  start_ = NasConfForm::startRecord(edited_, ctl_->services.newUuid);
  type_ = start_.type;
  fields_ = NasConfForm::fieldsOf(edited_);
  // A new server starts as Transmission, with user and password.
  onlyToken_ = edited_ && edited_->type == NasType::aria2;
  if (dirty_) {
    dirty_ = false;
    emit dirtyChanged();
  }
  // Emitted only after all members are set, so a handler never sees fields of the previous server.
  emit loaded();
  emit kindChanged();
  emit fieldsChanged();
}

QString NasConfViewModel::headerTitle() const {
  return edited_ ? S::current().editProfile(edited_->title) : S::current().addProfile();
}

void NasConfViewModel::setKind(int kind) {
  // Choosing the current kind again does not mark the editor dirty.
  if (kind < 0 || kind > int(NasType::aria2) || NasType(kind) == type_) return;
  type_ = NasType(kind);
  onlyToken_ = type_ == NasType::aria2;
  markDirty();
  emit kindChanged();
}

QStringList NasConfViewModel::kindNames() {
  return {nasTypeDisplayName(NasType::tr), nasTypeDisplayName(NasType::qb),
          nasTypeDisplayName(NasType::aria2)};
}

QString NasConfViewModel::captureArticleUrl() {
  return QStringLiteral(
      "https://nginx.org/en/docs/http/ngx_http_core_module.html#var_request_body");
}

// One setter serves all the text fields through a member pointer. An equal value is ignored, so a
// field that writes back its loaded text does not count as an edit.
void NasConfViewModel::setField(QString NasConfForm::Fields::*field, const QString& value) {
  if (fields_.*field == value) return;
  fields_.*field = value;
  markDirty();
  emit fieldsChanged();
}

void NasConfViewModel::markDirty() {
  if (dirty_) return;
  dirty_ = true;
  emit dirtyChanged();
}

void NasConfViewModel::save() {
  if (!canSave()) return;
  const NasModel nas = record();
  if (dontTestConnectivity_) {
    emit saved(NasRecords::wrap(nas));
    return;
  }
  // The record passed on is the one the login test hands back, not `nas`.
  QPointer<NasConfViewModel> guard(this);
  NasLoginTest::start(*ctl_, nas, [guard](const NasModel& tested) {
    // A success after the editor has closed returns nothing.
    if (guard) emit guard->saved(NasRecords::wrap(tested));
  });
}
