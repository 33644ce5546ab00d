#pragma once
// A server's credentials: the account, an optional client certificate and basic account.

#include "data_model/json_read.h"

#include <QString>
#include <optional>

struct AccountModel {
  QString user;
  QString passwd;
  /// The aria2 RPC secret.
  QString token;

  Json toJson() const;
  static AccountModel fromJson(const Json& json);
  bool operator==(const AccountModel&) const = default;
};

struct AuthModel {
  AccountModel account;
  std::optional<QString> clientCert;
  std::optional<AccountModel> basic;

  Json toJson() const;
  static AuthModel fromJson(const Json& json);
  bool operator==(const AuthModel&) const = default;
};
