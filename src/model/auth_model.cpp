/*
 * Converts credentials to and from JSON, with AuthModel nesting the AccountModel form for both its
 * main and its basic account.
 */
#include "model/auth_model.h"

using namespace jsonio;

Json AccountModel::toJson() const {
  return Json{{"user", text(user)}, {"passwd", text(passwd)}, {"token", text(token)}};
}

AccountModel AccountModel::fromJson(const Json& json) {
  return AccountModel{requireText(json, "user"), requireText(json, "passwd"),
                      optText(json, "token")};
}

Json AuthModel::toJson() const {
  // All three keys are written even when basic is unset, as null then; fromJson sets basic only
  // when optObject yields an object.
  return Json{{"account", account.toJson()},
              {"clientCert", nullableText(clientCert)},
              {"basic", basic ? basic->toJson() : Json(nullptr)}};
}

AuthModel AuthModel::fromJson(const Json& json) {
  AuthModel m;
  m.account = AccountModel::fromJson(requireObject(json, "account"));
  m.clientCert = optNullableText(json, "clientCert");
  if (const Json* basic = optObject(json, "basic")) m.basic = AccountModel::fromJson(*basic);
  return m;
}
