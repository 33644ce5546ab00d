#pragma once
// Server task lists to task records. The conversion is a pure function of the reply and the
// server's previous list and runtime record, so it can run on any thread: the worker converts
// the lists that replace a server's list whole, the state object the rest.

#include "data_model/record_memo.h"
#include "model/nas_model.h"
#include "model/ordered_map.h"
#include "model/task_items.h"
#include "model/task_model.h"

#include <simdjson.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace TorrentList {

/// What one list reply turns into: the server's new list and the parts of its runtime record the
/// reply replaces (none: kept as they are).
struct ListUpdate {
  QList<TaskPtr> tasks;
  std::optional<OrderedMap<QString, QStringList>> trackerMap;
  std::optional<QList<Category>> categories;
  std::optional<QStringList> tags;
  /// The kind of server the reply was converted as.
  NasType kind = NasType::tr;
  /// Set on Transmission's recently active torrents converted ahead (convertRecentlyActive):
  /// the ids the reply removes. Such an update is merged into the server's list
  /// (mergeRecentlyActive), not put in its place.
  std::optional<QList<qint64>> removed;
  /// Set by the worker on a list that reads as the one it sent before: nothing to swap in.
  bool unchanged = false;
};

/// The server a list belongs to, as far as the conversion needs it.
struct ListSource {
  NasType type = NasType::tr;
  QString nasUuid;
};

/// Converts one task-list reply. `previous` and `tmp` are the server's current list and runtime
/// record; untouched tasks of `previous` are shared with the result, never changed. Tasks of the
/// result that are new objects are not yet shared with anyone. With `memo`, a Transmission or
/// aria2 task whose element reads as one of the memo's last round is its record from then.
/// Returns none, with the reason in `error`, when the reply does not have the expected form.
std::optional<ListUpdate> convertTorrentList(simdjson::dom::element reply, const ListSource& source,
                                             const QList<TaskPtr>& previous, const TmpModel& tmp,
                                             QString* error, RecordMemo* memo = nullptr);

/// Converts the torrents of a Transmission reply of recently active torrents without merging
/// them into a list: the result carries the removed ids. None, with the reason in `error`, when
/// the reply does not have the expected form.
std::optional<ListUpdate> convertRecentlyActive(simdjson::dom::element reply,
                                                const ListSource& source, QString* error);

/// Merges a result of convertRecentlyActive into `previous`, the server's list, exactly as
/// convertTorrentList merges such a reply: the tasks it names that are new or read differently
/// come first, in reply order (one that reads as before keeps its record and place), the
/// removed ones go, and the server's tags are gathered again. A record kept so stands in `memo`
/// for the one read.
ListUpdate mergeRecentlyActive(const ListUpdate& recent, const QList<TaskPtr>& previous,
                               RecordMemo* memo = nullptr);

}  // namespace TorrentList
