#pragma once
// A command on qBittorrent tasks or on the server's settings: one form post.

#include "isolate/downloader/downloader.h"
#include "isolate/downloader/simpleAction/qb_action_path.h"

#include <optional>

class QBitTorrent;

namespace SimpleAction {

/// The form of an operation: the id field holding the hashes joined by "|" when there are any,
/// then, except for pauseAndStart, every entry of `arguments` in its order (an entry named like
/// the id field replaces it). None for toggleSpeedLimitsMode, which is posted without a body.
/// The names and fields that `version` wants: an add's "paused" is sent as "stopped" from
/// qBittorrent 5, and share limits carry inactiveSeedingTimeLimit (-2, the global limit, unless
/// the arguments give it) from 4.6.
std::optional<Json> qbActionForm(MissionType type, const QbActionPath& path, const Json& arguments,
                                 const Json& ids, const QbApiVersion& version = {});

void torrentSimpleActionWithTypeQb(QBitTorrent& qb, MissionType type, const Json& arguments,
                                   const Json& ids, Downloader::Done done);

}  // namespace SimpleAction
