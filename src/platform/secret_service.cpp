/*
 * Talks to the Secret Service with asynchronous calls on the session bus. An unlock is a chain of
 * replies: find the default collection, search for the service's locked entries, ask whether the
 * collection is locked, request the unlock and, if the service wants one, show its prompt. Callers
 * wait in one list until finish() answers them together and raises the run number, by which late
 * replies are recognised. The isLocked() query stands apart from this chain and its state.
 */
#include "platform/secret_service.h"

#include "platform/log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kBusName = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// The Secret Service answers with this path where there is no object, such as no default
// collection or no prompt needed.
const QString kNoObject = QStringLiteral("/");
/// Each request of ours; the user's answer to a prompt is not bounded here.
constexpr int kCallTimeoutMs = 10'000;

using Attributes = QMap<QString, QString>;

QDBusMessage serviceCall(const QString& method) {
  return QDBusMessage::createMethodCall(kBusName, kServicePath, kServiceInterface, method);
}

// SearchItems answers with two lists of paths, the unlocked items and then the locked ones, which
// is why the callers read argument 1.
QDBusMessage searchCall(const Attributes& attributes) {
  QDBusMessage m = serviceCall(QStringLiteral("SearchItems"));
  m << QVariant::fromValue(attributes);
  return m;
}

QList<QString> pathsOf(const QVariant& argument) {
  QList<QString> paths;
  for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(argument)) {
    paths.append(p.path());
  }
  return paths;
}

// Empty when the argument holds no object path; the callers treat that like "/".
QString pathOf(const QVariant& argument) {
  return argument.value<QDBusObjectPath>().path();
}

// These two errors mean that nobody owns the name on the bus. Others, a timeout for instance, do
// not show that the service is absent.
bool noSecretService(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

SecretService::SecretService(QString service, QObject* parent)
    : QObject(parent), service_(std::move(service)) {
  // QtDBus must know the map type before it can be sent as an argument. The static does this once
  // per process, with the first instance.
  static const bool registered = [] {
    qDBusRegisterMetaType<Attributes>();
    return true;
  }();
  Q_UNUSED(registered);
}

void SecretService::call(const QDBusMessage& message,
                         std::function<void(const QDBusMessage&)> onReply) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The watcher is a child of this object and goes with it, so a callback does not run after the
  // object is destroyed.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [watcher, onReply = std::move(onReply)] {
            // Deleted later, because the watcher is still emitting its signal and its reply is
            // read just below.
            watcher->deleteLater();
            onReply(QDBusPendingReply<>(*watcher).reply());
          });
}

void SecretService::unlock(UnlockDone done) {
  waiting_.append(std::move(done));
  // Only the caller that finds the list empty starts the chain; the others are answered with it by
  // finish().
  if (waiting_.size() > 1) return;
  // Each step captures this number and stops if it has changed. If an unlock runs as 1 and is
  // given up, finish() makes it 2, and a reply that carries 1 is dropped; the next unlock runs as
  // 3.
  ++run_;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    const QString why = bus.lastError().message();
    return finish(CredentialStore::Failure::unreachable,
                  why.isEmpty() ? QStringLiteral("no session bus") : why);
  }
  QDBusMessage alias = serviceCall(QStringLiteral("ReadAlias"));
  alias << QStringLiteral("default");
  call(alias, [this, run = run_](const QDBusMessage& reply) {
    if (run != run_) return;
    // Tested before the general check, since this reply is an error too and would otherwise count
    // as unreachable.
    if (noSecretService(reply)) return finish(CredentialStore::Failure::none);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      return finish(CredentialStore::Failure::unreachable, reply.errorMessage());
    }
    searchLocked(pathOf(reply.arguments().at(0)));
  });
}

// The entries of the service that are locked, and the default collection where new entries go
// when it is locked too.
void SecretService::searchLocked(const QString& defaultCollection) {
  call(searchCall({{QStringLiteral("server"), service_}}),
       [this, defaultCollection, run = run_](const QDBusMessage& reply) {
         if (run != run_) return;
         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
           return finish(CredentialStore::Failure::unreachable, reply.errorMessage());
         }
         QList<QString> toUnlock = pathsOf(reply.arguments().at(1));
         if (defaultCollection.isEmpty() || defaultCollection == kNoObject) {
           return unlockPaths(toUnlock);
         }
         QDBusMessage get = QDBusMessage::createMethodCall(
             kBusName, defaultCollection, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"));
         get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
         call(get, [this, defaultCollection, toUnlock, run](const QDBusMessage& locked) mutable {
           if (run != run_) return;
           // If the property cannot be read, the collection counts as not locked and the entries
           // found are still unlocked.
           const bool isLocked = locked.type() == QDBusMessage::ReplyMessage &&
                                 !locked.arguments().isEmpty() &&
                                 locked.arguments().at(0).value<QDBusVariant>().variant().toBool();
           if (isLocked) toUnlock.prepend(defaultCollection);
           unlockPaths(toUnlock);
         });
       });
}

