// Writes the stored preferences with which the program starts for live_window.sh: the legal
// notice accepted, task lists polled every second, and one server per daemon fixture of
// STATE_DIR (transmission, qbittorrent, aria2 as started by scripts/daemons/). Without STATE_DIR
// no server is stored (an empty window). The servers carry their credentials in clear, which the
// program moves into the credential store at its start, as it does for any such entry. The file
// is the one QSettings finds under XDG_CONFIG_HOME.
//
// Usage: live_window_prefs [STATE_DIR]
#include "data/taskctl.h"
#include "data_model/global_config.h"
#include "live_fixtures.h"
#include "model/nas_model.h"
#include "platform/settings_preferences.h"

#include <QCoreApplication>
#include <cstdio>

using LiveFixtures::server;

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("morvik"));
  QCoreApplication::setApplicationName(QStringLiteral("morvik"));
  if (argc > 2) {
    std::fprintf(stderr, "usage: live_window_prefs [STATE_DIR]\n");
    return 2;
  }
  SettingsPreferences prefs;
  prefs.setBoolean(PrefKey::agree, true);
  GlobalConfig config;
  config.refresh.duration = 1;
  prefs.setString(PrefKey::globalConf, config.toRawJson());
  QStringList servers;
  if (argc == 2) {
    const QString state = QString::fromLocal8Bit(argv[1]);
    servers = {
        server(state, "transmission", "7a0c5b9e-0001-11ef-8000-000000000001", NasType::tr,
               "Transmission")
            .toRawJson(),
        server(state, "qbittorrent", "7a0c5b9e-0002-11ef-8000-000000000002", NasType::qb,
               "qBittorrent")
            .toRawJson(),
        server(state, "aria2", "7a0c5b9e-0003-11ef-8000-000000000003", NasType::aria2, "aria2")
            .toRawJson()};
  }
  prefs.setStringList(PrefKey::nasList, servers);
  return 0;
}
