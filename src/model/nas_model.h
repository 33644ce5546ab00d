#pragma once
// One configured download server.

#include "model/auth_model.h"
#include "model/nas_type.h"
#include "model/tmp_model.h"

#include <QString>
#include <memory>
#include <optional>

struct NasModel {
  QString uuid;
  QString title;
  NasType type = NasType::tr;
  QString url;
  /// Shared by copies made with copyWith.
  std::shared_ptr<AuthModel> auth = std::make_shared<AuthModel>();
  /// Shared by copies made with copyWith; never written out.
  std::shared_ptr<TmpModel> tmp = std::make_shared<TmpModel>();
  QString token;
  bool enabled = true;
  bool deleted = false;

  /// The full form, credentials included.
  Json toJson() const;
  QString toRawJson() const;
  static NasModel fromJson(const Json& json);
  static NasModel fromRawJson(const QString& text);

  /// A copy sharing `auth` and `tmp` with this server.
  NasModel copyWith(std::optional<bool> enabled = {}, std::optional<QString> uuid = {}) const;
  /// A copy that shares nothing with this server, for handing to a worker.
  NasModel deepCopy() const;
};
