#pragma once
// How much text the entities a document declares can add to it. The XML reader expands a run of
// references into one text token before anything sees it, so a document that uses one long
// entity many times must be measured from its declarations and references, before it is read.

#include <QByteArray>
#include <QString>
#include <QXmlStreamEntityDeclarations>

namespace XmlEntityGrowth {

/// An upper bound of the characters that the references to the declared internal entities
/// expand to, in the whole document `body` written in `encoding` (the declared one; empty for
/// none). References inside comments and character data are counted too. Stops counting once
/// the bound passes `limit` and then returns a value above it.
qint64 upperBound(const QByteArray& body, const QString& encoding,
                  const QXmlStreamEntityDeclarations& declarations, qint64 limit);

}  // namespace XmlEntityGrowth
