// Feed documents: read as RSS 2.0, or refused with a message, each within a time that grows
// with its length alone. A well-formed feed with no document type that holds a channel and
// stays within the bounds, as a plain reader counts them, is read, with the items of its
// channel; a feed read holds no more items and text than one may and is nested no deeper; a
// feed refused for its depth or items has more of them; every item's description, as the item
// page shows it, cleaned and within its length.
#include "data_model/rss_parser.h"
#include "data_model/xml_body.h"
#include "func/html_clean.h"
#include "fuzz_support.h"

#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

/// What reading one input may take of the processor: a fixed part, for the items and expansions
/// that a body of any length may make up to the bounds, and a part for each byte that leaves
/// room for the instrumentation of this build while staying well below what a reader that
/// compares names or attributes with one another spends on a megabyte made for it.
constexpr qint64 allowedNanoseconds(qint64 bytes) {
  return 400'000'000 + 40 * bytes;
}

/// The processor time this thread has taken, in nanoseconds: unlike the time on the clock, it
/// does not grow while other programs hold the processors.
qint64 threadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

/// What Qt's XML reader, without namespace processing, meets in a document: up to one level
/// past the nesting bound and, when `itemsUpTo` is given, up to that many items of the first
/// channel.
struct Reading {
  /// Read to its end without an error (HTML's entities are errors here).
  bool wellFormed = false;
  bool documentType = false;
  bool channel = false;
  int deepest = 0;
  qint64 items = 0;
  qint64 textChars = 0;
  qint64 attributes = 0;
  /// Distinct names of elements and attributes.
  qint64 names = 0;
  /// Every name is written in ASCII letters, digits and ".-_:", a letter or "_" first. Qt's
  /// reader takes some characters in names that XML does not (a "`", for one).
  bool asciiNames = true;
  /// The characters of the longest token other than text.
  qint64 widestMarkup = 0;
};

Reading read(const QByteArray& body, qint64 itemsUpTo = -1) {
  QXmlStreamReader xml(body);
  xml.setNamespaceProcessing(false);
  Reading r;
  QSet<QString> names;
  int depth = 0;
  int channelDepth = 0;
  qint64 offset = 0;
  while (!xml.atEnd() && r.deepest <= RssParser::maxDepth && r.items != itemsUpTo) {
    xml.readNext();
    const qint64 end = xml.characterOffset();
    if (!xml.isCharacters()) r.widestMarkup = std::max(r.widestMarkup, end - offset);
    offset = end;
    if (xml.isDTD()) r.documentType = true;
    if (xml.isCharacters()) r.textChars += xml.text().size();
    if (xml.isStartElement()) {
      r.deepest = std::max(r.deepest, ++depth);
      names.insert(xml.qualifiedName().toString());
      for (const QXmlStreamAttribute& a : xml.attributes()) {
        names.insert(a.qualifiedName().toString());
        ++r.attributes;
      }
      if (channelDepth == 0 && xml.qualifiedName() == u"channel") {
        channelDepth = depth;
        r.channel = true;
      }
      if (channelDepth > 0 && depth == channelDepth + 1 && xml.qualifiedName() == u"item")
        ++r.items;
    }
    if (xml.isEndElement() && depth-- == channelDepth) channelDepth = -1;
  }
  r.names = names.size();
  for (const QString& name : std::as_const(names)) {
    const bool first = !name.isEmpty() && (name[0].isLetter() || name[0] == u'_');
    r.asciiNames =
        r.asciiNames && first && std::all_of(name.begin(), name.end(), [](QChar c) {
          return c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringView(u".-_:").contains(c));
        });
  }
  r.wellFormed = xml.atEnd() && !xml.hasError();
  return r;
}

/// The most attributes of one start tag in a well-formed body in an encoding that writes ASCII
/// as ASCII: its "=" outside quoted values (comments, sections and instructions skipped).
qint64 widestStartTag(QByteArrayView body) {
  qint64 widest = 0;
  for (qsizetype i = body.indexOf('<'); i >= 0 && i + 1 < body.size(); i = body.indexOf('<', i)) {
    const QByteArrayView rest = body.sliced(i);
    const auto skipTo = [&](QByteArrayView end) {
      const qsizetype at = body.indexOf(end, i);
      return at < 0 ? body.size() : at + end.size();
    };
    if (rest.startsWith("<!--")) {
      i = skipTo("-->");
    } else if (rest.startsWith("<![CDATA[")) {
      i = skipTo("]]>");
    } else if (rest.startsWith("<?")) {
      i = skipTo("?>");
    } else {
      qint64 attributes = 0;
      char quote = 0;
      for (++i; i < body.size() && (quote || body[i] != '>'); ++i) {
        if (quote) {
          quote = body[i] == quote ? 0 : quote;
        } else if (body[i] == '"' || body[i] == '\'') {
          quote = body[i];
        } else if (body[i] == '=') {
          ++attributes;
        }
      }
      widest = std::max(widest, attributes);
    }
  }
  return widest;
}

