/*
 * Turns the edit-mode selection into daemon requests. An action starts in batchAction, which
 * either sends at once or opens a sheet through ask and sends from its callback. Both ways end in
 * sendToSelection, which pairs each selected server's task ids with the commands for that server
 * and hands them to TaskControl::sendRequest in one call. The shared state is ctl.selection, read
 * when the request is built and not when the sheet opens, so edit mode is left only after sending.
 */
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

using TaskControl::Command;
using TaskControl::ServerCommands;

const Json kEmpty = Json::object();

// Uses one map for all three argument slots of a Command. The slots are positional: tr, qb, aria2,
// as speedLimitCommands fills them.
Command same(MissionType type, const Json& map) {
  return Command{type, map, map, map};
}

const NasModel* serverOf(const TaskCtlProvider& ctl, const QString& uuid) {
  for (const NasModel& nas : ctl.nasList) {
    if (nas.uuid == uuid) return &nas;
  }
  return nullptr;
}

// One request over the selection: for each server with selected tasks, in selection order, the
// commands that `commandsFor` gives it. All of it ends in one notice.
template <typename CommandsFor>
void sendToSelection(TaskCtlProvider& ctl, CommandsFor commandsFor) {
  QList<ServerCommands> parts;
  for (const QString& uuid : ctl.selection.keys()) {
    const QList<TaskId> ids = getSelectUuidsByNasUuid(ctl, uuid);
    const NasModel* nas = serverOf(ctl, uuid);
    // A server whose selected tasks have all left its list, or that is no longer in nasList, is
    // skipped, so commandsFor runs only for servers with something to act on.
    if (!ids.isEmpty() && nas) parts.append(ServerCommands{uuid, ids, commandsFor(*nas)});
  }
  TaskControl::sendRequest(ctl, parts);
}

void sendToAll(TaskCtlProvider& ctl, const Command& command) {
  sendToSelection(ctl, [&](const NasModel&) { return QList<Command>{command}; });
}

void leaveEditMode(TaskCtlProvider& ctl) {
  if (ctl.editMode) ctl.setEditMode();
}

// Counts selected hashes without looking at the task lists: with 3 hashes and one task gone it
// gives 3, while 2 ids are sent.
qint64 selectedCount(const TaskCtlProvider& ctl) {
  qint64 n = 0;
  for (const auto& entry : ctl.selection) n += entry.second.size();
  return n;
}

// A side left unset is sent as 0, not left out. With a download value of 500 and no upload value,
// tr gets downloadLimit 500 with downloadLimited true and uploadLimited false, qb gets 512000 and
// 0 after the factor 1024, and aria2 gets the texts 500K and 0K.
QList<Command> speedLimitCommands(const NasModel& nas, const SpeedLimitChoice& choice) {
  const qint64 dl = choice.dlLimit.value_or(0);
  const qint64 up = choice.upLimit.value_or(0);
  switch (nas.type) {
    case NasType::tr:
      return {{MissionType::torrentSet,
               Json{{"downloadLimit", dl},
                    {"downloadLimited", dl != 0},
                    {"uploadLimited", up != 0},
                    {"uploadLimit", up}},
               kEmpty, kEmpty}};
    case NasType::qb:
      return {{MissionType::setUploadLimit, kEmpty, Json{{"limit", up * 1024}}, kEmpty},
              {MissionType::setDownloadLimit, kEmpty, Json{{"limit", dl * 1024}}, kEmpty}};
    case NasType::aria2:
      return {{MissionType::torrentSet, kEmpty, kEmpty,
               Json{{"option", Json{{"max-download-limit", std::to_string(dl) + "K"},
                                    {"max-upload-limit", std::to_string(up) + "K"}}}}}};
  }
  return {};
}

QList<Command> locationCommands(const LocationChoice& choice) {
  const Json path = jsonio::text(choice.path);
  QList<Command> commands{{MissionType::changeLocation,
                           Json{{"location", path}, {"move", choice.move}},
                           Json{{"location", path}}, Json{{"option", Json{{"dir", path}}}}}};
  if (choice.recheck) commands.append(Command{MissionType::torrentReverify});
  return commands;
}

// Opens a sheet through the window's dialogs; `use` runs when it is closed with a value and the
// state object still exists.
template <typename Value, typename Open, typename Use>
void ask(TaskCtlProvider& ctl, Open open, Use use) {
  if (!ctl.dialogs) {
    qCDebug(logState) << "no sheets to ask with; batch action dropped";
    return;
  }
  // The sheet can outlive ctl; QPointer turns null when the object is destroyed, where a captured
  // reference would dangle.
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
  // The selection holds selectionKey values while the commands need task->uuid, so the task list
  // translates one into the other. The set keeps each lookup cheap on long selections.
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
      sendToAll(ctl,
                same(MissionType::pauseAndStart, Json{{"pause", action == BatchAction::pause}}));
      return leaveEditMode(ctl);
    case BatchAction::reannounce:
      sendToAll(ctl, Command{MissionType::torrentReannounce});
      return leaveEditMode(ctl);
    case BatchAction::reverify:
      sendToAll(ctl, Command{MissionType::torrentReverify});
      return leaveEditMode(ctl);
    case BatchAction::remove: {
      // Taken when the sheet opens, for display; the removal itself reads the selection again on
      // closing.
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
            sendToAll(c, Command{MissionType::taskRemove, Json{{"delete-local-data", d}},
                                 Json{{"deleteFiles", d}}, kEmpty});
            leaveEditMode(c);
          });
    }
    case BatchAction::speedLimit:
      return ask<SpeedLimitChoice>(
          ctl, [](Dialogs& d, auto done) { d.speedLimitCard(std::move(done)); },
          [](TaskCtlProvider& c, const SpeedLimitChoice& choice) {
            if (!choice.dlLimit && !choice.upLimit) return;
            sendToSelection(c,
                            [&](const NasModel& nas) { return speedLimitCommands(nas, choice); });
            leaveEditMode(c);
          });
    case BatchAction::setCategory: {
      // A copy, since nasList can change while the sheet is open. Only the first server with
      // selected hashes is considered: if it is not in nasList, this stays empty and no later
      // server is tried.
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
            // An empty name is a value too and is sent as the category; only a sheet closed
            // without a value sends nothing.
            const Json category = jsonio::text(name);
            sendToAll(c, Command{MissionType::setCategory, Json{{"group", category}},
                                 Json{{"category", category}}, kEmpty});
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
            const QList<Command> commands = locationCommands(choice);
            sendToSelection(c, [&](const NasModel&) { return commands; });
            leaveEditMode(c);
          });
  }
}

}  // namespace GetIdsByHashes
