#pragma once

#include "isolate/downloader/downloader.h"

class Aria2;

namespace Login {
/// Sets up the HTTP client and calls "aria2.getVersion" with the id "login"; success gives
/// "login success" and sets the client up again.
void loginAria2(Aria2& client, Downloader::Done done);
}  // namespace Login
