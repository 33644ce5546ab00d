/*
 * Drives the settings calls of TaskCtlProvider against in-memory preferences and checks three
 * things for them: the live state, the number of change signals and the text that ends up stored.
 * Setter rows pair a call with a predicate, and the same predicate is run on the live config and
 * on the config parsed back from storage. Other tests feed extreme numbers through the JSON
 * parser, toggle the RSS view and edit the tracker aliases, including with indexes outside the
 * list. Each test that needs a controller builds its own Fixture, so no stored value passes from
 * one to the next.
 */
#include "data/taskctl.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QtTest>
#include <limits>

namespace {

// ctl holds the addresses of prefs and store, so it is declared after them: members are destroyed
// in reverse order, and both stores outlive the controller.
struct Fixture {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};

  // Parses the stored text again instead of reading ctl, so a field lost while writing or reading
  // shows up as a difference.
  GlobalConfig storedConfig() const {
    return GlobalConfig::fromRawJson(prefs.values.value(PrefKey::globalConf).toString());
  }
  QString storedAliases() const { return prefs.values.value(PrefKey::trackerAlias).toString(); }
};

using Setter = std::function<void(TaskCtlProvider&)>;
using Check = std::function<bool(const GlobalConfig&)>;

}  // namespace

// QTest keeps column values by meta type, so the std::function types must be declared before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Check)

