#pragma once
// Credentials in the Secret Service through QtKeychain; nothing is ever written in clear.

#include "platform/credential_store.h"

class KeychainCredentialStore : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service = QStringLiteral("morvik"));

  void read(const QString& key, ReadCallback done) override;
  void write(const QString& key, const QString& secret, DoneCallback done) override;
  void remove(const QString& key, DoneCallback done) override;

 private:
  QString service_;
};
