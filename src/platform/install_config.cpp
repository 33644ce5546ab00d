/*
 * Looks for the installation's settings in the user's configuration directory, then in /etc, and
 * parses the first file found as a JSON object. Trouble with the file goes to the debug log, and
 * the caller still gets a config.
 */
#include "platform/install_config.h"

#include "data_model/json_read.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QStringList InstallConfig::searchPaths() {
  return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/morvik/install.json"),
          QStringLiteral("/etc/morvik/install.json")};
}

InstallConfig InstallConfig::load() {
  for (const QString& path : searchPaths()) {
    // The first file that exists decides alone: if it is unreadable or malformed, the next path is
    // not tried.
    if (QFile::exists(path)) return loadFile(path);
  }
  return {};
}

InstallConfig InstallConfig::loadFile(const QString& path) {
  QFile file(path);
  // Declared outside the try block, so fields assigned before a JsonReadError keep their values.
  InstallConfig config;
  if (!file.open(QIODevice::ReadOnly)) {
    qCDebug(logInit) << "installation settings unreadable:" << path;
    return config;
  }
  try {
    const Json json = jsonio::parseObject(QString::fromUtf8(file.readAll()));
    config.tmdbApiKey = jsonio::optText(json, "tmdbApiKey");
    config.tmdbApiBase = jsonio::optText(json, "tmdbApiBase");
    config.tmdbImageBase = jsonio::optText(json, "tmdbImageBase");
  } catch (const JsonReadError& e) {
    // The key itself is never logged, only that the file could not be read.
    qCDebug(logInit) << "installation settings ignored:" << path << e.what();
  }
  return config;
}
