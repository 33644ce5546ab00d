#pragma once
// The server record of the earlier storage layout, read once to migrate old preferences.

#include "data_model/json_read.h"

#include <QString>

struct Conf {
  qint64 id = 0;
  qint64 downloader = 0;
  QString title;
  QString url;
  QString username;
  QString password;
  bool ignoreSSLCheck = false;

  Json toMap() const;
  QString toJson() const;
  static Conf fromMap(const Json& json);
};
