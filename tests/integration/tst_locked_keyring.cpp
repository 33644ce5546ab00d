// Start-up against the real gnome-keyring whose login collection is locked, its unlock prompt
// answered as a person would, in the prompter's own window (gcr-prompter on a private X
// display): three servers, one per real daemon, each behind a proxy that counts its requests.
// Dismissed, there is one prompt, no request reaches a daemon, the drawer says why and the
// preference file stays as it was; unlocked, one prompt and all three log in; unlocked later
// for one server, all three log in too.
#include "counting_proxy.h"
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "platform/keychain_credential_store.h"
#include "platform/settings_preferences.h"
#include "recording_snacks.h"
#include "view/task/task_list_drawer_model.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int promptMs = 90'000;
constexpr int loginMs = 30'000;

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10'000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Counts the unlock prompts the program asks for: the Secret Service's Prompt calls on the bus.
class PromptCounter {
 public:
  PromptCounter() {
    monitor_.start(QStringLiteral("dbus-monitor"),
                   {QStringLiteral("--session"),
                    QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Prompt',"
                                   "member='Prompt'")});
    monitor_.waitForStarted();
    QTest::qWait(500);  // the monitor's match rule is in place
  }
  ~PromptCounter() {
    monitor_.terminate();
    monitor_.waitForFinished(3000);
  }
  int count() {
    seen_ += QString::fromUtf8(monitor_.readAllStandardOutput());
    return int(seen_.count(QStringLiteral("member=Prompt")));
  }

 private:
  QProcess monitor_;
  QString seen_;
};

}  // namespace

