// The global speed-limit pages against the real daemons, through the state object, the workers
// and the clients: limits saved on each kind are set on the daemon and come back in the
// server's runtime record, and qBittorrent's switch toggles the alternative mode once per flip.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "view/profile/speed_limit_model.h"

#include <QTest>

namespace {
// Upper bound in milliseconds for the polled waits. They end as soon as their condition holds, so
// only a failing test takes this long.
constexpr int slowMs = 30000;
}  // namespace

// Pages save through ctl, whose workers talk to three daemons, and the results are checked from
// two sides: straight from the daemon through d, and in the limits that polling writes back into
// ctl->nasList. The slots run in declaration order and build on each other, as the empty-field and
// refused-number tests expect the 300 KB/s left by an earlier save.
class TestSettingsDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  // Stays null until initTestCase has found the daemons. Being declared last, it is destroyed
  // before the services it points to.
  std::unique_ptr<TaskCtlProvider> ctl;

  // Searches the live list on every call, so a polling check sees the current record. An unknown
  // uuid gives null, which limitOf() would dereference.
  const NasModel* entry(const QString& uuid) const {
    for (const NasModel& n : ctl->nasList) {
      if (n.uuid == uuid) return &n;
    }
    return nullptr;
  }
  const LimitModel& limitOf(const QString& uuid) const { return entry(uuid)->tmp->limit; }
  // Looks for the exact text, for example "TR: SUCCESS". Messages pile up in snacks, so the list
  // must be cleared before the action being checked.
  bool succeeded(const QString& title) const {
    return snacks.messages().contains(title + QStringLiteral(": SUCCESS"));
  }
  /// Fills a fresh page of `uuid` with `texts` (and Transmission's flags) and saves it.
  void save(const QString& uuid, const SpeedLimitFields::Texts& texts, bool limited) {
    // The server is chosen first because that fills the page from its record; the texts set
    // afterwards replace those values.
    SpeedLimitModel page(ctl.get(), nullptr);
    page.setNasUuid(uuid);
    page.setDl(texts.dl);
    page.setUp(texts.up);
    page.setAltDl(texts.altDl);
    page.setAltUp(texts.altUp);
    page.setDownloadLimited(limited);
    page.setUploadLimited(limited);
    // Cleared just before saving, so any message found later belongs to this save. The page itself
    // is gone on return, and callers wait for the outcome in snacks.
    snacks.shown.clear();
    page.save();
  }
  QJsonObject trSession() { return d.trCall("session-get").value("arguments").toObject(); }
  QJsonObject qbPreferences() {
    return QJsonDocument::fromJson(d.qbPost("/api/v2/app/preferences", {}).body).object();
  }
  QString qbMode() {
    return QString::fromUtf8(d.qbPost("/api/v2/transfer/speedLimitsMode", {}).body);
  }
  QJsonObject ariaOptions() { return d.ariaCall("aria2.getGlobalOption").toObject(); }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    // A short refresh interval makes saved limits come back in the record well within slowMs.
    ctl->globalConfig.refresh.duration = 1;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    for (const QString uuid : {"tr", "qb", "ar"}) {
      QTRY_VERIFY2_WITH_TIMEOUT(entry(uuid)->tmp->loggedIn, qPrintable(uuid), slowMs);
      // Being logged in isn't enough: a page takes its values from this record, so the first
      // limits must have arrived too.
      QTRY_VERIFY2_WITH_TIMEOUT(limitOf(uuid).dlSpeed.has_value(), qPrintable(uuid), slowMs);
    }
  }

  void cleanupTestCase() {
    // Qt runs this slot even when initTestCase skipped, and then there is nothing to reset or
    // stop.
    if (!ctl) return;
    // No limit is left on the shared daemons.
    for (const QString uuid : {"tr", "qb", "ar"}) save(uuid, {"0", "0", "0", "0"}, false);
    // The default of -1 keeps a missing value from passing as 0. The workers must keep running
    // until the resets have arrived.
    QTRY_VERIFY_WITH_TIMEOUT(trSession().value("speed-limit-down").toInt(-1) == 0 &&
                                 qbPreferences().value("dl_limit").toInt(-1) == 0 &&
                                 ariaOptions().value("max-overall-download-limit") == "0",
                             slowMs);
    Worker::stopAllWorkers(*ctl);
  }

  void transmissionLimitsSetAndReadBack() {
    save("tr", {"300", "200", "100", "50"}, true);
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("TR"), slowMs);
    const QJsonObject s = trSession();
    // Transmission takes the page's KB/s figures as they are: 300 stays 300, while the other two
    // daemons get 300 * 1024.
    QCOMPARE(s.value("speed-limit-down").toInt(), 300);
    QCOMPARE(s.value("speed-limit-up").toInt(), 200);
    QCOMPARE(s.value("alt-speed-down").toInt(), 100);
    QCOMPARE(s.value("alt-speed-up").toInt(), 50);
    QCOMPARE(s.value("speed-limit-down-enabled").toBool(), true);
    // Saving the alternative limits stores their values without switching that mode on.
    QCOMPARE(s.value("alt-speed-enabled").toBool(), false);
    // The next polls bring them back; a new visit shows them.
    QTRY_COMPARE_WITH_TIMEOUT(limitOf("tr").altUpSpeed, std::optional<qint64>(50), slowMs);
    // Polled separately, although the flags were sent in the same save, because the page below
    // reads both from the record.
    QTRY_VERIFY_WITH_TIMEOUT(limitOf("tr").downloadLimited, slowMs);
    SpeedLimitModel again(ctl.get(), nullptr);
    again.setNasUuid("tr");
    QCOMPARE(again.texts(), (SpeedLimitFields::Texts{"300", "200", "100", "50"}));
    QVERIFY(again.downloadLimited() && again.uploadLimited());
  }

  void qbittorrentLimitsSetAndReadBack() {
    save("qb", {"300", "200", "100", "50"}, false);
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("QB"), slowMs);
    const QJsonObject p = qbPreferences();
    // The page shows KB/s and the daemon stores bytes per second: 300 becomes 307200, and the new
    // page below must turn it back into 300.
    QCOMPARE(p.value("dl_limit").toInt(), 300 * 1024);
    QCOMPARE(p.value("up_limit").toInt(), 200 * 1024);
    QCOMPARE(p.value("alt_dl_limit").toInt(), 100 * 1024);
    QCOMPARE(p.value("alt_up_limit").toInt(), 50 * 1024);
    QTRY_COMPARE_WITH_TIMEOUT(limitOf("qb").altUpSpeed, std::optional<qint64>(50 * 1024), slowMs);
    SpeedLimitModel again(ctl.get(), nullptr);
    again.setNasUuid("qb");
    QCOMPARE(again.texts(), (SpeedLimitFields::Texts{"300", "200", "100", "50"}));
  }

  // An empty field leaves that limit as the daemon has it, and the notice says so.
  void qbittorrentEmptyFieldChangesNothing() {
    // Only the upload limit is filled in. The 300 expected for the download limit is what the
    // previous slot left on the daemon.
    save("qb", {"", "150", "", ""}, false);
    QTRY_VERIFY_WITH_TIMEOUT(!snacks.shown.isEmpty(), slowMs);
    const RecordingSnacks::Shown notice = snacks.shown[0];
    // Neither full success nor an error, so the notice carries neither colour.
    QVERIFY(!notice.options.green && !notice.options.red);
    QCOMPARE(notice.options.title, QStringLiteral("QB: Saved, but not every field was sent"));
    const QStringList lines = notice.message.split(u'\n');
    // One line for each of the three empty fields.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Global Speed Limit · Download speed limit: not sent, the "
                                      "field is empty. The server keeps 300 KB/s."));
    const QJsonObject p = qbPreferences();
    QCOMPARE(p.value("dl_limit").toInt(), 300 * 1024);
    QCOMPARE(p.value("up_limit").toInt(), 150 * 1024);
  }

  void aria2LimitsSetAndReadBack() {
    save("ar", {"300", "200", "100", "50"}, false);
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("AR"), slowMs);
    const QJsonObject o = ariaOptions();
    // aria2 returns option values as strings, so 307200 is compared as text. The page's
    // alternative fields map to aria2's limits per download.
    QCOMPARE(o.value("max-overall-download-limit").toString(), QString::number(300 * 1024));
    QCOMPARE(o.value("max-overall-upload-limit").toString(), QString::number(200 * 1024));
    QCOMPARE(o.value("max-download-limit").toString(), QString::number(100 * 1024));
    QCOMPARE(o.value("max-upload-limit").toString(), QString::number(50 * 1024));
    QTRY_COMPARE_WITH_TIMEOUT(limitOf("ar").altUpSpeed, std::optional<qint64>(50 * 1024), slowMs);
    SpeedLimitModel again(ctl.get(), nullptr);
    again.setNasUuid("ar");
    QCOMPARE(again.texts(), (SpeedLimitFields::Texts{"300", "200", "100", "50"}));
  }

  // A text aria2 does not take comes back as the server's error, in red.
  void aria2RefusesAnEmptyNumber() {
    SpeedLimitModel page(ctl.get(), nullptr);
    page.setNasUuid("ar");
    page.setDl("abc");
    snacks.shown.clear();
    page.save();
    QTRY_COMPARE_WITH_TIMEOUT(snacks.shown.size(), 1, slowMs);
    QVERIFY(snacks.shown[0].options.red);
    QCOMPARE(snacks.shown[0].options.title,
             QStringLiteral("AR: ") + S::current().detailTaskError());
    // The refused text must leave the value of the preceding aria2 slot in place.
    QCOMPARE(ariaOptions().value("max-overall-download-limit").toString(),
             QString::number(300 * 1024));
  }

  void qbittorrentSwitchTogglesOncePerFlip() {
    // An empty answer would make the later comparisons meaningless, so the mode is read only once
    // the daemon replies.
    QTRY_VERIFY_WITH_TIMEOUT(!qbMode().isEmpty(), slowMs);
    const QString before = qbMode();
    SpeedLimitModel page(ctl.get(), nullptr);
    page.setNasUuid("qb");
    snacks.shown.clear();
    page.setAltSpeedEnabled(!page.altSpeedEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("QB"), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(qbMode() != before, slowMs);
    const QString flipped = qbMode();
    // Without this, the success message of the first flip would satisfy the wait for the second.
    snacks.shown.clear();
    page.setAltSpeedEnabled(!page.altSpeedEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("QB"), slowMs);
    // Two flips have to end at the starting mode; a flip that sent two toggles would already have
    // failed the check for a change above.
    QTRY_COMPARE_WITH_TIMEOUT(qbMode(), before, slowMs);
    QVERIFY(flipped != before);
    // Save never sends the mode.
    save("qb", {"300", "200", "100", "50"}, false);
    QTRY_VERIFY_WITH_TIMEOUT(succeeded("QB"), slowMs);
    // Gives a stray toggle time to take effect before the mode is compared.
    QTest::qWait(500);
    QCOMPARE(qbMode(), before);
  }
};

QTEST_GUILESS_MAIN(TestSettingsDaemons)
#include "tst_settings_daemons.moc"
