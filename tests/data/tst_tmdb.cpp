// The movie-database search against a loopback fake of the service, the stored matches, and the
// query built from a task title's words.
#include "data/taskctl.h"
#include "data/taskctl_tmdb.h"
#include "data/tmdb_search.h"
#include "memory_preferences.h"
#include "scripted_http_server.h"

#include <QTest>

namespace {
const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");

QStringList& logLines() {
  static QStringList lines;
  return lines;
}
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text) {
  logLines() << text;
}

/// A loopback port on which nothing listens.
quint16 unusedLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}
}  // namespace

class TestTmdb : public QObject {
  Q_OBJECT

  MemoryPreferences prefs_;

  std::unique_ptr<TaskCtlProvider> provider(const QString& base) {
    TaskCtlServices services;
    services.preferences = &prefs_;
    services.install.tmdbApiKey = key;
    services.install.tmdbApiBase = base;
    return std::make_unique<TaskCtlProvider>(services);
  }
  QList<TMDBTask> search(TaskCtlProvider& ctl, const QString& query) {
    std::optional<QList<TMDBTask>> found;
    TMDB::getTMDBTask(ctl, QStringLiteral("Some.Movie.2020"), query,
                      [&](QList<TMDBTask> r) { found = r; });
    if (!QTest::qWaitFor([&] { return found.has_value(); }, 15000)) return {};
    return *found;
  }

 private slots:
  void initTestCase() { qInstallMessageHandler(keepLog); }

  void wordsAndQuery() {
    QCOMPARE(TmdbSearch::titleWords("Some.Movie.2020.1080p"),
             (QStringList{"Some", "Movie", "2020", "1080p"}));
    QCOMPARE(TmdbSearch::titleWords("Some  Movie|x"), (QStringList{"Some", "", "Movie", "x"}));
    QCOMPARE(TmdbSearch::titleWords("Whole"), QStringList{"Whole"});
    const QStringList words{"Some", "", "Movie"};
    QList<int> selection = TmdbSearch::toggled({}, 2);
    selection = TmdbSearch::toggled(selection, 0);
    QCOMPARE(TmdbSearch::queryOf(words, selection), QStringLiteral(" Movie Some"));
    selection = TmdbSearch::toggled(selection, 2);
    QCOMPARE(TmdbSearch::queryOf(words, selection), QStringLiteral(" Some"));
    // The empty word adds one more blank.
    QCOMPARE(TmdbSearch::queryOf(words, TmdbSearch::toggled(selection, 1)),
             QStringLiteral(" Some "));
    QCOMPARE(TmdbSearch::queryOf(words, {}), QString());
  }

