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
    QTest::newRow("quoted bracket in attribute") << "<img alt=\"a>b\" src=x>t"
                                                 << "t";
  }
  void clean() {
    QFETCH(QString, html);
    QFETCH(QString, clean);
    QCOMPARE(HtmlClean::clean(html), clean);
  }
};

QTEST_GUILESS_MAIN(TestHtmlClean)
#include "tst_html_clean.moc"
