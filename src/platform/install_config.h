#pragma once
// Settings of the installation, kept outside the stored preferences and the program:
// the movie-database API key and base addresses.
//
// Read from the first file that exists of $XDG_CONFIG_HOME/morvik/install.json (or
// ~/.config/morvik/install.json) and /etc/morvik/install.json:
//   {"tmdbApiKey": "...", "tmdbApiBase": "https://...", "tmdbImageBase": "https://..."}
// No file is normal: the key is then empty.

#include <QString>
#include <QStringList>

struct InstallConfig {
  QString tmdbApiKey;
  QString tmdbApiBase;
  QString tmdbImageBase;

  static QStringList searchPaths();
  static InstallConfig load();
  static InstallConfig loadFile(const QString& path);
};
