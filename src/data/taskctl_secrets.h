#pragma once
// The credential store as the state object uses it: one unlock at a time, waited for a bounded
// time; servers whose secrets the store did not give, what the user is told, and how such a
// server gets its secrets again. Such a server sends no login with empty credentials.

#include "platform/credential_store.h"

#include <QString>
#include <functional>

class TaskCtlProvider;

namespace Secrets {

/// How long an unlock (the user's answer to its prompt) is waited for.
inline constexpr int kUnlockWaitSeconds = 60;

/// Runs `then` once the credential store is unlocked, or with why it is not. Callers that come
/// while an unlock is under way join it, so the user sees one prompt. After kUnlockWaitSeconds
/// the prompt is dismissed and the callers learn Failure::noAnswer. A failed unlock is
/// remembered: unless `askAgain` (the user asked for it), later callers learn the same failure
/// at once and no prompt is shown again. `then` may run before this returns.
void whenUnlocked(TaskCtlProvider& ctl, bool askAgain,
                  std::function<void(CredentialStore::Failure)> then);

/// The error a server shows when its secrets could not be read, in the current language.
QString unreadText(CredentialStore::Failure failure);
/// The error a server shows when the store holds something for it that is not its secrets.
QString garbledText();
/// What a server shows while its secrets are being asked of the store.
QString waitingText();

/// Marks a server as waiting for its secrets from the store, or as no longer waiting.
void setPending(TaskCtlProvider& ctl, const QString& uuid, bool pending);

/// Tells the user once, at the end of start-up, what the credential store left undone: the
/// servers it did not unlock (`readFailure`), and passwords that stay in the preference file
/// because the store did not take them (`moveRefused`). Nothing to tell: nothing shown.
void noticeAtStart(TaskCtlProvider& ctl, CredentialStore::Failure readFailure, bool moveRefused);

/// The user enabled or edited a server whose secrets were not read. Secrets the user typed in
/// replace the missing ones; otherwise the store is asked once more for this server (its
/// unlock too), and the server's worker starts when it answers with them.
void retry(TaskCtlProvider& ctl, const QString& uuid);

}  // namespace Secrets
