#pragma once
// Chinese to pinyin with tone marks: the words of pinyin_words.cpp first, then one character at
// a time from the generated table.

#include <QString>
#include <QStringList>

namespace Pinyin {

/// One entry per character of `text`, in order: the reading of a Chinese character, or the
/// character itself when it is not one (or has no reading).
QStringList syllables(const QString& text);

/// The entries of syllables() joined by one blank: "绿沈" gives "lǜ chén", "DEFAULT" gives
/// "D E F A U L T".
QString toPinyin(const QString& text);

}  // namespace Pinyin
