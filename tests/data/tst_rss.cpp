/*
 * Checks feed reading in two layers: first the parser alone on byte bodies, then whole loads
 * through a controller that fetches from a scripted local server. The builders at the top make
 * bodies that sit just inside or just past the parser's bounds, and data rows pair each body with
 * an item count or an error text. The load tests set a source list, start one load, and wait for
 * items and red notices to arrive, since replies come in asynchronously. The last tests cover how
 * sources and read marks are edited and stored, and which addresses count as web addresses.
 */
#include "data/taskctl.h"
#include "data/taskctl_rss.h"
#include "data_model/rss_parser.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "scripted_http_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

// Reads a feed file from the fixtures directory, which the build passes in as a string literal
// macro. The bytes are returned undecoded, so the encoding named in the file is still the parser's
// to handle.
QByteArray fixture(const QString& name) {
  QFile f(QStringLiteral(MORVIK_FIXTURES_DIR "/rss/") + name);
  // A missing fixture ends the whole run here, as an empty body would otherwise pass for a feed
  // that fails to parse.
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return f.readAll();
}

// Items are numbered from 0, and each has its own guid, so bigFeed(5000) ends with big-4999.
QByteArray bigFeed(int items) {
  QByteArray out = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>big</title>";
  for (int i = 0; i < items; ++i) {
    out += "<item><title>Item " + QByteArray::number(i) + "</title><guid>big-" +
           QByteArray::number(i) +
           "</guid><description>&lt;p&gt;text&lt;/p&gt;</description>"
           "<enclosure url=\"http://127.0.0.1/x.torrent\" length=\"1024\"/></item>";
  }
  return out + "</channel></rss>";
}

/// A feed whose only item holds `inner` in its title.
QByteArray feedWithTitle(const QByteArray& inner, const QByteArray& doctype = {}) {
  return doctype + "<rss><channel><item><title>" + inner + "</title></item></channel></rss>";
}

/// `inner` nested in `levels` elements.
QByteArray nested(int levels, const QByteArray& inner = "x") {
  // The tags are repeated as whole runs, so the body is well formed at any depth: nested(2) gives
  // <b><b>x</b></b>. With 0 levels only `inner` is left.
  return QByteArray("<b>").repeated(levels) + inner + QByteArray("</b>").repeated(levels);
}

/// A feed that declares one entity of 4000 characters and uses it `uses` times in a title:
/// 8,400 uses expand a body of about 30 KB past the bound.
QByteArray amplifiedFeed(int uses) {
  // Each use costs three bytes in the body and gives 4,000 characters when expanded. 8,400 uses
  // are 25,200 bytes of references that become 33,600,000 characters, more than a thousand times
  // the body's size.
  const QByteArray doctype = "<!DOCTYPE rss [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>";
  return feedWithTitle(QByteArray("&e;").repeated(uses), doctype);
}

/// A channel holding `inside`, after `doctype`.
QByteArray channelOf(const QByteArray& inside, const QByteArray& doctype = {}) {
  return doctype + "<rss><channel>" + inside + "</channel></rss>";
}

/// `pattern` with %1 for each number from 0 to `last`.
QByteArray numbered(const char* pattern, int last) {
  QByteArray out;
  // The range includes `last`, so passing a limit gives one more distinct name than the limit:
  // numbered("<e%1/>", 2) gives e0, e1 and e2.
  for (int i = 0; i <= last; ++i) out += QByteArray(pattern).replace("%1", QByteArray::number(i));
  return out;
}

/// A start tag with `count` attributes of empty values.
QByteArray tagWithAttributes(int count) {
  QByteArray tag = "<x";
  // The attribute names must differ, as XML forbids the same attribute twice on one element and
  // the body would then fail for that reason instead of for its size.
  for (int i = 0; i < count; ++i) tag += " a" + QByteArray::number(i) + "=''";
  return tag + "/>";
}

/// A document type that declares `count` attributes of the element `element`, defaulting to
/// `value`.
QByteArray declaring(int count, const QByteArray& element = "z", const QByteArray& value = "''") {
  QByteArray attlist = "<!ATTLIST " + element;
  // `value` is pasted in as it stands and must bring its own quotes, as in 'v'. With a count of 2
  // and the default arguments the list reads <!ATTLIST z a0 CDATA '' a1 CDATA ''>.
  for (int i = 0; i < count; ++i) attlist += " a" + QByteArray::number(i) + " CDATA " + value;
  return "<!DOCTYPE rss [" + attlist + ">]>";
}

/// `count` items as trackers write them, pretty-printed: a description of escaped HTML with a
/// table of five rows (some two hundred references), a second namespace and an enclosure.
QByteArray trackerFeed(int count) {
  QByteArray rows;
  for (int r = 0; r < 5; ++r) {
    // The HTML is escaped for XML, and references inside the HTML are escaped twice. &amp;nbsp;
    // therefore reaches the reader as the plain text &nbsp;, and the XML layer never has to know
    // that entity.
    rows +=
        "&lt;tr&gt;&lt;td class=&quot;k&quot;&gt;Size&lt;/td&gt;&lt;td&gt;1.4&amp;nbsp;GiB"
        "&lt;/td&gt;&lt;td&gt;&lt;a href=&quot;https://example.org/?a=1&amp;amp;b=2&quot;"
        "&gt;&amp;raquo;&lt;/a&gt;&lt;/td&gt;&lt;/tr&gt;\n";
  }
  QByteArray out = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:dc=\"dc\">\n  <channel>\n";
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    // The row block is shared by all items, while title, guid and enclosure address carry the
    // item's number. Every reference here stands for a single character, so a large feed of this
    // kind holds very many references yet does not grow when it is read.
    out += "    <item>\n      <title>Item " + n + "</title>\n      <guid>t-" + n +
           "</guid>\n      <description>&lt;p&gt;Notes&lt;/p&gt;&lt;table&gt;" + rows +
           "&lt;/table&gt;</description>\n      <dc:creator>u</dc:creator>\n"
           "      <enclosure url=\"https://example.org/" +
           n +
           ".torrent\" length=\"1\"/>\n"
           "    </item>\n";
  }
  return out + "  </channel>\n</rss>\n";
}

