#pragma once
// A feed source, and a loaded feed item paired with its source.

#include "data_model/json_read.h"

#include <QString>
#include <QStringList>
#include <optional>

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

/// The "enclosure" of a feed item.
struct RssEnclosure {
  std::optional<QString> url;
  /// The "length" attribute; 0 when absent or not a decimal integer.
  qint64 length = 0;
  bool operator==(const RssEnclosure&) const = default;
};

/// One parsed feed item; each field comes from the item's element of the same name.
struct RssItem {
  std::optional<QString> title;
  /// HTML as the feed wrote it.
  std::optional<QString> description;
  std::optional<QString> link;
  QStringList categories;
  std::optional<QString> guid;
  /// The "pubDate" text as the feed wrote it.
  std::optional<QString> pubDate;
  std::optional<RssEnclosure> enclosure;
  bool operator==(const RssItem&) const = default;
};

struct RssItemN {
  QString rssId;
  RssItem item;
};
