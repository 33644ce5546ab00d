/*
 * Builds the ordered tab list for one download, with labels in the language in force at the call,
 * so a language change needs a new call.
 */
#include "task_detail_tabs.h"

#include "generated/l10n.h"

namespace TaskDetailTabs {

namespace {

QString configView(NasType kind) {
  switch (kind) {
    case NasType::tr:
      return QStringLiteral("TaskTrConfigView");
    case NasType::qb:
      return QStringLiteral("TaskQbConfigView");
    case NasType::aria2:
      return QStringLiteral("TaskAria2ConfigView");
  }
  // Reached only for a value outside the enumerators above; it gets the same view as `tr`.
  return QStringLiteral("TaskTrConfigView");
}

}  // namespace

QList<Tab> tabsFor(bool isHttp, NasType kind) {
  const S& s = S::current();
  QList<Tab> tabs{
      {QStringLiteral("base"), s.base().toUpper(), QStringLiteral("TaskDetailBaseView")},
      {QStringLiteral("servers"), s.servers().toUpper(), QStringLiteral("TaskDetailServersView")},
      {QStringLiteral("files"), s.files().toUpper(), QStringLiteral("TaskDetailFilesView")},
  };
  // Inserted before the settings tab is appended, so that one stays last in both cases.
  if (!isHttp) {
    tabs.append(
        {QStringLiteral("users"), s.users().toUpper(), QStringLiteral("TaskDetailUsersView")});
  }
  tabs.append({QStringLiteral("config"), s.config().toUpper(), configView(kind)});
  return tabs;
}

}  // namespace TaskDetailTabs