/// One entity of 585 empty items: 4,095 characters, as long as the reader expands one reference.
const QByteArray entityOfItems =
    "<!DOCTYPE rss [<!ENTITY e \"" + QByteArray("<item/>").repeated(585) + "\">]>";

// A controller wired to in-memory stores and a notice recorder, so a test can look at what was
// saved and shown. The stores are declared before `ctl`, which holds pointers to them: members are
// destroyed in reverse order, so the controller goes first. The connected lambda captures `this`,
// so a Fixture must stay where it was built.
struct Fixture {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  int notified = 0;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  Fixture() {
    ctl.snackPresenter = &snacks;
    // The short timeout lets the reply that never comes in loadFromServer turn into a notice
    // within that test's five-second wait.
    ctl.globalConfig.httpConf.timeout = 1;
    // Counts each change signal, so a test can tell how often an operation notified, including
    // operations that left the data as it was.
    QObject::connect(&ctl, &TaskCtlProvider::changed, [this] { ++notified; });
  }
  QString stored() const { return prefs.values.value(PrefKey::rssList).toString(); }
  // Gives the titles of one source's items in the order they stand in the shared list. An item
  // without a title shows as "-", which keeps it visible in the comparison instead of shortening
  // the list.
  QStringList titlesOf(const QString& rssId) const {
    QStringList out;
    for (const RssItemN& i : ctl.rssItems) {
      if (i.rssId == rssId) out.append(i.item.title.value_or(QStringLiteral("-")));
    }
    return out;
  }
};

// The title is built from the id because notices are told apart by it: source "a" is reported as
// "RSS REQUEST ERROR (T a): ".
Rss source(const QString& id, const QString& url, bool enabled = true) {
  return Rss{id, QStringLiteral("T ") + id, url, QStringLiteral("r"), enabled};
}

}  // namespace

class TestRss : public QObject {
  Q_OBJECT

  /// The row's body reads to its count of items, or (a count below 0) fails with its error.
  void readsAsTheRowSays() {
    QFETCH(QByteArray, body);
    QFETCH(int, items);
    QFETCH(QString, error);
    const auto parsed = RssParser::parse(body);
    if (items < 0) {
      const auto* failure = std::get_if<RssParser::Failure>(&parsed);
      QVERIFY(failure);
      QVERIFY2(failure->message.contains(error), qPrintable(failure->message));
    } else {
      const auto* failure = std::get_if<RssParser::Failure>(&parsed);
      // The failure text is taken only when there is a failure, because the message argument may
      // be evaluated even when the check passes. The check also has to come before std::get, which
      // throws if the result holds a failure.
      QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
      QCOMPARE(std::get<QList<RssItem>>(parsed).size(), items);
    }
  }

 private slots:
  void fieldsByNameWithoutPrefix() {
    const auto parsed = RssParser::parse(fixture(QStringLiteral("media.xml")));
    const auto* items = std::get_if<QList<RssItem>>(&parsed);
    QVERIFY(items);
    // Only the direct items of the first channel.
    QCOMPARE(items->size(), 2);
    const RssItem& a = items->at(0);
    QCOMPARE(a.title.value_or(QString()), QStringLiteral("First"));
    QCOMPARE(a.link.value_or(QString()), QStringLiteral("https://example.org/1"));
    QVERIFY(a.description->startsWith(QStringLiteral("<p>Hello <b>world</b></p>")));
    QCOMPARE(a.categories, (QStringList{QStringLiteral("Movies"), QStringLiteral("HD")}));
    QCOMPARE(a.guid.value_or(QString()), QStringLiteral("g1"));
    QCOMPARE(a.pubDate.value_or(QString()), QStringLiteral("Tue, 10 Jun 2025 04:00:00 GMT"));
    QCOMPARE(a.enclosure->url.value_or(QString()), QStringLiteral("https://example.org/1.torrent"));
    // 5,000,000,000 is more than 32 bits can hold, so this fails if the length is ever narrowed on
    // the way.
    QCOMPARE(a.enclosure->length, Q_INT64_C(5000000000));
    const RssItem& b = items->at(1);
    // Absent fields must stay unset instead of becoming empty strings, so that callers can tell
    // the two apart.
    QVERIFY(!b.title && !b.link && !b.guid && !b.pubDate && b.categories.isEmpty());
    QCOMPARE(b.enclosure->length, Q_INT64_C(0));
  }

