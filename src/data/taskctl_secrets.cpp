#include "data/taskctl_secrets.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "platform/log.h"

#include <QPointer>

namespace Secrets {
namespace {

bool chinese() {
  return S::current().localeName().startsWith(QStringLiteral("zh"));
}

QString retryHint() {
  return chinese() ? QStringLiteral("停用再启用此服务器即可重试，或在配置中重新输入密码。")
                   : QStringLiteral(
                         "Disable and enable the server to try again, or enter the "
                         "password in its configuration.");
}

QString storeState(CredentialStore::Failure failure) {
  using F = CredentialStore::Failure;
  if (chinese()) {
    switch (failure) {
      case F::cancelled:
        return QStringLiteral("系统凭据存储未解锁");
      case F::refused:
        return QStringLiteral("系统凭据存储拒绝了读取");
      default:
        return QStringLiteral("无法连接系统凭据存储");
    }
  }
  switch (failure) {
    case F::cancelled:
      return QStringLiteral("The credential store was not unlocked");
    case F::refused:
      return QStringLiteral("The credential store refused access");
    default:
      return QStringLiteral("No credential store could be reached");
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
  ctl.secretsUnread.insert(uuid, text);
  if (NasModel* nas = entryOf(ctl, uuid)) {
    nas->tmp->loggedIn = false;
    nas->tmp->message.err = text;
  }
  ctl.notifyListeners();
}

}  // namespace

QString unreadText(CredentialStore::Failure failure) {
  const QString sep = chinese() ? QStringLiteral("，未能读取此服务器的密码，因此不会登录。")
                                : QStringLiteral(
                                      ", so this server's password could not be read "
                                      "and it does not log in. ");
  return storeState(failure) + sep + retryHint();
}

QString garbledText() {
  return (chinese() ? QStringLiteral("系统凭据存储中为此服务器保存的内容无法读取，因此不会登录。")
                    : QStringLiteral("What the credential store holds for this server is not "
                                     "readable, so it does not log in. ")) +
         retryHint();
}

void noticeAtStart(TaskCtlProvider& ctl, CredentialStore::Failure readFailure, bool moveRefused) {
  QStringList parts;
  if (readFailure != CredentialStore::Failure::none) {
    parts << storeState(readFailure) +
                 (chinese() ? QStringLiteral("：密码保存在其中的服务器不会登录。")
                            : QStringLiteral(": the servers whose passwords it keeps do not "
                                             "log in."));
  }
  if (moveRefused) {
    parts << (chinese() ? QStringLiteral(
                              "系统凭据存储不可用：密码仍保存在偏好设置文件中（仅您本人可读）。")
                        : QStringLiteral("The credential store is not available: the passwords "
                                         "stay in the preference file, readable by you only."));
  }
  if (parts.isEmpty()) return;
  SnackOptions options;
  options.red = true;
  options.duration = 8;
  ShowSnack::showSnackBar(ctl, parts.join(u' '), options);
}

void retry(TaskCtlProvider& ctl, const QString& uuid) {
  NasModel* nas = entryOf(ctl, uuid);
  if (!nas || !ctl.secretsUnread.contains(uuid)) return;
  if (NasCredentials::of(*nas) != NasCredentials{}) {
    // Typed in by the user: they replace what the store did not give, and are saved.
    ctl.secretsUnread.remove(uuid);
    return;
  }
  if (!nas->enabled || nas->deleted) return;
  QPointer<TaskCtlProvider> guard(&ctl);
  ctl.services.credentials->read(uuid, [guard, uuid](CredentialStore::ReadResult result) {
    if (!guard || !guard->secretsUnread.contains(uuid)) return;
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
    c.secretsUnread.remove(uuid);
    c.storedCredentials.insert(uuid, creds);
    fillSecrets(*entry, creds);
    entry->tmp->message.err.clear();
    Worker::flushWorker(c, *entry);
    c.notifyListeners();
  });
}

}  // namespace Secrets
