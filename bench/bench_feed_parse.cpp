// Reading one feed body as the loader hands it over: ordinary feeds of a few thousand items and
// as large as the loader takes, beside the costliest forms found for XML readers (markup from
// entities, many attributes, long entity names, declared attributes, namespaces, references).
// Each read runs in a child process of its own, so that its time and its peak resident memory
// above the child's memory before the read are its alone, and so that a read past the time or
// memory limit is stopped there. Prints one line per form and read (tab-separated: form, body
// bytes, outcome, milliseconds, peak MiB; "-" for a figure past its limit); bench/feed_parse.sh
// runs it beside an older revision's build and gives the medians.
//
// Usage: bench_feed_parse [--time-limit SECONDS] [--memory-limit MIB] [--repetitions N] [FORM...]
//        (defaults 30, 3072, 1; every form when none is named; --list names them)
#include "data/taskctl_rss.h"
#include "data_model/rss_parser.h"
#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <cstdio>
#include <functional>
#include <new>

namespace {

const qsizetype bodyBytes = RSS::maxBodyBytes;

/// `head`, then `piece` as often as the body limit takes with `tail`, then `tail`.
QByteArray filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail) {
  QByteArray body = head;
  const qsizetype room = bodyBytes - head.size() - tail.size();
  body += piece.repeated(room / piece.size());
  return body + tail;
}

/// Like filled, with a piece made of its number: distinct names for attributes and the like.
QByteArray numbered(const QByteArray& head, const std::function<QByteArray(int)>& piece,
                    const QByteArray& tail) {
  QByteArray body = head;
  body.reserve(bodyBytes);
  for (int i = 0;; ++i) {
    const QByteArray p = piece(i);
    if (body.size() + p.size() + tail.size() > bodyBytes) break;
    body += p;
  }
  return body + tail;
}

QByteArray channel(const QByteArray& inside, const QByteArray& doctype = {}) {
  return doctype + "<rss version=\"2.0\"><channel>" + inside + "</channel></rss>";
}

const QByteArray channelHead = "<rss version=\"2.0\"><channel>";
const QByteArray channelTail = "</channel></rss>";

/// Items as trackers write them: title, link, guid, date, category, an HTML description of a
/// few hundred words and an enclosure.
QByteArray ordinary() {
  const QByteArray words =
      "the quick brown fox jumps over the lazy dog while a release of the season arrives ";
  return numbered(
      channelHead,
      [&](int i) {
        const QByteArray n = QByteArray::number(i);
        return "<item><title>Some.Show.S01E" + n +
               ".1080p.WEB-DL.H264-GRP</title>\n<link>https://example.org/details?id=" + n +
               "&amp;hit=1</link>\n<guid isPermaLink=\"false\">example-" + n +
               "</guid>\n<pubDate>Tue, 10 Jun 2025 04:00:00 GMT</pubDate>\n"
               "<category>TV</category>\n<description>&lt;p&gt;" +
               words.repeated(6) + "&lt;/p&gt;&lt;img src=&quot;https://example.org/" + n +
               ".jpg&quot;/&gt;&lt;p&gt;" + words.repeated(6) +
               "&lt;/p&gt;</description>\n<enclosure url=\"https://example.org/"
               "download?id=" +
               n + "&amp;passkey=0123456789abcdef\" length=\"" + n +
               "\" type=\"application/x-bittorrent\"/></item>\n";
      },
      channelTail);
}

/// One item as podcasts and trackers write them, pretty-printed: title, link, guid, date, two
/// categories, a description of escaped HTML (paragraphs, a link, an image and `rows` table
/// rows, some forty references), two elements of a second namespace and an enclosure.
QByteArray prettyItem(int i, int rows) {
  const QByteArray n = QByteArray::number(i);
  QByteArray table = "&lt;table&gt;";
  for (int r = 0; r < rows; ++r) {
    table += "&lt;tr&gt;&lt;td&gt;Size&lt;/td&gt;&lt;td&gt;" + QByteArray::number(r + 1) +
             ".4 GiB&lt;/td&gt;&lt;td&gt;Seeders: " + n + "&lt;/td&gt;&lt;/tr&gt;";
  }
  table += "&lt;/table&gt;";
  return "    <item>\n"
         "      <title>Some Show S02E" +
         n +
         " 1080p WEB-DL &amp; more</title>\n"
         "      <link>https://example.org/torrents/" +
         n +
         "?hit=1&amp;from=rss</link>\n"
         "      <guid isPermaLink=\"false\">https://example.org/t/" +
         n +
         "</guid>\n"
         "      <pubDate>Tue, 10 Jun 2025 04:00:00 GMT</pubDate>\n"
         "      <category>TV</category>\n"
         "      <category>HD &amp; UHD</category>\n"
         "      <description>&lt;p&gt;An episode of the season, with &lt;b&gt;subtitles&lt;/b&gt; "
         "and notes from the uploader.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;https://example.org/"
         "t/" +
         n +
         "&quot;&gt;Details&lt;/a&gt; &amp;middot; &lt;img src=&quot;https://"
         "example.org/p/" +
         n + ".jpg&quot; alt=&quot;poster&quot;/&gt;&lt;/p&gt;" + table +
         "</description>\n"
         "      <dc:creator>uploader" +
         n +
         "</dc:creator>\n"
         "      <media:thumbnail url=\"https://example.org/p/" +
         n +
         ".jpg\"/>\n"
         "      <enclosure url=\"https://example.org/download/" +
         n + ".torrent?passkey=0123456789abcdef\" length=\"" + QByteArray::number(1000000 + i) +
         "\" type=\"application/x-bittorrent\"/>\n"
         "    </item>\n";
}