/// Within every bound of the parser, each counted so that no encoding makes it larger there:
/// a character is at most four bytes of UTF-8, text at most three for each UTF-16 unit.
bool withinBounds(const Reading& r) {
  return r.deepest <= RssParser::maxDepth && r.items <= RssParser::maxItems &&
         r.textChars * 3 <= RssParser::maxTextBytes && r.attributes <= RssParser::maxAttributes &&
         r.names <= RssParser::maxNames && r.widestMarkup * 4 <= RssParser::maxMarkupBytes;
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
// (which override it): the reading of the largest body is checked against allowedNanoseconds, this
// bounds the checks around it, the description cleaning of thousands of items included.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char timeout[] = "-timeout=20";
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
  const qint64 start = threadNanoseconds();
  const RssParser::Result parsed = RssParser::parse(body);
  const qint64 spent = threadNanoseconds() - start;
  if (qEnvironmentVariableIsSet("MORVIK_FUZZ_FEED_TIMES"))
    std::fprintf(stderr, "parsed %lld bytes in %lld ms of %lld allowed\n", qint64(body.size()),
                 spent / 1'000'000, allowedNanoseconds(body.size()) / 1'000'000);
  fuzz::check(spent <= allowedNanoseconds(body.size()),
              "a feed read or refused in more time than its length allows");
  if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
    fuzz::check(!failure->message.isEmpty(), "a feed refused without a message");
    using Reason = RssParser::Failure::Reason;
    if (failure->reason == Reason::tooDeep || failure->reason == Reason::tooManyItems) {
      // Refused for these, the feed had more than the bound up to where a plain reader stops.
      const Reading plain = read(body, RssParser::maxItems + 1);
      fuzz::check(failure->reason != Reason::tooDeep || plain.deepest > RssParser::maxDepth ||
                      !plain.wellFormed,
                  "a feed refused as too deep is not");
      fuzz::check(failure->reason != Reason::tooManyItems || plain.items > RssParser::maxItems ||
                      !plain.wellFormed,
                  "a feed refused for its items holds no more than the bound");
      return 0;
    }
    // Qt's reader expands entities without bound and compares every pair of attributes of a
    // start tag: a document type, or a tag of more attributes than the distinct names a feed may
    // hold, is past what the rule below speaks of, and would take it seconds.
    const QByteArray text = XmlBody::utf8(body).text;
    if (text.contains("<!DOCTYPE") || widestStartTag(text) > RssParser::maxNames) return 0;
    // No document holds the character 0, which Qt's reader passes over in places.
    if (text.contains('\0')) return 0;
    const Reading plain = read(body, RssParser::maxItems + 1);
    fuzz::check(!plain.wellFormed || !plain.asciiNames || plain.documentType || !plain.channel ||
                    !withinBounds(plain),
                "a well-formed feed within the bounds, without a document type, is refused");
    return 0;
  }
  const auto& items = std::get<QList<RssItem>>(parsed);
  fuzz::check(items.size() <= RssParser::maxItems, "a feed read holds more items than the bound");
  const Reading plain = read(body);
  if (plain.wellFormed) {
    fuzz::check(plain.deepest <= RssParser::maxDepth, "a feed read nests deeper than the bound");
    fuzz::check(items.size() == plain.items, "a feed read holds other items than its channel");
  }
  qint64 text = 0;
  for (const RssItem& item : items) {
    text += textOf(item);
    if (item.enclosure) fuzz::check(item.enclosure->length >= 0, "a negative enclosure length");
    if (!item.description) continue;
    const QString shown = HtmlClean::clean(*item.description, HtmlClean::maxShownChars);
    fuzz::check(shown.size() <= HtmlClean::maxShownChars, "a description shown past its length");
    fuzz::checkCleanHtml(shown);
  }
  fuzz::check(text <= RssParser::maxTextBytes, "a feed read holds more text than the bound");
  return 0;
}
