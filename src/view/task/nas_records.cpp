/*
 * Carries an edited server record through QML as an opaque value and passes it to the state
 * object. Both invokable methods go through unwrap(), so a value of another type changes nothing.
 */
#include "view/task/nas_records.h"

#include "index/state_container.h"

#include <QJSEngine>

NasRecords* NasRecords::instance() {
  static auto* records = new NasRecords;
  return records;
}

NasRecords* NasRecords::create(QQmlEngine*, QJSEngine*) {
  NasRecords* r = instance();
  // Without this the QML engine would own and delete the object, while instance() keeps returning
  // the same pointer.
  QJSEngine::setObjectOwnership(r, QJSEngine::CppOwnership);
  return r;
}

QVariant NasRecords::wrap(const NasModel& nas) {
  return QVariant::fromValue(nas);
}

std::optional<NasModel> NasRecords::unwrap(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<NasModel>()) return std::nullopt;
  return value.value<NasModel>();
}

bool NasRecords::nasEdit(const QVariant& record) {
  std::optional<NasModel> nas = unwrap(record);
  if (!nas) return false;
  StateContainer::instance()->nasEdit(std::move(*nas));
  return true;
}

QString NasRecords::uuidOf(const QVariant& record) const {
  const std::optional<NasModel> nas = unwrap(record);
  return nas ? nas->uuid : QString();
}
