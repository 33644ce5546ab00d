#include "data_model/rss_parser.h"

#include "data_model/xml_entity_growth.h"

#include <QHash>
#include <QXmlStreamReader>

namespace RssParser {
namespace {

/// Feeds often carry HTML's named entities, which XML does not declare; they stand for their
/// characters instead of failing the whole feed. Other undeclared entities still fail.
class HtmlEntities : public QXmlStreamEntityResolver {
 public:
  QString resolveUndeclaredEntity(const QString& name) override {
    static const QHash<QString, char32_t> table = {
        {"nbsp", 0xA0},    {"iexcl", 0xA1},    {"cent", 0xA2},     {"pound", 0xA3},
        {"yen", 0xA5},     {"sect", 0xA7},     {"copy", 0xA9},     {"laquo", 0xAB},
        {"shy", 0xAD},     {"reg", 0xAE},      {"deg", 0xB0},      {"plusmn", 0xB1},
        {"micro", 0xB5},   {"para", 0xB6},     {"middot", 0xB7},   {"raquo", 0xBB},
        {"iquest", 0xBF},  {"times", 0xD7},    {"divide", 0xF7},   {"ndash", 0x2013},
        {"mdash", 0x2014}, {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
        {"rdquo", 0x201D}, {"bull", 0x2022},   {"hellip", 0x2026}, {"euro", 0x20AC},
        {"trade", 0x2122}, {"larr", 0x2190},   {"rarr", 0x2192},   {"ensp", 0x2002},
        {"emsp", 0x2003},  {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D}};
    const auto it = table.constFind(name);
    if (it == table.constEnd()) return {};
    const char32_t c = *it;
    return QString::fromUcs4(&c, 1);
  }
};

/// The XML reader with the bounds of a feed: every token is read through it, so that it counts
/// the nesting and the text the document expands to, and refuses the document past either.
class FeedReader {
 public:
  explicit FeedReader(const QByteArray& body) : body_(body), xml_(body) {
    xml_.setEntityResolver(&entities_);
  }

  QXmlStreamReader& xml() { return xml_; }
  std::optional<Failure::Reason> refusal() const { return refusal_; }

  QXmlStreamReader::TokenType next() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    switch (token) {
      case QXmlStreamReader::StartElement:
        if (++depth_ > maxDepth) {
          refuse(Failure::Reason::tooDeep,
                 QStringLiteral("elements nested deeper than %1 levels").arg(maxDepth));
          break;
        }
        for (const QXmlStreamAttribute& a : xml_.attributes()) count(a.value().size());
        break;
      case QXmlStreamReader::EndElement:
        --depth_;
        break;
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference:
        count(xml_.text().size());
        break;
      case QXmlStreamReader::DTD:
        // The declarations come before any reference, and a run of references is expanded
        // whole into one token: what they can expand to is measured before it is read.
        if (XmlEntityGrowth::upperBound(body_, xml_.documentEncoding().toString(),
                                        xml_.entityDeclarations(), maxTextChars) > maxTextChars)
          refuseText();
        break;
      default:
        break;
    }
    return xml_.tokenType();
  }

  /// The next child element of the current one; false at the current one's end.
  bool nextStartElement() {
    while (next() != QXmlStreamReader::Invalid) {
      if (xml_.isEndElement()) return false;
      if (xml_.isStartElement()) return true;
    }
    return false;
  }

  /// Reads to the end of the current element.
  void skipElement() { elementText(nullptr); }

  /// The text of the current element and all its descendants; the reader ends on its end.
  QString elementText() {
    QString text;
    elementText(&text);
    return text;
  }

  bool named(QStringView name) const { return xml_.qualifiedName() == name; }

 private:
  void elementText(QString* text) {
    for (int depth = 1; depth > 0 && next() != QXmlStreamReader::Invalid;) {
      if (xml_.isStartElement()) {
        ++depth;
      } else if (xml_.isEndElement()) {
        --depth;
      } else if (text && (xml_.isCharacters() || xml_.isEntityReference())) {
        text->append(xml_.text());
      }
    }
  }

  void count(qint64 chars) {
    text_ += chars;
    if (text_ > maxTextChars && !refusal_) refuseText();
  }

  void refuseText() {
    refuse(Failure::Reason::tooMuchText,
           QStringLiteral("the document expands to more than %1 characters").arg(maxTextChars));
  }

  void refuse(Failure::Reason reason, const QString& message) {
    refusal_ = reason;
    xml_.raiseError(message);
  }

  const QByteArray& body_;
  QXmlStreamReader xml_;
  HtmlEntities entities_;
  int depth_ = 0;
  qint64 text_ = 0;
  std::optional<Failure::Reason> refusal_;
};

qint64 lengthOf(QStringView text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  // A negative size is as meaningless as a missing one.
  return ok && n > 0 ? n : 0;
}

RssEnclosure readEnclosure(FeedReader& feed) {
  RssEnclosure e;
  const QXmlStreamAttributes attrs = feed.xml().attributes();
  if (attrs.hasAttribute(QStringLiteral("url")))
    e.url = attrs.value(QStringLiteral("url")).toString();
  e.length = lengthOf(attrs.value(QStringLiteral("length")));
  feed.skipElement();
  return e;
}

void setOnce(std::optional<QString>& field, FeedReader& feed) {
  QString text = feed.elementText();
  if (!field) field = std::move(text);
}

/// Reads the fields of one item; the reader stands on its start and ends on its end.
RssItem readItem(FeedReader& feed) {
  RssItem item;
  while (feed.nextStartElement()) {
    if (feed.named(u"title")) {
      setOnce(item.title, feed);
    } else if (feed.named(u"description")) {
      setOnce(item.description, feed);
    } else if (feed.named(u"link")) {
      setOnce(item.link, feed);
    } else if (feed.named(u"guid")) {
      setOnce(item.guid, feed);
    } else if (feed.named(u"pubDate")) {
      setOnce(item.pubDate, feed);
    } else if (feed.named(u"category")) {
      item.categories.append(feed.elementText());
    } else if (feed.named(u"enclosure")) {
      RssEnclosure e = readEnclosure(feed);
      if (!item.enclosure) item.enclosure = std::move(e);
    } else {
      feed.skipElement();
    }
  }
  return item;
}

QList<RssItem> readChannel(FeedReader& feed) {
  QList<RssItem> items;
  while (feed.nextStartElement()) {
    if (feed.named(u"item")) {
      items.append(readItem(feed));
    } else {
      feed.skipElement();
    }
  }
  return items;
}

QString errorText(const QXmlStreamReader& xml) {
  return QStringLiteral("%1 (line %2, column %3)")
      .arg(xml.errorString())
      .arg(xml.lineNumber())
      .arg(xml.columnNumber());
}

}  // namespace

Result parse(const QByteArray& body) {
  FeedReader feed(body);
  QXmlStreamReader& xml = feed.xml();
  std::optional<QList<RssItem>> items;
  while (!xml.atEnd()) {
    feed.next();
    if (!items && xml.isStartElement() && feed.named(u"channel")) items = readChannel(feed);
  }
  // The whole document must be well-formed, also past the channel.
  if (xml.hasError())
    return Failure{feed.refusal().value_or(Failure::Reason::unreadable), errorText(xml)};
  if (!items) return Failure{Failure::Reason::unreadable, QStringLiteral("channel not found")};
  return *std::move(items);
}

}  // namespace RssParser
