#pragma once
// XML text as the scans that run ahead of the XML reader read it: the characters of a body,
// decoded as the reader decodes them, and the names in them.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace XmlText {

/// The characters of `body`, written in `encoding` (the declared one; empty for none).
QString decoded(const QByteArray& body, const QString& encoding);

/// Whether `c` may stand in a name. Every character the reader takes in a name does, so a scan
/// finds every reference the reader finds (and perhaps more).
inline bool isNameChar(QChar c) {
  if (c.unicode() >= 0x80) return !c.isSpace();
  return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':';
}

/// The end of the name that starts at `i`: the first position, up to `limit`, whose character
/// may not stand in a name. "&", "%" and ";" end every name, so a scan that reads the name
/// after each reference mark reads each character once.
inline qsizetype nameEnd(QStringView t, qsizetype i, qsizetype limit) {
  limit = std::min(limit, t.size());
  while (i < limit && isNameChar(t[i])) ++i;
  return i;
}

/// The position of the first `c` at or after `from` in `t`, or -1. Qt's own search costs some
/// eighty instructions a call before it reads a character, which the scans, finding the next
/// mark a few characters on again and again, would spend millions of times.
inline qsizetype find(QStringView t, QChar c, qsizetype from) {
  if (from >= t.size()) return -1;
  const QChar* at = std::find(t.begin() + from, t.end(), c);
  return at == t.end() ? -1 : at - t.begin();
}

/// The position of the first `s` at or after `from` in `t`, or -1.
inline qsizetype find(QStringView t, QStringView s, qsizetype from) {
  for (qsizetype at = find(t, s.front(), from); at >= 0; at = find(t, s.front(), at + 1)) {
    if (t.sliced(at).startsWith(s)) return at;
  }
  return -1;
}

}  // namespace XmlText
