// Reply bodies read for the thread's parser, at once or as they arrive: whole, with room for its
// padding, and on a worker thread into one buffer kept from reply to reply while nobody holds it.
#include "isolate/reply_parser.h"

#include <QBuffer>
#include <QTest>
#include <QThread>

namespace {

/// A JSON array of `count` numbers, more than a MiB from a few thousand on.
QByteArray numbers(int count, int first) {
  QByteArray text = "[";
  for (int i = 0; i < count; ++i)
    text += (i ? "," : "") + QByteArray::number(first + i) + ".0000000";
  return text + "]";
}

/// `content` read at once, as a reply that has arrived whole.
QByteArray readFrom(const QByteArray& content) {
  QBuffer device;
  device.setData(content);
  device.open(QIODevice::ReadOnly);
  ReplyParser::BodyReader reader;
  reader.readFrom(device);
  return reader.take();
}

/// `content` read as it would arrive from the network, `piece` bytes at a time.
QByteArray readInPieces(const QByteArray& content, qsizetype piece) {
  ReplyParser::BodyReader reader;
  reader.expect(-1);
  for (qsizetype at = 0; at < content.size(); at += piece) {
    QBuffer device;
    device.setData(content.mid(at, piece));
    device.open(QIODevice::ReadOnly);
    reader.readFrom(device);
  }
  return reader.take();
}

qint64 lastOf(const QByteArray& body) {
  simdjson::dom::array list;
  if (ReplyParser::parse(body).get(list)) return -1;
  return qint64(list.at(list.size() - 1).get_double().value());
}

void onWorkerThread(const std::function<void()>& run) {
  QThread* thread = QThread::create([&] {
    ReplyParser::trim();  // a worker: its rounds of replies end with a trim
    run();
  });
  thread->start();
  QVERIFY(thread->wait(10000));
  delete thread;
}

}  // namespace

class TestReplyParser : public QObject {
  Q_OBJECT
 private slots:
  void bodiesAreReadWholeAndPadded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("worker");
    QTest::newRow("small") << 10 << false;
    QTest::newRow("large") << 200000 << false;
    QTest::newRow("small, worker") << 10 << true;
    QTest::newRow("large, worker") << 200000 << true;
  }
  void bodiesAreReadWholeAndPadded() {
    QFETCH(int, count);
    QFETCH(bool, worker);
    const auto check = [&] {
      const QByteArray content = numbers(count, 1);
      const QByteArray body = readFrom(content);
      QCOMPARE(body, content);
      QVERIFY(body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING));
      QCOMPARE(lastOf(body), qint64(count));
    };
    if (worker)
      onWorkerThread(check);
    else
      check();
  }

  // A worker's large bodies share one buffer once the one before is dropped; a body still held
  // keeps its bytes, and the next one gets a buffer of its own.
  void aWorkerReusesItsBufferOnlyWhenItIsFree() {
    onWorkerThread([] {
      QByteArray first = readFrom(numbers(200000, 1));
      const char* buffer = first.constData();
      first = QByteArray();
      QByteArray second = readFrom(numbers(200000, 7));
      QCOMPARE(second.constData(), buffer);
      QCOMPARE(lastOf(second), qint64(200006));
      const QByteArray third = readFrom(numbers(150000, 9));
      QVERIFY(third.constData() != second.constData());
      QCOMPARE(lastOf(second), qint64(200006));
      QCOMPARE(lastOf(third), qint64(150008));
    });
  }

  // A body read as it arrives is whole and padded, however it is cut, and a large one goes on in
  // the kept buffer once it passes a MiB.
  void aBodyReadAsItArrivesIsWhole_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("piece");
    QTest::newRow("small, one byte at a time") << 100 << 1;
    QTest::newRow("large, in network-sized pieces") << 200000 << 65536;
    QTest::newRow("large, in odd pieces") << 200000 << 999983;
  }
  void aBodyReadAsItArrivesIsWhole() {
    QFETCH(int, count);
    QFETCH(int, piece);
    onWorkerThread([&] {
      const char* kept = nullptr;
      for (int first : {1, 5}) {
        const QByteArray content = numbers(count, first);
        const QByteArray body = readInPieces(content, piece);
        QCOMPARE(body, content);
        QVERIFY(body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING));
        QCOMPARE(lastOf(body), qint64(first + count - 1));
        if (count > 100 && kept) QCOMPARE(body.constData(), kept);
        kept = body.constData();
      }
    });
  }

  // What a server announces is made room for only up to a bound: the body itself decides.
  void anAnnouncedSizeTakesNoMemoryOfItsOwn() {
    ReplyParser::BodyReader reader;
    reader.expect(qint64(1) << 40);
    QBuffer device;
    device.setData("[1]");
    device.open(QIODevice::ReadOnly);
    reader.readFrom(device);
    QCOMPARE(reader.take(), QByteArray("[1]"));
  }

  // Once the bodies have become much smaller, the kept buffer goes with the next trim, however
  // large it is.
  void aTrimLetsTheBufferGoAfterSmallBodies_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("a few MiB") << 600000;
    QTest::newRow("just over a MiB") << 200000;
  }
  void aTrimLetsTheBufferGoAfterSmallBodies() {
    QFETCH(int, count);
    onWorkerThread([count] {
      const std::size_t large = std::size_t(readFrom(numbers(count, 1)).size());
      QVERIFY(ReplyParser::footprint().reserved >= large);
      ReplyParser::trim();
      QVERIFY(ReplyParser::footprint().reserved >= large);
      QCOMPARE(lastOf(readFrom(numbers(10, 1))), qint64(10));
      ReplyParser::trim();
      QVERIFY(ReplyParser::footprint().reserved < large);
    });
  }

  // Rounds whose large bodies need no parse (they repeat) keep the parser's buffers for a few
  // rounds, counted again from each large parse, and then let them go.
  void theParserGoesAfterAFewRoundsWithoutALargeParse() {
    onWorkerThread([] {
      const QByteArray large = numbers(600000, 1);
      const auto rounds = [](int n) {
        for (int i = 0; i < n; ++i) {
          ReplyParser::trim();
          if (ReplyParser::capacity() == 0) return i + 1;
        }
        return 0;
      };
      QCOMPARE(lastOf(readFrom(large)), qint64(600000));
      QCOMPARE(rounds(3), 0);
      QCOMPARE(lastOf(readFrom(large)), qint64(600000));
      QVERIFY(ReplyParser::capacity() >= std::size_t(large.size()));
      QCOMPARE(rounds(10), 6);
    });
  }
};

QTEST_GUILESS_MAIN(TestReplyParser)
#include "tst_reply_parser.moc"
