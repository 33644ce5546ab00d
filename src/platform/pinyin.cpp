/*
 * Turns text into pinyin by walking it from left to right. At each position the word list is tried
 * first, and a match adds its readings and skips the whole word; otherwise the table is asked for
 * a single character.
 */
#include "platform/pinyin.h"

#include "platform/pinyin_table.h"
#include "platform/pinyin_words.h"

namespace Pinyin {

namespace {

/// The word of the fix list that starts at `pos`, if any.
const PinyinWords::Word* wordAt(const QString& text, qsizetype pos) {
  for (const PinyinWords::Word& w : PinyinWords::words()) {
    if (QStringView(text).mid(pos).startsWith(w.text)) return &w;
  }
  return nullptr;
}

/// The character (one or two UTF-16 units) at `pos`.
char32_t codePointAt(const QString& text, qsizetype pos, qsizetype* length) {
  const QChar c = text.at(pos);
  // A surrogate pair counts as one character; a lone surrogate is taken as a single unit, so the
  // walk still advances.
  if (c.isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate()) {
    *length = 2;
    return QChar::surrogateToUcs4(c, text.at(pos + 1));
  }
  *length = 1;
  return c.unicode();
}

}  // namespace

QStringList syllables(const QString& text) {
  QStringList out;
  qsizetype pos = 0;
  while (pos < text.size()) {
    if (const PinyinWords::Word* w = wordAt(text, pos)) {
      // For "藏青" this adds two readings and moves on by 2.
      out.append(w->readings);
      pos += w->text.size();
      continue;
    }
    qsizetype length = 1;
    const char* reading = PinyinTable::reading(codePointAt(text, pos, &length));
    out.append(*reading ? QString::fromUtf8(reading) : text.mid(pos, length));
    pos += length;
  }
  return out;
}

QString toPinyin(const QString& text) {
  return syllables(text).join(u' ');
}

}  // namespace Pinyin
