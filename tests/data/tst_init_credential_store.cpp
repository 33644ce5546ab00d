// Start-up with a credential store that does not give the secrets: one cancelled at its unlock
// prompt, one that refuses, and none at all. What the user sees, how often the store is asked,
// that no server logs in with empty credentials, and that the preference file is the owner's
// alone.
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_worker.h"
#include "fake_downloader.h"
#include "init_texts.h"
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

  void start() {
    prefs = std::make_unique<SettingsPreferences>(iniPath);
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{prefs.get(), &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->makeClient = fakeClients(script);
    bool done = false;
    Init::init(*ctl, [&] { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 5000)) qFatal("start-up did not finish");
  }
  const NasModel& server(const QString& uuid) const {
    for (const NasModel& n : ctl->nasList) {
      if (n.uuid == uuid) return n;
    }
    qFatal("no such server");
  }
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
  void storeDoesNotGiveTheSecrets_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("says");
    QTest::newRow("unlock cancelled") << Failure::cancelled << true << "not unlocked";
    QTest::newRow("refused") << Failure::refused << true << "refused";
    QTest::newRow("unreachable") << Failure::unreachable << false << "could be reached";
  }
  void storeDoesNotGiveTheSecrets() {
    QFETCH(Failure, failure);
    QFETCH(bool, writable);
    QFETCH(QString, says);
    Rig rig;
    rig.store.readError = QStringLiteral("the store's own words");
    rig.store.readFailure = failure;
    if (!writable) rig.store.writeError = QStringLiteral("no store");
    rig.start();

    // Asked once, for the first server; the second one is not asked for.
    QCOMPARE(rig.store.reads, 1);
    // The servers whose secrets are in the store say why they do not log in, and send nothing.
    for (const char* uuid : {"u-1", "u-4"}) {
      const NasModel& nas = rig.server(uuid);
      QCOMPARE(nas.tmp->message.err, Secrets::unreadText(failure));
      QVERIFY2(nas.tmp->message.err.contains(says), qPrintable(nas.tmp->message.err));
      QVERIFY(!nas.tmp->loggedIn);
      QVERIFY(!rig.hasWorker(uuid));
    }
    // The server with its password in clear logs in with it.
    QTRY_COMPARE(rig.loggedInTitles(), QStringList{QStringLiteral("Clear")});
    QCOMPARE(rig.server("u-2").auth->account.passwd, QStringLiteral("plain-pw"));

    // One snack bar tells it all.
    QCOMPARE(rig.snacks.shown.size(), 1);
    const QString told = rig.snacks.shown[0].message;
    QVERIFY2(told.contains(says), qPrintable(told));
    QVERIFY(rig.snacks.shown[0].options.red);
    QCOMPARE(told.contains("stay in the preference file"), !writable);

    // The secrets of the store are not replaced by the empty ones held meanwhile.
    QCOMPARE(rig.store.secrets.value("u-1"), NasCredentials({"box-pw", {}, {}, {}, {}}).toSecret());
    QCOMPARE(rig.store.secrets.value("u-4"),
             NasCredentials({"box2-pw", {}, {}, {}, {}}).toSecret());
    // A password the store did not take stays in the file; one it took has left it.
    QCOMPARE(rig.storedText().contains("plain-pw"), !writable);
    QVERIFY(ownersAlone(rig.iniPath));
  }

  // Disabled and enabled again once the store is open, a server asks for its secrets again and
  // logs in with them; the other server still waits.
  void enablingAsksTheStoreAgain() {
    Rig rig;
    rig.store.readError = QStringLiteral("dismissed");
    rig.store.readFailure = Failure::cancelled;
    rig.start();
    QCOMPARE(rig.store.reads, 1);

    rig.store.readError.clear();
    rig.ctl->nasEdit(rig.server("u-1").copyWith(false));
    QCOMPARE(rig.store.reads, 1);
    rig.ctl->nasEdit(rig.server("u-1").copyWith(true));
    QTRY_VERIFY(rig.hasWorker("u-1"));
    QCOMPARE(rig.store.reads, 2);
    QCOMPARE(rig.server("u-1").auth->account.passwd, QStringLiteral("box-pw"));
    QTRY_VERIFY(rig.loggedInTitles().contains(QStringLiteral("Box")));
    QVERIFY(!rig.hasWorker("u-4"));
    QVERIFY(!rig.server("u-4").tmp->message.err.isEmpty());
  }

  // A password typed in by the user replaces the one the store did not give, and is stored.
  void aTypedPasswordReplacesTheUnreadOne() {
    Rig rig;
    rig.store.readError = QStringLiteral("locked");
    rig.store.readFailure = Failure::refused;
    rig.start();
    rig.store.readError.clear();

    NasModel edited = rig.server("u-4").copyWith();
    edited.auth = std::make_shared<AuthModel>(*edited.auth);
    edited.auth->account.passwd = QStringLiteral("typed-pw");
    rig.ctl->nasEdit(edited);
    QVERIFY(rig.hasWorker("u-4"));
    QTRY_COMPARE(rig.store.secrets.value("u-4"),
                 NasCredentials({"typed-pw", {}, {}, {}, {}}).toSecret());
    QCOMPARE(rig.store.secrets.value("u-1"), NasCredentials({"box-pw", {}, {}, {}, {}}).toSecret());
    QVERIFY(!rig.storedText().contains("typed-pw"));
    QVERIFY(ownersAlone(rig.iniPath));
  }

  // A store that answers: every server logs in, nothing is shown, and the file is still the
  // owner's alone.
  void openStoreTellsNothing() {
    Rig rig;
    rig.start();
    QCOMPARE(rig.store.reads, 2);
    QTRY_COMPARE(rig.loggedInTitles().size(), 3);
    QVERIFY(rig.snacks.shown.isEmpty());
    QCOMPARE(rig.server("u-4").auth->account.passwd, QStringLiteral("box2-pw"));
    QVERIFY(!rig.storedText().contains("plain-pw"));
    QVERIFY(ownersAlone(rig.iniPath));
  }
};

QTEST_GUILESS_MAIN(TestInitCredentialStore)
#include "tst_init_credential_store.moc"
