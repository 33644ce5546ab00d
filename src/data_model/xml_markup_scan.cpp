#include "data_model/xml_markup_scan.h"

#include "data_model/xml_text.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>

namespace XmlMarkupScan {
namespace {

/// Parameter entities that refer to ones that refer to ... this deep count as unbounded.
constexpr int maxNesting = 32;
/// Counts stop growing here, far above any bound, so that the sums of many uses never overflow.
constexpr qint64 saturation = qint64(1) << 50;

qint64 plus(qint64 a, qint64 b) {
  return std::min(a + b, saturation);
}

bool startsAt(QStringView t, qsizetype i, QStringView s) {
  return t.sliced(i).startsWith(s);
}

/// The position just past the next `end` at or after `i`, or the end of `t`.
qsizetype past(QStringView t, qsizetype i, QStringView end) {
  const qsizetype at = XmlText::find(t, end, i);
  return at < 0 ? t.size() : at + end.size();
}

qint64 ampersands(QStringView t) {
  return std::count(t.begin(), t.end(), QChar(u'&'));
}

/// What one use of a parameter entity adds to the subset.
struct Expansion {
  qint64 chars = 0;
  qint64 references = 0;
  qint64 declaredAttributes = 0;
  /// Whether every parameter entity it refers to was declared when it was read: the reader
  /// skips an undeclared one, so a later use, once it is declared, may hold more.
  bool complete = true;

  void add(const Expansion& e) {
    chars = plus(chars, e.chars);
    references = plus(references, e.references);
    declaredAttributes = plus(declaredAttributes, e.declaredAttributes);
    complete = complete && e.complete;
  }
};

/// The value of the hexadecimal or decimal digit `c`, or -1.
int digitValue(QChar c, bool hex) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  const char16_t l = u | 0x20;
  return hex && l >= u'a' && l <= u'f' ? 10 + (l - u'a') : -1;
}

/// The text of an entity value as the reader keeps it: its character references replaced by
/// their characters (references to entities stay).
QString withCharacters(QStringView literal) {
  QString out;
  out.reserve(literal.size());
  qsizetype i = 0;
  while (i < literal.size()) {
    const bool hex = startsAt(literal, i, u"&#x");
    const qsizetype digits = i + (hex ? 3 : 2);
    qsizetype j = digits;
    char32_t code = 0;
    if (hex || startsAt(literal, i, u"&#")) {
      for (; j < literal.size() && code <= 0x10FFFF; ++j) {
        const int d = digitValue(literal[j], hex);
        if (d < 0) break;
        code = code * (hex ? 16 : 10) + char32_t(d);
      }
    }
    if (j == digits || j >= literal.size() || literal[j] != u';' || code > 0x10FFFF) {
      // Not a character reference (the reader refuses the value): the "&" stands for itself.
      out.append(literal[i++]);
      continue;
    }
    out.append(QString::fromUcs4(&code, 1));
    i = j + 1;
  }
  return out;
}

class Scanner {
 public:
  explicit Scanner(qint64 subsetLimit) : subsetLimit_(subsetLimit) {}

  Markup markup;

  /// Scans content from its start; with `document`, a document type declaration in it too.
  void content(QStringView t, bool document) {
    qsizetype i = 0;
    while (i < t.size() && !stopped_) {
      const qsizetype lt = XmlText::find(t, u'<', i);
      const qsizetype end = lt < 0 ? t.size() : lt;
      markup.references = plus(markup.references, ampersands(t.sliced(i, end - i)));
      if (lt < 0) return;
      i = markupAt(t, lt, document);
    }
  }

 private:
  /// Reads the markup that starts with the "<" at `i`; returns the position after it.
  qsizetype markupAt(QStringView t, qsizetype i, bool document) {
    const QChar next = i + 1 < t.size() ? t[i + 1] : QChar();
    if (next == u'?') return past(t, i + 2, u"?>");
    if (next == u'/') return past(t, i + 2, u">");
    if (next != u'!') return startTag(t, i + 1);
    if (startsAt(t, i, u"<!--")) return past(t, i + 4, u"-->");
    if (startsAt(t, i, u"<![CDATA[")) return past(t, i + 9, u"]]>");
    if (document && startsAt(t, i, u"<!DOCTYPE")) return doctype(t, i + 9);
    return past(t, i + 2, u">");
  }

  /// Counts the attributes and the references of a start tag whose name starts at `i`.
  qsizetype startTag(QStringView t, qsizetype i) {
    qint64 attributes = 0;
    for (; i < t.size(); ++i) {
      const QChar c = t[i];
      if (c == u'>') {
        ++i;
        break;
      }
      // Not well-formed: the reader stops here, before it compares the attributes.
      if (c == u'<') break;
      if (c == u'=') {
        ++attributes;
      } else if (c == u'"' || c == u'\'') {
        const qsizetype close = XmlText::find(t, c, i + 1);
        const qsizetype end = close < 0 ? t.size() : close;
        markup.references = plus(markup.references, ampersands(t.sliced(i + 1, end - i - 1)));
        i = end;
      }
    }
    markup.widestTag = std::max(markup.widestTag, attributes);
    return i;
  }

