#pragma once
// Words whose reading differs from the first reading of each of their characters.

#include <QList>
#include <QString>
#include <QStringList>

namespace PinyinWords {

struct Word {
  QString text;
  /// One reading per character of `text`.
  QStringList readings;
};

/// Longest words first, so that the first match at a position is the longest one.
const QList<Word>& words();

}  // namespace PinyinWords
