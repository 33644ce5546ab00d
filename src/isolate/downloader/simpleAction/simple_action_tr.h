#pragma once

#include "isolate/downloader/downloader.h"

class Transmission;

namespace SimpleAction {
/// One operation as one RPC call: "ids" (when there are any) and, except for pauseAndStart, every
/// entry of the argument map in its order. Operations without a method are refused unsent.
void torrentSimpleActionWithTypeTr(Transmission& client, MissionType type, const Json& arguments,
                                   const Json& ids, Downloader::Done done);

/// The RPC method of an operation; none when Transmission does not carry it out.
std::optional<QString> trMethod(MissionType type, const Json& arguments);
}  // namespace SimpleAction
