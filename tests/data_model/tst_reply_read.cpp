// The reply readers: the decimal texts of aria2, whole numbers written as reals, and the rule
// for a repeated key.
#include "data_model/reply_read.h"
#include "list_replies.h"

#include <QTest>

using namespace replyread;

// Makes the optional usable as a column of test data. An empty one in the value column means that
// the input must not read.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestReplyRead : public QObject {
  Q_OBJECT
 private slots:
  void decimalTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<qint64>>("value");
    const std::optional<qint64> none;
    QTest::newRow("digits") << QByteArray("4105") << std::optional<qint64>(4105);
    QTest::newRow("minus") << QByteArray("-1") << std::optional<qint64>(-1);
    QTest::newRow("plus") << QByteArray("+5") << std::optional<qint64>(5);
    // The magnitude is one above the largest qint64, so reading the digits as a positive qint64
    // and negating afterwards would overflow.
    QTest::newRow("smallest") << QByteArray("-9223372036854775808")
                              << std::optional<qint64>(std::numeric_limits<qint64>::min());
    QTest::newRow("largest") << QByteArray("9223372036854775807")
                             << std::optional<qint64>(std::numeric_limits<qint64>::max());
    // One above the largest value: no result, neither wrapped nor clamped.
    QTest::newRow("beyond 64 bits") << QByteArray("9223372036854775808") << none;
    // One sign at most: taking off the plus and handing "-5" to a parser that knows signs would
    // wrongly give -5.
    QTest::newRow("plus minus") << QByteArray("+-5") << none;
    QTest::newRow("minus plus") << QByteArray("-+5") << none;
    QTest::newRow("two minus") << QByteArray("--5") << none;
    QTest::newRow("bare sign") << QByteArray("-") << none;
    QTest::newRow("empty") << QByteArray("") << none;
    QTest::newRow("space before") << QByteArray(" 5") << none;
    QTest::newRow("space after") << QByteArray("5 ") << none;
    QTest::newRow("hex") << QByteArray("0x10") << none;
    QTest::newRow("real") << QByteArray("1.5") << none;
  }
  void decimalTexts() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<qint64>, value);
    QCOMPARE(decimal(std::string_view(text.constData(), std::size_t(text.size()))), value);
  }

  // Transmission 4 writes some whole numbers as reals; anything not a number, or a real that no
  // 64-bit integer holds, still fails the reading.
  void wholeNumbers_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<qint64>>("value");
    const std::optional<qint64> none;
    QTest::newRow("integer") << QByteArray("100") << std::optional<qint64>(100);
    QTest::newRow("real of a whole") << QByteArray("100.0") << std::optional<qint64>(100);
    QTest::newRow("negative real") << QByteArray("-1.0") << std::optional<qint64>(-1);
    // Neither cut nor rounded to even, both of which would give 12.
    QTest::newRow("fraction rounds") << QByteArray("12.5") << std::optional<qint64>(13);
    QTest::newRow("exponent") << QByteArray("1e3") << std::optional<qint64>(1000);
    QTest::newRow("largest integer") << QByteArray("9223372036854775807")
                                     << std::optional<qint64>(std::numeric_limits<qint64>::max());
    // 2^63 is exact as a double and the first whole real above the range; converting it to qint64
    // unchecked is undefined in C++.
    QTest::newRow("2^63 as a real") << QByteArray("9223372036854775808.0") << none;
    QTest::newRow("huge real") << QByteArray("1e300") << none;
    // Fits an unsigned 64-bit integer but not a signed one.
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551615") << none;
    QTest::newRow("text") << QByteArray(R"("100")") << none;
    QTest::newRow("bool") << QByteArray("true") << none;
  }
  void wholeNumbers() {
    QFETCH(QByteArray, json);
    QFETCH(std::optional<qint64>, value);
    const auto doc = replyOf(R"({"v":)" + json + "}");
    QVERIFY(doc);
    // Stays empty when wholeNumber throws, so a refused value compares equal to `none`; an
    // exception of an unrelated type is not caught and fails the test.
    std::optional<qint64> read;
    try {
      read = wholeNumber(*lastMember(doc->root(), "v"), "v");
    } catch (const ReplyReadError&) {
    }
    QCOMPARE(read, value);
  }

  // Every reader lets the last member of a repeated key win and never looks at the earlier one.
  void repeatedKeys() {
    const auto doc = replyOf(R"({"a":"x","b":2,"a":1,"c":{"d":[1],"e":0,"d":true}})");
    const Element root = doc->root();
    QCOMPARE(lastMember(root, "a")->get_int64().value(), 1);
    QVERIFY(!lastMember(root, "missing"));
    // Asking a number for a member gives an empty result, not an error.
    QVERIFY(!lastMember(lastMember(root, "b").value(), "b"));

    // The position in the table is the index used below: 0 is "a", 1 is "c". The "b" of the object
    // has no place in it, so index 2 is not marked as seen.
    const FieldTable table{"a", "c"};
    const Members members(object(root, "root"), table);
    QCOMPARE(integer(*members.get(0), "a"), qint64(1));
    QVERIFY(members.has(1) && !members.seen().has(2));

    QStringList order;
    // The earlier "d" is passed over and the later one met in its own place, after "e"; visiting a
    // key where it first occurs would put "d" before "e".
    eachLastMember(object(*members.get(1), "c"), [&](std::string_view key, Element v) {
      order << qtext(key) + (v.is_bool() ? "=bool" : "");
    });
    QCOMPARE(order, (QStringList{"e", "d=bool"}));
  }
};

QTEST_GUILESS_MAIN(TestReplyRead)
#include "tst_reply_read.moc"
