#pragma once
// The tracker-alias list as clipboard text: the export, and the import that takes all entries or
// none.

#include "data_model/tracker_alias.h"

#include <QList>
#include <QString>
#include <variant>

namespace TrackerAliasClipboard {

/// "[", each entry's compact JSON joined by ", ", "]": the text stored under "trackerAlias".
QString exportText(const QList<TrackerAlias>& aliases);

/// Why an import text was refused: the decoder's own description.
struct ImportError {
  QString description;
};

/// Every entry of a JSON list of objects holding text under "tracker" and "alias" (other keys are
/// ignored), in list order; an error when any element does not convert or the text is no list.
std::variant<QList<TrackerAlias>, ImportError> importText(const QString& text);

}  // namespace TrackerAliasClipboard
