// Server records: their JSON forms, the required keys, the stored form without secrets.
#include "model/conf.h"
#include "model/nas_credentials.h"
#include "model/nas_model.h"

#include "server_records_texts.h"

#include <QTest>

namespace {
QString t(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Built during static initialization. That is early enough because kFullServerText is a constant
// pointer to a literal and does not depend on the order in which files are initialized.
const QString kFullServer = t(kFullServerText);

// Parses the text and removes the one key the path leads to. For {"auth", "account", "user"} the
// loop steps into auth and then account, and erase takes user out of account. The path must not be
// empty, because its last element is read unconditionally.
Json without(const QString& text, const std::vector<std::string>& path) {
  Json json = jsonio::parse(text);
  Json* at = &json;
  // Stops one step before the end, so that `at` is the object holding the key and not the key's
  // value. operator[] adds a missing key instead of failing, so the outer keys have to exist in
  // the text.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
  at->erase(path.back());
  return json;
}
}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row.
class TestServerRecords : public QObject {
  Q_OBJECT
 private slots:
  // The comparison is on the whole text, so a change in the writer's key order or number format
  // fails here even if the values survive. The field checks after it show that the values really
  // reached the record: type 1 is qb, and enabled and deleted both differ from their defaults.
  void serverRoundTripKeepsBytes() {
    const NasModel nas = NasModel::fromRawJson(kFullServer);
    QCOMPARE(nas.toRawJson(), kFullServer);
    QCOMPARE(nas.type, NasType::qb);
    QVERIFY(!nas.enabled);
    QVERIFY(nas.deleted);
    QCOMPARE(nas.auth->basic->passwd, QStringLiteral("bpw"));
  }

  // The text leaves out type, enabled, deleted, the account's token, clientCert and basic. The
  // runtime record exists even when the text has none, since tmp is dereferenced here directly.
  void defaultsOfAbsentKeys() {
    const NasModel nas = NasModel::fromRawJson(t(kMinimalServerText));
    QCOMPARE(nas.type, NasType::tr);
    QVERIFY(nas.enabled);
    QVERIFY(!nas.deleted);
    QCOMPARE(nas.auth->account.token, QString());
    QVERIFY(!nas.auth->clientCert);
    QVERIFY(!nas.auth->basic);
    QVERIFY(!nas.tmp->loggedIn);
    QVERIFY(nas.tmp->trackerMap.isEmpty());
    QCOMPARE(nas.toJson()["auth"].dump(), std::string(kMinimalAuthText));
  }

  void runtimeRecordIsReadButNeverWritten() {
    Json json = jsonio::parse(kFullServer);
    // Gives only the speed, so that message and size show what a partly filled runtime record
    // falls back to.
    json["tmp"] = Json{{"speed", {{"up", 5}, {"dl", 7}}}};
    const NasModel nas = NasModel::fromJson(json);
    // SpeedModel lists up before dl, hence 5 and then 7. The outer parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(nas.tmp->speed, (SpeedModel{5, 7}));
    QCOMPARE(nas.tmp->message, MsgModel{});
    QCOMPARE(nas.tmp->size, SizeModel{});
    QVERIFY(!nas.toJson().contains("tmp"));
  }

  // Each row breaks a record in one place, and the reader must reject it as a whole instead of
  // filling in a default.
  void failingReads_data() {
    QTest::addColumn<QString>("text");
    auto drop = [](std::vector<std::string> path) {
      return jsonio::dump(without(kFullServer, path));
    };
    QTest::newRow("no uuid") << drop({"uuid"});
    QTest::newRow("no title") << drop({"title"});
    QTest::newRow("no url") << drop({"url"});
    QTest::newRow("no auth") << drop({"auth"});
    // This is the server's own token. The one inside account may be absent, as
    // defaultsOfAbsentKeys shows.
    QTest::newRow("no token") << drop({"token"});
    QTest::newRow("no account") << drop({"auth", "account"});
    QTest::newRow("no user") << drop({"auth", "account", "user"});
    QTest::newRow("no passwd") << drop({"auth", "account", "passwd"});
    // basic may be missing or null as a whole, but once it is an object its passwd is required.
    QTest::newRow("basic without passwd") << drop({"auth", "basic", "passwd"});
    QString typeThree = kFullServer;
    // replace() edits the string in place, so each row starts from its own copy of the full text.
    // If the searched piece no longer occurs there, the text stays valid and the row fails because
    // nothing is thrown.
    QTest::newRow("type 3") << typeThree.replace(t(R"("type":1)"), t(R"("type":3)"));
    QString typeMinus = kFullServer;
    QTest::newRow("type -1") << typeMinus.replace(t(R"("type":1)"), t(R"("type":-1)"));
    QString enabledText = kFullServer;
    QTest::newRow("enabled as text")
        << enabledText.replace(t(R"("enabled":false)"), t(R"("enabled":"no")"));
    QString authList = kFullServer;
    QTest::newRow("auth as list") << t(
        R"({"uuid":"u","title":"t","url":"x","auth":[],"token":""})");
    QTest::newRow("not an object") << QStringLiteral("[1]");
    QTest::newRow("not JSON") << QStringLiteral("{uuid");
  }
  void failingReads() {
    QFETCH(QString, text);
    // Syntax errors, wrong types, missing keys and unknown type numbers all have to arrive as
    // JsonReadError, so a caller needs one handler only.
    QVERIFY_THROWS_EXCEPTION(JsonReadError, NasModel::fromRawJson(text));
  }

