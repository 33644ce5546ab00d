/*
 * Sets up the process, hands the services to the QML side, loads the root QML document and runs
 * the event loop until exit.
 */
#include "index/app_fonts.h"
#include "index/desktop_url_launcher.h"
#include "index/network_image_factory.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "platform/keychain_credential_store.h"
#include "platform/memory.h"
#include "platform/settings_preferences.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

int main(int argc, char* argv[]) {
  tuneAllocator();
  limitTextureAtlas();
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("morvik"));
  QApplication::setApplicationName(QStringLiteral("morvik"));
  QQuickStyle::setStyle(QStringLiteral("Material"));

  // Static storage lets the captureless lambda below name these objects, and keeps the pointers it
  // hands out valid after the call.
  static SettingsPreferences preferences;
  static KeychainCredentialStore credentials;
  StateContainer::configure([] {
    TaskCtlServices services;
    services.preferences = &preferences;
    services.credentials = &credentials;
    services.install = InstallConfig::load();
    return services;
  });
  StateContainer::registerQmlSingleton();
  static DesktopUrlLauncher browser;
  static AppProcessExit processExit;
  ShellPlatform::configure({&browser, &processExit});
  loadAppFonts();

  // Declared after app, so the engine and its QML objects are destroyed before the application
  // object.
  QQmlApplicationEngine engine;
  setUpEngine(engine);
  // load() can fail before exec() starts, when exit() would have no effect; the queued call waits
  // for the event loop.
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
      [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  engine.load(QUrl(QStringLiteral("qrc:/Morvik/Morvik.qml")));
  return app.exec();
}
