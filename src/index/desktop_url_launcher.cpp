/*
 * Forwards the URL to Qt; true means the request was accepted, not that a page loaded.
 */
#include "index/desktop_url_launcher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::openUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}
