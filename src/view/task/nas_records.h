#pragma once
// The record NasConfView is closed with, as the singleton "NasRecords" of the module Morvik.
// The sheet's value is an opaque wrapper of the edited NasModel (its password and token never
// become script texts); its openers hand it on unchanged:
//
//   Sheets.openSheet("NasConfView", {nasUuid: nas.uuid}, function (record) {
//       if (record !== undefined)
//           NasRecords.nasEdit(record)
//   })

#include "model/nas_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <optional>

class QQmlEngine;
class QJSEngine;

class NasRecords : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static NasRecords* instance();
  static NasRecords* create(QQmlEngine* engine, QJSEngine* js);

  static QVariant wrap(const NasModel& nas);
  /// The record inside a sheet's value; none for any other value.
  static std::optional<NasModel> unwrap(const QVariant& value);

  /// Hands the record to TaskCtlProvider::nasEdit; false (and nothing done) when `record` is
  /// not one.
  Q_INVOKABLE bool nasEdit(const QVariant& record);
  /// The uuid of the record; empty when `record` is not one.
  Q_INVOKABLE QString uuidOf(const QVariant& record) const;

 private:
  NasRecords() = default;
};
