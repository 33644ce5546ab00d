#include "data/taskctl_torrentlist.h"

#include "data/taskctl.h"
#include "data/taskctl_torrentlist_convert.h"
#include "platform/log.h"

namespace TorrentList {

std::optional<ListUpdate> convertTorrentList(simdjson::dom::element reply, const ListSource& source,
                                             const QList<TaskPtr>& previous, const TmpModel& tmp,
                                             QString* error) {
  try {
    std::optional<ListUpdate> update;
    switch (source.type) {
      case NasType::tr:
        update = convertTr(reply, source, previous);
        break;
      case NasType::qb:
        update = convertQb(reply, source, previous, tmp);
        break;
      case NasType::aria2:
        update = convertAria2(reply, source, previous);
        break;
      default:
        replyread::fail("server", "unknown kind");
    }
    if (update) update->kind = source.type;
    return update;
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

namespace {

/// Whether a reply replaces the server's list whole; reads only the top-level members.
bool replacesWhole(simdjson::dom::element reply, NasType type) {
  simdjson::dom::object root;
  if (reply.get(root)) return false;
  for (auto [key, value] : root) {
    switch (type) {
      case NasType::qb:
        if (key == "full_update") {
          bool full = false;
          return !value.get(full) && full;
        }
        break;
      case NasType::tr:
        if (key == "arguments") {
          simdjson::dom::object args;
          if (value.get(args)) return false;
          for (auto [k, v] : args) {
            if (k == "removed") return false;
          }
          return true;
        }
        break;
      case NasType::aria2:
        if (key == "result") return value.is_array();
        break;
    }
  }
  return false;
}

}  // namespace

PreparedList prepareTorrentList(const ReplyData& data, const ListSource& source) {
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc || !replacesWhole((*doc)->root(), source.type)) return nullptr;
  auto update = convertTorrentList((*doc)->root(), source, {}, TmpModel(), nullptr);
  if (!update) return nullptr;
  return std::make_shared<const ListUpdate>(std::move(*update));
}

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
    applyListUpdate(ctl, nas, *prepared);
    ctl.buildTaskList();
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
