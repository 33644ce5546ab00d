// Tracker aliases, feed sources and movie matches: element forms and required keys.
#include "data_model/rss.h"
#include "data_model/tmdb_task.h"
#include "data_model/tracker_alias.h"

#include <QTest>

namespace {
QString t(const char* utf8) {
  return QString::fromUtf8(utf8);
}
}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds, so
// failingReads and nestingLimit do nothing without theirs.
class TestSmallRecords : public QObject {
  Q_OBJECT
 private slots:
  // The comparison is by exact text, so key order and the compact spacing are held as firmly as
  // the values.
  void roundTrips() {
    const QString alias = t(R"({"tracker":"tr.example","alias":"Ex"})");
    QCOMPARE(TrackerAlias::fromJson(jsonio::parse(alias)).toRawJson(), alias);
    const QString rss =
        t(R"({"id":"r1","title":"T","url":"feed.example/rss","reminder":"note","enabled":false})");
    QCOMPARE(Rss::fromJson(jsonio::parse(rss)).toRawJson(), rss);
    const QString movie = t(
        R"({"id":12,"name":"task","title":"Film","poster":"/p.jpg","backdrop":"","releaseData":"2020-01-01","mediaType":"tv","overview":"o"})");
    QCOMPARE(TMDBTask::fromMap(jsonio::parse(movie)).toJson(), movie);
  }

  void failingReads_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("alias without alias") << "alias" << t(R"({"tracker":"x"})");
    QTest::newRow("feed without enabled")
        << "rss" << t(R"({"id":"a","title":"b","url":"c","reminder":"d"})");
    QTest::newRow("feed without reminder")
        << "rss" << t(R"({"id":"a","title":"b","url":"c","enabled":true})");
    QTest::newRow("movie without poster")
        << "tmdb" << t(R"({"name":"n","title":"t","backdrop":""})");
    QTest::newRow("movie id as text")
        << "tmdb" << t(R"({"id":"1","name":"n","title":"t","poster":"","backdrop":""})");
  }
  void failingReads() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // Parsing stays outside the throw checks, so a typing error in a row's JSON cannot pass for
    // the expected failure.
    const Json json = jsonio::parse(text);
    if (kind == "alias") QVERIFY_THROWS_EXCEPTION(JsonReadError, TrackerAlias::fromJson(json));
    if (kind == "rss") QVERIFY_THROWS_EXCEPTION(JsonReadError, Rss::fromJson(json));
    if (kind == "tmdb") QVERIFY_THROWS_EXCEPTION(JsonReadError, TMDBTask::fromMap(json));
  }

  void movieMatchDefaultsAndNoStatusWritten() {
    // Leaving out id is allowed and leaves it unset, while an id given as text fails in
    // failingReads.
    TMDBTask m = TMDBTask::fromMap(
        jsonio::parse(t(R"({"name":"n","title":"t","poster":"","backdrop":""})")));
    QVERIFY(!m.id);
    QVERIFY(!m.releaseData);
    QCOMPARE(m.overview, QString());
    m.statusMessage = t("search failed");
    QVERIFY(!m.toJson().contains(t("search failed")));
  }

  void aliasLookupFirstWins() {
    const QList<TrackerAlias> aliases{{t("h"), t("first")}, {t("h"), t("second")}};
    QCOMPARE(trackerAliasOf(aliases, t("h")), t("first"));
    QCOMPARE(trackerAliasOf(aliases, t("other")), t("other"));
  }

  // Brackets inside texts do not count towards the nesting limit; lists and objects both do.
  void nestingLimit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    // Wraps inner in that many lists: nested(2, "{}") gives [[{}]], which is three levels deep.
    const auto nested = [](int lists, const QString& inner) {
      return QString(lists, u'[') + inner + QString(lists, u']');
    };
    QTest::newRow("64 lists") << nested(64, {}) << true;
    QTest::newRow("65 lists") << nested(65, {}) << false;
    QTest::newRow("63 lists and an object") << nested(63, t("{}")) << true;
    QTest::newRow("64 lists and an object") << nested(64, t("{}")) << false;
    // The inner list brings the depth to 64, just within the limit. The escaped quote must not end
    // the text, or the two braces after it would count and make 66.
    QTest::newRow("brackets in a text") << nested(63, t("[\"[[[[{\\\"{{\"]")) << true;
  }
  void nestingLimit() {
    QFETCH(QString, text);
    QFETCH(bool, readable);
    if (readable) {
      QVERIFY(jsonio::parse(text).is_array());
    } else {
      QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonio::parse(text));
    }
  }

  void storedArrayText() {
    const QString text = jsonio::joinArrayText(
        {TrackerAlias{t("a"), t("b")}.toRawJson(), TrackerAlias{t("c"), t("d")}.toRawJson()});
    // A comma and a space separate the elements, while each element keeps its own compact form.
    QCOMPARE(text, t(R"([{"tracker":"a","alias":"b"}, {"tracker":"c","alias":"d"}])"));
    QCOMPARE(jsonio::readArrayText(text, &TrackerAlias::fromJson).size(), 2);
  }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestSmallRecords)
#include "tst_small_records.moc"
