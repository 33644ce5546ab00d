#pragma once
// The Secret Service (gnome-keyring, KeePassXC, KWallet's bridge) asked directly over the session
// bus, for what QtKeychain does not tell: whether the store is locked, one unlock for all of a
// service's entries, and whether an entry that "was not found" is in fact only locked (a read
// whose unlock prompt was dismissed reads as "not found" through QtKeychain).
//
// QtKeychain keeps each entry as an item with the attributes "user" (the key) and "server" (the
// service name); the searches below use the same ones.

#include "platform/credential_store.h"

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <functional>

class QDBusMessage;

class SecretService : public QObject {
  Q_OBJECT

 public:
  using UnlockDone = std::function<void(CredentialStore::Failure failure, QString error)>;

  explicit SecretService(QString service, QObject* parent = nullptr);

  /// Unlocks the default collection and every locked entry of the service in one request, so
  /// that the user sees at most one prompt. Callers that come while it runs join it. No
  /// Secret Service on the bus: nothing to unlock (QtKeychain may use another backend).
  void unlock(UnlockDone done);
  /// Dismisses the prompt of an unlock under way; its callers learn `cancelled`.
  void cancelUnlock();
  /// Whether the service holds an entry under `key` that is locked; false when it cannot tell.
  void isLocked(const QString& key, std::function<void(bool)> done);

 private slots:
  void promptCompleted(bool dismissed, const QDBusVariant& result);

 private:
  void call(const QDBusMessage& message, std::function<void(const QDBusMessage&)> onReply);
  void searchLocked(const QString& defaultCollection);
  void unlockPaths(const QList<QString>& paths);
  void showPrompt(const QString& prompt);
  void dismiss(const QString& prompt);
  void finish(CredentialStore::Failure failure, const QString& error = {});

  QString service_;
  QList<UnlockDone> waiting_;
  QString prompt_;
  /// Numbers each unlock; replies of one that has ended are dropped.
  quint64 run_ = 0;
};