const QByteArray prettyHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:media=\"http://search.yahoo.com/mrss/\">\n  <channel>\n    <title>Tracker</title>\n"
    "    <link>https://example.org/</link>\n    <description>Latest torrents</description>\n";
const QByteArray prettyTail = "  </channel>\n</rss>\n";

/// `items` pretty-printed items with three to five table rows each.
QByteArray prettyFeed(int items) {
  QByteArray body = prettyHead;
  for (int i = 0; i < items; ++i) body += prettyItem(i, 3 + i % 3);
  return body + prettyTail;
}

QByteArray ordinary3000() {
  return prettyFeed(3000);
}

QByteArray ordinary11000() {
  return prettyFeed(11000);
}

/// Such items as the body limit takes.
QByteArray ordinaryLargest() {
  return numbered(
      prettyHead, [](int i) { return prettyItem(i, 3 + i % 3); }, prettyTail);
}

/// 255 prefixes bound to URIs of 12,000 characters that differ only at their end, and 628
/// elements that each carry one same-named attribute under every prefix: a reader that
/// compares the namespaces of every pair of attributes compares whole URIs.
QByteArray longNamespaceUris() {
  QByteArray root = "<rss version=\"2.0\"";
  for (int p = 0; p < 255; ++p) {
    root += " xmlns:p" + QByteArray::number(p) + "=\"" + QByteArray(12000, 'u') +
            QByteArray::number(p) + "\"";
  }
  QByteArray element = "<x";
  for (int p = 0; p < 255; ++p) element += " p" + QByteArray::number(p) + ":a=\"\"";
  return root + "><channel>" + (element + "/>").repeated(628) + channelTail;
}

/// 42 nested elements that each declare 250 prefixes of 800 characters, around elements that
/// use a prefix of the outermost as often as the body takes: a reader that looks a prefix up by
/// walking every declaration in scope compares long prefixes 10,500 times for each.
QByteArray longPrefixes() {
  const auto prefix = [](int level, int i) {
    return QByteArray(792, 'p') + QByteArray::number(1000 + level) + QByteArray::number(1000 + i);
  };
  QByteArray open;
  for (int level = 0; level < 42; ++level) {
    open += "<l";
    for (int i = 0; i < 250; ++i) open += " xmlns:" + prefix(level, i) + "=\"u\"";
    open += ">";
  }
  return filled(channelHead + open, "<" + prefix(0, 0) + ":e/>",
                QByteArray("</l>").repeated(42) + channelTail);
}

/// A thousand attributes declared for a thousand element names of a thousand characters that
/// differ only at their end, and elements of another such name as often as the body takes: a
/// reader that looks at every declared attribute at every start tag compares long names.
QByteArray declaredAttributesOfLongNames() {
  const auto name = [](int i) { return QByteArray(996, 'e') + QByteArray::number(1000 + i); };
  QByteArray doctype = "<!DOCTYPE rss [";
  for (int i = 0; i < 1000; ++i) doctype += "<!ATTLIST " + name(i) + " a CDATA 'v'>";
  return filled(doctype + "]>" + channelHead, "<" + name(9000) + "/>", channelTail);
}

/// One entity of 585 empty items (4,095 characters, within the reader's expansion limit of a
/// reference), used 8,193 times: 4.8 million items from 28 KB, the most uses whose expansion
/// stays within 32 MiB characters.
QByteArray entityItems() {
  const QByteArray doctype =
      "<!DOCTYPE rss [<!ENTITY e \"" + QByteArray("<item/>").repeated(585) + "\">]>";
  return channel(QByteArray("&e;").repeated(8193), doctype);
}

