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

/// The most characters of text and attribute values one feed may expand to, with the markup
/// its entities expand to: twice the largest body the loader takes. Entities can make a small
/// document expand to far more.
inline constexpr qint64 maxTextChars = 32 * 1024 * 1024;
/// The deepest nesting of elements read; feeds nest a few levels, their XHTML a few dozen.
inline constexpr int maxDepth = 256;
/// The most items one feed may hold. Feeds hold a few thousand at most; every item kept costs
/// a few hundred bytes even when it is empty.
inline constexpr int maxItems = 20'000;
/// The most attributes one start tag may have. Feeds have a handful per element; the reader
/// compares each with those before it, all within one step.
inline constexpr int maxAttributes = 256;
/// The most attributes the document type may declare. Feeds declare none or a few; the reader
/// compares each with those declared before it, and looks at all of them at every start tag.
inline constexpr qint64 maxDeclaredAttributes = 1'024;
/// The most characters of the internal subset, parameter entities expanded. Feeds that have one
/// declare a few entities in it; the reader reads all of it within one step.
inline constexpr qint64 maxSubsetChars = 1024 * 1024;
/// What reading one feed may cost the XML reader beyond its plain characters, in machine
/// instructions (see XmlReadCost): with the characters of the largest body, about as long as the
/// largest ordinary feed takes, half a second here. A feed of 3,000 items with HTML descriptions
/// costs a quarter of it, 16 MiB of such items nine tenths.
inline constexpr qint64 maxReaderCost = 2'000'000'000;

struct Failure {
  enum class Reason {
    /// Not a well-formed document, or no channel.
    unreadable,
    /// It expands to more than maxTextChars; refused before its entities are expanded when
    /// they alone would pass it.
    tooMuchText,
    /// Elements nested deeper than maxDepth.
    tooDeep,
    /// More than maxItems items.
    tooManyItems,
    /// Markup past maxAttributes, maxDeclaredAttributes, maxSubsetChars or maxReaderCost;
    /// refused before the reader reads it when a scan of the body finds it.
    tooMuchMarkup,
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
