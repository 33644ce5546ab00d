#pragma once
// Reads an RSS 2.0 document: the first "channel" element is the feed and its "item" children
// are the items, in document order. Elements are matched by their written name, so prefixed
// elements such as "media:title" never stand in for an item's own fields.

#include "data_model/rss.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

namespace RssParser {

struct Failure {
  /// "channel not found" for a well-formed document without a channel; otherwise the XML
  /// reader's error with its line and column.
  QString message;
};

using Result = std::variant<QList<RssItem>, Failure>;

/// Parses a whole reply body; the encoding is taken from the XML declaration (UTF-8 when none).
Result parse(const QByteArray& body);

}  // namespace RssParser
