#include "data/taskctl_torrentlist.h"

#include "data/taskctl.h"
#include "platform/log.h"
#include "platform/memory.h"

namespace TorrentList {

void applyListUpdate(TaskCtlProvider& ctl, const NasModel& nas, ListUpdate update) {
  ctl.tasksByNas.insert(nas.uuid, std::move(update.tasks));
  auto write = [&](TmpModel& tmp) {
    if (update.trackerMap) tmp.trackerMap = *update.trackerMap;
    if (update.categories) tmp.categories = *update.categories;
    if (update.tags) tmp.tags = *update.tags;
  };
  write(*nas.tmp);
  for (NasModel& entry : ctl.nasList) {
    if (entry.uuid != nas.uuid) continue;
    if (entry.tmp != nas.tmp) write(*entry.tmp);
    break;
  }
}

bool updateTorrentList(TaskCtlProvider& ctl, const ReplyData& data, const NasModel& nas,
                       const PreparedList& prepared) {
  if (std::holds_alternative<std::monostate>(data)) return false;
  if (ctl.editMode) {
    ctl.listsDroppedInEditMode.insert(nas.uuid);
    return false;
  }
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc) {
    qCDebug(logState) << "Task list of" << nas.title << "dropped: the reply is not JSON.";
    return false;
  }
  if (prepared && prepared->kind == nas.type) {
    // The list it replaces is freed elsewhere once the shown list no longer holds its tasks.
    auto replaced = std::make_shared<QList<TaskPtr>>(ctl.tasksByNas.value(nas.uuid));
    if (prepared->removed) {
      applyListUpdate(ctl, nas, mergeRecentlyActive(*prepared, *replaced));
    } else {
      applyListUpdate(ctl, nas, *prepared);
    }
    ctl.buildTaskList();
    releaseElsewhere(std::move(replaced));
    return true;
  }
  QString error;
  const QList<TaskPtr> previous = ctl.tasksByNas.value(nas.uuid);
  auto update = convertTorrentList((*doc)->root(), ListSource{nas.type, nas.uuid}, previous,
                                   *nas.tmp, &error);
  if (!update) {
    qCDebug(logState) << "Task list of" << nas.title << "dropped:" << error;
    return false;
  }
  applyListUpdate(ctl, nas, std::move(*update));
  ctl.buildTaskList();
  return true;
}

}  // namespace TorrentList
