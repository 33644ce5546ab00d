#pragma once
// Fakes of the services the window calls: the browser, the end of the process, the haptic tick.

#include "platform/haptics.h"
#include "platform/process_exit.h"
#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

class RecordingUrlLauncher : public UrlLauncher {
 public:
  bool openUrl(const QUrl& url) override {
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};

class RecordingProcessExit : public ProcessExit {
 public:
  void exit(int code) override { codes.append(code); }
  QList<int> codes;
};

class CountingHaptics : public Haptics {
 public:
  void lightImpact() override { ++ticks; }
  int ticks = 0;
};
