/*
 * Converts the alias list to and from JSON array text; a standard exception thrown while reading
 * becomes an error value, so callers need no try block of their own.
 */
#include "tracker_alias_clipboard.h"

namespace TrackerAliasClipboard {

QString exportText(const QList<TrackerAlias>& aliases) {
  QStringList texts;
  texts.reserve(aliases.size());
  for (const TrackerAlias& a : aliases) texts.append(a.toRawJson());
  return jsonio::joinArrayText(texts);
}

std::variant<QList<TrackerAlias>, ImportError> importText(const QString& text) {
  try {
    return jsonio::readArrayText(text, &TrackerAlias::fromJson);
  } catch (const std::exception& e) {
    return ImportError{QString::fromUtf8(e.what())};
  }
}

}  // namespace TrackerAliasClipboard
