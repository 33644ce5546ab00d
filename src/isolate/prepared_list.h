#pragma once
// Whole task lists converted on the worker thread, so that the interface only swaps them in.

#include "data_model/torrentlist.h"
#include "isolate/downloader_msg.h"

#include <memory>

namespace TorrentList {

/// A list converted ahead, on the worker thread, for a reply that replaces the server's list
/// whole (a qBittorrent full update, a full Transmission list, an aria2 list) or that names
/// many tasks (Transmission's recently active torrents after a daemon restart, merged into the
/// server's list on the interface thread). Its tasks are new objects that nothing else holds
/// until the interface takes them, or records the worker sent before that read the same.
using PreparedList = std::shared_ptr<const ListUpdate>;

class SentList;

/// Worker side, any thread: converts `data` when it replaces the list whole or names many
/// Transmission tasks. None for any other reply, or one that does not convert: the interface
/// converts those itself. With `kept`, a whole list shares the records of the whole list it
/// converted before wherever they read the same (SentList::share).
PreparedList prepareTorrentList(const ReplyData& data, const ListSource& source,
                                SentList* kept = nullptr);

/// A list reply as the worker sends it on: with the list converted ahead, the reply travels
/// without the members the list carries (so the whole reply's document, read in place in the
/// worker's parser, is dropped there and never copied); otherwise as it came.
struct PreparedReply {
  ReplyData data;
  PreparedList list;
};

/// Worker side, any thread: prepareTorrentList, and the reply to send beside the list.
PreparedReply prepareReply(const ReplyData& data, const ListSource& source,
                           SentList* kept = nullptr);

/// Whether `reply` changes the server's list in place rather than replacing it (Transmission's
/// recently active torrents, a qBittorrent increment).
bool mergesIntoList(const ReplyDocument& reply, NasType kind);
/// The reply to send beside a list converted ahead: without the members the list carries.
ReplyData withoutList(const ReplyDocument& reply, NasType kind);

}  // namespace TorrentList
