#pragma once
// Credentials in the Secret Service through QtKeychain; nothing is ever written in clear. The
// unlock, and what a "not found" really was, are asked of the Secret Service itself.

#include "platform/credential_store.h"

#include <memory>

class SecretService;

class KeychainCredentialStore : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service = QStringLiteral("morvik"));
  ~KeychainCredentialStore() override;

  void unlock(UnlockCallback done) override;
  void cancelUnlock() override;
  void read(const QString& key, ReadCallback done) override;
  void write(const QString& key, const QString& secret, DoneCallback done) override;
  void remove(const QString& key, DoneCallback done) override;

 private:
  SecretService& secretService();

  QString service_;
  std::unique_ptr<SecretService> secretService_;
};
