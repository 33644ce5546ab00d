// Feed documents: read as RSS 2.0, or refused with a message, each within a time limit; a feed
// read holds no more items and text than one may, is nested no deeper, has no start tag with
// more attributes, and costs the XML reader no more than it may, as a plain reader counts them
// again; a feed refused for its items holds more; every item's description, as the item page
// shows it, cleaned and within its length.
#include "data_model/rss_parser.h"
#include "data_model/xml_read_cost.h"
#include "func/html_clean.h"
#include "fuzz_support.h"

#include <QXmlStreamReader>
#include <vector>

namespace {

/// Stands for every undeclared entity, so that the count below goes as far as the parser can.
class AnyEntity : public QXmlStreamEntityResolver {
 public:
  QString resolveUndeclaredEntity(const QString&) override { return QStringLiteral("x"); }
};

/// What a plain XML reader meets in a document, up to one past the nesting bound and, when
/// `itemsUpTo` is given, up to that many items of the first channel.
struct Reading {
  int deepest = 0;
  qint64 items = 0;
  qint64 widestTag = 0;
  /// What the reader spends on tokens and start tags, as the parser counts it.
  qint64 cost = 0;
};

Reading read(const QByteArray& body, qint64 itemsUpTo = -1) {
  QXmlStreamReader xml(body);
  AnyEntity entities;
  xml.setEntityResolver(&entities);
  Reading r;
  int depth = 0;
  int channelDepth = 0;
  qint64 namespaces = 0;
  QList<qint64> namespacesAt;
  while (!xml.atEnd() && r.deepest <= RssParser::maxDepth && r.items != itemsUpTo) {
    xml.readNext();
    r.cost += XmlReadCost::token;
    if (xml.isStartElement()) {
      r.deepest = std::max(r.deepest, ++depth);
      if (channelDepth == 0 && xml.qualifiedName() == u"channel") channelDepth = depth;
      if (depth == channelDepth + 1 && channelDepth > 0 && xml.qualifiedName() == u"item")
        ++r.items;
      const qint64 declarations = xml.namespaceDeclarations().size();
      namespacesAt.append(declarations);
      namespaces += declarations;
      const QXmlStreamAttributes attributes = xml.attributes();
      qint64 prefixed = 0;
      for (const QXmlStreamAttribute& a : attributes) prefixed += a.prefix().isEmpty() ? 0 : 1;
      const qint64 all = attributes.size() + declarations;
      r.widestTag = std::max(r.widestTag, all);
      r.cost += XmlReadCost::startTag(all, prefixed, 0, namespaces);
    }
    if (xml.isEndElement()) {
      if (depth-- == channelDepth) channelDepth = -1;
      namespaces -= namespacesAt.takeLast();
    }
  }
  return r;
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

// Every input, the corpus's included, has a time limit of its own, ahead of the flags given
// (which override it): a feed is read or refused in far less.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char timeout[] = "-timeout=3";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, timeout);
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const RssParser::Result parsed = RssParser::parse(body);
  if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
    fuzz::check(!failure->message.isEmpty(), "a feed refused without a message");
    // Refused for these, the feed was within the other bounds up to there, so a plain reader
    // gets there at no greater cost.
    if (failure->reason == RssParser::Failure::Reason::tooDeep)
      fuzz::check(read(body).deepest > RssParser::maxDepth, "a feed refused as too deep is not");
    if (failure->reason == RssParser::Failure::Reason::tooManyItems) {
      fuzz::check(read(body, RssParser::maxItems + 1).items > RssParser::maxItems,
                  "a feed refused for its items holds no more than the bound");
    }
    return 0;
  }
  const Reading plain = read(body);
  fuzz::check(plain.deepest <= RssParser::maxDepth, "a feed read nests deeper than the bound");
  fuzz::check(plain.widestTag <= RssParser::maxAttributes + RssParser::maxDeclaredAttributes,
              "a feed read has a start tag with more attributes than the bounds");
  fuzz::check(plain.cost <= RssParser::maxReaderCost, "a feed read costs more than the bound");
  const auto& items = std::get<QList<RssItem>>(parsed);
  fuzz::check(items.size() <= RssParser::maxItems, "a feed read holds more items than the bound");
  fuzz::check(items.size() == plain.items, "a feed read holds other items than its channel");
  qint64 text = 0;
  for (const RssItem& item : items) {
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
