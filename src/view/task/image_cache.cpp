/*
 * Installs a factory whose network access managers keep what the QML engine loads in a
 * size-limited disk cache.
 */
#include "image_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QStandardPaths>

namespace {

// 209,715,200 bytes; the product still fits the int it is computed in.
constexpr qint64 kCacheBytes = 200 * 1024 * 1024;

// Called from the engine's loader threads: it keeps no state of its own.
class CachedImageNetworkFactory : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override {
    auto* manager = new QNetworkAccessManager(parent);
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/images"));
    cache->setMaximumCacheSize(kCacheBytes);
    manager->setCache(cache);
    return manager;
  }
};

}  // namespace

void installImageCache(QQmlEngine& engine) {
  // Static because the engine does not take ownership of the factory and may call it as long as it
  // lives.
  static CachedImageNetworkFactory factory;
  engine.setNetworkAccessManagerFactory(&factory);
}
