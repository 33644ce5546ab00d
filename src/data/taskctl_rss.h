#pragma once
// The feed sources ("rssList"), the loading of every enabled feed and the read marks of items.
// Everything runs in the interface thread; a feed body is parsed on a thread of the feeds' own
// and its items are appended in one step when the parse is done.

#include "data_model/rss.h"

#include <QString>

class TaskCtlProvider;

namespace RSS {

/// Bodies larger than this are refused while they stream.
inline constexpr qsizetype maxBodyBytes = 16 * 1024 * 1024;

/// Empties the item list and fetches every enabled source at once; each feed's items are
/// appended whole as its reply is parsed. Replies and parses of an earlier load are dropped.
/// Only http and https addresses are fetched. Failures are shown as red snack bars.
void loadRssItems(TaskCtlProvider& ctl);
/// Replaces the first source with the same id, or appends; notifies; stores.
void addRssSrv(TaskCtlProvider& ctl, const Rss& rss);
/// Removes every source with this id; notifies; stores.
void removeRssSrv(TaskCtlProvider& ctl, const Rss& rss);
/// Flips the enabled flag of the first source with this id; notifies; stores.
void changeRssEnable(TaskCtlProvider& ctl, const Rss& rss);
/// Writes "rssList".
void flushRssSrv(TaskCtlProvider& ctl);
/// Adds or removes one guid of the read marks; always notifies; nothing is stored.
void markRssItemAsRead(TaskCtlProvider& ctl, const QString& guid, bool read = true);

/// The error title of a source: "RSS REQUEST ERROR (title): ".
QString errorTitle(const Rss& rss);
/// Whether an address may be fetched or opened: http or https with a host.
bool isWebUrl(const QString& url);

}  // namespace RSS
