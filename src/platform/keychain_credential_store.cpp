/*
 * Runs each read, write and removal as a QtKeychain job of its own, which answers through the
 * caller's callback when it finishes. Unlocking goes to a SecretService made on first use for the
 * same service name. A read that finds nothing asks it too, to tell an absent entry from a locked
 * one.
 */
#include "platform/keychain_credential_store.h"

#include "platform/secret_service.h"

#include <qt6keychain/keychain.h>

namespace {
template <typename JobType>
JobType* makeJob(const QString& service, const QString& key) {
  auto* job = new JobType(service);
  // The job deletes itself after it has finished, so the handlers can still read its result and
  // must not delete it.
  job->setAutoDelete(true);
  // With the fallback off, a job fails when there is no secure backend instead of storing plain
  // text.
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

CredentialStore::Failure failureOf(QKeychain::Error error) {
  switch (error) {
    case QKeychain::AccessDeniedByUser:
      return CredentialStore::Failure::cancelled;
    case QKeychain::AccessDenied:
      return CredentialStore::Failure::refused;
    default:
      return CredentialStore::Failure::unreachable;
  }
}
}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

KeychainCredentialStore::~KeychainCredentialStore() = default;

SecretService& KeychainCredentialStore::secretService() {
  if (!secretService_) secretService_ = std::make_unique<SecretService>(service_);
  return *secretService_;
}

void KeychainCredentialStore::unlock(UnlockCallback done) {
  secretService().unlock(std::move(done));
}

void KeychainCredentialStore::cancelUnlock() {
  secretService().cancelUnlock();
}

void KeychainCredentialStore::read(const QString& key, ReadCallback done) {
  auto* job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  QObject::connect(job, &QKeychain::Job::finished, job, [this, key, job, done = std::move(done)] {
    if (job->error() == QKeychain::NoError) return done({job->textData(), {}});
    if (job->error() != QKeychain::EntryNotFound) {
      return done({std::nullopt, job->errorString(), failureOf(job->error())});
    }
    // A dismissed unlock prompt also reads as "not found": the entry may be there, locked.
    secretService().isLocked(key, [done](bool locked) {
      // Not locked, or impossible to tell: the key counts as absent, which is no value and no
      // error.
      if (!locked) return done({std::nullopt, {}});
      done({std::nullopt, QStringLiteral("the entry is locked"), Failure::cancelled});
    });
  });
  job->start();
}

void KeychainCredentialStore::write(const QString& key, const QString& secret, DoneCallback done) {
  auto* job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  job->setTextData(secret);
  QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
    done(job->error() == QKeychain::NoError ? QString() : job->errorString());
  });
  job->start();
}

void KeychainCredentialStore::remove(const QString& key, DoneCallback done) {
  auto* job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
    // Removing a key that is not there counts as success, so a removal can be repeated.
    const bool gone =
        job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    done(gone ? QString() : job->errorString());
  });
  job->start();
}
