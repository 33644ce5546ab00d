#pragma once
// The desktop's browser, through QDesktopServices.

#include "platform/url_launcher.h"

class DesktopUrlLauncher : public UrlLauncher {
 public:
  bool openUrl(const QUrl& url) override;
};
