#pragma once
// The part of the HTTP set-up that all three kinds of client share: the URL checks and the base
// options (base URL, time-out, "Referer").

#include "data_model/global_config.h"
#include "isolate/downloader/makeDio/http_client.h"
#include "model/nas_model.h"

#include <QString>

namespace MakeDio {

/// The refusal text for a server URL that cannot serve as a base URL, or the empty text.
QString checkUrl(const QString& url);

/// Base URL as configured, time-out `HttpConf.timeout` seconds, "Referer" the URL.
HttpOptions baseOptions(const NasModel& nas, const GlobalConfig& config);

/// Checks the URL and, when it passes, gives `client` (made when absent) the base options plus
/// `extraHeaders`. Returns the refusal text, or the empty text on success.
QString setUp(std::unique_ptr<HttpClient>& client, const NasModel& nas, const GlobalConfig& config,
              const HttpHeaders& extraHeaders);

}  // namespace MakeDio
