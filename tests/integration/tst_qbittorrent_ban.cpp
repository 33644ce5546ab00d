// The qBittorrent client against a daemon of its own that bans the address after a few failed
// logins: the ban's 403 counts as a refused login and its text reaches the error.
#include "counting_proxy.h"
#include "daemon_fixture.h"
#include "qb_test_support.h"

#include <QTest>

using namespace qbtest;

class TestQbittorrentBan : public QObject {
  Q_OBJECT

 private slots:
  void banCountsAsRefusedLogin() {
    MORVIK_REQUIRE_FIXTURE(fx, "qbittorrent_ban");
    const int maxFail = fx.value("MAX_FAIL_COUNT").toInt();
    QVERIFY(maxFail > 0 && maxFail <= 3);
    CountingProxy proxy(quint16(QUrl(fx.url).port()));
    auto client = qbClient(qbNas(proxy.url(), fx.user, "wrong-" + testdata::uniqueSuffix()));

    for (int i = 0; i < maxFail; ++i) {
      QCOMPARE(await([&](auto done) { client->login(done); }).err, QStringLiteral("Fails."));
    }
    QCOMPARE(client->loginErrorCount, maxFail);
    const DownloaderMsg banned = await([&](auto done) { client->login(done); });
    QCOMPARE(banned.statusCode, 403);
    QVERIFY2(banned.err->endsWith(
                 ": Your IP address has been banned after too many failed authentication "
                 "attempts."),
             qPrintable(*banned.err));
    QCOMPARE(client->authErrorCount, 1);
    QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), maxFail + 1);

    // The ban refuses the right password too, until it expires.
    auto right = qbClient(qbNas(fx.url, fx.user, fx.password));
    const DownloaderMsg refused = await([&](auto done) { right->login(done); });
    QCOMPARE(refused.statusCode, 403);
    QCOMPARE(right->authErrorCount, 1);
    // Once it expires, the right password logs in.
    settle((fx.value("BAN_DURATION").toInt() + 1) * 1000);
    auto later = qbClient(qbNas(fx.url, fx.user, fx.password));
    const DownloaderMsg ok = await([&](auto done) { later->login(done); });
    QVERIFY2(!ok.failed(), qPrintable(ok.err.value_or("")));
    QVERIFY(later->cookie.startsWith("SID="));
  }
};

QTEST_GUILESS_MAIN(TestQbittorrentBan)
#include "tst_qbittorrent_ban.moc"
