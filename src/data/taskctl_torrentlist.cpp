#include "data/taskctl_torrentlist.h"

#include "data/taskctl.h"
#include "platform/log.h"
#include "platform/memory.h"

#include <algorithm>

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

namespace {

/// Whether `update` leaves the parts of the server's runtime record as they are.
bool keepsRecord(const TmpModel& tmp, const ListUpdate& update) {
  return (!update.trackerMap || *update.trackerMap == tmp.trackerMap) &&
         (!update.categories || *update.categories == tmp.categories) &&
         (!update.tags || *update.tags == tmp.tags);
}

/// The tasks of `now` that are new records of the task at the same place of `before`, beside
/// those records; none when the two lists do not hold the same tasks in the same order.
std::optional<QList<std::pair<TaskPtr, TaskPtr>>> replacedInOrder(const QList<TaskPtr>& before,
                                                                  const QList<TaskPtr>& now) {
  if (before.size() != now.size()) return std::nullopt;
  QList<std::pair<TaskPtr, TaskPtr>> replaced;
  for (qsizetype i = 0; i < now.size(); ++i) {
    if (before[i] == now[i]) continue;
    if (before[i]->uuid != now[i]->uuid) return std::nullopt;
    replaced.append({before[i], now[i]});
  }
  return replaced;
}

/// Whether `replaced` new records of a list of `size` tasks cost less put in place than a
/// rebuild: finding every place of every record of a whole list read again (every record new)
/// costs more than the rebuild itself.
bool fewEnoughInPlace(qsizetype replaced, qsizetype size) {
  return replaced <= std::max<qsizetype>(64, size / 8);
}

/// Puts the server's new list in place: the new records alone, when the tasks stay in their
/// order, few of them are new and the rebuild would place them as the old ones; otherwise the
/// shown list is rebuilt.
void applyAndShow(TaskCtlProvider& ctl, const NasModel& nas, ListUpdate update) {
  const QList<TaskPtr> before = ctl.tasksByNas.value(nas.uuid);
  if (keepsRecord(*nas.tmp, update) && ctl.tasksByNas.contains(nas.uuid)) {
    const auto replaced = replacedInOrder(before, update.tasks);
    if (replaced && replaced->isEmpty()) {
      ctl.tasksByNas.insert(nas.uuid, update.tasks);
      return;
    }
    if (replaced && fewEnoughInPlace(replaced->size(), before.size())) {
      ctl.tasksByNas.insert(nas.uuid, update.tasks);
      if (ctl.replaceTasksInPlace(*replaced)) return;
    }
  }
  applyListUpdate(ctl, nas, std::move(update));
  ctl.buildTaskList();
}

}  // namespace

bool updateTorrentList(TaskCtlProvider& ctl, const ReplyData& data, const NasModel& nas,
                       const PreparedList& prepared) {
  // The worker's mark of a list that reads as the one it sent before: no change is lost by
  // dropping it, in edit mode too.
  if (prepared && prepared->unchanged) return false;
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
      applyAndShow(ctl, nas, mergeRecentlyActive(*prepared, *replaced));
    } else {
      applyAndShow(ctl, nas, *prepared);
    }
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
  applyAndShow(ctl, nas, std::move(*update));
  return true;
}

}  // namespace TorrentList
