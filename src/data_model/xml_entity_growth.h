#pragma once
// How much the entities a document declares can add to it. The XML reader expands a run of
// references into one text token before anything sees it, so a document that uses one long
// entity many times must be measured from its declarations and references, before it is read.

#include <QString>
#include <QStringView>
#include <QXmlStreamEntityDeclarations>

namespace XmlEntityGrowth {

struct Growth {
  /// The characters, markup and text, that the references to the declared internal entities
  /// expand to.
  qint64 chars = 0;
  /// The references inside those expansions, each time one is expanded: the reader reads
  /// them again with every use.
  qint64 references = 0;
};

/// An upper bound of what the references to the declared internal entities in the whole
/// document `text` expand to. References inside comments and character data are counted too.
/// Stops counting once the characters pass `limit` and then returns more than it.
Growth upperBound(QStringView text, const QXmlStreamEntityDeclarations& declarations, qint64 limit);

}  // namespace XmlEntityGrowth
