/*
 * Compares what HtmlClean::clean returns with exact expected strings. Formatting tags stay without
 * their attributes, web links keep their href, and other tags go while their text stays, except
 * that script, style and iframe lose their content too. The rows of a _data method feed the test
 * of the same name: first cleaning without a limit, then cleaning to a maximum length. The last
 * test cleans 16 Mi characters under HtmlClean::maxShownChars.
 */
#include "func/html_clean.h"

#include <QtTest>

class TestHtmlClean : public QObject {
  Q_OBJECT

 private slots:
  void clean_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("clean");
    QTest::newRow("formatting kept") << "<p class=x>Hi <b>there</b><br/></p>"
                                     << "<p>Hi <b>there</b><br></p>";
    QTest::newRow("image dropped") << "a<img src=\"http://127.0.0.1/i.png\">b"
                                   << "ab";
    QTest::newRow("script with content") << "a<script type=\"x\">alert('<b>')</script>b"
                                         << "ab";
    QTest::newRow("style with content") << "<style>body{background:url(http://x/y)}</style>t"
                                        << "t";
    QTest::newRow("frame") << "<iframe src=\"http://x\">inner</iframe>z"
                           << "z";
    QTest::newRow("attributes dropped")
        << "<div style=\"background-image:url(http://x/y)\" background=\"http://x/z\">d</div>"
        << "<div>d</div>";
    QTest::newRow("web link kept") << "<a href=\"https://e.org/?a=1&amp;b=2\" onclick=x>l</a>"
                                   << "<a href=\"https://e.org/?a=1&amp;b=2\">l</a>";
    QTest::newRow("script link dropped") << "<a href='javascript:alert(1)'>l</a>"
                                         << "<a>l</a>";
    QTest::newRow("unknown tags dropped, text kept") << "<video><source src=x></video><x-y>t</x-y>"
                                                     << "t";
    QTest::newRow("comment") << "a<!-- <img src=x> -->b"
                             << "ab";
    QTest::newRow("stray bracket") << "1 < 2 <"
                                   << "1 &lt; 2 &lt;";
    QTest::newRow("unclosed script drops the rest") << "a<script>b"
                                                    << "a";
    QTest::newRow("entities kept") << "A&nbsp;B &amp; C"
                                   << "A&nbsp;B &amp; C";
    // The ">" inside the quoted value does not end the tag; if it did, the rest of the tag would
    // show as text.
    QTest::newRow("quoted bracket in attribute") << "<img alt=\"a>b\" src=x>t"
                                                 << "t";
    // Without "-->" this is no comment, and another "<" comes before the first ">", so it is no
    // tag either. Its "<" is escaped and reading goes on behind it, which keeps the later <b>.
    QTest::newRow("unclosed comment is text") << "a<!--b<b>c</b>"
                                              << "a&lt;!--b<b>c</b>";
    // Here a ">" comes before the next "<", so "<!--a>" and "<!--c>" are dropped one by one and
    // "b" and "d" remain.
    QTest::newRow("unclosed comments read as declarations") << "<!--a>b<!--c>d"
                                                            << "bd";
  }
  void clean() {
    QFETCH(QString, html);
    QFETCH(QString, clean);
    QCOMPARE(HtmlClean::clean(html), clean);
  }

  // Within a number of characters, cleaning stops at the first piece that does not fit and
  // marks the cut; the mark counts.
  void cutToLength_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("clean");
    QTest::newRow("fits") << "ab<b>c</b>" << 11 << "ab<b>c</b>";
    QTest::newRow("text cut") << "abcdef" << 4 << "abc…";
    // "ab<b>" fills all 5 characters and leaves no place for the mark, so the cut falls before the
    // tag.
    QTest::newRow("a tag that does not fit") << "ab<b>cd</b>" << 5 << "ab…";
    // "ab " and "&amp;" make 8 characters, over the 7 allowed, so the entity goes whole.
    QTest::newRow("no half entity") << "ab &amp; cd" << 7 << "ab …";
    // The emoji is two UTF-16 units: with "a" and the mark that makes 4, over 3.
    QTest::newRow("no half character") << "a\U0001F600b" << 3 << "a…";
    QTest::newRow("no room at all") << "abc" << 0 << "";
    // Reading stops after HtmlClean::readPerShownChar characters for each one that fits.
    QTest::newRow("text past what is read") << QString("<x>").repeated(20) + "visible" << 5 << "…";
    // The tag must not turn into escaped text because its end lies beyond what is read.
    QTest::newRow("a tag that reading would cut")
        << QString("<x>").repeated(10) + "ab<b title='" + QString(20, u'x') + "'>cd</b>" << 10
        << "ab…";
    QTest::newRow("a comment that reading would cut")
        << QString("<x>").repeated(10) + "ab<!-- c> d " + QString(20, u'x') + "-->e" << 10 << "ab…";
  }
  void cutToLength() {
    QFETCH(QString, html);
    QFETCH(int, max);
    QFETCH(QString, clean);
    QCOMPARE(HtmlClean::clean(html, max), clean);
  }

  void longDescriptionIsShownCut() {
    QString html;
    while (html.size() < 16 * 1024 * 1024) html += QStringLiteral("<p>Some <b>bold</b> text.</p>");
    const QString shown = HtmlClean::clean(html, HtmlClean::maxShownChars);
    QVERIFY(shown.size() <= HtmlClean::maxShownChars);
    QVERIFY(shown.endsWith(u'…'));
    // This also needs at least 1000 characters ahead of the mark, since the mark itself is not in
    // the input.
    QVERIFY(html.startsWith(shown.left(1000)));
  }
};

QTEST_GUILESS_MAIN(TestHtmlClean)
#include "tst_html_clean.moc"