  void addressesAndImages_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("usable");
    QTest::newRow("https") << "https://api.example.org" << true;
    QTest::newRow("loopback http") << "http://127.0.0.1:8080" << true;
    QTest::newRow("localhost http") << "http://localhost:8080" << true;
    QTest::newRow("plain http elsewhere") << "http://api.example.org" << false;
    QTest::newRow("private network http") << "http://192.168.1.2" << false;
    QTest::newRow("user info") << "https://u:p@api.example.org" << false;
    QTest::newRow("not an address") << "api.example.org" << false;
  }
  void addressesAndImages() {
    QFETCH(QString, base);
    QFETCH(bool, usable);
    QCOMPARE(TmdbSearch::usableBase(base, TmdbSearch::defaultApiBase).has_value(), usable);
  }

  void imagePathsAreChecked() {
    const QString base = QStringLiteral("https://img.example.org/");
    QCOMPARE(TmdbSearch::imageUrl(base, "/kq6a.jpg").value_or(""),
             QStringLiteral("https://img.example.org/t/p/w500/kq6a.jpg"));
    QCOMPARE(TmdbSearch::imageUrl({}, "/a-b_c.png").value_or(""),
             TmdbSearch::defaultImageBase + QStringLiteral("/t/p/w500/a-b_c.png"));
    for (const char* bad :
         {"", "/../x.jpg", "/a.jpg?x=1", "https://evil.example/x.jpg", "/a b.jpg", "/a%2e.jpg"})
      QVERIFY2(!TmdbSearch::imageUrl(base, bad), bad);
    QVERIFY(!TmdbSearch::imageUrl("http://img.example.org", "/a.jpg"));
  }

  void queryArrivesAsTyped() {
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::json(200, R"({"page":1,"results":[]})"));
    auto ctl = provider(server.url());
    QVERIFY(search(*ctl, QStringLiteral(" A+B & C#1 中文  x")).isEmpty());
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests[0].path, QByteArray("/3/search/multi"));
    QCOMPARE(server.requests[0].query,
             "api_key=" + key.toLatin1() +
                 "&language=zh-CN&query=%20A%2BB%20%26%20C%231%20%E4%B8%AD%E6%96%87%20%20x"
                 "&page=1&include_adult=false");
  }

  void mixedResultsMapInOrder() {
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::json(200, R"({"page":1,"results":[
      {"id":603,"media_type":"movie","title":"The Matrix","release_date":"1999-03-30",
       "poster_path":"/m.jpg","backdrop_path":"/b.jpg","overview":"Neo."},
      {"id":"1396","media_type":"tv","name":"Bad Row"},
      {"id":1399,"media_type":"tv","name":"Game of Thrones","first_air_date":"2011-04-17",
       "poster_path":null,"overview":"Winter."},
      {"id":17419,"media_type":"person","name":"Someone","title":7},
      {"id":287,"media_type":"person","name":"Brad Pitt"}],"success":true})"));
    auto ctl = provider(server.url());
    const QList<TMDBTask> r = search(*ctl, QStringLiteral("matrix"));
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].id, std::optional<qint64>(603));
    QCOMPARE(r[0].name, QStringLiteral("Some.Movie.2020"));
    QCOMPARE(r[0].title, QStringLiteral("The Matrix"));
    QCOMPARE(r[0].releaseData, std::optional<QString>("1999-03-30"));
    QCOMPARE(r[0].poster, QStringLiteral("/m.jpg"));
    QCOMPARE(r[0].backdrop, QStringLiteral("/b.jpg"));
    QCOMPARE(r[1].title, QStringLiteral("Game of Thrones"));
    QCOMPARE(r[1].releaseData, std::optional<QString>("2011-04-17"));
    QCOMPARE(r[1].poster, QString());
    QCOMPARE(r[1].mediaType, QStringLiteral("tv"));
    QCOMPARE(r[2].title, QStringLiteral("Brad Pitt"));
    QCOMPARE(r[2].releaseData, std::nullopt);
    QVERIFY(!r[2].statusMessage);
  }

  // A member given twice counts by its last occurrence, as in every reader of a reply: what an
  // earlier one held, of whatever type, decides nothing.
  void repeatedMembersCountByTheLast_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("read");  // title or "!" and the status message per result
    QTest::newRow("earlier id of another type")
        << QByteArray(R"({"results":[{"id":"x","id":5,"title":"A"}]})") << QStringList{"A"};
    QTest::newRow("earlier title of another type")
        << QByteArray(R"({"results":[{"id":5,"title":7,"title":"B"}]})") << QStringList{"B"};
    QTest::newRow("later id of another type")
        << QByteArray(R"({"results":[{"id":5,"id":"x","title":"C"},{"id":6,"title":"D"}]})")
        << QStringList{"D"};
    QTest::newRow("later success not a bool")
        << QByteArray(R"({"success":false,"results":[{"id":1,"title":"E"}],"success":"yes"})")
        << QStringList{"E"};
    QTest::newRow("later success false")
        << QByteArray(R"({"success":true,"status_message":"No.","success":false})")
        << QStringList{"!No."};
    QTest::newRow("later status message not a text")
        << QByteArray(R"({"success":false,"status_message":"No.","status_message":7})")
        << QStringList{"!Unknown error."};
    // A failure always says something.
    QTest::newRow("empty status message")
        << QByteArray(R"({"success":false,"status_message":""})") << QStringList{"!Unknown error."};
    QTest::newRow("later results not a list")
        << QByteArray(R"({"results":[{"id":1,"title":"F"}],"results":{}})") << QStringList{};
  }
  void repeatedMembersCountByTheLast() {
    QFETCH(QByteArray, body);
    QStringList read;
    for (const TMDBTask& t : TmdbSearch::readResults(body, QStringLiteral("task"))) {
      read << (t.statusMessage ? u'!' + *t.statusMessage : t.title);
    }
    QTEST(read, "read");
  }

  void failuresGiveOnePlaceholder_data() {
    QTest::addColumn<int>("mode");  // 0 reply, 1 hang, 2 refused port
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("401 with status_message")
        << 0 << 401 << QByteArray(R"({"status_code":7,"status_message":"Invalid API key."})")
        << "TMDB ERROR:\nInvalid API key.";
    QTest::newRow("200 marked as failed")
        << 0 << 200 << QByteArray(R"({"success":false,"status_message":"Nope."})") << "Nope.";
    QTest::newRow("500 without JSON") << 0 << 500 << QByteArray("<html>oops</html>") << "";
    QTest::newRow("200 not an object") << 0 << 200 << QByteArray("[1,2]") << "Unknown error.";
    QTest::newRow("slow endpoint") << 1 << 0 << QByteArray() << "";
    QTest::newRow("refused port") << 2 << 0 << QByteArray() << "";
  }
  void failuresGiveOnePlaceholder() {
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ScriptedHttpServer server;
    if (mode == 0) server.enqueue(ScriptedResponse::json(status, body));
    if (mode == 1) server.enqueue(ScriptedResponse::hang());
    const QString base =
        mode == 2 ? QStringLiteral("http://127.0.0.1:%1").arg(unusedLoopbackPort()) : server.url();
    auto ctl = provider(base);
    ctl->globalConfig.httpConf.timeout = 1;
    logLines().clear();
    const QList<TMDBTask> r = search(*ctl, QStringLiteral("x"));
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0].statusMessage);
    QVERIFY(!r[0].statusMessage->isEmpty());
    if (!message.isEmpty()) QCOMPARE(*r[0].statusMessage, message);
    QCOMPARE(r[0].name, QStringLiteral("Some.Movie.2020"));
    QVERIFY(!r[0].statusMessage->contains(key));
    for (const QString& line : logLines()) QVERIFY2(!line.contains(key), qPrintable(line));
  }

  void unsafeOrMissingSettingsSendNothing() {
    ScriptedHttpServer server;
    auto ctl = provider(QStringLiteral("http://api.example.org"));
    QCOMPARE(search(*ctl, "x").value(0).statusMessage.has_value(), true);
    auto keyless = provider(server.url());
    keyless->tmdbApiKey.clear();
    QVERIFY(search(*keyless, "x").value(0).statusMessage.has_value());
    QCOMPARE(server.requests.size(), 0);
  }

  void matchesAreStoredByTitle() {
    auto ctl = provider({});
    TMDBTask a;
    a.id = 1;
    a.name = QStringLiteral("A");
    a.title = QStringLiteral("Alpha");
    TMDBTask b;
    b.name = QStringLiteral("B");
    b.title = QStringLiteral("Beta 2");
    b.releaseData = QStringLiteral("2020-01-01");
    TMDB::addTMDB(*ctl, a);
    TMDB::addTMDB(*ctl, b);
    TMDBTask a2 = a;
    a2.title = QStringLiteral("Alpha 2");
    a2.statusMessage = QStringLiteral("never stored");
    TMDB::addTMDB(*ctl, a2);
    QCOMPARE(ctl->tmdbList.size(), 2);
    QCOMPARE(ctl->tmdbList[0].title, QStringLiteral("Alpha 2"));
    const QString stored = prefs_.string(PrefKey::tmdbs).value_or("");
    const QString expected = QString::fromUtf8(
        R"([{"id":1,"name":"A","title":"Alpha 2","poster":"","backdrop":"","releaseData":null,"mediaType":"","overview":""}, )"
        R"({"id":null,"name":"B","title":"Beta 2","poster":"","backdrop":"","releaseData":"2020-01-01","mediaType":"","overview":""}])");
    QCOMPARE(stored, expected);
    QCOMPARE(jsonio::readArrayText(stored, &TMDBTask::fromMap),
             (QList<TMDBTask>{[&] {
                                TMDBTask t = a2;
                                t.statusMessage.reset();
                                return t;
                              }(),
                              b}));

    int notified = 0;
    connect(ctl.get(), &TaskCtlProvider::changed, this, [&] { ++notified; });
    const int writes = prefs_.writes;
    TMDB::removeTMDB(*ctl, QStringLiteral("nobody"));
    QCOMPARE(ctl->tmdbList.size(), 2);
    QCOMPARE(notified, 1);
    QCOMPARE(prefs_.writes, writes + 1);
    TMDB::removeTMDB(*ctl, QStringLiteral("A"));
    QCOMPARE(ctl->tmdbList.size(), 1);
    QCOMPARE(ctl->tmdbList[0].name, QStringLiteral("B"));
  }
};

QTEST_GUILESS_MAIN(TestTmdb)
#include "tst_tmdb.moc"