void SecretService::unlockPaths(const QList<QString>& paths) {
  // Nothing is locked, so the unlock succeeds without a request.
  if (paths.isEmpty()) return finish(CredentialStore::Failure::none);
  QList<QDBusObjectPath> objects;
  for (const QString& p : paths) objects.append(QDBusObjectPath(p));
  QDBusMessage unlock = serviceCall(QStringLiteral("Unlock"));
  unlock << QVariant::fromValue(objects);
  call(unlock, [this, run = run_](const QDBusMessage& reply) {
    if (run != run_) {
      // Given up meanwhile: a prompt that came all the same is not left on the screen.
      const QString late = reply.arguments().size() >= 2 ? pathOf(reply.arguments().at(1)) : "";
      if (!late.isEmpty() && late != kNoObject) dismiss(late);
      return;
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
      return finish(CredentialStore::Failure::refused, reply.errorMessage());
    }
    // Unlock answers with the paths it unlocked at once and then a prompt. The path "/" means that
    // no prompt is needed and the unlock is over.
    const QString prompt = pathOf(reply.arguments().at(1));
    if (prompt.isEmpty() || prompt == kNoObject) return finish(CredentialStore::Failure::none);
    showPrompt(prompt);
  });
}

void SecretService::showPrompt(const QString& prompt) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // A set path marks a prompt as current: promptCompleted(), cancelUnlock() and the reply handler
  // below go by it.
  prompt_ = prompt;
  // Listening before the prompt is shown, so that a quick answer is not missed.
  bus.connect(kBusName, prompt, kPromptInterface, QStringLiteral("Completed"), this,
              SLOT(promptCompleted(bool, QDBusVariant)));
  QDBusMessage show =
      QDBusMessage::createMethodCall(kBusName, prompt, kPromptInterface, QStringLiteral("Prompt"));
  show << QString();
  qCDebug(logInit) << "credential store locked: its unlock prompt is shown";
  call(show, [this, prompt](const QDBusMessage& reply) {
    // Success only means that the prompt was started; the user's answer comes with the Completed
    // signal. Comparing the paths keeps a late error of an earlier prompt from ending a newer
    // unlock.
    if (reply.type() == QDBusMessage::ErrorMessage && prompt_ == prompt) {
      finish(CredentialStore::Failure::refused, reply.errorMessage());
    }
  });
}

void SecretService::promptCompleted(bool dismissed, const QDBusVariant&) {
  // finish() clears the path, so an answer that arrives after the unlock has ended changes
  // nothing.
  if (prompt_.isEmpty()) return;
  finish(dismissed ? CredentialStore::Failure::cancelled : CredentialStore::Failure::none,
         dismissed ? QStringLiteral("the unlock prompt was dismissed") : QString());
}

void SecretService::cancelUnlock() {
  // Without a prompt the chain may still be waiting for a reply. Ending the run here makes the
  // handler of a late Unlock reply dismiss the prompt it brings.
  if (prompt_.isEmpty()) {
    if (!waiting_.isEmpty()) {
      finish(CredentialStore::Failure::cancelled, QStringLiteral("the unlock was given up"));
    }
    return;
  }
  // Sent before finish(), which clears the path and stops listening for Completed.
  dismiss(prompt_);
  finish(CredentialStore::Failure::cancelled, QStringLiteral("the unlock prompt was given up"));
}

// The reply is ignored: the waiting callers get their answer from finish().
void SecretService::dismiss(const QString& prompt) {
  call(
      QDBusMessage::createMethodCall(kBusName, prompt, kPromptInterface, QStringLiteral("Dismiss")),
      [](const QDBusMessage&) {});
}

void SecretService::finish(CredentialStore::Failure failure, const QString& error) {
  ++run_;
  if (!prompt_.isEmpty()) {
    // The arguments must match those of the connect in showPrompt(), or the signal stays
    // connected.
    QDBusConnection::sessionBus().disconnect(kBusName, prompt_, kPromptInterface,
                                             QStringLiteral("Completed"), this,
                                             SLOT(promptCompleted(bool, QDBusVariant)));
    prompt_.clear();
  }
  // A failure without a message gets a general text, so that callers get a non-empty error with
  // it.
  const QString why = failure == CredentialStore::Failure::none || !error.isEmpty()
                          ? error
                          : QStringLiteral("the Secret Service failed");
  // The list is emptied before the callbacks run, so one that calls unlock() again starts a new
  // run instead of joining the one that has ended.
  for (const UnlockDone& done : std::exchange(waiting_, {})) done(failure, why);
}

// Without a session bus the answer is false and comes before this returns; otherwise it comes with
// the reply.
void SecretService::isLocked(const QString& key, std::function<void(bool)> done) {
  if (!QDBusConnection::sessionBus().isConnected()) return done(false);
  call(searchCall({{QStringLiteral("user"), key}, {QStringLiteral("server"), service_}}),
       [done = std::move(done)](const QDBusMessage& reply) {
         done(reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= 2 &&
              !pathsOf(reply.arguments().at(1)).isEmpty());
       });
}
