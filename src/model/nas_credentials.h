#pragma once
// The secrets of one server, kept in the credential store under the server's uuid and never in
// the stored server list: the account password and token, the basic account's password and
// token, and the server-level token.

#include "data_model/json_read.h"
#include "model/nas_model.h"

#include <QString>

struct NasCredentials {
  QString passwd;
  QString token;
  QString basicPasswd;
  QString basicToken;
  QString serverToken;

  static NasCredentials of(const NasModel& nas);
  /// Whether a stored entry still carries a secret in clear.
  static bool carriedBy(const Json& entry);
  /// The secrets an entry carries; absent ones read as empty.
  static NasCredentials readFrom(const Json& entry);
  /// Puts the secrets into an entry of the stored form, making it a full form.
  void fillInto(Json& entry) const;

  /// The text kept in the credential store.
  QString toSecret() const;
  /// Throws JsonReadError when the text is not a secret written by toSecret.
  static NasCredentials fromSecret(const QString& secret);

  bool operator==(const NasCredentials&) const = default;
};

/// A server's stored form: its full form without any secret.
Json nasStoredForm(const NasModel& nas);
