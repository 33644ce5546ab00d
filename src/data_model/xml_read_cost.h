#pragma once
// What Qt's XML reader (QXmlStreamReader, Qt 6.4) spends on a document, in machine
// instructions, for each thing whose cost does not follow from the document's length alone.
// Each figure is the most that callgrind counted for a feed read by RssParser (with the scans
// ahead of the reader), rounded up; plain characters of text and markup cost about 95 each,
// which the limit of a body bounds.

#include <QtGlobal>

namespace XmlReadCost {

/// Each token the reader hands over: a start or end tag, a run of text, a comment.
inline constexpr qint64 token = 2'200;
/// Each attribute of a start tag, written or defaulted by a declaration.
inline constexpr qint64 attribute = 2'000;
/// Each reference to an entity or a character the reader resolves (HTML's named entities,
/// which the parser resolves itself, cost the most).
inline constexpr qint64 reference = 2'500;
/// The reader compares every attribute of a start tag with each one before it.
inline constexpr qint64 attributeComparison = 50;
/// At every start tag the reader looks at every attribute that the document type declares,
/// for any element.
inline constexpr qint64 declaredAttributeCheck = 13;
/// The reader finds the namespace of a start tag and of each prefixed attribute by walking all
/// the namespace declarations in scope.
inline constexpr qint64 namespaceCheck = 16;
/// Each character that an entity reference makes the reader read, markup included.
inline constexpr qint64 expandedChar = 120;
/// Each character of the internal subset, parameter entities expanded: declarations cost
/// the reader more than content does.
inline constexpr qint64 subsetChar = 500;
/// The reader compares every attribute the document type declares with each one declared
/// before it.
inline constexpr qint64 declaredAttributeComparison = 70;

/// A start tag with `attributes` attributes, its namespace declarations among them (`prefixed`
/// of them with a prefix), in a document that declares `declared` attributes, with `namespaces`
/// namespace declarations in scope.
constexpr qint64 startTag(qint64 attributes, qint64 prefixed, qint64 declared, qint64 namespaces) {
  return attributes * attribute + attributes * (attributes - 1) / 2 * attributeComparison +
         declared * declaredAttributeCheck + (1 + prefixed) * namespaces * namespaceCheck;
}

}  // namespace XmlReadCost
