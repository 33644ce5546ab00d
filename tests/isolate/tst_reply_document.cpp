// A parsed reply keeps its member order and survives the thread that parsed it.
#include "isolate/reply_document.h"

#include <QTest>
#include <QThread>

class TestReplyDocument : public QObject {
  Q_OBJECT
 private slots:
  void keepsMemberOrderAcrossThreads() {
    ReplyDocumentPtr doc;
    QThread* thread = QThread::create([&] {
      doc = ReplyDocument::parse(R"({"z":1,"a":{"y":"é","b":[1,2]}})");
    });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    QVERIFY(doc);
    QStringList keys;
    for (auto field : doc->root().get_object()) keys << QString::fromUtf8(field.key.data(), qsizetype(field.key.size()));
    QCOMPARE(keys, (QStringList{"z", "a"}));
    QCOMPARE(doc->toText(), QStringLiteral(R"({"z":1,"a":{"y":"é","b":[1,2]}})"));
  }

  void reportsBadJson() {
    QString error;
    QVERIFY(!ReplyDocument::parse("{not json", &error));
    QVERIFY(!error.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestReplyDocument)
#include "tst_reply_document.moc"
