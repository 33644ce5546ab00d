#pragma once
// What a failed login says, wherever its result is shown: the server editor's test and the
// server's tile in the drawer say it alike. Each kind refuses an account in its own way
// (Transmission answers 401, qBittorrent "Fails.", aria2 400 "Unauthorized"); a refusal is said
// in the program's words, any other failure as the client put it.

#include "generated/l10n.h"
#include "isolate/downloader_msg.h"
#include "model/nas_type.h"

#include <QString>
#include <optional>

namespace LoginFailure {

/// The text of a failed login in the language of `texts`; none when the login succeeded.
std::optional<QString> text(const DownloaderMsg& result, NasType type, const S& texts);

}  // namespace LoginFailure
