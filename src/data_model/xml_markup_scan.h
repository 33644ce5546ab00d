#pragma once
// What a document's markup will make the XML reader do inside single steps, read from its
// characters before the reader sees them. The reader parses a whole start tag in one step,
// comparing each attribute with those before it; the whole internal subset, with the parameter
// entities it references, in another, comparing each declared attribute with those before it;
// and a whole run of text with its references in a third. Every scan reads each character it is
// given once (a parameter entity's replacement text once, however often it is referenced).

#include <QStringView>

namespace XmlMarkupScan {

struct Markup {
  /// The most attributes one start tag writes (counted by their "=").
  qint64 widestTag = 0;
  /// The references ("&") in character data and attribute values, and the parameter-entity
  /// references ("%") of the internal subset, each use of a parameter entity with the
  /// references inside it.
  qint64 references = 0;
  /// The characters of the internal subset, each reference to a parameter entity declared in
  /// it replaced by its text.
  qint64 subsetChars = 0;
  /// An upper bound of the attributes that the subset's ATTLIST declarations define, parameter
  /// entities expanded: each definition ends in "#REQUIRED", "#IMPLIED" or a quoted default,
  /// and every one of these counts, also a quoted entity value.
  qint64 declaredAttributes = 0;
};

/// Scans a whole document. The subset is scanned until it passes `subsetLimit` characters; the
/// counts then stand above the limit.
Markup document(QStringView text, qint64 subsetLimit);

/// Scans content without a document type: the replacement text of an entity.
Markup content(QStringView text);

}  // namespace XmlMarkupScan
