#pragma once

#include "isolate/downloader_msg.h"
#include "isolate/worker_enums.h"

#include <QString>

namespace SimpleAction {
/// The refusal of an operation a client does not carry out: the server's title,
/// " can't do this action: ", the operation's name and ".".
DownloaderMsg refusal(const QString& serverTitle, MissionType type);
}  // namespace SimpleAction
