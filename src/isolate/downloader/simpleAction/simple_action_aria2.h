#pragma once

#include "isolate/downloader/downloader.h"

class Aria2;

namespace SimpleAction {
/// One operation: a batch of one call per gid, or one call built from the argument map; other
/// operations are refused unsent.
void torrentSimpleActionWithTypeAria2(Aria2& client, MissionType type, const Json& arguments,
                                      const Json& ids, Downloader::Done done);
}  // namespace SimpleAction
