// Start-up with a credential store that does not give the secrets: one cancelled at its unlock
// prompt, one that refuses, one that does not answer, and none at all. What the user sees, how
// often the store is asked and prompts, that no server logs in with empty credentials, and that
// the preference file is the owner's alone.
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_worker.h"
#include "fake_downloader.h"
#include "init_texts.h"
#include "manual_clock.h"
#include "memory_credential_store.h"
#include "platform/settings_preferences.h"
#include "recording_snacks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CredentialStore::Failure)

namespace {

using Failure = CredentialStore::Failure;

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Read and written by its owner, by nobody else.
bool ownersAlone(const QString& path) {
  const QFileDevice::Permissions p = QFile::permissions(path);
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;
  return (p & ownerOnly) == ownerOnly && !(p & others);
}

struct Rig {
  QTemporaryDir dir;
  QString iniPath = dir.filePath(QStringLiteral("morvik/morvik.ini"));
  std::unique_ptr<SettingsPreferences> prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
  std::unique_ptr<TaskCtlProvider> ctl;
  ManualClock clock;
  bool done = false;

  Rig() {
    // The file as an earlier version left it: readable by everyone.
    SettingsPreferences seed(iniPath);
    seed.setStringList(QStringLiteral("nasList"),
                       {QString::fromUtf8(kStoredServer), QString::fromUtf8(kClearServer),
                        QString::fromUtf8(kStoredQbServer)});
    QFile::setPermissions(iniPath, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    store.secrets.insert("u-1", NasCredentials{"box-pw", {}, {}, {}, {}}.toSecret());
    store.secrets.insert("u-4", NasCredentials{"box2-pw", {}, {}, {}, {}}.toSecret());
  }
  ~Rig() {
    if (ctl) Worker::stopAllWorkers(*ctl);
  }

  /// Starts loading; `wait`: until it has ended.
  void start(bool wait = true) {
    prefs = std::make_unique<SettingsPreferences>(iniPath);
    TaskCtlServices services{prefs.get(), &store, {}, {}};
    services.clock = &clock;
    ctl = std::make_unique<TaskCtlProvider>(services);
    ctl->snackPresenter = &snacks;
    ctl->makeClient = fakeClients(script);
    Init::init(*ctl, [this] { done = true; });
    if (wait && !QTest::qWaitFor([&] { return done; }, 5000)) qFatal("start-up did not finish");
  }
  NasModel withPassword(const QString& uuid, const QString& passwd) const {
    NasModel edited = server(uuid).copyWith();
    edited.auth = std::make_shared<AuthModel>(*edited.auth);
    edited.auth->account.passwd = passwd;
    return edited;
  }
  const NasModel& server(const QString& uuid) const {
    for (const NasModel& n : ctl->nasList) {
      if (n.uuid == uuid) return n;
    }
    qFatal("no such server");
  }
  bool waiting(const QString& uuid) const { return server(uuid).tmp->waitingForSecrets; }
  bool hasWorker(const QString& uuid) const {
    for (const WorkerModel& w : ctl->workers) {
      if (w.nas.uuid == uuid) return true;
    }
    return false;
  }
  QStringList loggedInTitles() const {
    QStringList titles;
    for (const FakeScript::Call& c : script->callsOf(QStringLiteral("login"))) titles << c.detail;
    return titles;
  }
  QString storedText() const {
    QFile f(iniPath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

}  // namespace

class TestInitCredentialStore : public QObject {
  Q_OBJECT

 private slots:
  // The store fails at its unlock (prompt dismissed, refused, no bus) or, once unlocked, at the
  // first read.
  void storeDoesNotGiveTheSecrets_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("atUnlock");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("says");
    QTest::newRow("unlock cancelled") << Failure::cancelled << true << true << "not unlocked";
    QTest::newRow("unlock refused") << Failure::refused << true << true << "refused";
    QTest::newRow("no store") << Failure::unreachable << true << false << "could be reached";
    QTest::newRow("read refused") << Failure::refused << false << true << "refused";
    QTest::newRow("read fails") << Failure::unreachable << false << false << "could be reached";
  }
  void storeDoesNotGiveTheSecrets() {
    QFETCH(Failure, failure);
    QFETCH(bool, atUnlock);
    QFETCH(bool, writable);
    QFETCH(QString, says);
    Rig rig;
    if (atUnlock) {
      rig.store.failAll(failure, QStringLiteral("the store's own words"));
      if (writable) rig.store.writeError.clear();
    } else {
      rig.store.readError = QStringLiteral("the store's own words");
      rig.store.readFailure = failure;
      if (!writable) rig.store.writeError = QStringLiteral("no store");
    }
    rig.start();

    // One prompt at most, for the reads and the move of the password in clear together; after
    // a failed unlock nothing is read, after a failed read no other server is asked for.
    QCOMPARE(rig.store.prompts, 1);
    QCOMPARE(rig.store.reads, atUnlock ? 0 : 1);
    // The servers whose secrets are in the store say why they do not log in, and send nothing.
    for (const char* uuid : {"u-1", "u-4"}) {
      const NasModel& nas = rig.server(uuid);
      QCOMPARE(nas.tmp->message.err, Secrets::unreadText(failure));
      QVERIFY2(nas.tmp->message.err.contains(says), qPrintable(nas.tmp->message.err));
      QVERIFY(!nas.tmp->loggedIn && !nas.tmp->waitingForSecrets);
      QVERIFY(!rig.hasWorker(uuid));
    }
    // The server with its password in clear logs in with it.
    QTRY_COMPARE(rig.loggedInTitles(), QStringList{QStringLiteral("Clear")});
    QCOMPARE(rig.server("u-2").auth->account.passwd, QStringLiteral("plain-pw"));

    // One snack bar tells it all.
    const bool staysInClear = atUnlock || !writable;
    QCOMPARE(rig.snacks.shown.size(), 1);
    const QString told = rig.snacks.shown[0].message;
    QVERIFY2(told.contains(says), qPrintable(told));
    QVERIFY(rig.snacks.shown[0].options.red);
    QCOMPARE(told.contains("stay in the preference file"), staysInClear);

    // The secrets of the store are not replaced by the empty ones held meanwhile.
    QCOMPARE(rig.store.secrets.value("u-1"), NasCredentials({"box-pw", {}, {}, {}, {}}).toSecret());
    QCOMPARE(rig.store.secrets.value("u-4"),
             NasCredentials({"box2-pw", {}, {}, {}, {}}).toSecret());
    // A password the store did not take stays in the file; one it took has left it.
    QCOMPARE(rig.storedText().contains("plain-pw"), staysInClear);
    QVERIFY(ownersAlone(rig.iniPath));
  }

  // A store that answers: one prompt for every read and the move, every server logs in, nothing
  // is shown, and the file is still the owner's alone.
  void openStoreTellsNothing() {
    Rig rig;
    rig.start();
    QCOMPARE(rig.store.prompts, 1);
    QCOMPARE(rig.store.reads, 2);
    QCOMPARE(rig.store.writes, 1);
    QTRY_COMPARE(rig.loggedInTitles().size(), 3);
    QVERIFY(rig.snacks.shown.isEmpty());
    QCOMPARE(rig.server("u-4").auth->account.passwd, QStringLiteral("box2-pw"));
    QVERIFY(!rig.storedText().contains("plain-pw"));
    QVERIFY(ownersAlone(rig.iniPath));
  }

  // While the prompt is left alone the servers are listed and marked as waiting, the others
  // work, and the user can go on; after the bound the wait ends, the prompt goes away, and a
  // late answer changes nothing.
  void aPromptLeftAloneEndsAfterTheBound() {
    Rig rig;
    rig.store.unlockHangs = true;
    rig.start(false);
    QTRY_COMPARE(rig.loggedInTitles(), QStringList{QStringLiteral("Clear")});
    QCOMPARE(rig.ctl->nasList.size(), 3);
    QVERIFY(rig.waiting("u-1") && rig.waiting("u-4"));
    QVERIFY(!rig.hasWorker("u-1") && !rig.hasWorker("u-4"));

    NasModel added;
    added.uuid = QStringLiteral("u-9");
    added.title = QStringLiteral("Added");
    added.url = QStringLiteral("http://127.0.0.1:9091");
    rig.ctl->nasEdit(added);
    QVERIFY(rig.hasWorker("u-9"));

    rig.clock.advance(qint64(Secrets::kUnlockWaitSeconds) * 1000 - 1);
    QVERIFY(!rig.done);
    QVERIFY(rig.waiting("u-1"));
    rig.clock.advance(1);
    QTRY_VERIFY(rig.done);
    QCOMPARE(rig.store.cancels, 1);
    QCOMPARE(rig.store.prompts, 1);
    QCOMPARE(rig.store.reads, 0);
    for (const char* uuid : {"u-1", "u-4"}) {
      QCOMPARE(rig.server(uuid).tmp->message.err, Secrets::unreadText(Failure::noAnswer));
      QVERIFY(!rig.waiting(uuid) && !rig.hasWorker(uuid));
    }
    QVERIFY(rig.storedText().contains("plain-pw"));

    rig.store.answerUnlock(Failure::none);
    QTest::qWait(20);
    QCOMPARE(rig.store.reads, 0);
    QVERIFY(!rig.hasWorker("u-1"));
  }

  // A password typed in while the store is asked wins over what the store answers later.
  void aPasswordTypedWhileWaitingWins() {
    Rig rig;
    rig.store.unlockHangs = true;
    rig.start(false);
    rig.ctl->nasEdit(rig.withPassword("u-4", QStringLiteral("typed-pw")));
    QVERIFY(rig.hasWorker("u-4"));
    QVERIFY(!rig.waiting("u-4"));

    rig.store.answerUnlock(Failure::none);
    QTRY_VERIFY(rig.done);
    QCOMPARE(rig.store.reads, 1);
    QCOMPARE(rig.server("u-1").auth->account.passwd, QStringLiteral("box-pw"));
    QCOMPARE(rig.server("u-4").auth->account.passwd, QStringLiteral("typed-pw"));
    QTRY_COMPARE(rig.store.secrets.value("u-4"),
                 NasCredentials({"typed-pw", {}, {}, {}, {}}).toSecret());
  }

  // The start's unlock was dismissed or its prompt left alone; disabled and enabled again, one
  // server asks the store again, its unlock too. Once the store is open, every server that
  // waits for it reads its secrets and logs in, not only the one the user toggled.
  void onceTheStoreOpensEveryWaitingServerLogsIn_data() {
    QTest::addColumn<Failure>("atStart");
    QTest::newRow("dismissed") << Failure::cancelled;
    QTest::newRow("left alone") << Failure::noAnswer;
  }
  void onceTheStoreOpensEveryWaitingServerLogsIn() {
    QFETCH(Failure, atStart);
    Rig rig;
    rig.store.unlockFailure = atStart;
    rig.store.unlockHangs = atStart == Failure::noAnswer;
    rig.start(false);
    if (atStart == Failure::noAnswer) rig.clock.advance(qint64(Secrets::kUnlockWaitSeconds) * 1000);
    QTRY_VERIFY(rig.done);
    QCOMPARE(rig.store.reads, 0);
    QCOMPARE(rig.server("u-4").tmp->message.err, Secrets::unreadText(atStart));

    rig.store.unlockFailure = Failure::none;
    rig.store.unlockHangs = false;
    rig.ctl->nasEdit(rig.server("u-1").copyWith(false));
    QCOMPARE(rig.store.prompts, 1);
    rig.ctl->nasEdit(rig.server("u-1").copyWith(true));
    QTRY_VERIFY(rig.hasWorker("u-1") && rig.hasWorker("u-4"));
    QCOMPARE(rig.store.prompts, 2);
    QCOMPARE(rig.store.reads, 2);
    QCOMPARE(rig.server("u-1").auth->account.passwd, QStringLiteral("box-pw"));
    QCOMPARE(rig.server("u-4").auth->account.passwd, QStringLiteral("box2-pw"));
    QVERIFY(rig.server("u-4").tmp->message.err.isEmpty());
    QTRY_VERIFY(rig.loggedInTitles().contains(QStringLiteral("Box")));
    QTRY_VERIFY(rig.loggedInTitles().contains(QStringLiteral("Box2")));
  }

  // Once the unlock was refused, saving the list does not prompt again just to move the
  // password the file holds in clear; a password the user types in is worth one more prompt,
  // and is stored when that one is answered.
  void afterARefusedUnlockOnlyTypedSecretsPromptAgain() {
    Rig rig;
    rig.store.unlockFailure = Failure::cancelled;
    rig.start();
    QCOMPARE(rig.store.prompts, 1);

    rig.ctl->nasEdit(rig.server("u-2").copyWith(false));
    QTest::qWait(20);
    QCOMPARE(rig.store.prompts, 1);
    QVERIFY(rig.storedText().contains("plain-pw"));
    // Nothing to tell: that password stays where it was.
    QCOMPARE(rig.snacks.shown.size(), 2);

    rig.store.unlockFailure = Failure::none;
    rig.ctl->nasEdit(rig.withPassword("u-4", QStringLiteral("typed-pw")));
    QVERIFY(rig.hasWorker("u-4"));
    QTRY_COMPARE(rig.store.secrets.value("u-4"),
                 NasCredentials({"typed-pw", {}, {}, {}, {}}).toSecret());
    QCOMPARE(rig.store.prompts, 2);
    QCOMPARE(rig.store.secrets.value("u-1"), NasCredentials({"box-pw", {}, {}, {}, {}}).toSecret());
    QTRY_VERIFY(!rig.storedText().contains("plain-pw"));
    QVERIFY(!rig.storedText().contains("typed-pw"));
    QVERIFY(ownersAlone(rig.iniPath));
  }
};

QTEST_GUILESS_MAIN(TestInitCredentialStore)
#include "tst_init_credential_store.moc"
