// Fingerprints of reply elements, and the records a worker keeps by them from round to round.
#include "data_model/record_memo.h"
#include "isolate/reply_document.h"

#include <QTest>

namespace {

TorrentList::ElementPrint printOfText(const QByteArray& json) {
  const ReplyDocumentPtr doc = ReplyDocument::parse(json);
  if (!doc) qFatal("not JSON: %s", json.constData());
  return TorrentList::printOf(doc->root());
}

TaskPtr record(const QString& title) {
  auto t = std::make_shared<TaskModel>();
  t->title = title;
  return t;
}

}  // namespace

class TestRecordMemo : public QObject {
  Q_OBJECT
 private slots:
  void elementsPrintAlikeOnlyWhenTheyReadAlike_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("alike");
    QTest::newRow("the same") << QByteArray(R"({"a":[1,"x",{"b":null}],"c":true})")
                              << QByteArray(R"({ "a" : [1, "x", {"b": null}], "c": true })")
                              << true;
    QTest::newRow("number or text")
        << QByteArray(R"({"a":1})") << QByteArray(R"({"a":"1"})") << false;
    QTest::newRow("integer or real")
        << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1.0})") << false;
    QTest::newRow("text split otherwise")
        << QByteArray(R"({"ab":"c"})") << QByteArray(R"({"a":"bc"})") << false;
    QTest::newRow("nested otherwise") << QByteArray("[1,2]") << QByteArray("[[1],2]") << false;
    QTest::newRow("members in another order")
        << QByteArray(R"({"a":1,"b":2})") << QByteArray(R"({"b":2,"a":1})") << false;
    QTest::newRow("one more member")
        << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"a":1})") << false;
    QTest::newRow("true or false") << QByteArray("[true]") << QByteArray("[false]") << false;
    QTest::newRow("long texts, one character apart")
        << QByteArray(R"({"t":")" + QByteArray(9000, 'x') + R"("})")
        << QByteArray(R"({"t":")" + QByteArray(8999, 'x') + R"(y"})") << false;
  }
  void elementsPrintAlikeOnlyWhenTheyReadAlike() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, alike);
    QCOMPARE(printOfText(a) == printOfText(b), alike);
  }

  void aRoundAnswersFromTheRoundBefore() {
    TorrentList::RecordMemo memo;
    const auto one = printOfText(R"({"id":1})");
    const auto two = printOfText(R"({"id":2})");
    const TaskPtr first = record("first");
    memo.beginRound();
    QVERIFY(!memo.find(one));
    memo.made(one, first);
    QVERIFY(!memo.find(one));  // not before the round ends
    memo.endRound();
    QCOMPARE(memo.find(one), first);

    // A round that never ends (its reply did not convert) leaves the last one as it was.
    memo.beginRound();
    memo.made(two, record("lost"));
    memo.beginRound();
    QCOMPARE(memo.find(one), first);
    QVERIFY(!memo.find(two));

    // A record made but sent as an equal one sent before is answered as that one; an element
    // not met in a round is forgotten.
    const TaskPtr made = record("first");
    memo.made(two, made);
    memo.replace(made.get(), first);
    memo.endRound();
    QCOMPARE(memo.find(two), first);
    memo.beginRound();
    memo.endRound();
    QVERIFY(!memo.find(one));
    memo.clear();
    QCOMPARE(memo.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestRecordMemo)
#include "tst_record_memo.moc"
