/*
 * Passes calls from QML on to whichever platform services were configured. Haptics come from the
 * state object instead, and each missing service has a fallback: no tick, a refused address, the
 * system clipboard, or no exit.
 */
#include "index/shell_platform.h"

#include "index/state_container.h"
#include "index/system_clipboard.h"
#include "platform/log.h"

#include <QJSEngine>

ShellPlatform* ShellPlatform::instance() {
  static auto* platform = new ShellPlatform;
  return platform;
}

ShellPlatform* ShellPlatform::create(QQmlEngine*, QJSEngine*) {
  ShellPlatform* p = instance();
  // The instance is shared with C++ callers, so the engine must not delete it.
  QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
  return p;
}

void ShellPlatform::configure(ShellServices services) {
  // Replaces the whole set: a service left out of a later call becomes null again.
  instance()->services_ = services;
}

void ShellPlatform::lightImpact() {
  if (Haptics* h = StateContainer::instance()->haptics) h->lightImpact();
}

bool ShellPlatform::openUrl(const QString& text) {
  // A feed's link may come with blanks around it: they are no part of the address.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!isWebUrl(url) || !services_.urlLauncher) {
    qCWarning(logState) << "not opened: not a web address";
    return false;
  }
  return services_.urlLauncher->openUrl(url);
}

Clipboard& ShellPlatform::clipboard() {
  // Made on the first call and kept, so the returned reference stays valid between calls.
  static SystemClipboard system;
  return services_.clipboard ? *services_.clipboard : system;
}

void ShellPlatform::copyText(const QString& text) {
  lightImpact();
  clipboard().setText(text);
}

void ShellPlatform::exitProcess(int code) {
  if (services_.processExit) services_.processExit->exit(code);
}
