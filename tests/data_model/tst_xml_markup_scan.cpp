#include "data_model/xml_markup_scan.h"

#include <QtTest>

class TestXmlMarkupScan : public QObject {
  Q_OBJECT

 private slots:
  // What the scan finds ahead of the reader must be at least what the reader will do: markup
  // that only looks like attributes or references (in text, comments, sections, instructions,
  // quoted values) is not counted, and every use of a parameter entity is.
  void document_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("widestTag");
    QTest::addColumn<qint64>("references");
    QTest::addColumn<qint64>("declaredAttributes");
    QTest::addColumn<qint64>("subsetChars");

    QTest::newRow("the widest tag")
        << "<a x=''/><b x=\"1\" y = '2' z=\"\"></b>" << 3LL << 0LL << 0LL << 0LL;
    QTest::newRow("= and > inside values") << "<r a=\"x=y>z\" b='>='/>" << 2LL << 0LL << 0LL << 0LL;
    QTest::newRow("no attributes outside start tags")
        << "<r>a=b<!-- c='' & --><![CDATA[ d='' & ]]><?pi e='' & ?></r f='' g=''>" << 0LL << 0LL
        << 0LL << 0LL;
    QTest::newRow("references in text and values")
        << "<r a=\"&amp;&lt;\">&amp;&#65;&x; & </r>" << 1LL << 6LL << 0LL << 0LL;
    QTest::newRow("a tag cut short by the next one")
        << "<a b='' <c d=''/>" << 1LL << 0LL << 0LL << 0LL;

    // "]" and ">" in a literal do not end the subset; the entity's value is no default.
    const QString subset =
        "<!ENTITY e \"]>&amp;\"><!-- #IMPLIED ' --><!ATTLIST r a CDATA 'v' b ID #IMPLIED "
        "c CDATA #FIXED \"f\" d (x|y) #REQUIRED>";
    QTest::newRow("a subset") << "<!DOCTYPE r SYSTEM \"r[.dtd\" [" + subset + "]><r a='' b=''/>"
                              << 2LL << 0LL << 4LL << qint64(subset.size());

    // A parameter entity counts with every use; one referred to through a character reference
    // in another's value is expanded within it.
    const qint64 attlist = QString("<!ATTLIST r a #IMPLIED>").size();
    const QString uses = "<!ENTITY % p \"<!ATTLIST r a #IMPLIED>\">%p;%p;%p;";
    QTest::newRow("each use of a parameter entity")
        << "<!DOCTYPE r [" + uses + "]><r/>" << 0LL << 3LL << 3LL
        << qint64(uses.size() + 3 * attlist);
    const QString nested =
        "<!ENTITY % q \"<!ATTLIST r b #IMPLIED>\"><!ENTITY % p \"&#37;q;&#x25;q;\">%p;%p;";
    QTest::newRow("a parameter entity within another")
        << "<!DOCTYPE r [" + nested + "]><r/>" << 0LL << 6LL << 4LL
        << qint64(nested.size() + 2 * (6 + 2 * attlist));
    // The reader skips a reference to one not declared yet; once it is, the next use holds it.
    const QString later =
        "<!ENTITY % p \"&#37;q;\">%p;<!ENTITY % q \"<!ATTLIST r b #IMPLIED>\">%p;%p;";
    QTest::newRow("declared after a first use")
        << "<!DOCTYPE r [" + later + "]><r/>" << 0LL << 6LL << 2LL
        << qint64(later.size() + 3 * 3 + 2 * attlist);
    // The first declaration of a name holds.
    const QString twice =
        "<!ENTITY % p \"<!ATTLIST r a #IMPLIED>\">"
        "<!ENTITY % p \"<!ATTLIST r a #IMPLIED b #IMPLIED c #IMPLIED>\">%p;";
    QTest::newRow("declared twice") << "<!DOCTYPE r [" + twice + "]><r/>" << 0LL << 1LL << 1LL
                                    << qint64(twice.size() + attlist);
    const QString nothingRead = "<!ENTITY % x SYSTEM \"x.dtd\">%x;%y;<!ENTITY % s \"&#37;s;\">%s;";
    QTest::newRow("external, undeclared and self-referencing ones")
        << "<!DOCTYPE r [" + nothingRead + "]><r/>" << 0LL << 4LL << 0LL
        << qint64(nothingRead.size() + 3);
  }
  void document() {
    QFETCH(QString, text);
    QFETCH(qint64, widestTag);
    QFETCH(qint64, references);
    QFETCH(qint64, declaredAttributes);
    QFETCH(qint64, subsetChars);
    const XmlMarkupScan::Markup m = XmlMarkupScan::document(text, 1 << 20);
    QCOMPARE(m.widestTag, widestTag);
    QCOMPARE(m.references, references);
    QCOMPARE(m.declaredAttributes, declaredAttributes);
    QCOMPARE(m.subsetChars, subsetChars);
  }

  // A subset that passes the limit stops the scan, however its entities nest, and however
  // long the body.
  void subsetLimit() {
    QString doubling = "<!ENTITY % p0 \"<!---->\">";
    for (int i = 1; i <= 60; ++i) {
      doubling += QStringLiteral("<!ENTITY % p%1 \"&#37;p%2;&#37;p%2;\">").arg(i).arg(i - 1);
    }
    const QString text = "<!DOCTYPE r [" + doubling + "%p60;]>" + QString("<r a=''/>").repeated(3);
    const XmlMarkupScan::Markup m = XmlMarkupScan::document(text, 1000);
    QVERIFY(m.subsetChars > 1000);
    // Stopped at the subset: the tags after it were not read.
    QCOMPARE(m.widestTag, 0);
    QVERIFY(XmlMarkupScan::document(text, qint64(1) << 62).subsetChars > qint64(1) << 40);

    // Each refers to one not declared yet, so none is kept once counted: every use is read
    // again, a thousand times a thousand times a thousand, unless the reading stops.
    QString unkept = "<!ENTITY % p0 \"&#37;undeclared;x\">";
    for (int i = 1; i <= 3; ++i) {
      unkept += QStringLiteral("<!ENTITY % p%1 \"").arg(i) +
                QStringLiteral("&#37;p%1;").arg(i - 1).repeated(1000) + "\">";
    }
    QVERIFY(XmlMarkupScan::document("<!DOCTYPE r [" + unkept + "%p3;]><r/>", 1 << 20).subsetChars >
            1 << 20);
  }

  void content() {
    const XmlMarkupScan::Markup m =
        XmlMarkupScan::content(u"<a b='' c=\"&x;\"/>t&y;<!DOCTYPE r [<!ATTLIST r a #IMPLIED>]>");
    QCOMPARE(m.widestTag, 2);
    QCOMPARE(m.references, 2);
    QCOMPARE(m.declaredAttributes, 0);
  }
};

QTEST_GUILESS_MAIN(TestXmlMarkupScan)
#include "tst_xml_markup_scan.moc"
