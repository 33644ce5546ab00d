#pragma once
// Servers whose secrets the credential store did not give: what the user is told, and how a
// server gets its secrets again. Such a server sends no login with empty credentials.

#include "platform/credential_store.h"

#include <QString>

class TaskCtlProvider;

namespace Secrets {

/// The error a server shows when its secrets could not be read, in the current language.
QString unreadText(CredentialStore::Failure failure);
/// The error a server shows when the store holds something for it that is not its secrets.
QString garbledText();

/// Tells the user once, at the end of start-up, what the credential store left undone: the
/// servers it did not unlock (`readFailure`), and passwords that stay in the preference file
/// because the store did not take them (`moveRefused`). Nothing to tell: nothing shown.
void noticeAtStart(TaskCtlProvider& ctl, CredentialStore::Failure readFailure, bool moveRefused);

/// The user enabled or edited a server whose secrets were not read. Secrets the user typed in
/// replace the missing ones; otherwise the store is asked once more for this server, and the
/// server's worker starts when it answers with them.
void retry(TaskCtlProvider& ctl, const QString& uuid);

}  // namespace Secrets
