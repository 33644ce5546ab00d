#pragma once
// aria2's status texts ("active", "waiting", ...) as the common task status.

#include "model/torrent_status.h"

#include <string_view>

/// The status of an aria2 status text, by exact text; `unknown` for any other.
TorrentStatus aria2Status(std::string_view status);
