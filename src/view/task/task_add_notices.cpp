/*
 * Builds the add-task notices as whole sentences around a file name or server title, choosing
 * Chinese or English anew at each call.
 */
#include "view/task/task_add_notices.h"

#include "generated/l10n.h"

namespace TaskAddNotices {

namespace {
// Matches by prefix, so zh, zh_CN and zh_TW all count as Chinese.
bool chinese() {
  return S::current().localeName().startsWith(QStringLiteral("zh"));
}
}  // namespace

QString fileTooLarge(const QString& fileName) {
  if (chinese()) {
    return QStringLiteral("“%1”大于 64 MiB，不可能是种子文件，未添加。").arg(fileName);
  }
  return QStringLiteral("\"%1\" is larger than 64 MiB, which no torrent file is; it was not added.")
      .arg(fileName);
}

QString notConnected(const QString& serverTitle) {
  if (chinese()) return QStringLiteral("%1：服务器尚未连接，未添加任何任务。").arg(serverTitle);
  return QStringLiteral("%1: the server is not connected yet, so nothing was added.")
      .arg(serverTitle);
}

}  // namespace TaskAddNotices
