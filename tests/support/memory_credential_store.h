#pragma once
// A credential store in memory, answering on the next turn of the event loop like the real one.
// Its unlock can be refused, cancelled or left unanswered (a prompt nobody answers).
// An answer still due when the store goes is dropped.

#include "platform/credential_store.h"

#include <QHash>
#include <QList>
#include <QTimer>

class MemoryCredentialStore : public CredentialStore {
 public:
  void unlock(UnlockCallback done) override {
    ++unlocks;
    pendingUnlocks.append(std::move(done));
    if (pendingUnlocks.size() > 1) return;  // joins the unlock under way
    if (!locked) {
      QTimer::singleShot(0, &alive_, [this] { answerUnlock(Failure::none); });
      return;
    }
    ++prompts;
    if (unlockHangs) return;
    QTimer::singleShot(0, &alive_, [this] { answerUnlock(unlockFailure); });
  }
  void cancelUnlock() override {
    ++cancels;
    answerUnlock(Failure::cancelled);
  }
  void read(const QString& key, ReadCallback done) override {
    ++reads;
    QTimer::singleShot(0, &alive_, [this, key, done] {
      if (!readError.isEmpty()) return done({std::nullopt, readError, readFailure});
      if (!secrets.contains(key)) return done({std::nullopt, {}});
      done({secrets.value(key), {}});
    });
  }
  void write(const QString& key, const QString& secret, DoneCallback done) override {
    QTimer::singleShot(0, &alive_, [this, key, secret, done] {
      if (!writeError.isEmpty()) return done(writeError);
      secrets.insert(key, secret);
      ++writes;
      done({});
    });
  }
  void remove(const QString& key, DoneCallback done) override {
    QTimer::singleShot(0, &alive_, [this, key, done] {
      secrets.remove(key);
      done({});
    });
  }

  /// Ends the unlock under way (a hanging one too) with `failure`.
  void answerUnlock(Failure failure) {
    if (failure == Failure::none) locked = false;
    const QString why = failure == Failure::none ? QString() : QStringLiteral("not unlocked");
    for (const UnlockCallback& done : std::exchange(pendingUnlocks, {})) done(failure, why);
  }
  /// As a store that is not there at all: its unlock, every read and every write fail.
  void failAll(Failure failure, const QString& error) {
    unlockFailure = failure;
    readError = error;
    readFailure = failure;
    writeError = error;
  }

  QHash<QString, QString> secrets;
  /// Until an unlock succeeds, each unlock that does not join another prompts the user.
  bool locked = true;
  /// How prompted unlocks end; none: unlocked.
  Failure unlockFailure = Failure::none;
  /// Unlocks wait for answerUnlock or cancelUnlock, as behind a prompt left alone.
  bool unlockHangs = false;
  QList<UnlockCallback> pendingUnlocks;
  /// Every read fails with this text and kind when not empty.
  QString readError;
  Failure readFailure = Failure::unreachable;
  QString writeError;
  int unlocks = 0;
  /// Unlocks that asked the user: of a locked store, not joining one under way.
  int prompts = 0;
  int cancels = 0;
  int reads = 0;
  int writes = 0;

 private:
  QObject alive_;
};
