#include "func/html_clean.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace HtmlClean {
namespace {

/// Kept, without attributes (links keep their address).
const QSet<QString>& keptTags() {
  static const QSet<QString> tags = {
      "a",     "b",          "strong", "i",     "em",  "u",       "s",    "strike", "del",
      "ins",   "sub",        "sup",    "small", "big", "p",       "br",   "hr",     "div",
      "span",  "blockquote", "pre",    "code",  "ul",  "ol",      "li",   "dl",     "dt",
      "dd",    "h1",         "h2",     "h3",    "h4",  "h5",      "h6",   "table",  "thead",
      "tbody", "tfoot",      "tr",     "td",    "th",  "caption", "font", "center", "tt"};
  return tags;
}

/// Dropped together with everything up to their end tag.
const QSet<QString>& droppedWithContent() {
  static const QSet<QString> tags = {"script",   "style",    "iframe", "frame",    "frameset",
                                     "noframes", "object",   "embed",  "applet",   "video",
                                     "audio",    "svg",      "math",   "template", "head",
                                     "title",    "textarea", "select", "noscript", "canvas"};
  return tags;
}

QString linkStart(const QString& attributes) {
  static const QRegularExpression href(
      QStringLiteral(R"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = href.match(attributes);
  if (!m.hasMatch()) return QStringLiteral("<a>");
  // The attribute is HTML text: its ampersands are escaped.
  QString target = m.captured(1) + m.captured(2) + m.captured(3);
  target.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  const QUrl url(target.trimmed());
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https")) return QStringLiteral("<a>");
  return QStringLiteral("<a href=\"%1\">").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

}  // namespace

QString clean(const QString& html) {
  static const QRegularExpression token(
      QStringLiteral(
          R"re(<!--.*?-->|<!\[CDATA\[.*?\]\]>|<[!?][^>]*>|<(/?)([A-Za-z][A-Za-z0-9]*)((?:[^>"']|"[^"]*"|'[^']*')*)>)re"),
      QRegularExpression::DotMatchesEverythingOption);
  QString out;
  out.reserve(html.size());
  qsizetype pos = 0;
  QString skipUntil;  // the tag whose end ends a dropped section
  auto it = token.globalMatch(html);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (skipUntil.isEmpty()) {
      // Text between tags; a stray "<" cannot open a tag later.
      out += QString(html.mid(pos, m.capturedStart() - pos)).replace(u'<', QStringLiteral("&lt;"));
    }
    pos = m.capturedEnd();
    const QString name = m.captured(2).toLower();
    if (name.isEmpty()) continue;  // comments, declarations, processing instructions
    const bool closing = !m.captured(1).isEmpty();
    if (!skipUntil.isEmpty()) {
      if (closing && name == skipUntil) skipUntil.clear();
      continue;
    }
    if (droppedWithContent().contains(name)) {
      if (!closing && !m.captured(3).trimmed().endsWith(u'/')) skipUntil = name;
      continue;
    }
    if (!keptTags().contains(name)) continue;
    if (closing) {
      out += QStringLiteral("</%1>").arg(name);
    } else if (name == u"a") {
      out += linkStart(m.captured(3));
    } else {
      out += QStringLiteral("<%1>").arg(name);
    }
  }
  if (skipUntil.isEmpty()) {
    out += QString(html.mid(pos)).replace(u'<', QStringLiteral("&lt;"));
  }
  return out;
}

}  // namespace HtmlClean
