// Feed documents: read as RSS 2.0, or refused with a message; a feed read holds no more text
// than one may expand to and is nested no deeper than one may be; every item's description, as
// the item page shows it, cleaned and within its length.
#include "data_model/rss_parser.h"
#include "func/html_clean.h"
#include "fuzz_support.h"

#include <QXmlStreamReader>

namespace {

/// Stands for every undeclared entity, so that the count below goes as far as the parser can.
class AnyEntity : public QXmlStreamEntityResolver {
 public:
  QString resolveUndeclaredEntity(const QString&) override { return QStringLiteral("x"); }
};

/// How deep the document nests, counted by the XML reader alone, up to one past the bound.
int depthOf(const QByteArray& body) {
  QXmlStreamReader xml(body);
  AnyEntity entities;
  xml.setEntityResolver(&entities);
  int depth = 0;
  int deepest = 0;
  while (!xml.atEnd() && deepest <= RssParser::maxDepth) {
    xml.readNext();
    if (xml.isStartElement()) deepest = std::max(deepest, ++depth);
    if (xml.isEndElement()) --depth;
  }
  return deepest;
}

qint64 textOf(const RssItem& item) {
  qint64 n = 0;
  for (const auto* field : {&item.title, &item.description, &item.link, &item.guid, &item.pubDate})
    n += field->has_value() ? (*field)->size() : 0;
  for (const QString& c : item.categories) n += c.size();
  if (item.enclosure && item.enclosure->url) n += item.enclosure->url->size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const RssParser::Result parsed = RssParser::parse(body);
  if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
    fuzz::check(!failure->message.isEmpty(), "a feed refused without a message");
    if (failure->reason == RssParser::Failure::Reason::tooDeep)
      fuzz::check(depthOf(body) > RssParser::maxDepth, "a feed refused as too deep is not");
    return 0;
  }
  fuzz::check(depthOf(body) <= RssParser::maxDepth, "a feed read nests deeper than the bound");
  qint64 text = 0;
  for (const RssItem& item : std::get<QList<RssItem>>(parsed)) {
    text += textOf(item);
    if (item.enclosure) fuzz::check(item.enclosure->length >= 0, "a negative enclosure length");
    if (!item.description) continue;
    const QString shown = HtmlClean::clean(*item.description, HtmlClean::maxShownChars);
    fuzz::check(shown.size() <= HtmlClean::maxShownChars, "a description shown past its length");
    fuzz::checkCleanHtml(shown);
  }
  fuzz::check(text <= RssParser::maxTextChars, "a feed read holds more text than the bound");
  return 0;
}
