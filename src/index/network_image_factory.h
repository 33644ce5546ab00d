#pragma once
// The network access of the window's images (movie posters in the match sheet, backdrops of the
// task cards): one disk cache shared by every image, so scrolling and redrawing do not fetch them
// again; no redirects to a less safe address, no cookies.

#include <QQmlNetworkAccessManagerFactory>

class NetworkImageFactory : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override;
  /// Where the images are cached: the user's cache folder, "images".
  static QString cacheDirectory();
};

/// Readies an engine for the window before the first view is loaded: the module's import path
/// and the image cache.
void setUpEngine(class QQmlEngine& engine);