class TestLockedKeyring : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  KeychainCredentialStore store;
  QList<NasModel> servers;
  std::vector<std::unique_ptr<CountingProxy>> proxies;

  QString iniPath() const { return tmp.filePath(QStringLiteral("morvik.ini")); }

  int requests() const {
    int n = 0;
    for (const auto& p : proxies) n += int(p->requests.size());
    return n;
  }

  static bool lockKeyring() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.freedesktop.secrets");
    const QString path = QStringLiteral("/org/freedesktop/secrets");
    QDBusMessage alias = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.Secret.Service"), "ReadAlias");
    alias << QStringLiteral("default");
    const QDBusMessage found = bus.call(alias);
    if (found.arguments().isEmpty()) return false;
    QDBusMessage lock = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.Secret.Service"), "Lock");
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{found.arguments()[0].value<QDBusObjectPath>()});
    return bus.call(lock).type() == QDBusMessage::ReplyMessage;
  }

  /// Waits for the unlock prompt's window, then answers it with the keys of `xdotool`.
  static bool answerPrompt(const QStringList& keys) {
    const bool shown = QTest::qWaitFor(
        [] {
          return !runTool("xdotool", {"search", "--onlyvisible", "--class", "gcr-prompter"})
                      .isEmpty();
        },
        promptMs);
    if (!shown) return false;
    QTest::qWait(500);  // its entry field has the focus
    return QProcess::execute(QStringLiteral("xdotool"), keys) == 0;
  }
  static bool promptShown() {
    return !runTool("xdotool", {"search", "--onlyvisible", "--class", "gcr-prompter"}).isEmpty();
  }

  void writeServers(bool secretsInClear) {
    QFile::remove(iniPath());
    SettingsPreferences prefs(iniPath());
    QStringList texts;
    for (const NasModel& nas : std::as_const(servers)) {
      texts << (secretsInClear ? nas.toRawJson() : jsonio::dump(nasStoredForm(nas)));
    }
    prefs.setStringList(PrefKey::nasList, texts);
  }

  struct Start {
    std::unique_ptr<SettingsPreferences> prefs;
    RecordingSnacks snacks;
    std::unique_ptr<TaskCtlProvider> ctl;
    bool done = false;
    ~Start() {
      if (ctl) Worker::stopAllWorkers(*ctl);
    }
  };
  void start(Start& s) {
    s.prefs = std::make_unique<SettingsPreferences>(iniPath());
    s.ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{s.prefs.get(), &store, {}, {}});
    s.ctl->snackPresenter = &s.snacks;
    Init::init(*s.ctl, [&s] { s.done = true; });
  }
  static bool loggedIn(const Start& s, const QString& uuid) {
    for (const NasModel& nas : s.ctl->nasList) {
      if (nas.uuid == uuid) return nas.tmp->loggedIn;
    }
    return false;
  }
  static DrawerTile tileOf(const Start& s, const QString& uuid) {
    for (const NasModel& nas : s.ctl->nasList) {
      if (nas.uuid == uuid) return TaskListDrawerModel::tileOf(nas);
    }
    return {};
  }

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariable("DISPLAY").isEmpty(),
             "run through scripts/with-keyring.sh --prompt");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    const QList<std::pair<const DaemonFixture*, NasType>> daemons{
        {&d.tr, NasType::tr}, {&d.qb, NasType::qb}, {&d.ar, NasType::aria2}};
    for (const auto& [fx, type] : daemons) {
      const QUrl url(fx->url);
      proxies.push_back(std::make_unique<CountingProxy>(quint16(url.port())));
      NasModel nas = serverFor(*fx, fx->name.left(2), type);
      nas.url = proxies.back()->url() + url.path();
      servers.append(nas);
    }
    // The secrets go into the keyring while it is open.
    int written = 0;
    for (const NasModel& nas : std::as_const(servers)) {
      store.write(nas.uuid, NasCredentials::of(nas).toSecret(), [&](QString error) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ++written;
      });
    }
    QTRY_COMPARE_WITH_TIMEOUT(written, 3, 10'000);
  }

  void init() {
    for (const auto& p : proxies) p->requests.clear();
    QVERIFY(lockKeyring());
  }

  void dismissedPromptSendsNothing() {
    writeServers(false);
    const QByteArray before = fileBytes(iniPath());
    PromptCounter prompts;
    Start s;
    start(s);

    // While the store is asked, the servers are there, waiting, and nothing is sent.
    QTRY_VERIFY_WITH_TIMEOUT(promptShown(), promptMs);
    QCOMPARE(s.ctl->nasList.size(), 3);
    for (const NasModel& nas : std::as_const(servers)) {
      const DrawerTile tile = tileOf(s, nas.uuid);
      QCOMPARE(tile.title, nas.title);
      QCOMPARE(tile.line, QStringLiteral("waiting"));
    }
    QVERIFY(!s.done);

    QVERIFY(answerPrompt({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(s.done, loginMs);
    for (const NasModel& nas : std::as_const(servers)) {
      const DrawerTile tile = tileOf(s, nas.uuid);
      QCOMPARE(tile.line, QStringLiteral("error"));
      QCOMPARE(tile.errorText, Secrets::unreadText(CredentialStore::Failure::cancelled));
    }
    QVERIFY(s.ctl->workers.isEmpty());
    QCOMPARE(s.snacks.shown.size(), 1);

    // No second prompt comes, no request reaches a daemon, and the file is as it was.
    QTest::qWait(3000);
    QVERIFY(!promptShown());
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(requests(), 0);
    QCOMPARE(fileBytes(iniPath()), before);
  }

  void unlockedAtThePromptAllLogIn() {
    writeServers(false);
    const QByteArray before = fileBytes(iniPath());
    PromptCounter prompts;
    Start s;
    start(s);
    QVERIFY(
        answerPrompt({"type", "--delay", "30", qEnvironmentVariable("MORVIK_KEYRING_PASSWORD")}));
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"}), 0);

    QTRY_VERIFY_WITH_TIMEOUT(s.done, loginMs);
    for (const NasModel& nas : std::as_const(servers)) {
      QTRY_VERIFY2_WITH_TIMEOUT(loggedIn(s, nas.uuid),
                                qPrintable(nas.title + ": " + tileOf(s, nas.uuid).errorText),
                                loginMs);
    }
    QCOMPARE(prompts.count(), 1);
    QVERIFY(s.snacks.shown.isEmpty());
    for (const auto& p : proxies) QVERIFY(!p->requests.isEmpty());
    QCOMPARE(fileBytes(iniPath()), before);
  }

  // The start's prompt dismissed, the user disables and enables one server and unlocks the
  // store at the prompt that brings: every server logs in, not only that one.
  void unlockedForOneServerAllLogIn() {
    writeServers(false);
    PromptCounter prompts;
    Start s;
    start(s);
    QVERIFY(answerPrompt({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(s.done, loginMs);
    QVERIFY(s.ctl->workers.isEmpty());

    const NasModel first = s.ctl->nasList.first();
    s.ctl->nasEdit(first.copyWith(false));
    s.ctl->nasEdit(s.ctl->nasList.first().copyWith(true));
    QVERIFY(
        answerPrompt({"type", "--delay", "30", qEnvironmentVariable("MORVIK_KEYRING_PASSWORD")}));
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"}), 0);
    for (const NasModel& nas : std::as_const(servers)) {
      QTRY_VERIFY2_WITH_TIMEOUT(loggedIn(s, nas.uuid),
                                qPrintable(nas.title + ": " + tileOf(s, nas.uuid).errorText),
                                loginMs);
    }
    QCOMPARE(prompts.count(), 2);
    for (const auto& p : proxies) QVERIFY(!p->requests.isEmpty());
  }

  // A read whose own unlock prompt is dismissed is a failure, not an absent entry, although
  // QtKeychain answers "not found" for it.
  void aDismissedReadIsAFailure() {
    PromptCounter prompts;
    std::optional<CredentialStore::ReadResult> read;
    store.read(servers[0].uuid, [&](CredentialStore::ReadResult r) { read = r; });
    QVERIFY(answerPrompt({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), loginMs);
    QVERIFY(!read->value);
    QCOMPARE(read->failure, CredentialStore::Failure::cancelled);
    QVERIFY(!read->error.isEmpty());
    QCOMPARE(prompts.count(), 1);
  }

  // The first start after an older version, whose file holds the secrets in clear: they go
  // with one prompt, and when it is dismissed they stay in the file, which is left as it was.
  void secretsInClearStayWhenThePromptIsDismissed() {
    writeServers(true);
    const QByteArray before = fileBytes(iniPath());
    QVERIFY(before.contains(d.qb.password.toUtf8()));
    PromptCounter prompts;
    Start s;
    start(s);
    QVERIFY(answerPrompt({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(s.done, loginMs);
    for (const NasModel& nas : std::as_const(servers)) {
      QTRY_VERIFY_WITH_TIMEOUT(loggedIn(s, nas.uuid), loginMs);
    }
    QTest::qWait(2000);
    QVERIFY(!promptShown());
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(s.snacks.shown.size(), 1);
    QVERIFY(s.snacks.shown[0].message.contains(S::current().passwordsStayInFile()));
    QCOMPARE(fileBytes(iniPath()), before);
  }
};

QTEST_GUILESS_MAIN(TestLockedKeyring)
#include "tst_locked_keyring.moc"
