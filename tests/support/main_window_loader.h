#pragma once
// Opens the program's window as main() does, over in-memory preferences and credentials.

#include "index/state_container.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <memory>

/// The preferences and credentials the state object of a loaded window uses.
struct WindowServices {
  MemoryPreferences prefs;
  MemoryCredentialStore creds;
};

/// Loads Main.qml; the engine holds the window as its only root object when loading succeeded.
/// `services` must outlive the state object, which lives until the process ends.
inline std::unique_ptr<QQmlApplicationEngine> loadMainWindow(WindowServices& services) {
  StateContainer::configure([&services] {
    TaskCtlServices s;
    s.preferences = &services.prefs;
    s.credentials = &services.creds;
    return s;
  });
  StateContainer::registerQmlSingleton();
  QQuickStyle::setStyle(QStringLiteral("Material"));
  auto engine = std::make_unique<QQmlApplicationEngine>();
  engine->addImportPath(QStringLiteral("qrc:/"));
  engine->load(QUrl(QStringLiteral("qrc:/Morvik/Main.qml")));
  return engine;
}
