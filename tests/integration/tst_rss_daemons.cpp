// A feed item's enclosure becomes a task on a real Transmission daemon: the feed is loaded from a
// loopback server, the item's link goes into the add-task sheet as the feed page hands it over,
// and the daemon holds the task afterwards.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_rss.h"
#include "data/taskctl_worker.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "scripted_http_server.h"
#include "view/task/task_add_view_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

// One slot follows a link all the way: the scripted feed is loaded into ctl, the enclosure's link
// is submitted through TaskAddViewModel, and the daemon is then asked directly for the torrent.
// The server must be logged in before the sheet is submitted, and the workers are stopped before
// the objects they use go out of scope.
class TestRssDaemons : public QObject {
  Q_OBJECT

 private slots:
  void enclosureReachesTheDaemon() {
    MORVIK_REQUIRE_FIXTURE(tr, "transmission");
    DaemonAccess d;
    d.tr = tr;
    QTemporaryDir tmp;
    MemoryPreferences prefs;
    MemoryCredentialStore store;
    RecordingSnacks snacks;
    // Declared after the services it points to, so it is destroyed before them.
    TaskCtlProvider ctl(TaskCtlServices{&prefs, &store, {}, {}});
    ctl.snackPresenter = &snacks;

    const MagnetLink magnet = randomMagnet("feed");
    ScriptedHttpServer feed;
    // A magnet link contains "&", which is not allowed bare in XML. Escaping makes it "&amp;", and
    // the parser has to undo that for the link to equal magnet.uri below.
    const QByteArray body =
        "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item>"
        "<title>From the feed</title><guid>feed-1</guid><enclosure url=\"" +
        magnet.uri.toHtmlEscaped().toUtf8() + "\" length=\"1024\"/></item></channel></rss>";
    feed.setHandler([body](const ScriptedRequest&) { return ScriptedResponse::text(200, body); });
    ctl.rssList = {Rss{"s", "Loopback", feed.url("/feed"), "", true}};
    RSS::loadRssItems(ctl);
    QTRY_COMPARE_WITH_TIMEOUT(ctl.rssItems.size(), 1, 10000);
    const QString link = ctl.rssItems[0].item.enclosure->url.value_or(QString());
    QCOMPARE(link, magnet.uri);

    ctl.nasList = {serverFor(tr, "tr", NasType::tr)};
    Worker::callWorker(ctl);
    QVERIFY(QTest::qWaitFor([&] { return ctl.nasList[0].tmp->loggedIn; }, 20000));
    TaskAddViewModel sheet(&ctl, nullptr);
    sheet.load(link);
    sheet.chooseServer(0);
    sheet.setFolder(tmp.path());
    sheet.setPaused(true);
    QSignalSpy submitted(&sheet, &TaskAddViewModel::submitted);
    sheet.submit();
    QVERIFY(submitted.wait(20000));
    QCOMPARE(submitted.first().first().toInt(), 1);
    // The sheet's signal alone doesn't prove arrival, so the daemon is polled for the info hash.
    QVERIFY(
        QTest::qWaitFor([&] { return !d.trTorrent(magnet.infoHash, {"name"}).isEmpty(); }, 20000));
    Worker::stopAllWorkers(ctl);
  }
};

QTEST_GUILESS_MAIN(TestRssDaemons)
#include "tst_rss_daemons.moc"
