#include "data/taskctl_get_ids_by_hashes.h"

#include "data/dialogs.h"
#include "data/taskctl.h"
#include "data/taskctl_task_control.h"
#include "data_model/selection_key.h"
#include "generated/l10n.h"
#include "platform/log.h"

#include <QPointer>
#include <QSet>

namespace GetIdsByHashes {
namespace {

const Json kEmpty = Json::object();

struct Arguments {
  Json tr = Json::object();
  Json qb = Json::object();
  Json aria2 = Json::object();
};

Arguments same(const Json& map) {
  return Arguments{map, map, map};
}

const NasModel* serverOf(const TaskCtlProvider& ctl, const QString& uuid) {
  for (const NasModel& nas : ctl.nasList) {
    if (nas.uuid == uuid) return &nas;
  }
  return nullptr;
}

// Calls `command` for each server of the selection that has selected tasks, in selection order.
template <typename Command>
void forEachServer(TaskCtlProvider& ctl, Command command) {
  for (const QString& uuid : ctl.selection.keys()) {
    const QList<TaskId> ids = getSelectUuidsByNasUuid(ctl, uuid);
    if (!ids.isEmpty()) command(uuid, ids);
  }
}

void send(TaskCtlProvider& ctl, const QString& uuid, MissionType type, const QList<TaskId>& ids,
          const Arguments& args) {
  TaskControl::torrentSimpleActionWithType(ctl, uuid, type, ids, args.tr, args.qb, args.aria2);
}

void sendToAll(TaskCtlProvider& ctl, MissionType type, const Arguments& args) {
  forEachServer(ctl, [&](const QString& uuid, const QList<TaskId>& ids) {
    send(ctl, uuid, type, ids, args);
  });
}

void leaveEditMode(TaskCtlProvider& ctl) {
  if (ctl.editMode) ctl.setEditMode();
}

qint64 selectedCount(const TaskCtlProvider& ctl) {
  qint64 n = 0;
  for (const auto& entry : ctl.selection) n += entry.second.size();
  return n;
}

void sendSpeedLimit(TaskCtlProvider& ctl, const SpeedLimitChoice& choice) {
  const qint64 dl = choice.dlLimit.value_or(0);
  const qint64 up = choice.upLimit.value_or(0);
  forEachServer(ctl, [&](const QString& uuid, const QList<TaskId>& ids) {
    const NasModel* nas = serverOf(ctl, uuid);
    if (!nas) return;
    switch (nas->type) {
      case NasType::tr:
        send(ctl, uuid, MissionType::torrentSet, ids,
             Arguments{Json{{"downloadLimit", dl},
                            {"downloadLimited", dl != 0},
                            {"uploadLimited", up != 0},
                            {"uploadLimit", up}},
                       kEmpty, kEmpty});
        return;
      case NasType::qb:
        TaskControl::torrentSimpleActionsWithType(
            ctl, uuid, ids,
            {{MissionType::setUploadLimit, kEmpty, Json{{"limit", up * 1024}}, kEmpty},
             {MissionType::setDownloadLimit, kEmpty, Json{{"limit", dl * 1024}}, kEmpty}});
        return;
      case NasType::aria2:
        send(ctl, uuid, MissionType::torrentSet, ids,
             Arguments{kEmpty, kEmpty,
                       Json{{"option", Json{{"max-download-limit", std::to_string(dl) + "K"},
                                            {"max-upload-limit", std::to_string(up) + "K"}}}}});
        return;
    }
  });
}

void sendLocation(TaskCtlProvider& ctl, const LocationChoice& choice) {
  const Json path = jsonio::text(choice.path);
  forEachServer(ctl, [&](const QString& uuid, const QList<TaskId>& ids) {
    send(ctl, uuid, MissionType::changeLocation, ids,
         Arguments{Json{{"location", path}, {"move", choice.move}}, Json{{"location", path}},
                   Json{{"option", Json{{"dir", path}}}}});
    if (choice.recheck) send(ctl, uuid, MissionType::torrentReverify, ids, Arguments{});
  });
}

// Opens a sheet through the window's dialogs; `use` runs when it is closed with a value and the
// state object still exists.
template <typename Value, typename Open, typename Use>
void ask(TaskCtlProvider& ctl, Open open, Use use) {
  if (!ctl.dialogs) {
    qCDebug(logState) << "no sheets to ask with; batch action dropped";
    return;
  }
  QPointer<TaskCtlProvider> guard(&ctl);
  open(*ctl.dialogs, [guard, use](std::optional<Value> value) {
    if (guard && value) use(*guard, *value);
  });
}

}  // namespace

QList<TaskId> getSelectUuidsByNasUuid(const TaskCtlProvider& ctl, const QString& nasUuid) {
  const QStringList* hashes = ctl.selection.find(nasUuid);
  const auto tasks = ctl.tasksByNas.constFind(nasUuid);
  if (!hashes || hashes->isEmpty() || tasks == ctl.tasksByNas.cend()) return {};
  const QSet<QString> chosen(hashes->cbegin(), hashes->cend());
  QList<TaskId> ids;
  for (const TaskPtr& task : *tasks) {
    if (chosen.contains(selectionKey(*task))) ids.append(task->uuid);
  }
  return ids;
}

void batchAction(TaskCtlProvider& ctl, BatchAction action) {
  switch (action) {
    case BatchAction::start:
    case BatchAction::pause:
      sendToAll(ctl, MissionType::pauseAndStart,
                same(Json{{"pause", action == BatchAction::pause}}));
      return leaveEditMode(ctl);
    case BatchAction::reannounce:
      sendToAll(ctl, MissionType::torrentReannounce, Arguments{});
      return leaveEditMode(ctl);
    case BatchAction::reverify:
      sendToAll(ctl, MissionType::torrentReverify, Arguments{});
      return leaveEditMode(ctl);
    case BatchAction::remove: {
      const qint64 n = selectedCount(ctl);
      return ask<RemoveChoice>(
          ctl,
          [n](Dialogs& d, auto done) {
            d.confirmRemoveCard(S::current().removeInBulk(n), SheetAccent::red, n, std::nullopt,
                                std::move(done));
          },
          [](TaskCtlProvider& c, const RemoveChoice& choice) {
            if (!choice.remove) return;
            const bool d = choice.deleteLocalData;
            sendToAll(c, MissionType::taskRemove,
                      Arguments{Json{{"delete-local-data", d}}, Json{{"deleteFiles", d}}, kEmpty});
            leaveEditMode(c);
          });
    }
    case BatchAction::speedLimit:
      return ask<SpeedLimitChoice>(
          ctl, [](Dialogs& d, auto done) { d.speedLimitCard(std::move(done)); },
          [](TaskCtlProvider& c, const SpeedLimitChoice& choice) {
            if (!choice.dlLimit && !choice.upLimit) return;
            sendSpeedLimit(c, choice);
            leaveEditMode(c);
          });
    case BatchAction::setCategory: {
      std::optional<NasModel> first;
      for (const auto& [uuid, hashes] : ctl.selection) {
        if (hashes.isEmpty()) continue;
        if (const NasModel* nas = serverOf(ctl, uuid)) first = *nas;
        break;
      }
      return ask<QString>(
          ctl,
          [first](Dialogs& d, auto done) {
            d.changeCatetgoryCard(first, QString(), std::move(done));
          },
          [](TaskCtlProvider& c, const QString& name) {
            const Json category = jsonio::text(name);
            sendToAll(c, MissionType::setCategory,
                      Arguments{Json{{"group", category}}, Json{{"category", category}}, kEmpty});
            leaveEditMode(c);
          });
    }
    case BatchAction::changeLocation:
      return ask<LocationChoice>(
          ctl,
          [](Dialogs& d, auto done) {
            d.changeLocationCard(nullptr, std::nullopt, std::move(done));
          },
          [](TaskCtlProvider& c, const LocationChoice& choice) {
            if (choice.path.isEmpty()) return;
            sendLocation(c, choice);
            leaveEditMode(c);
          });
  }
}

}  // namespace GetIdsByHashes
