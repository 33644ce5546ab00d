#pragma once
// Task lists into the state object: the state update swaps a converted list in on the
// interface thread, and a conversion that fails changes nothing.

#include "data_model/torrentlist.h"
#include "isolate/downloader_msg.h"
#include "isolate/prepared_list.h"
#include "model/nas_model.h"

class TaskCtlProvider;

namespace TorrentList {

/// Puts a converted list in place: the server's list in `tasksByNas`, and the record parts into
/// `nas.tmp` and into the `nasList` entry with the server's uuid.
void applyListUpdate(TaskCtlProvider& ctl, const NasModel& nas, ListUpdate update);

/// Handles one `torrentList` message of server `nas` on the interface thread. Drops it when it
/// has no data or edit mode is on (a dropped list is reloaded in full when edit mode ends).
/// Otherwise converts it, swaps the result in and rebuilds the shown list, which notifies.
/// A reply that does not convert goes to the debug log and changes nothing.
/// Returns true when the list was converted and the shown list rebuilt.
/// With `prepared` (from prepareTorrentList of the same data), only the swap and the rebuild run
/// here; the same rules apply. A list prepared as another kind than the server's (its kind was
/// edited while the list was on its way) is converted again as the server's kind. A `prepared`
/// marked unchanged changes nothing and returns false.
bool updateTorrentList(TaskCtlProvider& ctl, const ReplyData& data, const NasModel& nas,
                       const PreparedList& prepared = {});

}  // namespace TorrentList