  /// Reads a document type declaration from after its keyword; returns the position after it.
  qsizetype doctype(QStringView t, qsizetype i) {
    while (i < t.size()) {
      const QChar c = t[i];
      if (c == u'>') return i + 1;
      if (c == u'"' || c == u'\'') {
        i = past(t, i + 1, QStringView(&c, 1));
      } else if (c == u'[') {
        ++i;
        const qsizetype from = i;
        Expansion subset = declarations(t, i, true, 0);
        subset.chars = plus(subset.chars, i - from);
        markup.subsetChars = plus(markup.subsetChars, subset.chars);
        markup.references = plus(markup.references, subset.references);
        markup.declaredAttributes = plus(markup.declaredAttributes, subset.declaredAttributes);
        if (markup.subsetChars > subsetLimit_) {
          stopped_ = true;
          return t.size();
        }
        // At the "]" that closes the subset.
        ++i;
      } else {
        ++i;
      }
    }
    return i;
  }

  /// Reads declarations from `i`: to the "]" that closes the subset when `top`, else to the end
  /// of `t`, the text of a parameter entity. Returns what they hold; the characters of `t`
  /// itself are the caller's to count. Stops once what it read passes the subset's limit, at
  /// every level: parameter entities that cannot be kept once counted (see Expansion) are read
  /// again at each use, and would otherwise multiply the reading.
  Expansion declarations(QStringView t, qsizetype& i, bool top, int depth) {
    Expansion e;
    const qsizetype from = i;
    while (i < t.size() && plus(i - from, e.chars) <= subsetLimit_) {
      const QChar c = t[i];
      if (c == u']' && top) break;
      if (c == u'"' || c == u'\'') {
        // A quoted default (or system literal) of a declaration.
        i = past(t, i + 1, QStringView(&c, 1));
        e.declaredAttributes = plus(e.declaredAttributes, 1);
      } else if (c == u'<' && startsAt(t, i, u"<!--")) {
        i = past(t, i + 4, u"-->");
      } else if (c == u'<' && startsAt(t, i, u"<?")) {
        i = past(t, i + 2, u"?>");
      } else if (c == u'<' && startsAt(t, i, u"<!ENTITY")) {
        i = entityDeclaration(t, i + 8);
      } else if (c == u'#' && (startsAt(t, i, u"#REQUIRED") || startsAt(t, i, u"#IMPLIED"))) {
        e.declaredAttributes = plus(e.declaredAttributes, 1);
        i += 2;
      } else if (c == u'%') {
        const qsizetype end = XmlText::nameEnd(t, i + 1, t.size());
        if (end > i + 1 && end < t.size() && t[end] == u';') {
          e.references = plus(e.references, 1);
          e.add(parameterEntity(t.sliced(i + 1, end - i - 1).toString(), depth + 1));
          i = end + 1;
        } else {
          ++i;
        }
      } else {
        ++i;
      }
    }
    return e;
  }

  /// Reads an entity declaration from after its keyword to its end, and keeps the value of a
  /// parameter entity declared there first: none of it is an attribute's default.
  qsizetype entityDeclaration(QStringView t, qsizetype i) {
    const auto skipSpace = [&] {
      while (i < t.size() && t[i].isSpace()) ++i;
    };
    skipSpace();
    const bool parameter = i < t.size() && t[i] == u'%';
    if (parameter) {
      ++i;
      skipSpace();
    }
    const qsizetype nameFrom = i;
    i = XmlText::nameEnd(t, i, t.size());
    const QString name = t.sliced(nameFrom, i - nameFrom).toString();
    const bool first = parameter && !name.isEmpty() && !declared_.contains(name);
    if (first) declared_.insert(name);
    skipSpace();
    // A value in quotes; otherwise the entity is external, and its literals are identifiers.
    const bool internal = i < t.size() && (t[i] == u'"' || t[i] == u'\'');
    while (i < t.size() && t[i] != u'>') {
      const QChar c = t[i];
      if (c != u'"' && c != u'\'') {
        ++i;
        continue;
      }
      const qsizetype close = XmlText::find(t, c, i + 1);
      const qsizetype end = close < 0 ? t.size() : close;
      if (first && internal && !values_.contains(name))
        values_.insert(name, withCharacters(t.sliced(i + 1, end - i - 1)));
      i = close < 0 ? t.size() : close + 1;
    }
    return std::min(i + 1, t.size());
  }

  /// What one use of the parameter entity `name` adds: its text and what that holds.
  Expansion parameterEntity(const QString& name, int depth) {
    if (depth > maxNesting) return {saturation, saturation, saturation, true};
    if (const auto known = expansions_.constFind(name); known != expansions_.constEnd())
      return *known;
    // The reader skips a reference to one not declared yet, and reads nothing of an external
    // one or of one met again while it is expanded (which it refuses).
    if (!declared_.contains(name)) return {0, 0, 0, false};
    const auto value = values_.constFind(name);
    if (value == values_.constEnd() || expanding_.contains(name)) return {};
    expanding_.insert(name);
    const QString text = *value;
    qsizetype i = 0;
    Expansion e = declarations(text, i, false, depth);
    e.chars = plus(e.chars, text.size());
    expanding_.remove(name);
    if (e.complete) expansions_.insert(name, e);
    return e;
  }

  qint64 subsetLimit_;
  bool stopped_ = false;
  /// The parameter entities declared so far; the values of the internal ones.
  QSet<QString> declared_;
  QHash<QString, QString> values_;
  QHash<QString, Expansion> expansions_;
  QSet<QString> expanding_;
};

}  // namespace

Markup document(QStringView text, qint64 subsetLimit) {
  Scanner scanner(subsetLimit);
  scanner.content(text, true);
  return scanner.markup;
}

Markup content(QStringView text) {
  Scanner scanner(0);
  scanner.content(text, false);
  return scanner.markup;
}

}  // namespace XmlMarkupScan
