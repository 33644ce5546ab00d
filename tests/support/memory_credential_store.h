#pragma once
// A credential store in memory, answering on the next turn of the event loop like the real one.

#include "platform/credential_store.h"

#include <QHash>
#include <QTimer>

class MemoryCredentialStore : public CredentialStore {
 public:
  void read(const QString& key, ReadCallback done) override {
    ++reads;
    QTimer::singleShot(0, [this, key, done] {
      if (!readError.isEmpty()) return done({std::nullopt, readError, readFailure});
      if (!secrets.contains(key)) return done({std::nullopt, {}});
      done({secrets.value(key), {}});
    });
  }
  void write(const QString& key, const QString& secret, DoneCallback done) override {
    QTimer::singleShot(0, [this, key, secret, done] {
      if (!writeError.isEmpty()) return done(writeError);
      secrets.insert(key, secret);
      ++writes;
      done({});
    });
  }
  void remove(const QString& key, DoneCallback done) override {
    QTimer::singleShot(0, [this, key, done] {
      secrets.remove(key);
      done({});
    });
  }

  QHash<QString, QString> secrets;
  /// Every read fails with this text and kind when not empty.
  QString readError;
  Failure readFailure = Failure::unreachable;
  QString writeError;
  int reads = 0;
  int writes = 0;
};
