#pragma once
// The qBittorrent login: a form post of the account to "/api/v2/auth/login".

#include "isolate/downloader_msg.h"

#include <functional>

class QBitTorrent;

namespace QbLogin {

/// The login's result, and whether a request went out (none does past the limit of failed
/// logins, for a refused URL or for a server of another kind).
using LoginDone = std::function<void(DownloaderMsg, bool sent)>;

void loginQb(QBitTorrent& qb, LoginDone done);

}  // namespace QbLogin