  // copyWith hands the same auth and tmp objects to the copy, so a change made through one record
  // shows in the other. deepCopy is the way to a runtime record of its own.
  void copyWithSharesAuthAndRuntimeRecord() {
    const NasModel nas = NasModel::fromRawJson(kFullServer);
    const NasModel flipped = nas.copyWith(true);
    QCOMPARE(flipped.uuid, nas.uuid);
    QVERIFY(flipped.enabled);
    // Compares addresses, not contents: equal but separate objects would fail.
    QCOMPARE(flipped.tmp.get(), nas.tmp.get());
    QCOMPARE(flipped.auth.get(), nas.auth.get());
    // nullopt leaves enabled as it was; only the uuid is replaced.
    const NasModel renamed = nas.copyWith(std::nullopt, QStringLiteral("u-2"));
    QCOMPARE(renamed.uuid, QStringLiteral("u-2"));
    QCOMPARE(renamed.enabled, nas.enabled);
    const NasModel deep = nas.deepCopy();
    QVERIFY(deep.tmp.get() != nas.tmp.get());
    QCOMPARE(deep.toRawJson(), nas.toRawJson());
  }

  void storedFormCarriesNoSecret() {
    const NasModel nas = NasModel::fromRawJson(kFullServer);
    // The stored form drops the passwd and token keys entirely instead of writing them empty,
    // while the user names stay.
    const Json stored = nasStoredForm(nas);
    QCOMPARE(QString::fromStdString(stored.dump()), t(kStoredFullText));
    // Checked in both directions, because a carriedBy that always answered false would pass the
    // first line alone.
    QVERIFY(!NasCredentials::carriedBy(stored));
    QVERIFY(NasCredentials::carriedBy(nas.toJson()));

    // Filling the secrets back gives the full form again.
    Json filled = stored;
    // Needed before reading: the stored form has neither token nor passwd, and the reader throws
    // without them.
    NasCredentials::of(nas).fillInto(filled);
    QCOMPARE(NasModel::fromJson(filled).toRawJson(), kFullServer);
    QCOMPARE(NasCredentials::fromSecret(NasCredentials::of(nas).toSecret()),
             NasCredentials::of(nas));
  }

  // A record built in code instead of read from text. Its auth object is there from construction,
  // and the unset clientCert and basic are written as null, not left out.
  void serverWithoutCredentials() {
    NasModel nas;
    nas.uuid = QStringLiteral("u");
    nas.title = QStringLiteral("t");
    nas.url = QStringLiteral("http://h");
    nas.auth->account.user = QStringLiteral("a");
    QCOMPARE(jsonio::dump(nasStoredForm(nas)), t(kStoredBareText));
  }

  // The reads column says whether the row's text is a valid record. A missing ignoreSSLCheck is
  // accepted, while a missing password or an id given as text is not.
  void legacyRecord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::newRow("full")
        << t(R"({"id":3,"downloader":2,"title":"a","url":"u","username":"n","password":"p","ignoreSSLCheck":true})")
        << true;
    QTest::newRow("no ignoreSSLCheck")
        << t(R"({"id":3,"downloader":1,"title":"a","url":"u","username":"n","password":"p"})")
        << true;
    QTest::newRow("id as text")
        << t(R"({"id":"3","downloader":1,"title":"a","url":"u","username":"n","password":"p"})")
        << false;
    QTest::newRow("no password")
        << t(R"({"id":3,"downloader":1,"title":"a","url":"u","username":"n"})") << false;
  }
  void legacyRecord() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    if (!reads) {
      QVERIFY_THROWS_EXCEPTION(JsonReadError, Conf::fromMap(jsonio::parseObject(text)));
      return;
    }
    const Conf conf = Conf::fromMap(jsonio::parseObject(text));
    // Goes through the map once more and compares the two JSON texts, so a field lost in toMap or
    // fromMap shows up as a difference.
    QCOMPARE(Conf::fromMap(conf.toMap()).toJson(), conf.toJson());
    // Only the start is compared, with id before downloader. The downloader's value is left open
    // because the rows use both 2 and 1.
    QCOMPARE(conf.toJson().startsWith(t(R"({"id":3,"downloader":)")), true);
  }

  void enumerationTexts() {
    // text() gives the name qualified with its type, while the display name is the plain word for
    // the user.
    QCOMPARE(nasTypeNames.text(NasType::qb), QStringLiteral("NasType.qb"));
    QCOMPARE(nasTypeDisplayName(NasType::aria2), QStringLiteral("Aria2"));
  }
};

QTEST_GUILESS_MAIN(TestServerRecords)
#include "tst_server_records.moc"
