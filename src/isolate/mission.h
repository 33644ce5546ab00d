#pragma once
// Carrying out one operation requested by a `mission` message.

#include "isolate/downloader/downloader.h"
#include "isolate/worker_msg.h"
#include "model/nas_model.h"

namespace Mission {

/// Chooses the request by the operation and the kind of client, starts it and returns at once;
/// each answer goes to the request's reply port, when it has one, as its request completes.
/// Every operation is answered, its failures included. A qBittorrent taskDetail is answered four
/// times (taskDetail, taskTrackers, taskFiles, taskPeers). Kinds of answer that are not operations
/// are answered with a text.
void doMission(const MissionDataModel& request, Downloader& client, const NasModel& nas);

}  // namespace Mission
