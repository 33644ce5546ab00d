#include "data_model/rss_parser.h"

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

bool named(const QXmlStreamReader& xml, QStringView name) {
  return xml.qualifiedName() == name;
}

qint64 lengthOf(QStringView text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  // A negative size is as meaningless as a missing one.
  return ok && n > 0 ? n : 0;
}

RssEnclosure readEnclosure(QXmlStreamReader& xml) {
  RssEnclosure e;
  const QXmlStreamAttributes attrs = xml.attributes();
  if (attrs.hasAttribute(QStringLiteral("url")))
    e.url = attrs.value(QStringLiteral("url")).toString();
  e.length = lengthOf(attrs.value(QStringLiteral("length")));
  xml.skipCurrentElement();
  return e;
}

void setOnce(std::optional<QString>& field, QXmlStreamReader& xml) {
  QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
  if (!field) field = std::move(text);
}

/// Reads the fields of one item; the reader stands on its start and ends on its end.
RssItem readItem(QXmlStreamReader& xml) {
  RssItem item;
  while (xml.readNextStartElement()) {
    if (named(xml, u"title")) {
      setOnce(item.title, xml);
    } else if (named(xml, u"description")) {
      setOnce(item.description, xml);
    } else if (named(xml, u"link")) {
      setOnce(item.link, xml);
    } else if (named(xml, u"guid")) {
      setOnce(item.guid, xml);
    } else if (named(xml, u"pubDate")) {
      setOnce(item.pubDate, xml);
    } else if (named(xml, u"category")) {
      item.categories.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    } else if (named(xml, u"enclosure")) {
      RssEnclosure e = readEnclosure(xml);
      if (!item.enclosure) item.enclosure = std::move(e);
    } else {
      xml.skipCurrentElement();
    }
  }
  return item;
}

QList<RssItem> readChannel(QXmlStreamReader& xml) {
  QList<RssItem> items;
  while (xml.readNextStartElement()) {
    if (named(xml, u"item")) {
      items.append(readItem(xml));
    } else {
      xml.skipCurrentElement();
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
  QXmlStreamReader xml(body);
  HtmlEntities entities;
  xml.setEntityResolver(&entities);
  std::optional<QList<RssItem>> items;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!items && xml.isStartElement() && named(xml, u"channel")) items = readChannel(xml);
  }
  // The whole document must be well-formed, also past the channel.
  if (xml.hasError()) return Failure{errorText(xml)};
  if (!items) return Failure{QStringLiteral("channel not found")};
  return *std::move(items);
}

}  // namespace RssParser