QByteArray emptyItems() {
  return filled(channelHead, "<item/>", channelTail);
}

QByteArray attributeName(int i) {
  return " a" + QByteArray::number(i) + "=\"\"";
}

/// One element with as many attributes as the body takes.
QByteArray attributesOnOneElement() {
  return numbered(channelHead + "<x", attributeName, "/>" + channelTail);
}

/// Elements of 100 attributes each.
QByteArray attributesOnManyElements() {
  QByteArray element = "<x";
  for (int i = 0; i < 100; ++i) element += attributeName(i);
  return filled(channelHead, element + "/>", channelTail);
}

/// One ATTLIST declaration that declares as many attributes as the body takes.
QByteArray declaredAttributes() {
  return numbered(
      "<!DOCTYPE rss [<!ATTLIST z",
      [](int i) { return " a" + QByteArray::number(i) + " CDATA ''"; }, ">]>" + channel({}));
}

/// A parameter entity holding an ATTLIST of 270 attributes, referenced as often as the body
/// takes.
QByteArray declaredAttributesByParameterEntity() {
  QByteArray attlist = "<!ATTLIST z";
  for (int i = 0; i < 270; ++i) attlist += " a" + QByteArray::number(i) + " CDATA ''";
  return filled("<!DOCTYPE rss [<!ENTITY % p \"" + attlist + ">\">", "%p;", "]>" + channel({}));
}

/// A parameter entity holding 250 entity declarations, referenced as often as the body takes.
QByteArray entityDeclarationsByParameterEntity() {
  return filled(
      "<!DOCTYPE rss [<!ENTITY % p \"" + QByteArray("<!ENTITY a 'x'>").repeated(250) + "\">", "%p;",
      "]>" + channel({}));
}

/// Empty elements, each of which gets the 1,000 attributes an ATTLIST declares.
QByteArray defaultedAttributes() {
  QByteArray attlist = "<!DOCTYPE rss [<!ATTLIST a";
  for (int i = 0; i < 1000; ++i) attlist += " d" + QByteArray::number(i) + " CDATA 'v'";
  return filled(attlist + ">]>" + channelHead, "<a/>", channelTail);
}

/// An entity with a name of 4,000 characters, in a feed whose description (character data)
/// holds runs of "&" as long, each closed by ";": from every "&" a ";" follows within the
/// length of that name.
QByteArray longEntityNames() {
  const QByteArray doctype = "<!DOCTYPE rss [<!ENTITY " + QByteArray(4000, 'n') + " \"x\">]>";
  return filled(doctype + channelHead + "<item><description><![CDATA[", QByteArray(3999, '&') + ";",
                "]]></description></item>" + channelTail);
}

/// 200 nested elements, each declaring 250 namespaces, around as many empty elements as the
/// body takes.
QByteArray namespacesInScope() {
  QByteArray open;
  for (int level = 0; level < 200; ++level) {
    open += "<l";
    for (int i = 0; i < 250; ++i)
      open += " xmlns:p" + QByteArray::number(level) + "_" + QByteArray::number(i) + "=\"u\"";
    open += ">";
  }
  return filled(channelHead + open, "<a/>", QByteArray("</l>").repeated(200) + channelTail);
}

/// Elements of 250 namespace declarations each, which the reader compares like attributes.
QByteArray namespaceDeclarations() {
  QByteArray element = "<l";
  for (int i = 0; i < 250; ++i) element += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
  return filled(channelHead, element + "/>", channelTail);
}

QByteArray emptyElements() {
  return filled(channelHead, "<a/>", channelTail);
}

QByteArray characterReferences() {
  return filled(channelHead + "<item><title>", "&#65;", "</title></item>" + channelTail);
}

/// An entity of 4,000 characters used 8,000 times: 32 million characters of text.
QByteArray entityText() {
  const QByteArray doctype = "<!DOCTYPE rss [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>";
  return channel("<item><title>" + QByteArray("&e;").repeated(8000) + "</title></item>", doctype);
}

/// A declared entity of one character, referenced as often as the body takes: the reader takes
/// each reference up on its own.
QByteArray entityReferences() {
  return filled("<!DOCTYPE rss [<!ENTITY e \"a\">]>" + channelHead + "<item><title>", "&e;",
                "</title></item>" + channelTail);
}

/// HTML's named entity of a blank, which feeds use without declaring it, as often as the body
/// takes.
QByteArray htmlEntityReferences() {
  return filled(channelHead + "<item><description>", "&nbsp;",
                "</description></item>" + channelTail);
}

/// An entity outside the body, referenced as often as the body takes.
QByteArray outsideEntityReferences() {
  return filled("<!DOCTYPE rss [<!ENTITY x SYSTEM \"x.xml\">]>" + channelHead, "&x;", channelTail);
}

