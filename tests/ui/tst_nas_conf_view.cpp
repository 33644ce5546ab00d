// The server configuration editor without a window: when it may save, the URL tip, the texts of
// a failed login test, the record it returns, and Save & Exit with its one login on a fake client.
#include "data/taskctl.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"
#include "view/task/nas_conf_form.h"
#include "view/task/nas_conf_view_model.h"
#include "view/task/nas_records.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString trTip = QStringLiteral(
    "\nThe url of transmission could be: \nhttp://10.0.0.2:9091/transmission\nIf there is an "
    "error during testing, please try to make modifications.");

// A server with a value in the parts the form does not show: certificate, proxy account, old token
// and runtime data. It is disabled and logged in, the opposite of what a saved record must be, so
// a field lost or wrongly carried over shows up in a comparison.
NasModel storedServer() {
  NasModel nas;
  nas.uuid = QStringLiteral("stored-1");
  nas.title = QStringLiteral("Box");
  nas.type = NasType::qb;
  nas.url = QStringLiteral("http://10.0.0.2:8080");
  nas.auth->account = AccountModel{"admin", "secret", "tok"};
  nas.auth->clientCert = QStringLiteral("CERT");
  nas.auth->basic = AccountModel{"proxy", "proxypass", ""};
  nas.token = QStringLiteral("legacy");
  nas.enabled = false;
  nas.tmp->loggedIn = true;
  nas.tmp->categories = {Category{"movies", "/m"}};
  return nas;
}

// Pass nullopt as status for a failure that brought no HTTP answer, such as a refused connection.
DownloaderMsg failure(const QString& err, std::optional<int> status) {
  return DownloaderMsg::error(err, status);
}

// Everything one test needs, built afresh each time. prefs and store stand before ctl because ctl
// takes their addresses while it is constructed. The uuid source returns a fixed text, so a new
// record's uuid can be compared.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{
      TaskCtlServices{&prefs, &store, [] { return QStringLiteral("new-uuid"); }, {}}};
  RecordingSnacks snacks;
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();

  Rig() {
    ctl.snackPresenter = &snacks;
    // Clients made by the controller answer from the shared script, through which a test sets
    // replies and delays and counts logins.
    ctl.makeClient = fakeClients(script);
    // An easily recognised value: the notice shown during a login test must last just as long.
    ctl.globalConfig.httpConf.timeout = 7;
    ctl.nasList = {storedServer()};
  }
};

}  // namespace

// Needed for NasType to be a column type in the data tables below.
Q_DECLARE_METATYPE(NasType)
Q_DECLARE_METATYPE(DownloaderMsg)

class TestNasConfView : public QObject {
  Q_OBJECT

