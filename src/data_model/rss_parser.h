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

/// The most characters of text and attribute values one feed may expand to: twice the largest
/// body the loader takes. Entities can make a small document expand to far more.
inline constexpr qint64 maxTextChars = 32 * 1024 * 1024;
/// The deepest nesting of elements read; feeds nest a few levels, their XHTML a few dozen.
inline constexpr int maxDepth = 256;

struct Failure {
  enum class Reason {
    /// Not a well-formed document, or no channel.
    unreadable,
    /// It expands to more than maxTextChars; refused before its entities are expanded when
    /// they alone would pass it.
    tooMuchText,
    /// Elements nested deeper than maxDepth.
    tooDeep,
  };
  Reason reason = Reason::unreadable;
  /// "channel not found" for a well-formed document without a channel; otherwise the XML
  /// reader's error (or the refusal) with its line and column.
  QString message;
};

using Result = std::variant<QList<RssItem>, Failure>;

/// Parses a whole reply body; the encoding is taken from the XML declaration (UTF-8 when none).
Result parse(const QByteArray& body);

}  // namespace RssParser
