#include "data_model/rss_parser.h"

#include <QXmlStreamReader>

namespace RssParser {
namespace {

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
