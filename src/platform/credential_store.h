#pragma once
// The protected credential store: one secret text per key, reached asynchronously.
// Callbacks run on the thread that made the call.

#include <QString>
#include <functional>
#include <optional>

class CredentialStore {
 public:
  /// Why a read gave nothing.
  enum class Failure {
    none,
    /// The user dismissed the store's unlock prompt.
    cancelled,
    /// The store is there and refused.
    refused,
    /// No store could be reached, or it failed otherwise.
    unreachable,
    /// The store did not answer in the time it was given (its prompt was left alone).
    noAnswer,
  };
  struct ReadResult {
    /// None when the store holds nothing under the key, or could not be read.
    std::optional<QString> value;
    /// Empty on success and when the key is simply absent.
    QString error;
    /// Set whenever `error` is.
    Failure failure = Failure::none;
  };
  using ReadCallback = std::function<void(ReadResult)>;
  /// Called with Failure::none once the store can be read and written without asking the user
  /// again; otherwise with why not.
  using UnlockCallback = std::function<void(Failure failure, QString error)>;
  /// Called with an empty text on success, else why the store refused.
  using DoneCallback = std::function<void(QString error)>;

  virtual ~CredentialStore() = default;
  /// Unlocks the store for every key at once: the user sees at most one prompt. Calls made
  /// while an unlock is under way join it. May answer before it returns.
  virtual void unlock(UnlockCallback done) = 0;
  /// Gives up the unlock under way: its prompt goes away and its callers learn `cancelled`.
  virtual void cancelUnlock() = 0;
  virtual void read(const QString& key, ReadCallback done) = 0;
  virtual void write(const QString& key, const QString& secret, DoneCallback done) = 0;
  virtual void remove(const QString& key, DoneCallback done) = 0;
};
