// Server totals: each message sets the values it carries and keeps the others.
#include "data/taskctl_updatenasdata.h"
#include "list_replies.h"

#include <QTest>

namespace {

NasModel server(NasType type) {
  NasModel nas;
  nas.uuid = QStringLiteral("n1");
  nas.type = type;
  return nas;
}

// True only if the message was read and the returned model holds the very tmp of `nas`. The totals
// are thus updated in place, which is why the tests can bind a reference to *nas.tmp once and see
// later messages through it.
bool applyTotals(NasModel& nas, const ReplyDocumentPtr& doc) {
  const auto result = UpdateNasData::updateNasData(doc, nas);
  return result && result->tmp == nas.tmp;
}

}  // namespace

// Qt Test calls a slot once per row of its _data twin, so each row starts from a fresh server.
// Within a slot the messages build on each other's totals, so their order matters.
class TestUpdateNasData : public QObject {
  Q_OBJECT
 private slots:
  // Transmission 4 writes the speed limits as reals ("100.0").
  void transmissionSessionThenStats_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("folder");
    QTest::newRow("3.00") << "3.00"
                          << "/transmission/dl";
    QTest::newRow("4.1.0-beta2") << "4.1.0-beta2"
                                 << "/downloads";
  }
  void transmissionSessionThenStats() {
    QFETCH(QString, version);
    QFETCH(QString, folder);
    const QString prefix = QStringLiteral("transmission-") + version;
    NasModel nas = server(NasType::tr);
    QVERIFY(applyTotals(nas, fixture(qPrintable(prefix + "-session-get.json"))));
    const TmpModel& t = *nas.tmp;
    QVERIFY(t.defaultSavePath->endsWith(folder));
    QVERIFY(t.size.free > 0);
    QCOMPARE(t.limit.upSpeed, qint64(100));
    QCOMPARE(t.limit.altDlSpeed, qint64(50));
    QVERIFY(!t.limit.uploadLimited);
    // `t` is a live reference into nas.tmp, so a copy is needed here; comparing `t` with itself
    // after the next message would prove nothing.
    const TmpModel afterSession = t;
    QVERIFY(applyTotals(
        nas, replyOf(R"({"arguments":{"downloadSpeed":7,"uploadSpeed":8},"result":"success"})")));
    QCOMPARE(t.speed.dl, qint64(7));
    QCOMPARE(t.speed.up, qint64(8));
    QCOMPARE(t.defaultSavePath, afterSession.defaultSavePath);
    QCOMPARE(t.size.free, afterSession.size.free);
    QCOMPARE(t.limit, afterSession.limit);
    QVERIFY(applyTotals(nas, fixture(qPrintable(prefix + "-session-stats.json"))));
    // The stats carry their own download speed, so the 7 set above gives way to 0 while the folder
    // from the session reply stays.
    QCOMPARE(t.speed.dl, qint64(0));
    QCOMPARE(t.defaultSavePath, afterSession.defaultSavePath);
  }

  void qbSyncAndPreferences_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("folder");
    QTest::newRow("4.5.2") << "4.5.2"
                           << "/qbittorrent/dl";
    QTest::newRow("5.1.0") << "5.1.0"
                           << "/downloads";
  }
  void qbSyncAndPreferences() {
    QFETCH(QString, version);
    QFETCH(QString, folder);
    const QString prefix = QStringLiteral("qbittorrent-") + version;
    NasModel nas = server(NasType::qb);
    const TmpModel& t = *nas.tmp;
    QVERIFY(applyTotals(nas, fixture(qPrintable(prefix + "-maindata-rid0.json"))));
    QVERIFY(t.size.free > 0);
    // The sync message brings the free space but no folder; that arrives with the preferences
    // below.
    QVERIFY(!t.defaultSavePath);
    QVERIFY(applyTotals(nas, replyOf(R"({"rid":3,"server_state":{"dl_info_speed":55}})")));
    QCOMPARE(t.speed.dl, qint64(55));
    QCOMPARE(t.speed.up, qint64(0));
    // Taken before the preferences are applied, to show that they leave the free space as the sync
    // messages set it.
    const qint64 free = t.size.free;
    QVERIFY(applyTotals(nas, fixture(qPrintable(prefix + "-preferences.json"))));
    QVERIFY(t.defaultSavePath->endsWith(folder));
    QCOMPARE(t.limit.altUpSpeed, qint64(10240));
    QCOMPARE(t.limit.upSpeed, qint64(0));
    QCOMPARE(t.speed.dl, qint64(55));
    QCOMPARE(t.size.free, free);
  }

  void aria2OptionsAndStat() {
    NasModel nas = server(NasType::aria2);
    const TmpModel& t = *nas.tmp;
    QVERIFY(applyTotals(nas, fixture("aria2-1.36.0-getGlobalOption.json")));
    QCOMPARE(t.size.free, qint64(-1));
    QVERIFY(t.defaultSavePath->endsWith("/aria2/dl"));
    QCOMPARE(t.limit.dlSpeed, qint64(0));
    QVERIFY(applyTotals(nas, fixture("aria2-1.36.0-getGlobalStat.json")));
    QCOMPARE(t.speed.dl, qint64(4105));
    // A text that is no decimal number is skipped without failing the message: "abc" leaves the
    // download speed at 4105 while "3" is still taken for the upload.
    QVERIFY(applyTotals(nas, replyOf(R"({"result":{"downloadSpeed":"abc","uploadSpeed":"3"}})")));
    QCOMPARE(t.speed.dl, qint64(4105));
    QCOMPARE(t.speed.up, qint64(3));
    QVERIFY(!t.limit.altSpeedEnabled);
  }

  // A key repeated at the top or inside the carrying object counts by its last member, which
  // is the only one read; negative speeds are 0 and a negative free space is the unknown -1.
  void repeatedKeysAndValuesOutOfRange_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("dl");
    QTest::addColumn<qint64>("up");
    QTest::addColumn<qint64>("free");
    // Neither the unreadable "x" nor the 4 is looked at. The second object holds no upload speed,
    // hence the preset 6 stays.
    QTest::newRow("tr arguments twice")
        << int(NasType::tr)
        << QByteArray(R"({"arguments":{"downloadSpeed":"x","uploadSpeed":4},)"
                      R"("arguments":{"downloadSpeed":7}})")
        << qint64(7) << qint64(6) << qint64(9);
    QTest::newRow("tr a member twice")
        << int(NasType::tr)
        << QByteArray(R"({"arguments":{"downloadSpeed":"x","downloadSpeed":-7,)"
                      R"("download-dir-free-space":-9}})")
        << qint64(0) << qint64(6) << qint64(-1);
    QTest::newRow("qb server_state twice")
        << int(NasType::qb)
        << QByteArray(R"({"server_state":{"dl_info_speed":"x"},)"
                      R"("server_state":{"up_info_speed":-1,"free_space_on_disk":3}})")
        << qint64(5) << qint64(0) << qint64(3);
    // -8 is raised to 0, and "+-5" is no decimal number, so the preset 6 stays. The free space
    // goes from the preset 9 to -1 although the reply has none: reading an aria2 result resets it.
    QTest::newRow("aria2 result twice")
        << int(NasType::aria2)
        << QByteArray(R"({"result":{"downloadSpeed":2},"result":{"downloadSpeed":"-8",)"
                      R"("uploadSpeed":"+-5"}})")
        << qint64(0) << qint64(6) << qint64(-1);
  }
  void repeatedKeysAndValuesOutOfRange() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    QFETCH(qint64, dl);
    QFETCH(qint64, up);
    QFETCH(qint64, free);
    NasModel nas = server(NasType(kind));
    // SpeedModel lists upload first: 6 up, 5 down. The presets differ from each other and from 0,
    // so a row shows which value was kept.
    nas.tmp->speed = {6, 5};
    nas.tmp->size.free = 9;
    QVERIFY(applyTotals(nas, replyOf(reply)));
    QCOMPARE(nas.tmp->speed.dl, dl);
    QCOMPARE(nas.tmp->speed.up, up);
    QCOMPARE(nas.tmp->size.free, free);
  }

  void failedOrEmptyMessageChangesNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    // The good value comes before the bad one in each row, so a reader that stored values as it
    // went would leave a 1 behind.
    QTest::newRow("tr text for an integer")
        << int(NasType::tr) << QByteArray(R"({"arguments":{"downloadSpeed":1,"uploadSpeed":"x"}})");
    QTest::newRow("qb text for an integer")
        << int(NasType::qb)
        << QByteArray(R"({"server_state":{"dl_info_speed":1,"up_info_speed":"x"}})");
    QTest::newRow("aria2 number for a text")
        << int(NasType::aria2) << QByteArray(R"({"result":{"downloadSpeed":"1","uploadSpeed":2}})");
  }
  void failedOrEmptyMessageChangesNothing() {
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    NasModel nas = server(NasType(kind));
    nas.tmp->speed = {5, 6};
    nas.tmp->size.free = 9;
    // One value of the wrong kind fails the whole message, and the result is empty.
    QVERIFY(!UpdateNasData::updateNasData(replyOf(reply), nas));
    QCOMPARE(nas.tmp->speed, (SpeedModel{5, 6}));
    QCOMPARE(nas.tmp->size.free, qint64(9));
    // An empty reply is no failure: the same tmp comes back untouched. For aria2 too the free
    // space stays 9, unlike after a result that was read.
    const auto same = UpdateNasData::updateNasData(ReplyData{}, nas);
    QVERIFY(same && same->tmp == nas.tmp);
    QCOMPARE(nas.tmp->size.free, qint64(9));
  }
};

QTEST_GUILESS_MAIN(TestUpdateNasData)
#include "tst_updatenasdata.moc"