 private slots:
  void saveNeedsTitleAndUrl_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("can");
    QTest::newRow("both") << "NAS"
                          << "http://h" << true;
    QTest::newRow("no title") << ""
                              << "http://h" << false;
    QTest::newRow("no url") << "NAS"
                            << "" << false;
    // One space in each field is enough: only empty text blocks saving, and nothing is trimmed
    // first.
    QTest::newRow("blank counts as text") << " "
                                          << " " << true;
  }
  void saveNeedsTitleAndUrl() {
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(bool, can);
    QCOMPARE(NasConfForm::canSave(title, url), can);
  }

  void urlTipOnlyForTransmissionWithoutItsPath_data() {
    QTest::addColumn<NasType>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("tip");
    QTest::newRow("bare address") << NasType::tr << "http://10.0.0.2:9091" << trTip;
    QTest::newRow("with path") << NasType::tr << "http://10.0.0.2:9091/transmission/"
                               << "";
    // The path is compared case-sensitively, so /Transmission is not recognised and the tip adds a
    // second segment: 9091/Transmission becomes 9091/Transmission/transmission.
    QTest::newRow("case matters") << NasType::tr << "http://10.0.0.2:9091/Transmission"
                                  << QString(trTip).replace("9091/transmission",
                                                            "9091/Transmission/transmission");
    QTest::newRow("qBittorrent") << NasType::qb << "http://10.0.0.2:8080"
                                 << "";
    QTest::newRow("aria2") << NasType::aria2 << "http://10.0.0.2:6800"
                           << "";
  }
  void urlTipOnlyForTransmissionWithoutItsPath() {
    QFETCH(NasType, type);
    QFETCH(QString, url);
    QFETCH(QString, tip);
    QCOMPARE(NasConfForm::urlTip(type, url), tip);
  }

  void urlHintFollowsTheKind() {
    QVERIFY(NasConfForm::urlHint(NasType::tr).startsWith("http(s)://"));
    QVERIFY(NasConfForm::urlHint(NasType::tr).endsWith("/transmission/"));
    for (NasType t : {NasType::qb, NasType::aria2}) {
      QVERIFY(NasConfForm::urlHint(t).startsWith("http(s)://"));
      QVERIFY(NasConfForm::urlHint(t).endsWith(":8080/"));
    }
  }

  void newServerRecord() {
    // Without a stored server the start record takes its uuid from the generator; savedRecord then
    // adds the kind and the five texts.
    const NasModel start = NasConfForm::startRecord(std::nullopt, [] { return QString("u1"); });
    const NasModel nas =
        NasConfForm::savedRecord(start, NasType::tr, {"T", "http://h", "me", "pw", "tk"});
    QCOMPARE(nas.uuid, QString("u1"));
    QCOMPARE(nas.type, NasType::tr);
    QCOMPARE(nas.title, QString("T"));
    QCOMPARE(nas.url, QString("http://h"));
    QCOMPARE(nas.auth->account, (AccountModel{"me", "pw", "tk"}));
    QVERIFY(!nas.auth->clientCert && !nas.auth->basic);
    QVERIFY(nas.enabled && !nas.deleted);
    QCOMPARE(nas.token, QString());
  }

  void editKeepsWhatTheFormDoesNotShow() {
    const NasModel stored = storedServer();
    // Were the generator called for a stored server, its text would replace stored-1 and the uuid
    // comparison below would fail.
    const NasModel start = NasConfForm::startRecord(stored, [] { return QString("never used"); });
    NasConfForm::Fields fields = NasConfForm::fieldsOf(stored);
    QCOMPARE(fields.passwd, QString("secret"));
    fields.title = "Box 2";
    const NasModel nas = NasConfForm::savedRecord(start, NasType::aria2, fields);
    QCOMPARE(nas.uuid, stored.uuid);
    QCOMPARE(nas.type, NasType::aria2);
    QCOMPARE(nas.title, QString("Box 2"));
    // All five texts, the hidden user and password of an aria2 server too.
    QCOMPARE(nas.auth->account, (AccountModel{"admin", "secret", "tok"}));
    QCOMPARE(nas.auth->clientCert, std::optional<QString>("CERT"));
    QCOMPARE(nas.auth->basic, std::optional<AccountModel>(AccountModel{"proxy", "proxypass", ""}));
    QCOMPARE(nas.token, QString("legacy"));
    // Enabled again, with a fresh runtime record.
    QVERIFY(nas.enabled && !nas.deleted);
    QVERIFY(!nas.tmp->loggedIn);
    QVERIFY(nas.tmp->categories.isEmpty());
    // Nothing is shared with the stored server.
    nas.auth->account.passwd = "changed";
    QCOMPARE(stored.auth->account.passwd, QString("secret"));
    // Compares the pointers, not the contents: a plain copy of the record would still point at the
    // stored server's runtime data, and a change in one would show in the other.
    QVERIFY(nas.tmp != stored.tmp);
  }

  void recordsCrossScriptAsOpaqueValues() {
    const NasModel stored = storedServer();
    const QVariant value = NasRecords::wrap(stored);
    QCOMPARE(NasRecords::unwrap(value)->uuid, stored.uuid);
    QCOMPARE(NasRecords::instance()->uuidOf(value), stored.uuid);
    // A uuid is no substitute for a record: unwrap yields nothing for a plain string or an empty
    // variant, and nasEdit answers false.
    QVERIFY(!NasRecords::unwrap(QVariant(stored.uuid)));
    QVERIFY(!NasRecords::unwrap(QVariant()));
    QVERIFY(!NasRecords::instance()->nasEdit(QVariant(QString("not a record"))));
  }

  void formOpensForNewAndEditedServers() {
    Rig rig;
    NasConfViewModel form(&rig.ctl, nullptr);
    // An empty uuid starts a new server; a known one is looked up in the controller's list.
    form.load({});
    QVERIFY(!form.editing());
    QCOMPARE(form.headerTitle(), S::current().addProfile());
    QCOMPARE(form.kind(), int(NasType::tr));
    QVERIFY(!form.onlyToken());
    QVERIFY(!form.canSave());
    QCOMPARE(form.record().uuid, QString("new-uuid"));
    form.setTitleText("A");
    QVERIFY(!form.canSave());
    form.setUrl("http://h");
    QVERIFY(form.canSave());
    form.setTitleText("");
    QVERIFY(!form.canSave());

    form.load("stored-1");
    QVERIFY(form.editing());
    QCOMPARE(form.headerTitle(), S::current().editProfile("Box"));
    QCOMPARE(form.kind(), int(NasType::qb));
    QCOMPARE(form.passwd(), QString("secret"));
    // The kind decides only which fields are shown. The user name loaded before survives the
    // change to aria2 and back.
    form.setKind(int(NasType::aria2));
    QVERIFY(form.onlyToken());
    form.setKind(int(NasType::tr));
    QVERIFY(!form.onlyToken());
    QCOMPARE(form.user(), QString("admin"));

    // Changed in the list itself, so the next load must read the server afresh instead of keeping
    // the kind set above.
    rig.ctl.nasList.first().type = NasType::aria2;
    form.load("stored-1");
    QVERIFY(form.onlyToken());
  }

  // A changed field or kind makes the editor hold its input (an outside tap no longer closes
  // it); the switches and values set as they were do not.
  void changesMakeTheEditorDirty() {
    Rig rig;
    NasConfViewModel form(&rig.ctl, nullptr);
    QSignalSpy dirty(&form, &NasConfViewModel::dirtyChanged);
    form.load("stored-1");
    form.setProperty("passwdVisible", true);
    form.setProperty("dontTestConnectivity", true);
    // Same kind and title as the stored server, so these setters change nothing.
    form.setKind(int(NasType::qb));
    form.setTitleText("Box");
    QVERIFY(!form.dirty());
    form.setUrl("http://10.0.0.3:8080");
    QVERIFY(form.dirty());
    form.setUser("root");
    // Two fields were changed but one signal came: it is sent when the form turns dirty, not for
    // each edit. It also shows that the first load sent none.
    QCOMPARE(dirty.size(), 1);
    // Loading again drops the edits and makes the form clean, so the kind alone can then be
    // tested.
    form.load("stored-1");
    QVERIFY(!form.dirty());
    form.setKind(int(NasType::tr));
    QVERIFY(form.dirty());
  }

  void saveWithoutTestClosesAtOnceAndSendsNothing() {
    Rig rig;
    NasConfViewModel form(&rig.ctl, nullptr);
    form.load("stored-1");
    form.setProperty("dontTestConnectivity", true);
    QSignalSpy saved(&form, &NasConfViewModel::saved);
    form.save();
    // Checked without waiting, because save must emit the record before it returns when the test
    // is switched off.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(NasRecords::unwrap(saved.first().first())->uuid, QString("stored-1"));
    // Gives a login started by mistake time to appear before the counts are read.
    QTest::qWait(50);
    QCOMPARE(rig.script->read(&FakeScript::clientsMade), 0);
    QVERIFY(rig.snacks.shown.isEmpty());
  }

  // save shows a neutral notice at once and starts the login; the record is handed out only after
  // the client has answered. No reply is set here, so the script's default one has to count as
  // success.
  void aTestSendsOneLoginAndClosesOnSuccess() {
    Rig rig;
    NasConfViewModel form(&rig.ctl, nullptr);
    form.load({});
    form.setTitleText("T");
    form.setUrl("http://10.0.0.2:9091");
    QSignalSpy saved(&form, &NasConfViewModel::saved);
    form.save();
    QCOMPARE(rig.snacks.shown.size(), 1);
    QCOMPARE(rig.snacks.shown[0].message, S::current().testingConnectivity() + trTip);
    // The 7 is the HTTP timeout set in Rig.
    QCOMPARE(rig.snacks.shown[0].options.duration, 7);
    QVERIFY(!rig.snacks.shown[0].options.red && !rig.snacks.shown[0].options.green);
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(rig.script->count("login"), 1);
    QCOMPARE(NasRecords::unwrap(saved.first().first())->url, QString("http://10.0.0.2:9091"));
    // The throw-away client is gone once it has answered.
    QTRY_COMPARE(rig.script->read(&FakeScript::clientsAlive), 0);
  }

  void aFailedTestShowsItsTextAndKeepsTheForm() {
    Rig rig;
    rig.script->setReply("login", failure("401 Unauthorized", 401));
    NasConfViewModel form(&rig.ctl, nullptr);
    form.load({});
    form.setTitleText("T");
    form.setUrl("http://10.0.0.2:9091");
    QSignalSpy saved(&form, &NasConfViewModel::saved);
    form.save();
    // The first notice announces the test, the second reports how it ended.
    QTRY_COMPARE(rig.snacks.shown.size(), 2);
    const auto& shown = rig.snacks.shown[1];
    // A 401 is shown as the translated text for a wrong password, not as the server's own words.
    // The tip follows because the URL lacks /transmission.
    QCOMPARE(shown.message, S::current().authFailed("PASSWORD") + trTip);
    QVERIFY(shown.options.red);
    QCOMPARE(shown.options.duration, 8);
    // Lets a late saved signal arrive, so that the zero below means something.
    QTest::qWait(30);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(form.titleText(), QString("T"));
    // Again: a new client, one more login.
    form.save();
    // Each try adds two notices, its announcement and its failure, which makes four after the
    // second.
    QTRY_COMPARE(rig.snacks.shown.size(), 4);
    QCOMPARE(rig.script->count("login"), 2);
    QCOMPARE(rig.script->read(&FakeScript::clientsMade), 2);
  }

  void aTestThatEndsAfterTheEditorClosedReturnsNothing() {
    Rig rig;
    // The delay keeps the login pending while the form is destroyed.
    rig.script->setDelay("login", 50);
    auto form = std::make_unique<NasConfViewModel>(&rig.ctl, nullptr);
    form->load({});
    form->setTitleText("T");
    form->setUrl("http://h/transmission");
    form->save();
    // The form goes while its login is still under way, so the answer must not touch it.
    form.reset();
    // Once no client is left the login is over, and the notice count can be trusted: only the
    // announcement was shown, none for the success.
    QTRY_COMPARE(rig.script->read(&FakeScript::clientsAlive), 0);
    QCOMPARE(rig.snacks.shown.size(), 1);

    // The same course with a failing login; the notices from the first half stay in the list, so
    // counting goes on from one.
    rig.script->setReply("login", failure("Connection refused", std::nullopt), 50);
    form = std::make_unique<NasConfViewModel>(&rig.ctl, nullptr);
    form->load({});
    form->setTitleText("T");
    form->setUrl("http://h/transmission");
    form->save();
    form.reset();
    // A failure is still reported.
    QTRY_COMPARE(rig.snacks.shown.size(), 3);
    // Index 2 follows the two announcements. With no status the error text is shown as it came,
    // and no tip is added because the URL already ends in /transmission.
    QCOMPARE(rig.snacks.shown[2].message, QString("Connection refused"));
  }
};

QTEST_MAIN(TestNasConfView)
#include "tst_nas_conf_view.moc"
