#pragma once
// Server task lists to task records. The conversion is a pure function of the reply and the
// server's previous list and runtime record, so it can run on any thread; the state update swaps
// its result in on the interface thread, and a conversion that fails changes nothing.

#include "isolate/downloader_msg.h"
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

class TaskCtlProvider;
using TaskPtr = std::shared_ptr<TaskModel>;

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
};

/// The server a list belongs to, as far as the conversion needs it.
struct ListSource {
  NasType type = NasType::tr;
  QString nasUuid;
};

/// Converts one task-list reply. `previous` and `tmp` are the server's current list and runtime
/// record; untouched tasks of `previous` are shared with the result, never changed. Tasks of the
/// result that are new objects are not yet shared with anyone. Returns none, with the reason in
/// `error`, when the reply does not have the expected form.
std::optional<ListUpdate> convertTorrentList(simdjson::dom::element reply, const ListSource& source,
                                             const QList<TaskPtr>& previous, const TmpModel& tmp,
                                             QString* error);

/// Puts a converted list in place: the server's list in `tasksByNas`, and the record parts into
/// `nas.tmp` and into the `nasList` entry with the server's uuid.
void applyListUpdate(TaskCtlProvider& ctl, const NasModel& nas, ListUpdate update);

/// A list converted ahead, on the worker thread, for a reply that replaces the server's list
/// whole (a qBittorrent full update, a full Transmission list, an aria2 list). Its tasks are new
/// objects that nothing else holds until the interface takes them.
using PreparedList = std::shared_ptr<const ListUpdate>;

/// Worker side, any thread: converts `data` when it replaces the list whole. None for a reply
/// that merges into the previous list or does not convert: the interface converts those itself.
PreparedList prepareTorrentList(const ReplyData& data, const ListSource& source);

/// Handles one `torrentList` message of server `nas` on the interface thread. Drops it when it
/// has no data or edit mode is on (a dropped list is reloaded in full when edit mode ends).
/// Otherwise converts it, swaps the result in and rebuilds the shown list, which notifies.
/// A reply that does not convert goes to the debug log and changes nothing.
/// Returns true when the list was converted and the shown list rebuilt.
/// With `prepared` (from prepareTorrentList of the same data), only the swap and the rebuild run
/// here; the same rules apply. A list prepared as another kind than the server's (its kind was
/// edited while the list was on its way) is converted again as the server's kind.
bool updateTorrentList(TaskCtlProvider& ctl, const ReplyData& data, const NasModel& nas,
                       const PreparedList& prepared = {});

}  // namespace TorrentList
