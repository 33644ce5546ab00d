#pragma once
// A feed source, and a loaded feed item paired with its source.

#include "data_model/json_read.h"

#include <QString>

struct Rss {
  QString id;
  QString title;
  QString url;
  QString reminder;
  bool enabled = true;

  Json toJson() const;
  QString toRawJson() const;
  static Rss fromJson(const Json& json);
  bool operator==(const Rss&) const = default;
};

/// One parsed feed item.
struct RssItem {
  QString guid;
  QString title;
  QString link;
  bool operator==(const RssItem&) const = default;
};

struct RssItemN {
  QString rssId;
  RssItem item;
};
