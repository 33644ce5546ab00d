#include "isolate/downloader/login/login_failure.h"

namespace LoginFailure {

std::optional<QString> text(const DownloaderMsg& result, NasType type, const S& texts) {
  if (!result.err || result.err->isEmpty()) return std::nullopt;
  // qBittorrent answers a refused account with its own word for it, and status 200.
  if (type == NasType::qb && *result.err == QLatin1String("Fails.")) return texts.qbLoginRefused();
  const int status = result.statusCode.value_or(0);
  if (status >= 400 && status <= 409) {
    return texts.authFailed(type == NasType::aria2 ? QStringLiteral("TOKEN")
                                                   : QStringLiteral("PASSWORD"));
  }
  return *result.err;
}

}  // namespace LoginFailure
