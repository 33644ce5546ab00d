#pragma once
// What the tabs of the task detail screen send: each command as a mission type and its argument
// map per kind of server, worked out without sending, and the one call that sends them to the
// task's server for the task alone.

#include "data/dialogs.h"
#include "data/taskctl_task_control.h"
#include "data_model/json_read.h"
#include "isolate/worker_enums.h"
#include "model/nas_type.h"
#include "model/task_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

class TaskCtlProvider;

namespace DetailMissions {

using Mission = TaskControl::Command;

/// A command refused before anything is sent: a red notice with this title and detail.
struct Refusal {
  QString title;
  QString detail;
  bool operator==(const Refusal&) const = default;
};

/// Sends each mission, in order, to the task's server with the task's id as the only id.
void send(TaskCtlProvider& ctl, const TaskModel& task, const QList<Mission>& missions);
/// send(), unless the tab that asked has learnt meanwhile (while its sheet was open) that the
/// server no longer has the task.
template <typename Tab>
void sendUnlessGone(const QPointer<Tab>& tab, TaskCtlProvider& ctl, const TaskModel& task,
                    const QList<Mission>& missions) {
  if (tab && tab->gone()) return;
  send(ctl, task, missions);
}
/// Shows a refusal as the red notice whose message line opens its detail.
void refuse(TaskCtlProvider& ctl, const Refusal& refusal);

// General information.
Mission remove(TorrentStatus status, bool deleteLocalData);
/// What the start-or-pause action offers for the task (TaskGrid::startOrPause); none when the
/// server takes neither in the task's state.
std::optional<Mission> pauseOrStart(NasType type, TorrentStatus status);
/// None for an empty name.
std::optional<Mission> rename(const QString& name, const QString& currentTitle);
/// Transmission: the whole list (none when both lists are empty); qBittorrent: the removed tags,
/// then the added ones, each only when not empty; aria2: nothing.
QList<Mission> tags(NasType type, const QStringList& current, const QStringList& chosen);
/// None when the name equals the current category.
std::optional<Mission> category(const QString& chosen, const QString& current);
/// The move, and a verification after it when asked; nothing for an empty path.
QList<Mission> move(const LocationChoice& choice);

// Files.
Mission reverify();
/// The priority of the files `ids`, in the given order. qBittorrent has no low level: its map
/// for low is empty (its files tab does not offer it).
Mission filePriority(Priority priority, const QList<qint64>& ids);
/// The priorities a server of the kind offers, highest first; none for aria2.
QList<Priority> priorityLevels(NasType type);

// Trackers.
Mission reannounce();
using Outcome = std::variant<std::monostate, Mission, Refusal>;
/// Nothing for an empty text; refused when it holds "|".
Outcome addTrackers(const QString& text);
/// Nothing for an empty text; refused when the tracker's current address holds "|".
Outcome editTracker(const TrackerModel& tracker, const QString& newAddress);
/// Refused when the tracker's address holds "|".
Outcome removeTracker(const TrackerModel& tracker);

}  // namespace DetailMissions
