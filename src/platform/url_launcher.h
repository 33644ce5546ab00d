#pragma once
// Opens a web address in the default browser.

#include <QUrl>

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  /// Opens `url`; false when it could not be handed to the browser.
  virtual bool openUrl(const QUrl& url) = 0;
};

/// Only web addresses are ever opened: a feed, a daemon or the clipboard can hand us any text.
inline bool isWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
