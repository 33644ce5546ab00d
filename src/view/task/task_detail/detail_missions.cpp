/*
 * Builds the commands of the task detail screen as plain values. A Mission holds a type and one
 * argument map each for Transmission, qBittorrent and aria2, in that order; send() passes all
 * three on, and a map that a builder leaves out keeps its default. The builders send nothing
 * themselves. Where there is nothing to do they give an empty result, and the tracker builders can
 * give a Refusal instead, which refuse() puts on screen.
 */
#include "detail_missions.h"

#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "view/task/task_grid_rules.h"

#include <QSet>

namespace DetailMissions {
namespace {

// Separates the entries of a joined list, as in the ids "3|5". An address that holds it could not
// be told from two entries.
const QChar kReserved = u'|';

// For commands whose arguments are the same for all three kinds of server.
Mission same(MissionType type, const Json& map) {
  return Mission{type, map, map, map};
}

Json idList(const QList<qint64>& ids) {
  Json list = Json::array();
  for (qint64 id : ids) list.push_back(id);
  return list;
}

QString joinedIds(const QList<qint64>& ids) {
  QStringList texts;
  for (qint64 id : ids) texts << QString::number(id);
  return texts.join(kReserved);
}

Json textList(const QStringList& texts) {
  Json list = Json::array();
  for (const QString& text : texts) list.push_back(jsonio::text(text));
  return list;
}

// Keeps the order of `list`, and its duplicates; the set only makes the lookups fast.
QStringList without(const QStringList& list, const QStringList& other) {
  const QSet<QString> drop(other.cbegin(), other.cend());
  QStringList out;
  for (const QString& item : list) {
    if (!drop.contains(item)) out << item;
  }
  return out;
}

Refusal reservedIn(const QString& address, const QString& title) {
  return Refusal{title, S::current().trackerAddressReserved(address)};
}

}  // namespace

void send(TaskCtlProvider& ctl, const TaskModel& task, const QList<Mission>& missions) {
  for (const Mission& m : missions) {
    TaskControl::torrentSimpleActionWithType(ctl, task.nasUUID, m.type, {task.uuid}, m.tr, m.qb,
                                             m.aria2);
  }
}

void refuse(TaskCtlProvider& ctl, const Refusal& refusal) {
  SnackOptions options;
  options.title = refusal.title;
  options.detail = refusal.detail;
  options.red = true;
  ShowSnack::showSnackBar(ctl, S::current().showMore(), options);
}

Mission remove(TorrentStatus status, bool deleteLocalData) {
  const auto maps = TaskGrid::removeArguments(status, deleteLocalData);
  return Mission{MissionType::taskRemove, maps.tr, maps.qb, maps.aria2};
}

std::optional<Mission> pauseOrStart(NasType type, TorrentStatus status) {
  const TaskGrid::StartOrPause offer = TaskGrid::startOrPause(type, status);
  if (offer == TaskGrid::StartOrPause::none) return std::nullopt;
  return same(MissionType::pauseAndStart, TaskGrid::pauseArguments(offer));
}

std::optional<Mission> rename(const QString& name, const QString& currentTitle) {
  if (name.isEmpty()) return std::nullopt;
  const Json n = jsonio::text(name);
  // Transmission finds what to rename by its current name, sent as "path", so the title passed in
  // must be the name the server knows. aria2 takes the new name as its "out" option.
  return Mission{MissionType::taskRename, Json{{"name", n}, {"path", jsonio::text(currentTitle)}},
                 Json{{"name", n}}, Json{{"option", Json{{"out", n}}}}};
}

QList<Mission> tags(NasType type, const QStringList& current, const QStringList& chosen) {
  // Only two empty lists mean nothing to do. An empty choice against existing tags goes on, and
  // removes them all.
  if (current.isEmpty() && chosen.isEmpty()) return {};
  switch (type) {
    case NasType::tr:
      // Transmission replaces all labels with the list it gets, so the full choice is sent and not
      // the difference.
      return {Mission{MissionType::setTags, Json{{"labels", textList(chosen)}}}};
    case NasType::qb: {
      QList<Mission> out;
      // qBittorrent adds and removes tags by separate commands, so the difference is needed: from
      // a, b to b, c it removes a and adds c, and b is not sent.
      const QStringList removed = without(current, chosen);
      const QStringList added = without(chosen, current);
      if (!removed.isEmpty()) {
        out << Mission{MissionType::removeTags, Json::object(),
                       Json{{"tags", jsonio::text(removed.join(u','))}}};
      }
      if (!added.isEmpty()) {
        out << Mission{MissionType::addTags, Json::object(),
                       Json{{"tags", jsonio::text(added.join(u','))}}};
      }
      return out;
    }
    case NasType::aria2:
      break;
  }
  return {};
}

std::optional<Mission> category(const QString& chosen, const QString& current) {
  // An empty choice passes while a category is set, and goes out as an empty name.
  if (chosen == current) return std::nullopt;
  const Json c = jsonio::text(chosen);
  return Mission{MissionType::setCategory, Json{{"group", c}}, Json{{"category", c}}};
}

QList<Mission> move(const LocationChoice& choice) {
  if (choice.path.isEmpty()) return {};
  const Json path = jsonio::text(choice.path);
  // Only Transmission's map carries the choice whether to move the data; the other two hold just
  // the new folder.
  QList<Mission> out{Mission{MissionType::changeLocation,
                             Json{{"location", path}, {"move", choice.move}},
                             Json{{"location", path}}, Json{{"option", Json{{"dir", path}}}}}};
  // Stays behind the move in the list, because send() keeps the order and the check is meant for
  // the new location.
  if (choice.recheck) out << reverify();
  return out;
}

Mission reverify() {
  return Mission{MissionType::torrentReverify};
}

Mission filePriority(Priority priority, const QList<qint64>& ids) {
  // The same ids in two forms: Transmission gets an array of numbers, qBittorrent one text such as
  // "0|2|5".
  const Json list = idList(ids);
  const Json joined = jsonio::text(joinedIds(ids));
  switch (priority) {
    // qBittorrent's levels: 1 normal, 6 high (7, maximal, reads as high too); it has no low.
    case Priority::high:
      // Transmission keeps a file's priority apart from whether it is wanted. Without
      // "files-wanted" a deselected file would get the new priority and still not be downloaded.
      return Mission{MissionType::setFilePrio,
                     Json{{"priority-high", list}, {"files-wanted", list}},
                     Json{{"priority", 6}, {"id", joined}}};
    case Priority::normal:
      return Mission{MissionType::setFilePrio,
                     Json{{"priority-normal", list}, {"files-wanted", list}},
                     Json{{"priority", 1}, {"id", joined}}};
    case Priority::low:
      return Mission{MissionType::setFilePrio, Json{{"priority-low", list}, {"files-wanted", list}},
                     Json::object()};
    case Priority::unSelected:
      break;
  }
  // Reached for deselected files. Transmission only marks them unwanted and their priority there
  // stays as it was; qBittorrent expresses the same with level 0.
  return Mission{MissionType::setFilePrio, Json{{"files-unwanted", list}},
                 Json{{"priority", 0}, {"id", joined}}};
}

QList<Priority> priorityLevels(NasType type) {
  switch (type) {
    case NasType::tr:
      return {Priority::high, Priority::normal, Priority::low, Priority::unSelected};
    case NasType::qb:
      // Has to agree with filePriority(), whose qBittorrent map for low holds no arguments.
      return {Priority::high, Priority::normal, Priority::unSelected};
    case NasType::aria2:
      break;
  }
  return {};
}

Mission reannounce() {
  return Mission{MissionType::torrentReannounce};
}

Outcome addTrackers(const QString& text) {
  // The default Outcome holds std::monostate, which stands for nothing to send and nothing to
  // report.
  if (text.isEmpty()) return {};
  // Checks the text as a whole, so one such line refuses all the lines entered with it.
  if (text.contains(kReserved)) {
    return Refusal{S::current().trackerAddFailed(), S::current().trackerListReserved(text)};
  }
  // Every line goes, empty ones included: the server is the judge of what it accepts.
  return Mission{MissionType::addTracker, Json{{"trackerAdd", textList(text.split(u'\n'))}},
                 Json{{"urls", jsonio::text(text)}}};
}

Outcome editTracker(const TrackerModel& tracker, const QString& newAddress) {
  if (newAddress.isEmpty()) return {};
  if (tracker.announce.contains(kReserved)) {
    return reservedIn(tracker.announce, S::current().trackerEditFailed());
  }
  // Transmission finds the tracker by its id, qBittorrent by its old address, so `tracker` has to
  // be as the server last reported it.
  return Mission{
      MissionType::editTracker,
      Json{{"trackerReplace", Json::array({tracker.id, jsonio::text(newAddress)})}},
      Json{{"origUrl", jsonio::text(tracker.announce)}, {"newUrl", jsonio::text(newAddress)}}};
}

Outcome removeTracker(const TrackerModel& tracker) {
  if (tracker.announce.contains(kReserved)) {
    return reservedIn(tracker.announce, S::current().trackerRemoveFailed());
  }
  // Again the id for Transmission and the address for qBittorrent; the aria2 map is left at its
  // default.
  return Mission{MissionType::removeTracker, Json{{"trackerRemove", Json::array({tracker.id})}},
                 Json{{"urls", jsonio::text(tracker.announce)}}};
}

}  // namespace DetailMissions
