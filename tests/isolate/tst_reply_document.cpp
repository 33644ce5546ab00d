// A parsed reply keeps its member order and survives the thread that parsed it.
#include "isolate/reply_document.h"
#include "list_replies.h"

#include <QTest>
#include <QThread>

class TestReplyDocument : public QObject {
  Q_OBJECT
 private slots:
  void keepsMemberOrderAcrossThreads() {
    ReplyDocumentPtr doc;
    QThread* thread =
        QThread::create([&] { doc = ReplyDocument::parse(R"({"z":1,"a":{"y":"é","b":[1,2]}})"); });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    QVERIFY(doc);
    QStringList keys;
    for (auto field : doc->root().get_object())
      keys << QString::fromUtf8(field.key.data(), qsizetype(field.key.size()));
    QCOMPARE(keys, (QStringList{"z", "a"}));
    QCOMPARE(doc->toText(), QStringLiteral(R"({"z":1,"a":{"y":"é","b":[1,2]}})"));
  }

  // A document is read in place until its thread parses again; it then keeps its own copy.
  void keepsItsReplyWhenTheThreadParsesAgain() {
    const ReplyDocumentPtr first = ReplyDocument::parse(R"({"a":[1,"x",2.5],"b":{"c":null}})");
    const ReplyDocumentPtr second = ReplyDocument::parse(R"(["other",{"d":true}])");
    QVERIFY(!ReplyDocument::parse("{broken"));
    QCOMPARE(first->toText(), QStringLiteral(R"({"a":[1,"x",2.5],"b":{"c":null}})"));
    QCOMPARE(second->toText(), QStringLiteral(R"(["other",{"d":true}])"));
  }

  void withoutDropsNamedMembersInOrder() {
    const ReplyDocumentPtr doc = ReplyDocument::parse(kReplyWithRepeatedMember);
    const ReplyDocumentPtr kept = ReplyDocument::without(doc->root(), {"torrents"});
    QCOMPARE(kept->toText(), QString::fromUtf8(kReplyWithoutTorrents));
    // The whole reply, still read in place, is left as it was.
    QCOMPARE(doc->toText(), QString::fromUtf8(kReplyWithRepeatedMember));
    QVERIFY(!ReplyDocument::without(ReplyDocument::parse("[1]")->root(), {"a"}));
  }

  // Replies that read alike print alike, copied or read in place; any change of a value does not.
  void printsTellRepliesApart_data() {
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<bool>("alike");
    QTest::newRow("the same") << QByteArray(R"({"s":"paused","n":1,"a":[1.5,true]})") << true;
    QTest::newRow("other spacing")
        << QByteArray(" {\"s\" : \"paused\",\n \"n\":1, \"a\":[1.5, true]} ") << true;
    QTest::newRow("a text of the same length")
        << QByteArray(R"({"s":"active","n":1,"a":[1.5,true]})") << false;
    QTest::newRow("a number") << QByteArray(R"({"s":"paused","n":2,"a":[1.5,true]})") << false;
    QTest::newRow("a real") << QByteArray(R"({"s":"paused","n":1,"a":[2.5,true]})") << false;
    QTest::newRow("a name") << QByteArray(R"({"t":"paused","n":1,"a":[1.5,true]})") << false;
    QTest::newRow("another order") << QByteArray(R"({"n":1,"s":"paused","a":[1.5,true]})") << false;
  }
  void printsTellRepliesApart() {
    QFETCH(QByteArray, other);
    QFETCH(bool, alike);
    const ReplyDocumentPtr first = ReplyDocument::parse(R"({"s":"paused","n":1,"a":[1.5,true]})");
    QVERIFY(first);
    const ReplyDocument::Print print = first->print();
    first->settle();
    QCOMPARE(first->print(), print);
    const ReplyDocumentPtr second = ReplyDocument::parse(other);
    QVERIFY(second);
    QCOMPARE(second->print() == print, alike);
  }

  void reportsBadJson() {
    QString error;
    QVERIFY(!ReplyDocument::parse("{not json", &error));
    QVERIFY(!error.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestReplyDocument)
#include "tst_reply_document.moc"
