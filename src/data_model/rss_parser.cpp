#include "data_model/rss_parser.h"

#include "data_model/xml_entity_growth.h"
#include "data_model/xml_markup_scan.h"
#include "data_model/xml_read_cost.h"
#include "data_model/xml_text.h"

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
/// the nesting, the items, the text the document expands to and what the reader spends on it,
/// and refuses the document past any bound. What the reader would do within one step (a start
/// tag, the internal subset, a run of references) is read from the body's characters before
/// that step.
class FeedReader {
 public:
  explicit FeedReader(const QByteArray& body) : body_(body), xml_(body) {
    xml_.setEntityResolver(&entities_);
  }

  QXmlStreamReader& xml() { return xml_; }
  std::optional<Failure::Reason> refusal() const { return refusal_; }

  QXmlStreamReader::TokenType next() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    spend(1, XmlReadCost::token);
    switch (token) {
      case QXmlStreamReader::StartDocument:
        // Always the first token, read before anything costly: the declared encoding is known.
        scanAhead();
        break;
      case QXmlStreamReader::StartElement:
        startElement();
        break;
      case QXmlStreamReader::EndElement:
        --depth_;
        namespaces_ -= namespacesAt_.takeLast();
        break;
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference:
        count(xml_.text().size());
        break;
      case QXmlStreamReader::DTD:
        measureEntities();
        break;
      default:
        break;
    }
    return xml_.tokenType();
  }

  /// Counts one more item of the channel; false, and the document refused, past the bound.
  bool takeItem() {
    if (++items_ <= maxItems) return true;
    refuse(Failure::Reason::tooManyItems, QStringLiteral("more than %1 items").arg(maxItems));
    return false;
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

  /// The markup of the whole body, before the reader reads the internal subset or any tag.
  void scanAhead() {
    chars_ = XmlText::decoded(body_, xml_.documentEncoding().toString());
    const XmlMarkupScan::Markup markup = XmlMarkupScan::document(chars_, maxSubsetChars);
    if (markup.subsetChars > maxSubsetChars) {
      return refuse(Failure::Reason::tooMuchMarkup,
                    QStringLiteral("a document type of more than %1 characters, parameter "
                                   "entities expanded")
                        .arg(maxSubsetChars));
    }
    if (markup.declaredAttributes > maxDeclaredAttributes) {
      return refuse(Failure::Reason::tooMuchMarkup,
                    QStringLiteral("a document type that declares more than %1 attributes")
                        .arg(maxDeclaredAttributes));
    }
    refuseWideTags(markup.widestTag);
    declaredAttributes_ = markup.declaredAttributes;
    spend(declaredAttributes_ * (declaredAttributes_ - 1) / 2,
          XmlReadCost::declaredAttributeComparison);
    spend(markup.references, XmlReadCost::reference);
    spend(markup.subsetChars, XmlReadCost::subsetChar);
  }

  /// The declarations come before any reference, and a run of references is expanded whole
  /// into one token: what they can expand to, markup and text, is measured before it is read
  /// and counted with the text.
  void measureEntities() {
    const XmlEntityGrowth::Growth growth =
        XmlEntityGrowth::upperBound(chars_, xml_.entityDeclarations(), maxTextChars);
    count(growth.chars);
    spend(growth.chars, XmlReadCost::expandedChar);
    spend(growth.references, XmlReadCost::reference);
    for (const QXmlStreamEntityDeclaration& d : xml_.entityDeclarations())
      refuseWideTags(XmlMarkupScan::content(d.value()).widestTag);
    chars_ = QString();
  }

  void startElement() {
    // Past the document type: its characters are no longer needed.
    chars_ = QString();
    const QXmlStreamNamespaceDeclarations declarations = xml_.namespaceDeclarations();
    namespacesAt_.append(declarations.size());
    namespaces_ += declarations.size();
    if (++depth_ > maxDepth) {
      return refuse(Failure::Reason::tooDeep,
                    QStringLiteral("elements nested deeper than %1 levels").arg(maxDepth));
    }
    const QXmlStreamAttributes attributes = xml_.attributes();
    qint64 prefixed = 0;
    for (const QXmlStreamAttribute& a : attributes) {
      count(a.value().size());
      if (!a.prefix().isEmpty()) ++prefixed;
    }
    for (const QXmlStreamNamespaceDeclaration& d : declarations) count(d.namespaceUri().size());
    // The reader takes namespace declarations for attributes, which it hands over apart.
    spend(1, XmlReadCost::startTag(attributes.size() + declarations.size(), prefixed,
                                   declaredAttributes_, namespaces_));
  }

  void refuseWideTags(qint64 widest) {
    if (widest <= maxAttributes) return;
    refuse(Failure::Reason::tooMuchMarkup,
           QStringLiteral("a start tag with more than %1 attributes").arg(maxAttributes));
  }

  void count(qint64 chars) {
    text_ += chars;
    if (text_ > maxTextChars) {
      refuse(Failure::Reason::tooMuchText,
             QStringLiteral("the document expands to more than %1 characters").arg(maxTextChars));
    }
  }

  /// Adds what the reader spends on `n` things of `each` instructions.
  void spend(qint64 n, qint64 each) {
    if (each == 0 || n <= (maxReaderCost - cost_) / each) {
      cost_ += n * each;
      return;
    }
    cost_ = maxReaderCost;
    refuse(Failure::Reason::tooMuchMarkup,
           QStringLiteral("reading it would cost more than %1 instructions").arg(maxReaderCost));
  }

  /// The first refusal stands; the reader stops at it.
  void refuse(Failure::Reason reason, const QString& message) {
    if (refusal_) return;
    refusal_ = reason;
    xml_.raiseError(message);
  }

  const QByteArray& body_;
  QXmlStreamReader xml_;
  HtmlEntities entities_;
  /// The body's characters, kept from the first token to the document type.
  QString chars_;
  int depth_ = 0;
  int items_ = 0;
  qint64 text_ = 0;
  qint64 cost_ = 0;
  qint64 declaredAttributes_ = 0;
  /// The namespace declarations in scope, and how many each open element made.
  qint64 namespaces_ = 0;
  QList<qsizetype> namespacesAt_;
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
      if (!feed.takeItem()) break;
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
