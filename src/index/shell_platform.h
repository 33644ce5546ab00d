#pragma once
// The platform services screens call, as the singleton "Platform" of the module Morvik: the light
// haptic tick, the browser, the clipboard and the end of the process. main() hands in the real
// services, tests their fakes.

#include "platform/clipboard.h"
#include "platform/haptics.h"
#include "platform/process_exit.h"
#include "platform/url_launcher.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

struct ShellServices {
  UrlLauncher* urlLauncher = nullptr;
  ProcessExit* processExit = nullptr;
  /// None: the system clipboard.
  Clipboard* clipboard = nullptr;
};

class ShellPlatform : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Platform)
  QML_SINGLETON

 public:
  static ShellPlatform* instance();
  static ShellPlatform* create(QQmlEngine* engine, QJSEngine* js);
  /// Sets the services; call before the window is loaded.
  static void configure(ShellServices services);

  /// One light tick through the state object's haptics.
  Q_INVOKABLE void lightImpact();
  /// Opens an http or https address in the browser; any other address is refused.
  Q_INVOKABLE bool openUrl(const QString& url);
  /// The clipboard screens read and write.
  Clipboard& clipboard();
  /// Puts `text` on the clipboard with a light tick.
  Q_INVOKABLE void copyText(const QString& text);
  /// Ends the process with `code`.
  Q_INVOKABLE void exitProcess(int code = 0);

 private:
  ShellPlatform() = default;
  ShellServices services_;
};