  void documents_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("error");
    QTest::newRow("gbk") << fixture(QStringLiteral("gbk.xml")) << 2 << QString();
    // Atom is well-formed XML without a channel, so it fails with a message of its own. The HTML
    // page below fails as XML instead, and its message names a line.
    QTest::newRow("atom") << fixture(QStringLiteral("atom.xml")) << -1
                          << QStringLiteral("channel not found");
    QTest::newRow("html page") << fixture(QStringLiteral("page.html")) << -1
                               << QStringLiteral("line");
    QTest::newRow("html entity") << fixture(QStringLiteral("nbsp.xml")) << 1 << QString();
    // A standalone document declares that it needs nothing from outside, which makes an undeclared
    // entity an error in XML. The HTML names are still accepted here, while an unknown name such
    // as bogus is refused two rows further on.
    QTest::newRow("html entity in a feed that stands alone")
        << feedWithTitle("&nbsp;", "<?xml version='1.0' standalone='yes'?>") << 1 << QString();
    QTest::newRow("undeclared entity")
        << QByteArray("<rss><channel><item><title>&bogus;</title></item></channel></rss>") << -1
        << QStringLiteral("bogus");
    QTest::newRow("undeclared entity in a feed that stands alone")
        << feedWithTitle("&bogus;", "<?xml version='1.0' standalone='yes'?>") << -1
        << QStringLiteral("bogus");
    // The document type it names, which is never fetched, may declare it.
    QTest::newRow("undeclared entity under an outside document type")
        << feedWithTitle("&eacute;", "<!DOCTYPE rss SYSTEM \"http://127.0.0.1:9/rss-0.91.dtd\">")
        << 1 << QString();
    QTest::newRow("empty") << QByteArray() << -1 << QString();
    // The unclosed element comes after the channel has ended, so the items are already complete
    // when the error appears. The row keeps the parser reading to the end of the document instead
    // of returning early with one item.
    QTest::newRow("broken after the channel")
        << QByteArray("<rss><channel><item/></channel><x></rss>") << -1 << QStringLiteral("line");
    // An empty channel is a success with 0 items, not a failure; a load of such a feed shows no
    // notice.
    QTest::newRow("channel without items") << QByteArray("<rss><channel/></rss>") << 0 << QString();
    QTest::newRow("5000 items") << bigFeed(5000) << 5000 << QString();
    QTest::newRow("8000 items with HTML tables") << trackerFeed(8000) << 8000 << QString();
    QTest::newRow("an entity used a few times")
        << feedWithTitle("&e;&e;", "<!DOCTYPE rss [<!ENTITY e \"ab\">]>") << 1 << QString();
    // 8 MiB of references to an entity of eight characters: 22 MB of text, within the bound
    // when it is counted once, as it arrives.
    QTest::newRow("text from entities within the bounds")
        << feedWithTitle(QByteArray("&e;").repeated((8 << 20) / 3),
                         "<!DOCTYPE rss [<!ENTITY e \"abcdefgh\">]>")
        << 1 << QString();
    QTest::newRow("one entity expanded past the factor")
        << amplifiedFeed(8400) << -1 << QStringLiteral("amplification");
    // The item's title is the fourth level: rss, channel, item, title.
    QTest::newRow("nested as deep as read")
        << feedWithTitle(nested(RssParser::maxDepth - 4)) << 1 << QString();
    QTest::newRow("nested a level deeper")
        << feedWithTitle(nested(RssParser::maxDepth - 3)) << -1 << QStringLiteral("nested deeper");
    QTest::newRow("60000 levels in a title")
        << feedWithTitle(nested(60000)) << -1 << QStringLiteral("nested deeper");
    // The nested elements sit directly in the channel, where the reader has no use for them. Depth
    // has to be counted while skipping too, not just inside the fields that are kept.
    QTest::newRow("60000 levels in a skipped element")
        << QByteArray("<rss><channel>" + nested(60000) + "</channel></rss>") << -1
        << QStringLiteral("nested deeper");
  }
  // Items, attributes, names and markup: refused as soon as a bound's worth is read; feeds
  // within the bounds read as ever.
  void markupBounds_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("error");
    const QString items = QStringLiteral("more than %1 items").arg(RssParser::maxItems);
    const QString names = QStringLiteral("more than %1 names").arg(RssParser::maxNames);
    QTest::newRow("as many items as read")
        << channelOf(QByteArray("<item/>").repeated(RssParser::maxItems)) << RssParser::maxItems
        << QString();
    // One item past the limit refuses the feed as a whole; the items read until then are not
    // handed out as a shortened list.
    QTest::newRow("an item more") << channelOf(
                                         QByteArray("<item/>").repeated(RssParser::maxItems + 1))
                                  << -1 << items;
    QTest::newRow("items from an entity")
        << channelOf(QByteArray("&e;").repeated(40), entityOfItems) << -1 << items;
    // 1,000 elements of four characters make an entity of 4,000 characters, the same size as in
    // amplifiedFeed. 8,400 uses again expand to 33,600,000 characters, this time as markup with no
    // text, so the expansion bound cannot rest on text alone.
    const QByteArray entityOfElements =
        "<!DOCTYPE rss [<!ENTITY e \"" + QByteArray("<x/>").repeated(1000) + "\">]>";
    QTest::newRow("markup from an entity past the factor")
        << channelOf(QByteArray("&e;").repeated(8400), entityOfElements) << -1
        << QStringLiteral("amplification");
    // Each "a" gets 1,000 attributes from the document type.
    const QByteArray defaulted = declaring(1000, "a", "'v'");
    QTest::newRow("attributes from declarations within the bound")
        << channelOf(QByteArray("<a/>").repeated(RssParser::maxAttributes / 1000), defaulted) << 0
        << QString();
    QTest::newRow("attributes from declarations past the bound")
        << channelOf(QByteArray("<a/>").repeated(RssParser::maxAttributes / 1000 + 1), defaulted)
        << -1 << QStringLiteral("more than %1 attributes").arg(RssParser::maxAttributes);
    // Each 25-byte item gains an address of 2,000 characters from the declaration. The number of
    // items is still allowed, so it is the total text kept for the addresses that must stop this
    // feed.
    QTest::newRow("the defaulted address of every enclosure past the text")
        << channelOf(
               QByteArray("<item><enclosure/></item>").repeated(RssParser::maxItems),
               "<!DOCTYPE rss [<!ATTLIST enclosure url CDATA '" + QByteArray(2000, 'u') + "'>]>")
        << -1 << QStringLiteral("bytes of text");
    QTest::newRow("element names past the bound")
        << channelOf(numbered("<e%1/>", RssParser::maxNames)) << -1 << names;
    // All 100,000 attribute names are distinct, so the bound on names is what refuses this tag,
    // and the expected message is the one for names and not the one for attributes.
    QTest::newRow("attributes on one element past the bound")
        << channelOf(tagWithAttributes(100000)) << -1 << names;
    // No element z occurs in the channel. Names that are only declared count too, for attributes
    // here and for entities in the next row.
    QTest::newRow("declared attributes past the bound")
        << channelOf("<item/>", declaring(RssParser::maxNames)) << -1 << names;
    QTest::newRow("declared entities past the bound")
        << channelOf("<item/>",
                     "<!DOCTYPE rss [" + numbered("<!ENTITY e%1 'x'>", RssParser::maxNames) + "]>")
        << -1 << names;
    // The entity is declared once and its content is not fetched. Repeating the reference still
    // uses up the bound on names, although the name is the same each time.
    QTest::newRow("references to an outside entity past the bound")
        << channelOf(QByteArray("&x;").repeated(RssParser::maxNames),
                     "<!DOCTYPE rss [<!ENTITY x SYSTEM \"x.xml\">]>")
        << -1 << names;
    // A single start tag of twice the allowed size. The bound applies to one piece of markup, so
    // the row needs no second element to go past it.
    QTest::newRow("a start tag longer than a piece of markup")
        << channelOf("<x a='" + QByteArray(2 * RssParser::maxMarkupBytes, 'v') + "'/>") << -1
        << QStringLiteral("markup longer than");
    // The bound on a piece of markup must not apply to text. Both forms of text are tried, a CDATA
    // section and plain characters, each three times as long as a tag may be.
    QTest::newRow("a text far longer than a piece of markup")
        << feedWithTitle("<![CDATA[" + QByteArray(3 * RssParser::maxMarkupBytes, 'v') + "]]>" +
                         QByteArray(3 * RssParser::maxMarkupBytes, 'w'))
        << 1 << QString();
    // A feed that declares HTML's entities and uses them reads as one that does not.
    QByteArray entities = "<!DOCTYPE rss [";
    // Each entity is itself defined by a character reference, so using it expands in two steps.
    // The 1,000 items below cycle through the 250 names with i % 250, which uses each of them four
    // times.
    for (int i = 0; i < 250; ++i) entities += "<!ENTITY e" + QByteArray::number(i) + " '&#160;'>";
    QByteArray uses;
    for (int i = 0; i < 1000; ++i)
      uses += "<item><title>a&e" + QByteArray::number(i % 250) + ";b</title></item>\n";
    QTest::newRow("a feed that declares entities")
        << channelOf(uses, entities + "]>") << 1000 << QString();
  }
  void markupBounds() { readsAsTheRowSays(); }

  void documents() { readsAsTheRowSays(); }

  // The same feed in every encoding a feed is served in reads to the same fields.
  void encodings_data() {
    QTest::addColumn<QByteArray>("body");
    const QString chinese = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"%1\"?>\n<rss><channel><item><title>電影 &amp; "
        "1080p</title><description><![CDATA[<p>簡介</p>]]></description></item></channel></rss>");
    // `name` picks the codec that writes the bytes and `declared` is what the XML declaration
    // claims. They differ for UTF-16, where the declaration leaves out the byte order and the
    // parser has to find it from the mark or from the first bytes.
    const auto encoded = [&](const char* name, const char* declared, bool bom = false) {
      QStringEncoder encoder(
          name, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
      // Building the QByteArray here runs the encoder at once. encode() returns a deferred object
      // that refers to its argument, and that argument is a temporary which is gone after this
      // statement.
      return QByteArray(encoder.encode(chinese.arg(QString::fromLatin1(declared))));
    };
    QTest::newRow("UTF-8") << encoded("UTF-8", "UTF-8");
    QTest::newRow("UTF-8 with a byte order mark") << encoded("UTF-8", "UTF-8", true);
    QTest::newRow("UTF-16 little-endian with a byte order mark")
        << encoded("UTF-16LE", "UTF-16", true);
    QTest::newRow("UTF-16 big-endian without one") << encoded("UTF-16BE", "UTF-16");
    // GBK, GB18030 and Big5 are not among the encodings built into QStringConverter, so whether Qt
    // can encode these rows depends on the platform and on how Qt was built.
    QTest::newRow("GBK") << encoded("GBK", "GBK");
    QTest::newRow("GB18030") << encoded("GB18030", "GB18030");
    QTest::newRow("Big5") << encoded("Big5", "Big5");
  }
  void encodings() {
    QFETCH(QByteArray, body);
    const auto parsed = RssParser::parse(body);
    const auto* items = std::get_if<QList<RssItem>>(&parsed);
    const auto* failure = std::get_if<RssParser::Failure>(&parsed);
    QVERIFY2(items, failure ? qPrintable(failure->message) : "");
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->at(0).title.value_or(QString()), QStringLiteral("電影 & 1080p"));
    QCOMPARE(items->at(0).description.value_or(QString()), QStringLiteral("<p>簡介</p>"));
  }

  void latin1() {
    // The literal is split after \xAB because a hex escape takes in every hex digit that follows:
    // written together, \xAB1 would be read as one number and not as the byte AB followed by the
    // digit 1.
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss><channel><item><title>Caf\xE9 "
        "\xAB"
        "1\xBB</title></item></channel></rss>";
    const auto parsed = RssParser::parse(body);
    QCOMPARE(std::get<QList<RssItem>>(parsed)[0].title.value_or(QString()),
             QStringLiteral("Café «1»"));
  }

  // Entities declared outside the body stand for nothing, and the declarations after a
  // reference to one still count.
  void nothingOutsideTheBodyIsRead() {
    // Gives the first item's title, or the failure text when parsing failed, so a refused body
    // shows its reason in the comparison below instead of a bare mismatch.
    const auto title = [](const QByteArray& body) {
      const auto parsed = RssParser::parse(body);
      const auto* items = std::get_if<QList<RssItem>>(&parsed);
      return items ? items->at(0).title.value_or(QString())
                   : std::get<RssParser::Failure>(parsed).message;
    };
    // The entity points to a file that does exist, so "ab" shows that it was left unread and not
    // merely that it could not be found.
    QCOMPARE(title(feedWithTitle("a&x;b", "<!DOCTYPE rss [<!ENTITY x SYSTEM \"" MORVIK_FIXTURES_DIR
                                          "/rss/media.xml\">]>")),
             QStringLiteral("ab"));
    // The parameter entity %x; is outside the body and is skipped. XML lets a reader ignore
    // declarations that follow such a reference, but `e` is declared after it and must still give
    // "E", and the HTML name must keep working beside it.
    QCOMPARE(
        title(feedWithTitle("&e;&nbsp;", "<!DOCTYPE rss [<!ENTITY % x SYSTEM \"" MORVIK_FIXTURES_DIR
                                         "/rss/media.xml\">%x;<!ENTITY e 'E'>]>")),
        QStringLiteral("E\u00A0"));
  }

  void gbkTitles() {
    const auto parsed = RssParser::parse(fixture(QStringLiteral("gbk.xml")));
    const auto& items = std::get<QList<RssItem>>(parsed);
    QCOMPARE(items[0].title.value_or(QString()), QStringLiteral("电影 1080p"));
    QCOMPARE(items[1].title.value_or(QString()), QStringLiteral("电视"));
    QCOMPARE(items[0].enclosure->length, Q_INT64_C(5000000000));
    QCOMPARE(items[1].enclosure->length, Q_INT64_C(0));
  }

  void htmlEntitiesStandForTheirCharacters() {
    const auto parsed = RssParser::parse(fixture(QStringLiteral("nbsp.xml")));
    QCOMPARE(std::get<QList<RssItem>>(parsed)[0].title.value_or(QString()),
             QStringLiteral("A\u00A0B"));
  }

  // Samples shipped by Debian packages, when installed.
  void installedSamples_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("rss2");
    const QStringList roots = {QStringLiteral("/usr/share/doc/libxml-rss-perl"),
                               QStringLiteral("/usr/share/gocode/src/github.com/mmcdole/gofeed")};
    // The cap of 1,000 rows is shared by both directories and bounds the run on machines with many
    // samples. A directory that does not exist simply yields no files.
    int rows = 0;
    for (const QString& root : roots) {
      QDirIterator it(root,
                      {QStringLiteral("*.xml"), QStringLiteral("*.rss"), QStringLiteral("*.rdf")},
                      QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext() && rows < 1000) {
        const QString path = it.next();
        QTest::newRow(qPrintable(path)) << path << path.contains(QStringLiteral("rss"));
        ++rows;
      }
    }
    // The placeholder row has an empty path, which the test turns into a visible skip when nothing
    // is installed.
    if (rows == 0) QTest::newRow("none") << QString() << false;
  }
  void installedSamples() {
    QFETCH(QString, path);
    if (path.isEmpty()) QSKIP("no sample feeds installed");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Whatever a sample holds, parsing ends with items or a failure text.
    const auto parsed = RssParser::parse(f.readAll());
    if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
      QVERIFY(!failure->message.isEmpty());
    }
  }

  // One load with ten sources that end in every way at once. Four deliver items (m, g, b, m2),
  // five end in a notice (a, h, p, s, f) and the disabled d does neither.
  void loadFromServer() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest& r) {
      if (r.path == "/media") return ScriptedResponse::text(200, fixture("media.xml"));
      if (r.path == "/gbk") return ScriptedResponse::text(200, fixture("gbk.xml"));
      if (r.path == "/atom") return ScriptedResponse::text(200, fixture("atom.xml"));
      if (r.path == "/page") return ScriptedResponse::text(200, fixture("page.html"));
      if (r.path == "/big") return ScriptedResponse::text(200, bigFeed(5000));
      if (r.path == "/slow") return ScriptedResponse::hang();
      return ScriptedResponse::text(404, "gone");
    });
    Fixture f;
    f.ctl.rssList = {source("m", server.url("/media")),
                     source("g", server.url("/gbk")),
                     source("a", server.url("/atom")),
                     source("h", server.url("/page")),
                     source("p", server.url("/missing?passkey=SECRET123")),
                     source("s", server.url("/slow")),
                     source("b", server.url("/big")),
                     source("d", server.url("/media"), false),
                     source("f", QStringLiteral("file:///etc/passwd")),
                     source("m2", server.url("/media"))};
    f.ctl.rssItems = {RssItemN{QStringLiteral("old"), {}}};
    RSS::loadRssItems(f.ctl);
    // The old items go as soon as the load starts, before control returns to the event loop and
    // any reply can be handled.
    QVERIFY(f.ctl.rssItems.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(f.snacks.shown.size(), 5, 5000);
    // 2 + 2 + 5,000 + 2 items from m, g, b and m2. m and m2 share an address, yet both are
    // requested and each gets its own batch.
    QTRY_COMPARE(f.ctl.rssItems.size(), 2 + 2 + 5000 + 2);
    // Each batch is whole and in document order.
    QCOMPARE(f.titlesOf("m"), (QStringList{"First", "-"}));
    QCOMPARE(f.titlesOf("m2"), (QStringList{"First", "-"}));
    QCOMPARE(f.titlesOf("g").size(), 2);
    QCOMPARE(f.titlesOf("b").size(), 5000);
    QStringList batches;
    for (const RssItemN& i : f.ctl.rssItems) {
      // A new entry is added only when the source changes from one item to the next. Interleaved
      // batches would change more often and give more than the four entries expected.
      if (batches.isEmpty() || batches.last() != i.rssId) batches.append(i.rssId);
    }
    QCOMPARE(batches.size(), 4);

    QHash<QString, RecordingSnacks::Shown> byTitle;
    for (const auto& s : f.snacks.shown) {
      QVERIFY(s.options.red);
      // The address of source p carries a passkey in its query. Notices are shown to the user, so
      // neither their message nor their detail may repeat it.
      QVERIFY2(!s.options.detail.contains("SECRET123"), qPrintable(s.options.detail));
      QVERIFY(!s.message.contains("SECRET123"));
      byTitle.insert(s.options.title, s);
    }
    const QString atom = QStringLiteral("RSS REQUEST ERROR (T a): ");
    QVERIFY(byTitle.contains(atom));
    QVERIFY(byTitle[atom].message.contains("channel not found"));
    // When a body arrived but could not be read as a feed, the detail is that body as text, so the
    // user can see what the server sent.
    QCOMPARE(byTitle[atom].options.detail, QString::fromUtf8(fixture("atom.xml")));
    QCOMPARE(byTitle["RSS REQUEST ERROR (T h): "].options.detail,
             QString::fromUtf8(fixture("page.html")));
    // A 404 answer and a reply that never comes share one message.
    QCOMPARE(byTitle["RSS REQUEST ERROR (T p): "].message, QStringLiteral("Network Error."));
    QCOMPARE(byTitle["RSS REQUEST ERROR (T s): "].message, QStringLiteral("Network Error."));
    QVERIFY(byTitle.contains("RSS REQUEST ERROR (T f): "));
    // No request for the disabled source, the file address or any image of a description.
    for (const ScriptedRequest& r : server.requests) QVERIFY(!r.target.contains("IMG"));
    // m, g, a, h, p, s, b and m2 make eight requests.
    QCOMPARE(server.requests.size(), 8);
  }

  // Feeds that moved: up to five redirects are followed, to http or https addresses only. An
  // address typed with blanks around it is fetched without them and kept as typed.
  void redirectsAndBlanks() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest& r) {
      const auto moved = [](const QByteArray& to) {
        return ScriptedResponse::text(301, "moved").withHeader("Location", to);
      };
      if (r.path == "/feed") return ScriptedResponse::text(200, fixture("media.xml"));
      if (r.path.startsWith("/hop")) {
        const int n = r.path.mid(4).toInt();
        // Each hop leads to the next lower number and /hop1 to the feed. /hop5 therefore takes
        // five redirects, via hop4, hop3, hop2 and hop1 to /feed, which is the most that are
        // followed, and /hop6 takes one too many.
        return moved(n > 1 ? "/hop" + QByteArray::number(n - 1) : QByteArray("/feed"));
      }
      if (r.path == "/file") return moved("file:///etc/passwd");
      return ScriptedResponse::text(404, "gone");
    });
    Fixture f;
    const QString typed = "  " + server.url("/hop5") + " \t";
    f.ctl.rssList = {source("five", typed), source("six", server.url("/hop6")),
                     source("file", server.url("/file"))};
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE_WITH_TIMEOUT(f.snacks.shown.size(), 2, 5000);
    QTRY_COMPARE(f.titlesOf("five"), (QStringList{"First", "-"}));
    QHash<QString, QString> details;
    for (const auto& s : f.snacks.shown) details.insert(s.options.title, s.options.detail);
    QCOMPARE(details.value("RSS REQUEST ERROR (T six): "),
             QStringLiteral("The server redirected more than 5 times."));
    QVERIFY2(details.value("RSS REQUEST ERROR (T file): ")
                 .endsWith("redirected to file:///etc/passwd, which is not followed."),
             qPrintable(details.value("RSS REQUEST ERROR (T file): ")));
    // Trimming applies only to the address that is requested; the stored source keeps its blanks.
    QCOMPARE(f.ctl.rssList[0].url, typed);
  }

  // Feeds other programs ship, of four formats, served over loopback: only RSS 2.0 and 0.91 keep
  // their items inside the channel; RSS 0.9 and 1.0 give empty batches, Atom the red notice.
  void realWorldSamplesOverLoopback() {
    const QString perl = QStringLiteral("/usr/share/doc/libxml-rss-perl/examples/");
    const QString go = QStringLiteral(
        "/usr/share/gocode/src/github.com/mmcdole/gofeed/testdata/parser/universal/");
    const QHash<QByteArray, QString> files = {
        {"/rss2", perl + "2.0/flickr-rss-with-both-desc-and-media-desc.xml"},
        {"/rss091", perl + "0.91/fm.rdf"},
        {"/rss10", perl + "1.0/rss1.0.rdf"},
        {"/rss09", perl + "0.9/slashdot.rdf"},
        {"/atom", go + "atom10_feed.xml"}};
    QHash<QByteArray, QByteArray> bodies;
    for (auto it = files.begin(); it != files.end(); ++it) {
      QFile f(it.value());
      // All five samples are needed for the counts below, so one missing file skips the whole
      // test.
      if (!f.open(QIODevice::ReadOnly))
        QSKIP("the sample feeds of libxml-rss-perl and gofeed are not installed");
      bodies.insert(it.key(), f.readAll());
    }
    bodies.insert("/nbsp", fixture("nbsp.xml"));
    ScriptedHttpServer server;
    // The handler refers to `bodies`, which is declared before the server and so outlives it.
    server.setHandler([&bodies](const ScriptedRequest& r) {
      return ScriptedResponse::text(200, bodies.value(r.path));
    });
    Fixture f;
    for (const char* path : {"/rss2", "/rss091", "/rss10", "/rss09", "/atom", "/nbsp"})
      f.ctl.rssList.append(source(QString::fromLatin1(path + 1), server.url(path)));
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE(server.requests.size(), 6);
    QTRY_COMPARE(f.snacks.shown.size(), 1);
    // Two items from rss2, ten from rss091 and one from nbsp. The two formats with items outside
    // the channel add nothing and show no notice, so there is no event to wait for; the short wait
    // and the second comparison catch items that would come late.
    QTRY_COMPARE(f.ctl.rssItems.size(), 2 + 10 + 1);
    QTest::qWait(100);
    QCOMPARE(f.ctl.rssItems.size(), 2 + 10 + 1);

    const auto& atom = f.snacks.shown[0];
    QVERIFY(atom.options.red);
    QCOMPARE(atom.options.title, QStringLiteral("RSS REQUEST ERROR (T atom): "));
    QCOMPARE(atom.message, QStringLiteral("channel not found"));
    QCOMPARE(atom.options.detail, QString::fromUtf8(bodies.value("/atom")));

    QCOMPARE(f.titlesOf("rss2"), (QStringList{"Zarro Bugs", "Cupcakes"}));
    QCOMPARE(f.titlesOf("rss091").size(), 10);
    QCOMPARE(f.titlesOf("rss091").first(), QStringLiteral("Xskat 3.1"));
    QCOMPARE(f.titlesOf("nbsp"), QStringList{QStringLiteral("A\u00A0B")});
    // The reference points into rssItems, so it is good only while that list does not change. The
    // titles compared above already prove that an rss2 item exists, so find_if cannot return the
    // end.
    const RssItem& flickr =
        std::find_if(f.ctl.rssItems.begin(), f.ctl.rssItems.end(), [](const RssItemN& i) {
          return i.rssId == u"rss2";
        })->item;
    // The item's own description, not the media description after it.
    QVERIFY(flickr.description->contains(QStringLiteral("posted a photo")));
    QCOMPARE(flickr.guid.value_or(QString()),
             QStringLiteral("tag:flickr.com,2004:/photo/3081446735"));
    QCOMPARE(flickr.pubDate.value_or(QString()), QStringLiteral("Thu, 4 Dec 2008 03:02:12 -0800"));
    QVERIFY(!flickr.enclosure);
    // Each batch whole: the items of one source stand together.
    QStringList batches;
    for (const RssItemN& i : f.ctl.rssItems) {
      if (batches.isEmpty() || batches.last() != i.rssId) batches.append(i.rssId);
    }
    // Three and not five: an empty batch leaves no trace in the list.
    QCOMPARE(batches.size(), 3);
  }

  // Batches are added in the order in which replies arrive, not in the order of the source list:
  // "late" is listed first but its reply is held back by 300 ms, so its items come last.
  void slowBatchLandsAfterFastOne() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest& r) {
      if (r.path == "/late") return ScriptedResponse::text(200, fixture("media.xml")).after(300);
      return ScriptedResponse::text(200, fixture("gbk.xml"));
    });
    Fixture f;
    f.ctl.rssList = {source("late", server.url("/late")), source("fast", server.url("/fast"))};
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE(f.ctl.rssItems.size(), 4);
    QCOMPARE(f.ctl.rssItems.first().rssId, QStringLiteral("fast"));
    QCOMPARE(f.ctl.rssItems.last().rssId, QStringLiteral("late"));
    QVERIFY(f.snacks.shown.isEmpty());
  }

  // A body past the limit is refused as it streams, or as soon as its length is announced;
  // the other feeds still load.
  void oversizedFeedsAreRefusedWhileTheyStream() {
    const QByteArray piece(1024 * 1024, ' ');
    ScriptedHttpServer server;
    server.setHandler([&piece](const ScriptedRequest& r) {
      if (r.path == "/endless") return ScriptedResponse::stream(piece, 64);
      // Announces one byte more than allowed while sending only a few, so this refusal must come
      // from the announced length, not from counting what arrives.
      if (r.path == "/announced")
        return ScriptedResponse::stream("<rss>", 1, RSS::maxBodyBytes + 1);
      return ScriptedResponse::text(200, fixture("gbk.xml"));
    });
    Fixture f;
    f.ctl.rssList = {source("e", server.url("/endless?passkey=SECRET123")),
                     source("a", server.url("/announced")), source("g", server.url("/gbk"))};
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE_WITH_TIMEOUT(f.snacks.shown.size(), 2, 10000);
    for (const auto& s : f.snacks.shown) {
      QVERIFY(s.options.red);
      QCOMPARE(s.message, QStringLiteral("Network Error."));
      QCOMPARE(s.options.detail, QStringLiteral("The reply is larger than 16 MiB."));
    }
    QTRY_COMPARE(f.ctl.rssItems.size(), 2);
    // The pieces are 1 MiB each, so this allows 32 MiB, twice the limit. That leaves room for data
    // already on its way when the transfer is cut, and still fails if the stream is read to its
    // end.
    QVERIFY2(server.streamedBytes < 32 * piece.size(),
             qPrintable(QString::number(server.streamedBytes)));
  }

  // Feeds are parsed off the pool that adds tasks and cleans descriptions: with every thread of
  // that pool held, a feed still loads.
  void feedsLoadWhileTheThreadPoolIsBusy() {
    ScriptedHttpServer server;
    server.setHandler(
        [](const ScriptedRequest&) { return ScriptedResponse::text(200, fixture("media.xml")); });
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore held;
    const int threads = pool->maxThreadCount();
    // Each task blocks on the empty semaphore, so one task per thread leaves the global pool with
    // no free thread.
    for (int i = 0; i < threads; ++i) pool->start([&held] { held.acquire(); });
    // The guard also runs when a check fails and returns early; without it the blocked threads
    // would stay stuck. It waits until the tasks are done because they refer to `held`, which is
    // destroyed right after the guard.
    const auto releasePool = qScopeGuard([&] {
      held.release(threads);
      pool->waitForDone();
    });
    Fixture f;
    f.ctl.rssList = {source("m", server.url("/media"))};
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE_WITH_TIMEOUT(f.ctl.rssItems.size(), 2, 5000);
  }

  // A feed refused for its size, depth, items or markup says why, in the user's language, and
  // the other feeds still load.
  void refusedFeedsSayWhy() {
    ScriptedHttpServer server;
    server.setHandler([](const ScriptedRequest& r) {
      // 100,000 uses of the 4,000-character entity would expand to 400 million characters from a
      // body of about 300 KB.
      if (r.path == "/amplified") return ScriptedResponse::text(200, amplifiedFeed(100000));
      if (r.path == "/deep") return ScriptedResponse::text(200, feedWithTitle(nested(60000)));
      if (r.path == "/items")
        return ScriptedResponse::text(200,
                                      channelOf(QByteArray("&e;").repeated(40), entityOfItems));
      if (r.path == "/wide")
        return ScriptedResponse::text(200, channelOf(tagWithAttributes(100000)));
      return ScriptedResponse::text(200, fixture("gbk.xml"));
    });
    Fixture f;
    f.ctl.rssList = {source("a", server.url("/amplified")), source("d", server.url("/deep")),
                     source("i", server.url("/items")), source("w", server.url("/wide")),
                     source("g", server.url("/gbk"))};
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE_WITH_TIMEOUT(f.snacks.shown.size(), 4, 10000);
    QHash<QString, QString> messages;
    for (const auto& s : f.snacks.shown) {
      QVERIFY(s.options.red);
      messages.insert(s.options.title, s.message);
    }
    // The notice must show the translated text for each kind of refusal, not the English message
    // that the parser gives. The item limit is passed in, so the text always names the bound in
    // force.
    QCOMPARE(messages.value("RSS REQUEST ERROR (T a): "), S::current().rssFeedTooLarge());
    QCOMPARE(messages.value("RSS REQUEST ERROR (T d): "), S::current().rssFeedTooDeep());
    QCOMPARE(messages.value("RSS REQUEST ERROR (T i): "),
             S::current().rssFeedTooManyItems(RssParser::maxItems));
    QCOMPARE(messages.value("RSS REQUEST ERROR (T w): "), S::current().rssFeedTooMuchMarkup());
    QTRY_COMPARE(f.ctl.rssItems.size(), 2);
  }

  void newerLoadDropsOlderReplies() {
    ScriptedHttpServer server;
    server.setHandler(
        [](const ScriptedRequest&) { return ScriptedResponse::text(200, fixture("media.xml")); });
    Fixture f;
    f.ctl.rssList = {source("m", server.url("/media"))};
    RSS::loadRssItems(f.ctl);
    // Waits until the server has the first request, so the second load starts while the first is
    // truly under way and not just queued.
    QTRY_COMPARE(server.requests.size(), 1);
    RSS::loadRssItems(f.ctl);
    QTRY_COMPARE(f.ctl.rssItems.size(), 2);
    // Had both replies been taken there would be 4 items. The pause gives a late first reply time
    // to show up before the count is checked again.
    QTest::qWait(200);
    QCOMPARE(f.ctl.rssItems.size(), 2);
  }

  void noEnabledSource() {
    Fixture f;
    f.ctl.rssList = {source("x", "http://127.0.0.1:1/", false)};
    f.ctl.rssItems = {RssItemN{QStringLiteral("old"), {}}};
    RSS::loadRssItems(f.ctl);
    // With nothing to fetch the old items stay, unlike in a real load, which clears them at once.
    // The only sign is one neutral notice, neither red nor green.
    QCOMPARE(f.ctl.rssItems.size(), 1);
    QCOMPARE(f.snacks.shown.size(), 1);
    QVERIFY(!f.snacks.shown[0].options.red && !f.snacks.shown[0].options.green);
    QCOMPARE(f.snacks.shown[0].message, S::current().rssEmpty());
  }

  void sourcesAreStoredByteExact() {
    Fixture f;
    RSS::addRssSrv(f.ctl, Rss{"1", "A \"q\"", "http://h/a?k=v", "", true});
    RSS::addRssSrv(f.ctl, Rss{"2", "B", "https://h/b", "note", false});
    // The stored text is compared byte for byte: keys in this fixed order, no blanks inside an
    // object, a comma and a blank between objects, and quotes in a title escaped.
    const QString expected = QStringLiteral(
        "[{\"id\":\"1\",\"title\":\"A \\\"q\\\"\",\"url\":\"http://h/a?k=v\",\"reminder\":\"\","
        "\"enabled\":true}, {\"id\":\"2\",\"title\":\"B\",\"url\":\"https://h/b\","
        "\"reminder\":\"note\",\"enabled\":false}]");
    QCOMPARE(f.stored(), expected);
    // Editing keeps the place; a new id is appended.
    RSS::addRssSrv(f.ctl, Rss{"1", "A2", "http://h/a", "", true});
    RSS::addRssSrv(f.ctl, Rss{"3", "C", "http://h/c", "", true});
    QCOMPARE(f.ctl.rssList[0].title, QStringLiteral("A2"));
    QCOMPARE(f.ctl.rssList[2].id, QStringLiteral("3"));
    // Flips the flag of the stored source, here from false to true, and writes the list again.
    RSS::changeRssEnable(f.ctl, f.ctl.rssList[1]);
    QVERIFY(f.ctl.rssList[1].enabled);
    QVERIFY(f.stored().contains(QStringLiteral("\"reminder\":\"note\",\"enabled\":true")));
    // Appended directly to put two entries with the same id in the list; this neither stores nor
    // notifies. Removal goes by id alone, as the other fields passed are empty, and takes both
    // entries, leaving 2 of 4.
    f.ctl.rssList.append(Rss{"3", "dup", "", "", true});
    RSS::removeRssSrv(f.ctl, Rss{"3", {}, {}, {}, true});
    QCOMPARE(f.ctl.rssList.size(), 2);
    RSS::removeRssSrv(f.ctl, f.ctl.rssList[0]);
    RSS::removeRssSrv(f.ctl, f.ctl.rssList[0]);
    QCOMPARE(f.stored(), QStringLiteral("[]"));
    // Four adds or edits, one toggle and three removals, each notifying once.
    QCOMPARE(f.notified, 8);
  }

  // A read mark is kept once however often it is set, and clearing a mark that is not there does
  // nothing to the list. All four calls notify, even the two that change nothing.
  void readMarks() {
    Fixture f;
    RSS::markRssItemAsRead(f.ctl, "g");
    RSS::markRssItemAsRead(f.ctl, "g");
    QCOMPARE(f.ctl.readRssItems, QStringList{"g"});
    RSS::markRssItemAsRead(f.ctl, "other", false);
    RSS::markRssItemAsRead(f.ctl, "g", false);
    QVERIFY(f.ctl.readRssItems.isEmpty());
    QCOMPARE(f.notified, 4);
    // Read marks must not cause the source list to be written.
    QVERIFY(!f.prefs.values.contains(PrefKey::rssList));
  }

  void webUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://h/x?passkey=1" << true;
    // The scheme is matched without regard to case. A web scheme alone is not enough: the row "no
    // host" is refused because nothing stands between the slashes.
    QTest::newRow("https") << "HTTPS://h/x" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("magnet") << "magnet:?xt=urn:btih:abc" << false;
    QTest::newRow("empty") << "" << false;
  }
  void webUrls() {
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(RSS::isWebUrl(url), web);
  }
};

// Runs with a QCoreApplication and no GUI, which is enough for the sockets and timers that the
// load tests wait on.
QTEST_GUILESS_MAIN(TestRss)
#include "tst_rss.moc"
