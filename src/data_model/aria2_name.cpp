#include "data_model/aria2_name.h"

#include <QUrl>

QString aria2FileName(const QString& path, const QString& uri) {
  if (!path.isEmpty()) return path.mid(path.lastIndexOf(u'/') + 1);
  const QUrl url(uri);
  if (!url.isValid()) return uri;
  const QString segment = url.fileName();
  // The address as it reads, without a password it may carry.
  return segment.isEmpty() ? url.toDisplayString() : segment;
}
