/*
 * Equips a QML engine with network managers that cache on disk and neither follow redirects from
 * https down to http nor keep cookies. Each manager gets its own cache object, and all of them
 * point at the same folder.
 */
#include "index/network_image_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {

// 209,715,200 bytes. The product is computed as int, so from 2048 MiB on a factor must be qint64.
constexpr qint64 kCacheBytes = 200 * 1024 * 1024;

}  // namespace

QString NetworkImageFactory::cacheDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/images");
}

// Called from the engine's loader threads: it keeps no state of its own.
QNetworkAccessManager* NetworkImageFactory::create(QObject* parent) {
  auto* manager = new QNetworkAccessManager(parent);
  manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  manager->setCookieJar(nullptr);
  auto* cache = new QNetworkDiskCache(manager);
  cache->setCacheDirectory(cacheDirectory());
  cache->setMaximumCacheSize(kCacheBytes);
  manager->setCache(cache);
  return manager;
}

void setUpEngine(QQmlEngine& engine) {
  // The engine does not take ownership of the factory, so it is static to outlive this call.
  static NetworkImageFactory factory;
  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.setNetworkAccessManagerFactory(&factory);
}