/// 255 levels of elements, over and over.
QByteArray deepSiblings() {
  return filled(channelHead,
                QByteArray("<b>").repeated(251) + "x" + QByteArray("</b>").repeated(251),
                channelTail);
}

struct Form {
  const char* name;
  QByteArray (*body)();
};

const Form forms[] = {
    {"ordinary", ordinary},
    {"ordinary-3000", ordinary3000},
    {"ordinary-11000", ordinary11000},
    {"ordinary-largest", ordinaryLargest},
    {"long-namespace-uris", longNamespaceUris},
    {"long-prefixes", longPrefixes},
    {"attlist-long-names", declaredAttributesOfLongNames},
    {"entity-items", entityItems},
    {"empty-items", emptyItems},
    {"attributes-one-element", attributesOnOneElement},
    {"attributes-100-per-element", attributesOnManyElements},
    {"attlist", declaredAttributes},
    {"attlist-parameter-entity", declaredAttributesByParameterEntity},
    {"entities-parameter-entity", entityDeclarationsByParameterEntity},
    {"defaulted-attributes", defaultedAttributes},
    {"long-entity-names", longEntityNames},
    {"namespaces-in-scope", namespacesInScope},
    {"namespace-declarations", namespaceDeclarations},
    {"empty-elements", emptyElements},
    {"character-references", characterReferences},
    {"entity-text", entityText},
    {"deep-siblings", deepSiblings},
    {"entity-references", entityReferences},
    {"html-entity-references", htmlEntityReferences},
    {"outside-entity-references", outsideEntityReferences},
};

qint64 statusKib(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
  }
  return -1;
}

/// Reads `body` in this (child) process and writes "outcome \t ms \t peak MiB" to `out`.
[[noreturn]] void readInChild(const QByteArray& body, int out, int seconds, qint64 memoryMib) {
  // The peak from here on, above the memory the child holds now.
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  clear.close();
  const qint64 before = statusKib("VmRSS:");
  const rlim_t room = rlim_t(statusKib("VmSize:") + memoryMib * 1024) * 1024;
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  alarm(unsigned(seconds));
  QByteArray line;
  try {
    QElapsedTimer timer;
    timer.start();
    const RssParser::Result parsed = RssParser::parse(body);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QByteArray outcome;
    if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
      outcome = "refused: " + failure->message.left(90).toUtf8();
    } else {
      outcome = QByteArray::number(std::get<QList<RssItem>>(parsed).size()) + " items";
    }
    const double peak = double(statusKib("VmHWM:") - before) / 1024;
    line =
        outcome + '\t' + QByteArray::number(ms, 'f', 1) + '\t' + QByteArray::number(peak, 'f', 1);
  } catch (const std::bad_alloc&) {
    line = "past the memory limit\t-\t-";
  }
  line += '\n';
  if (write(out, line.constData(), size_t(line.size())) < 0) _exit(2);
  _exit(0);
}

QByteArray readOnce(const QByteArray& body, int seconds, qint64 memoryMib) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe\t-\t-";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    readInChild(body, pipeFds[1], seconds, memoryMib);
  }
  close(pipeFds[1]);
  QByteArray line;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) line.append(buf, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    return "past " + QByteArray::number(seconds) + " s\t-\t-";
  if (WIFSIGNALED(status))
    return "ended by signal " + QByteArray::number(WTERMSIG(status)) + " (memory limit)\t-\t-";
  return line.trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  tuneAllocator();
  int seconds = 30;
  qint64 memoryMib = 3072;
  int repetitions = 1;
  QList<QByteArray> names;
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg = argv[i];
    if (arg == "--list") {
      for (const Form& f : forms) std::printf("%s\n", f.name);
      return 0;
    }
    if (i + 1 < argc && arg == "--time-limit") {
      seconds = QByteArray(argv[++i]).toInt();
    } else if (i + 1 < argc && arg == "--memory-limit") {
      memoryMib = QByteArray(argv[++i]).toLongLong();
    } else if (i + 1 < argc && arg == "--repetitions") {
      repetitions = QByteArray(argv[++i]).toInt();
    } else {
      names.append(arg);
    }
  }
  for (const Form& f : forms) {
    if (!names.isEmpty() && !names.contains(f.name)) continue;
    const QByteArray body = f.body();
    for (int r = 0; r < repetitions; ++r) {
      const QByteArray result = readOnce(body, seconds, memoryMib);
      std::printf("%s\t%lld\t%s\n", f.name, qint64(body.size()), result.constData());
      std::fflush(stdout);
    }
  }
  return 0;
}
