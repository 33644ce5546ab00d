// The settings record: its written form byte for byte, defaults, required keys and indexes.
#include "data_model/global_config.h"

#include <QTest>

namespace {
QString t(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The initial settings as written.
const char* const kInitial =
    R"({"httpConf":{"timeout":10,"maxLoginRetry":3},)"
    R"("refresh":{"showProgress":false,"taskListAuto":false,"duration":10,"durationInTaskDetail":2,)"
    R"("fileThresholdRatio":1000,"fileThreshold":200},)"
    R"("filter":{"allow":{"server":false,"tag":false,"category":false},"status":null,"path":"",)"
    R"("tag":"","category":"","tracker":"","sortStatus":null,"descSort":false,)"
    R"("showTopFilterBtn":true,"useNavFilterBtn":false,"seletedStatus":[],"paths":[],"tags":[],)"
    R"("categories":[],"trackers":[]},)"
    R"("show":{"task":{"server":true,"tag":false,"category":false,"path":true,"tracker":false,)"
    R"("ratio":true,"error":true},"showRss":true},"themeColor":0,"userLang":null})";

// A settings record with optional keys left out. Some values differ from the initial ones so that
// a default cannot pass for a value that was read, such as timeout 5 against 10 and allow.tag true
// against false.
const char* const kMinimal =
    R"({"httpConf":{"timeout":5},"refresh":{"showProgress":true,"taskListAuto":false,"duration":3},)"
    R"("filter":{"allow":{"server":false,"tag":true,"category":false}},"show":{"task":{}}})";

// Parsed anew on each call, so a test may change its copy freely.
Json minimal() {
  return jsonio::parse(t(kMinimal));
}
}  // namespace

class TestGlobalConfig : public QObject {
  Q_OBJECT
 private slots:
  // The first check pins key order, nulls and number forms, so a setting added, renamed or moved
  // must also change kInitial; the second shows that nothing is lost on the way back.
  void initialSettingsWriteInOrderAndReadBack() {
    const GlobalConfig initial;
    QCOMPARE(initial.toRawJson(), t(kInitial));
    QCOMPARE(GlobalConfig::fromRawJson(initial.toRawJson()), initial);
  }

  void absentKeysTakeDefaults() {
    const GlobalConfig g = GlobalConfig::fromJson(minimal());
    QCOMPARE(g.httpConf.timeout, 5);
    QCOMPARE(g.httpConf.maxLoginRetry, 3);
    QCOMPARE(g.refresh.durationInTaskDetail, 2);
    QCOMPARE(g.refresh.fileThreshold, 200);
    QCOMPARE(g.refresh.fileThresholdRatio, 1000);
    QVERIFY(g.filter.allow.tag);
    QVERIFY(!g.filter.status);
    QVERIFY(!g.filter.sortStatus);
    QVERIFY(g.filter.showTopFilterBtn);
    // An empty "task" object gives the whole default Task, yet the key itself is required, as
    // failingReads shows.
    QCOMPARE(g.show.task, Task{});
    QVERIFY(g.show.showRss);
    QCOMPARE(g.themeColor, 0);
    QVERIFY(!g.userLang);
  }

  void enumerationsAsIndexes() {
    Json json = minimal();
    json["userLang"] = 1;
    // A negative index reads as no choice, whether -1 or -3, whereas one past the last enumerator
    // fails the reading.
    json["filter"]["status"] = -1;
    json["filter"]["sortStatus"] = -3;
    json["filter"]["seletedStatus"] = {4, 0};
    const GlobalConfig g = GlobalConfig::fromJson(json);
    QCOMPARE(g.userLang, std::optional<UserLang>(UserLang::en));
    QVERIFY(!g.filter.status);
    QVERIFY(!g.filter.sortStatus);
    // Indexes become enumerators in list order, 4 seeding and 0 paused, and are written back as
    // the same numbers.
    QCOMPARE(g.filter.seletedStatus,
             (QList<FilterStatus>{FilterStatus::seeding, FilterStatus::paused}));
    QCOMPARE(g.toJson()["filter"]["seletedStatus"].dump(), std::string("[4,0]"));
    QCOMPARE(sortStatusNames.text(SortStatus::dlSpeed), t("SortStatus.dlSpeed"));
  }

  // Each row spoils one place in the minimal record; `path` names it with keys joined by slashes.
  void failingReads_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");  // JSON to put there; empty removes the key
    QTest::newRow("no httpConf") << "httpConf"
                                 << "";
    QTest::newRow("no refresh") << "refresh"
                                << "";
    QTest::newRow("no filter") << "filter"
                               << "";
    QTest::newRow("no show") << "show"
                             << "";
    // A null fails just as an absent key does, although userLang and filter/status may be null.
    QTest::newRow("show null") << "show"
                               << "null";
    QTest::newRow("no timeout") << "httpConf/timeout"
                                << "";
    QTest::newRow("no showProgress") << "refresh/showProgress"
                                     << "";
    QTest::newRow("no taskListAuto") << "refresh/taskListAuto"
                                     << "";
    QTest::newRow("no duration") << "refresh/duration"
                                 << "";
    QTest::newRow("no allow") << "filter/allow"
                              << "";
    QTest::newRow("no allow.server") << "filter/allow/server"
                                     << "";
    QTest::newRow("no show.task") << "show/task"
                                  << "";
    QTest::newRow("userLang 2") << "userLang"
                                << "2";
    QTest::newRow("status 8") << "filter/status"
                              << "8";
    QTest::newRow("sortStatus 7") << "filter/sortStatus"
                                  << "7";
    // One bad element fails the whole record; the good 1 is not kept on its own.
    QTest::newRow("seletedStatus element 8") << "filter/seletedStatus"
                                             << "[1,8]";
    QTest::newRow("timeout as text") << "httpConf/timeout"
                                     << "\"10\"";
    QTest::newRow("paths element not text") << "filter/paths"
                                            << "[1]";
    // A real is refused here, neither rounded nor cut to 1.
    QTest::newRow("duration real") << "refresh/duration"
                                   << "1.5";
  }
  void failingReads() {
    QFETCH(QString, path);
    QFETCH(QString, value);
    Json json = minimal();
    const QStringList keys = path.split(u'/');
    Json* at = &json;
    // Stops one key short, so that the last key can be erased or set in its parent. For
    // "filter/allow/server" it steps through filter and allow; for "show" it does not run and `at`
    // stays on the root. `at` is a pointer so that the change lands in `json` itself.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) at = &(*at)[keys[i].toStdString()];
    if (value.isEmpty()) {
      at->erase(keys.last().toStdString());
    } else {
      (*at)[keys.last().toStdString()] = jsonio::parse(value);
    }
    QVERIFY_THROWS_EXCEPTION(JsonReadError, GlobalConfig::fromJson(json));
  }

  void filterCopyWithKeepsSortAndSharesLists() {
    Filter f;
    f.sortStatus = SortStatus::size;
    f.descSort = true;
    f.paths = {t("/a")};
    // Names just the tags; the members checked below keep the values of `f`.
    const Filter copy = f.copyWith({.tags = QStringList{t("x")}});
    QCOMPARE(copy.sortStatus, f.sortStatus);
    QCOMPARE(copy.descSort, true);
    QCOMPARE(copy.tags, QStringList{t("x")});
    // Qt lists share their data until one is written to, so a list that was not replaced must
    // still use the same data rather than a deep copy.
    QVERIFY(copy.paths.isSharedWith(f.paths));
  }
};

QTEST_GUILESS_MAIN(TestGlobalConfig)
#include "tst_global_config.moc"
