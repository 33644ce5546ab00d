#pragma once
// Opens the program's window as main() does, over in-memory preferences and credentials and
// fakes of the browser, the end of the process, the clipboard and the haptic tick.

#include "fake_clipboard.h"
#include "index/app_fonts.h"
#include "index/network_image_factory.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "shell_fakes.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <memory>

/// The services the state object of a loaded window uses.
struct WindowServices {
  WindowServices() { prefs.values.insert(QStringLiteral("agree"), true); }
  MemoryPreferences prefs;
  MemoryCredentialStore creds;
  RecordingUrlLauncher browser;
  RecordingProcessExit processExit;
  CountingHaptics haptics;
  FakeClipboard clipboard;
};

/// Loads Morvik.qml, the root view; the engine holds the window as its only root object when
/// loading succeeded. `services` must outlive the state object, which lives until the process
/// ends. Unless a test removes it, "agree" is stored, so the legal notice stays away.
inline std::unique_ptr<QQmlApplicationEngine> loadMainWindow(WindowServices& services) {
  StateContainer::configure([&services] {
    TaskCtlServices s;
    s.preferences = &services.prefs;
    s.credentials = &services.creds;
    return s;
  });
  StateContainer::registerQmlSingleton();
  ShellPlatform::configure({&services.browser, &services.processExit, &services.clipboard});
  loadAppFonts();
  static const bool styled = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return true;
  }();
  Q_UNUSED(styled);
  auto engine = std::make_unique<QQmlApplicationEngine>();
  setUpEngine(*engine);
  engine->load(QUrl(QStringLiteral("qrc:/Morvik/Morvik.qml")));
  StateContainer::instance()->haptics = &services.haptics;
  return engine;
}
