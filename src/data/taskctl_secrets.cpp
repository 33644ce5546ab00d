#include "data/taskctl_secrets.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "platform/log.h"

#include <QPointer>

namespace Secrets {
namespace {

using Failure = CredentialStore::Failure;

QString storeState(Failure failure) {
  const S& s = S::current();
  switch (failure) {
    case Failure::cancelled:
      return s.credentialStoreNotUnlocked();
    case Failure::refused:
      return s.credentialStoreRefused();
    case Failure::noAnswer:
      return s.credentialStoreNoAnswer(kUnlockWaitSeconds);
    default:
      return s.credentialStoreUnreachable();
  }
}

void fillSecrets(NasModel& nas, const NasCredentials& creds) {
  Json full = nas.toJson();
  creds.fillInto(full);
  const NasModel filled = NasModel::fromJson(full);
  nas.auth = filled.auth;
  nas.token = filled.token;
}

NasModel* entryOf(TaskCtlProvider& ctl, const QString& uuid) {
  for (NasModel& n : ctl.nasList) {
    if (n.uuid == uuid) return &n;
  }
  return nullptr;
}

void showUnread(TaskCtlProvider& ctl, const QString& uuid, const QString& text) {
  setPending(ctl, uuid, false);
  ctl.secretsUnread.insert(uuid, text);
  if (NasModel* nas = entryOf(ctl, uuid)) {
    nas->tmp->loggedIn = false;
    nas->tmp->message.err = text;
  }
  ctl.notifyListeners();
}

// Asks the store for a waiting server's secrets; on an answer the server logs in with them or
// shows why not, and `next` runs.
void readAgain(TaskCtlProvider& ctl, const QString& uuid, std::function<void()> next = {}) {
  QPointer<TaskCtlProvider> guard(&ctl);
  ctl.services.credentials->read(uuid, [guard, uuid, next](CredentialStore::ReadResult result) {
    if (!guard) return;
    if (next) next();
    if (!guard->secretsPending.contains(uuid)) return;
    TaskCtlProvider& c = *guard;
    if (!result.error.isEmpty()) {
      qCDebug(logInit) << "credential store still not read for server" << uuid << ":"
                       << result.error;
      return showUnread(c, uuid, unreadText(result.failure));
    }
    NasCredentials creds;
    try {
      if (result.value) creds = NasCredentials::fromSecret(*result.value);
    } catch (const JsonReadError& e) {
      qCDebug(logInit) << "stored secrets of server" << uuid << "unreadable:" << e.what();
      return showUnread(c, uuid, garbledText());
    }
    NasModel* entry = entryOf(c, uuid);
    if (!entry) return;
    setPending(c, uuid, false);
    c.storedCredentials.insert(uuid, creds);
    fillSecrets(*entry, creds);
    entry->tmp->message.err.clear();
    Worker::flushWorker(c, *entry);
    c.notifyListeners();
  });
}

// Reads the secrets of the servers, one after another, as start-up does.
void readEach(TaskCtlProvider& ctl, QStringList uuids) {
  if (uuids.isEmpty()) return;
  const QString uuid = uuids.takeFirst();
  QPointer<TaskCtlProvider> guard(&ctl);
  readAgain(ctl, uuid, [guard, uuids] {
    if (guard) readEach(*guard, uuids);
  });
}

// The store has opened after an unlock that failed, whoever asked for it: every enabled server
// whose secrets that failure kept is asked for them again and logs in.
void readTheUnread(TaskCtlProvider& ctl) {
  QStringList uuids;
  for (const NasModel& nas : std::as_const(ctl.nasList)) {
    if (!ctl.secretsUnread.contains(nas.uuid) || !nas.enabled || nas.deleted) continue;
    ctl.secretsUnread.remove(nas.uuid);
    nas.tmp->message.err.clear();
    setPending(ctl, nas.uuid, true);
    uuids.append(nas.uuid);
  }
  if (uuids.isEmpty()) return;
  ctl.notifyListeners();
  readEach(ctl, uuids);
}

void endUnlock(TaskCtlProvider& ctl, Failure failure) {
  auto& access = ctl.storeAccess;
  // Servers left unread by a store that was open all along failed at their own read: asking
  // again would fail the same way, or prompt again.
  const bool opened = failure == Failure::none && access.refused;
  access.unlocking = false;
  access.refused = failure == Failure::none ? std::nullopt : std::optional(failure);
  for (const auto& then : std::exchange(access.waiting, {})) then(failure);
  if (opened) readTheUnread(ctl);
}

}  // namespace

void whenUnlocked(TaskCtlProvider& ctl, bool askAgain, std::function<void(Failure)> then) {
  auto& access = ctl.storeAccess;
  if (access.refused && !askAgain && !access.unlocking) return then(*access.refused);
  access.waiting.append(std::move(then));
  if (access.unlocking) return;
  access.unlocking = true;
  const quint64 attempt = ++access.attempt;
  QPointer<TaskCtlProvider> guard(&ctl);
  const auto current = [guard, attempt] {
    return guard && guard->storeAccess.unlocking && guard->storeAccess.attempt == attempt;
  };
  ctl.services.timer().singleShot(qint64(kUnlockWaitSeconds) * 1000, &ctl, [guard, current] {
    if (!current()) return;
    qCDebug(logInit) << "credential store gave no answer in" << kUnlockWaitSeconds << "s";
    endUnlock(*guard, Failure::noAnswer);
    // Its prompt is not left behind; the answer this brings is dropped.
    guard->services.credentials->cancelUnlock();
  });
  ctl.services.credentials->unlock([guard, current](Failure failure, QString error) {
    if (!current()) return;
    if (failure != Failure::none) qCDebug(logInit) << "credential store not unlocked:" << error;
    endUnlock(*guard, failure);
  });
}

QString unreadText(Failure failure) {
  return S::current().secretsNotRead(storeState(failure));
}

QString garbledText() {
  return S::current().secretsGarbled();
}

QString waitingText() {
  return S::current().secretsWaiting();
}

void setPending(TaskCtlProvider& ctl, const QString& uuid, bool pending) {
  if (pending) {
    ctl.secretsPending.insert(uuid);
  } else {
    ctl.secretsPending.remove(uuid);
  }
  if (NasModel* nas = entryOf(ctl, uuid)) nas->tmp->waitingForSecrets = pending;
}

void noticeAtStart(TaskCtlProvider& ctl, Failure readFailure, bool moveRefused) {
  QStringList parts;
  if (readFailure != Failure::none) {
    parts << S::current().credentialStoreStartNotice(storeState(readFailure));
  }
  if (moveRefused) parts << S::current().passwordsStayInFile();
  if (parts.isEmpty()) return;
  SnackOptions options;
  options.red = true;
  options.duration = 8;
  ShowSnack::showSnackBar(ctl, parts.join(u' '), options);
}

void retry(TaskCtlProvider& ctl, const QString& uuid) {
  NasModel* nas = entryOf(ctl, uuid);
  if (!nas) return;
  const bool typedIn = NasCredentials::of(*nas) != NasCredentials{};
  if (ctl.secretsPending.contains(uuid)) {
    // Typed in while the store is asked: they win over what it will answer.
    if (typedIn) setPending(ctl, uuid, false);
    return;
  }
  if (!ctl.secretsUnread.contains(uuid)) return;
  if (typedIn) {
    // They replace what the store did not give, and are saved.
    ctl.secretsUnread.remove(uuid);
    return;
  }
  if (!nas->enabled || nas->deleted) return;
  ctl.secretsUnread.remove(uuid);
  nas->tmp->message.err.clear();
  setPending(ctl, uuid, true);
  QPointer<TaskCtlProvider> guard(&ctl);
  whenUnlocked(ctl, true, [guard, uuid](Failure failure) {
    if (!guard || !guard->secretsPending.contains(uuid)) return;
    if (failure != Failure::none) return showUnread(*guard, uuid, unreadText(failure));
    readAgain(*guard, uuid);
  });
}

}  // namespace Secrets
