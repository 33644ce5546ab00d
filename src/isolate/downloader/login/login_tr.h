#pragma once

#include "isolate/downloader/downloader.h"

class Transmission;

namespace Login {
/// Sets up the HTTP client and calls "session-get"; success gives "login success" and sets the
/// client up again so its headers carry the session id just learnt.
void loginTr(Transmission& client, Downloader::Done done);
}  // namespace Login
