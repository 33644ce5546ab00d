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

/// The most text one feed may hand over, in UTF-8 bytes, entities expanded: twice the largest
/// body the loader takes, whose own text, in any encoding, is at most half again as long.
inline constexpr qint64 maxTextBytes = 32 * 1024 * 1024;
/// What entities may add to a feed: past the first `expansionThreshold` bytes read, no more than
/// `maxExpansion` times what the body holds. Feeds that declare entities use them for a few
/// characters each.
inline constexpr float maxExpansion = 4.0f;
inline constexpr qint64 expansionThreshold = 4 * 1024 * 1024;
/// The deepest nesting of elements read; feeds nest a few levels, their XHTML a few dozen.
inline constexpr int maxDepth = 256;
/// The most items one feed may hold. Feeds hold a few thousand at most; every item kept costs
/// a few hundred bytes even when it is empty.
inline constexpr int maxItems = 20'000;
/// The most attributes the start tags of one feed may carry in all, those the document type
/// gives them included: more than a body of written attributes can hold, while an element
/// given thousands by a declaration cannot repeat them without bound.
inline constexpr qint64 maxAttributes = 4 * 1024 * 1024;
/// The most names one feed may hold: distinct names of elements and attributes, the entities
/// and attributes its document type declares, and its references to entities outside it. Feeds
/// use a few dozen; the reader keeps each in a table of its own, at a cost that grows with
/// their number (and takes up each reference to an outside entity on its own).
inline constexpr qint64 maxNames = 10'000;
/// The longest single piece of markup (a start tag, a comment, a declaration): the reader takes
/// each piece whole, with all its attributes, before anything sees it. Text is not markup.
inline constexpr qint64 maxMarkupBytes = 1024 * 1024;

struct Failure {
  enum class Reason {
    /// Not a well-formed document (or not in an encoding known here), or no channel.
    unreadable,
    /// More than maxTextBytes of text, or entities that expand past maxExpansion.
    tooMuchText,
    /// Elements nested deeper than maxDepth.
    tooDeep,
    /// More than maxItems items.
    tooManyItems,
    /// Markup past maxAttributes, maxNames or maxMarkupBytes.
    tooMuchMarkup,
  };
  Reason reason = Reason::unreadable;
  /// "channel not found" for a well-formed document without a channel; otherwise the XML
  /// reader's error (or the refusal) with its line and column.
  QString message;
};

using Result = std::variant<QList<RssItem>, Failure>;

/// Parses a whole reply body; the encoding is taken from its byte order mark or its XML
/// declaration (UTF-8 when none). Nothing outside the body is ever read: a document type or
/// entity declared outside it is taken as empty.
Result parse(const QByteArray& body);

}  // namespace RssParser
