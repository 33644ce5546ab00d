#include "func/html_clean.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>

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

/// Where the sections that close with `end` (comments, character data) end. Each search starts
/// past the last one found, and after one that found none no other is made, so that many
/// unclosed sections cost one pass, not one pass each.
class SectionEnds {
 public:
  SectionEnds(QStringView html, QStringView end) : html_(html), end_(end) {}
  /// The position just after the first `end` at or after `from`; -1 when there is none.
  qsizetype after(qsizetype from) {
    if (none_) return -1;
    if (found_ < from) found_ = html_.indexOf(end_, from);
    none_ = found_ < 0;
    return none_ ? -1 : found_ + end_.size();
  }

 private:
  QStringView html_;
  QStringView end_;
  qsizetype found_ = -1;
  bool none_ = false;
};

/// The cleaned text, kept within a number of characters: the first piece that does not fit
/// ends it, text cut to the room left, with "…" for a mark.
class Output {
 public:
  /// `expected`: about how long the text will be.
  Output(qsizetype maxChars, qsizetype expected) : max_(maxChars) {
    out_.reserve(std::min(maxChars, expected));
  }
  bool full() const { return cut_; }

  void markup(QStringView piece) {
    if (cut_) return;
    if (piece.size() <= room())
      out_ += piece;
    else
      cut();
  }

  void text(QStringView piece) {
    if (cut_) return;
    if (piece.size() <= room()) {
      out_ += piece;
      return;
    }
    cutText(piece, std::max<qsizetype>(0, room()));
  }

  /// The last piece of a text that reading stopped in: as much as fits, and the mark.
  void lastText(QStringView piece) {
    if (!cut_) cutText(piece, std::min(piece.size(), std::max<qsizetype>(0, room())));
  }

  QString take() { return std::move(out_); }

 private:
  /// The first `keep` characters of `piece`, less half a character or half an entity at
  /// their end, and the mark.
  void cutText(QStringView piece, qsizetype keep) {
    if (keep > 0 && piece[keep - 1].isHighSurrogate()) --keep;
    const qsizetype amp = piece.left(keep).lastIndexOf(u'&');
    if (amp >= 0 && piece.mid(amp, keep - amp).indexOf(u';') < 0) keep = amp;
    out_ += piece.left(keep);
    cut();
  }

  /// What a piece may take: one character stays free for the mark of a cut.
  qsizetype room() const { return max_ - out_.size() - 1; }
  void cut() {
    cut_ = true;
    if (out_.size() < max_) out_ += u'…';
  }

  QString out_;
  qsizetype max_;
  bool cut_ = false;
};

bool startsAt(QStringView html, qsizetype at, QStringView prefix) {
  return html.mid(at, prefix.size()) == prefix;
}

/// What is read of `html` for a cleaned text of `maxChars`: all of it, or as much as the
/// cleaned text can show.
QStringView readable(const QString& html, qsizetype maxChars) {
  const bool all = maxChars >= html.size() / readPerShownChar;
  return all ? QStringView(html) : QStringView(html).first(maxChars * readPerShownChar);
}

}  // namespace

QString clean(const QString& whole, qsizetype maxChars) {
  // No part of a tag holds "<", not even a quoted value: each try ends before the next "<",
  // so the time stays linear in the length of the text whatever it holds.
  static const QRegularExpression markup(QStringLiteral(
      R"re(<[!?][^<>]*>|<(/?)([A-Za-z][A-Za-z0-9]*)((?:[^<>"']|"[^<"]*"|'[^<']*')*)>)re"));
  const QStringView html = readable(whole, maxChars);
  const bool cut = html.size() < whole.size();
  Output out(maxChars, html.size());
  SectionEnds commentEnds(html, u"-->");
  SectionEnds cdataEnds(html, u"]]>");
  QString skipUntil;  // the tag whose end ends a dropped section
  qsizetype pos = 0;
  while (!out.full()) {
    const qsizetype open = html.indexOf(u'<', pos);
    const qsizetype textEnd = open < 0 ? html.size() : open;
    const QStringView text = html.mid(pos, textEnd - pos);
    if (open < 0) {
      // Reading stopped within the description: what is shown ends with the mark of a cut.
      if (cut)
        out.lastText(skipUntil.isEmpty() ? text : QStringView());
      else if (skipUntil.isEmpty())
        out.text(text);
      break;
    }
    if (skipUntil.isEmpty()) out.text(text);
    // Comments and character data hold anything, "<" too, up to their end.
    const bool comment = startsAt(html, open, u"<!--");
    const bool cdata = !comment && startsAt(html, open, u"<![CDATA[");
    const qsizetype sectionEnd = comment ? commentEnds.after(open + 4)
                                 : cdata ? cdataEnds.after(open + 9)
                                         : -1;
    if (sectionEnd >= 0) {
      pos = sectionEnd;
      continue;
    }
    // A section or tag that reading stopped within ends the cleaned text: its end is not known.
    if (cut && (comment || cdata)) {
      out.lastText({});
      break;
    }
    // A tag ends before the next "<": only that much is matched (the whole text would be
    // checked on every match). Its one "<" is its first character, so a match starts there
    // without anchoring it, which would cost the compiled matcher.
    const qsizetype next = html.indexOf(u'<', open + 1);
    const QStringView candidate = html.mid(open, next < 0 ? -1 : next - open);
    const QRegularExpressionMatch m = markup.match(candidate);
    if (!m.hasMatch() && cut && next < 0) {
      out.lastText({});
      break;
    }
    if (!m.hasMatch()) {
      // A stray "<" cannot open a tag later.
      if (skipUntil.isEmpty()) out.text(u"&lt;");
      pos = open + 1;
      continue;
    }
    pos = open + m.capturedEnd();
    const QString name = m.captured(2).toLower();
    if (name.isEmpty()) continue;  // declarations, processing instructions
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
      out.markup(QStringLiteral("</%1>").arg(name));
    } else if (name == u"a") {
      out.markup(linkStart(m.captured(3)));
    } else {
      out.markup(QStringLiteral("<%1>").arg(name));
    }
  }
  return out.take();
}

}  // namespace HtmlClean
