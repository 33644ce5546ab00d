/*
 * Builds new lists and leaves the caller's untouched; a set serves the lookups and a list keeps
 * the order.
 */
#include "widget/tag_lists.h"

#include <QSet>

namespace TagLists {

QStringList typed(const QString& text) {
  QStringList pieces;
  for (const QString& piece : text.split(u',')) {
    const QString tag = piece.trimmed();
    if (!tag.isEmpty()) pieces.append(tag);
  }
  // Duplicates are sought after trimming, so "a, b,, a" gives a and b.
  return distinct(pieces);
}

QStringList distinct(const QStringList& list) {
  QStringList out;
  QSet<QString> seen;
  for (const QString& tag : list) {
    if (seen.contains(tag)) continue;
    seen.insert(tag);
    out.append(tag);
  }
  return out;
}

// Taken by value, so the edits below work on a copy.
QStringList toggled(QStringList selected, const QString& tag) {
  const qsizetype at = selected.indexOf(tag);
  if (at >= 0) {
    selected.removeAt(at);
  } else {
    selected.append(tag);
  }
  return selected;
}

}  // namespace TagLists
