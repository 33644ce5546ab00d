#pragma once
// How a worker makes the protocol client for its server.

#include "isolate/downloader/downloader.h"

#include <functional>
#include <memory>

/// Makes the client for a server's kind, in the worker's thread; none for an unknown kind. Empty
/// means Downloader::setType.
using ClientFactory = std::function<std::unique_ptr<Downloader>(const NasModel&)>;