class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  void setters_data() {
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Check>("check");
    QTest::newRow("language zh") << Setter([](auto& c) { c.setLanguage(UserLang::zh); })
                                 << Check([](auto& g) { return g.userLang == UserLang::zh; });
    // A language is set directly first, so that the call has something to clear; the stored config
    // must then read back as having no language.
    QTest::newRow("language none") << Setter([](auto& c) {
      c.globalConfig.userLang = UserLang::en;
      c.setLanguage(std::nullopt);
    }) << Check([](auto& g) { return !g.userLang.has_value(); });
    QTest::newRow("theme colour") << Setter([](auto& c) { c.setThemeColor(42); })
                                  << Check([](auto& g) { return g.themeColor == 42; });
    QTest::newRow("timeout") << Setter([](auto& c) { c.setTimeout(30); })
                             << Check([](auto& g) { return g.httpConf.timeout == 30; });
    // The second argument picks the field. Without it only duration changes, and
    // durationInTaskDetail keeps its default of 2; with true, in the next row, the detail interval
    // becomes 5 and duration keeps its default of 10.
    QTest::newRow("refresh interval")
        << Setter([](auto& c) { c.setRefreshInterval(5); }) << Check([](auto& g) {
             return g.refresh.duration == 5 && g.refresh.durationInTaskDetail == 2;
           });
    QTest::newRow("detail interval")
        << Setter([](auto& c) { c.setRefreshInterval(5, true); }) << Check([](auto& g) {
             return g.refresh.duration == 10 && g.refresh.durationInTaskDetail == 5;
           });
    // The same pattern as for the intervals: 300 goes to fileThreshold and leaves the ratio at
    // 1000, while the row with true sets the ratio to 50 and leaves the threshold at 200.
    QTest::newRow("file threshold")
        << Setter([](auto& c) { c.setFileThreshold(300); }) << Check([](auto& g) {
             return g.refresh.fileThreshold == 300 && g.refresh.fileThresholdRatio == 1000;
           });
    QTest::newRow("file threshold ratio")
        << Setter([](auto& c) { c.setFileThreshold(50, true); }) << Check([](auto& g) {
             return g.refresh.fileThreshold == 200 && g.refresh.fileThresholdRatio == 50;
           });
    QTest::newRow("categories") << Setter([](auto& c) { c.setAllowShowCategories(true); })
                                << Check([](auto& g) { return g.show.task.category; });
    QTest::newRow("tags") << Setter([](auto& c) { c.setAllowShowTags(true); })
                          << Check([](auto& g) { return g.show.task.tag; });
    QTest::newRow("tracker") << Setter([](auto& c) { c.setAllowShowTracker(true); })
                             << Check([](auto& g) { return g.show.task.tracker; });
    // Out-of-range values are stored as given; where they are used they are held safe.
    QTest::newRow("timeout 0") << Setter([](auto& c) { c.setTimeout(0); })
                               << Check([](auto& g) { return g.httpConf.timeout == 0; });
    QTest::newRow("interval -3") << Setter([](auto& c) { c.setRefreshInterval(-3); })
                                 << Check([](auto& g) { return g.refresh.duration == -3; });
    QTest::newRow("ratio 0") << Setter([](auto& c) { c.setFileThreshold(0, true); })
                             << Check([](auto& g) { return g.refresh.fileThresholdRatio == 0; });
  }
  // State first, then the notification, then the stored text.
  void setters() {
    QFETCH(Setter, set);
    QFETCH(Check, check);
    Fixture f;
    int notified = 0;
    bool storedBeforeNotify = false;
    // The lambda runs directly inside set(), at the moment of the signal, so it sees what the
    // preferences hold at that point. A failing QVERIFY in it leaves only the lambda, not the
    // test.
    connect(&f.ctl, &TaskCtlProvider::changed, [&] {
      ++notified;
      QVERIFY(check(f.ctl.globalConfig));
      // The contains() test comes first, so nothing is parsed while no text is stored. A row whose
      // check already holds for a default config cannot raise this flag, since its check could not
      // tell old from new.
      storedBeforeNotify = f.prefs.values.contains(PrefKey::globalConf) &&
                           check(f.storedConfig()) && !check(GlobalConfig());
    });
    set(f.ctl);
    QCOMPARE(notified, 1);
    QVERIFY(!storedBeforeNotify);
    QVERIFY(check(f.ctl.globalConfig));
    QVERIFY(check(f.storedConfig()));
    // Compares the whole config, so a setter that stored only its own field, or disturbed another,
    // would fail here.
    QCOMPARE(f.storedConfig(), f.ctl.globalConfig);
  }

  void safeValues_data() {
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("usedRatio");
    QTest::addColumn<qint64>("usedTimeout");
    QTest::addColumn<qint64>("usedDuration");
    QTest::newRow("negative") << qint64(-5) << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("zero") << qint64(0) << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("one") << qint64(1) << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("ordinary") << qint64(25) << qint64(25) << qint64(25) << qint64(25);
    // Waits and time-outs are taken in milliseconds: the largest value would overflow.
    const qint64 largest = std::numeric_limits<qint64>::max();
    // The ratio has no upper limit, but the time-out stops at 3600 and the intervals at 86400.
    // Times 1000 these are 3,600,000 and 86,400,000, which fit even a 32-bit int, whereas the
    // largest qint64 times 1000 does not fit a qint64.
    QTest::newRow("largest") << largest << largest << qint64(3600) << qint64(24 * 3600);
  }
  void safeValues() {
    QFETCH(qint64, stored);
    QFETCH(qint64, usedRatio);
    QFETCH(qint64, usedTimeout);
    QFETCH(qint64, usedDuration);
    // One arg() call replaces every %1, so the same number lands in the time-out, both intervals
    // and the ratio.
    const GlobalConfig g = GlobalConfig::fromRawJson(
        QStringLiteral(R"({"httpConf":{"timeout":%1},"refresh":{"showProgress":false,)"
                       R"("taskListAuto":false,"duration":%1,"durationInTaskDetail":%1,)"
                       R"("fileThresholdRatio":%1},"filter":{"allow":{"server":false,)"
                       R"("tag":false,"category":false}},"show":{"task":{}}})")
            .arg(stored));
    // Parsing keeps the raw number; the limits are applied only by the safe... accessors, as the
    // next checks show.
    QCOMPARE(g.httpConf.timeout, stored);
    QCOMPARE(g.httpConf.safeTimeout(), usedTimeout);
    QCOMPARE(g.refresh.safeDuration(), usedDuration);
    QCOMPARE(g.refresh.safeDurationInTaskDetail(), usedDuration);
    QCOMPARE(g.refresh.safeFileThresholdRatio(), usedRatio);
    // Writing it back keeps what was stored.
    QCOMPARE(GlobalConfig::fromRawJson(g.toRawJson()).refresh.fileThresholdRatio, stored);
  }

  void changeRssViewEnable() {
    Fixture f;
    f.ctl.pageIndex = 2;
    QSignalSpy spy(&f.ctl, &TaskCtlProvider::changed);
    f.ctl.changeRssViewEnable(false);
    QCOMPARE(f.ctl.globalConfig.show.showRss, false);
    QCOMPARE(f.ctl.pageIndex, 1);
    QCOMPARE(f.storedConfig().show.showRss, false);
    // Switching off twice must not step the page index down again: it stays at 1 and does not go
    // to 0. The repeated call still notifies, which is why three calls give three signals.
    f.ctl.changeRssViewEnable(false);
    QCOMPARE(f.ctl.pageIndex, 1);
    f.ctl.changeRssViewEnable(true);
    QCOMPARE(f.ctl.pageIndex, 2);
    QCOMPARE(f.storedConfig().show.showRss, true);
    QCOMPARE(spy.count(), 3);
  }

  void trackerAliases() {
    Fixture f;
    QSignalSpy spy(&f.ctl, &TaskCtlProvider::changed);
    f.ctl.addTrackerAlias({"a.example", "A"});
    f.ctl.addTrackerAlias({"b.example", "B"});
    // The stored text is compared literally, including the comma and space between the objects and
    // the order of the keys in each.
    QCOMPARE(f.storedAliases(), R"([{"tracker":"a.example","alias":"A"}, )"
                                R"({"tracker":"b.example","alias":"B"}])");
    // With an index the call replaces that entry: "b.example" gives way to "c.example" and the
    // size stays 2.
    f.ctl.addTrackerAlias({"c.example", "C"}, 1);
    QCOMPARE(f.ctl.trackerAliases.size(), 2);
    QCOMPARE(f.ctl.trackerAliases[1].alias, "C");
    f.ctl.removeTrackerAlias(0);
    QCOMPARE(f.storedAliases(), R"([{"tracker":"c.example","alias":"C"}])");
    f.ctl.removeTrackerAlias(0);
    // Removing the last alias stores an empty array and does not leave the previous text behind.
    QCOMPARE(f.storedAliases(), "[]");
    QCOMPARE(spy.count(), 5);
  }

  void trackerAliasOutsideTheListChangesNothing() {
    Fixture f;
    f.ctl.addTrackerAlias({"a.example", "A"});
    // Taken after the one valid add, so any later write by a rejected call would raise the count.
    const int writes = f.prefs.writes;
    QSignalSpy spy(&f.ctl, &TaskCtlProvider::changed);
    // With one entry only index 0 is valid, so 1 is just past the end. An add at index 5 is
    // dropped, not appended.
    f.ctl.removeTrackerAlias(1);
    f.ctl.removeTrackerAlias(-1);
    f.ctl.addTrackerAlias({"x", "X"}, 5);
    QCOMPARE(f.ctl.trackerAliases, QList<TrackerAlias>({{"a.example", "A"}}));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.prefs.writes, writes);
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
