// Adding, editing, enabling, disabling and deleting servers, with worker threads that run fake
// protocol clients.
#include "data/taskctl.h"
#include "fake_downloader.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QtTest>

namespace {

// Uuid and password follow from the title: "NAS1" gives "uuid-NAS1" and "pw-NAS1". The tests use
// these to find a server's secret in the store and to search stored text and messages for a leaked
// password, so titles within one test must differ.
NasModel server(const QString& title, bool enabled = true) {
  NasModel nas;
  nas.uuid = QStringLiteral("uuid-") + title;
  nas.title = title;
  nas.type = NasType::qb;
  nas.url = QStringLiteral("http://127.0.0.1:1");
  nas.auth->account = AccountModel{QStringLiteral("admin"), QStringLiteral("pw-") + title, {}};
  nas.enabled = enabled;
  return nas;
}

TaskPtr taskOf(const QString& nasUuid) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nasUuid;
  t->hash = nasUuid + QStringLiteral("-task");
  return t;
}

// ctl is declared last because it points at prefs, store and snacks: it is destroyed first, while
// they still exist. The script is shared with the client factory, which lets a test count what the
// fake clients were asked to do.
struct Rig {
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};

  Rig() {
    // Presenter and client factory must be in place before the first nasEdit, since that call
    // already shows a message and starts a worker.
    ctl.snackPresenter = &snacks;
    ctl.makeClient = fakeClients(script);
  }
  // A destructor's body runs before the members are destroyed, so ctl has no presenter any more
  // while it is being taken down.
  ~Rig() { ctl.snackPresenter = nullptr; }

  // The stored list is one JSON text for each server. Titles come out in stored order, which lets
  // a test check that an edit kept a server's place.
  QStringList storedTitles() const {
    QStringList out;
    for (const QString& e : prefs.values.value(PrefKey::nasList).toStringList()) {
      out.append(jsonio::requireText(jsonio::parseObject(e), "title"));
    }
    return out;
  }
  // Saving goes on after nasEdit returns. This runs the event loop until the queue is idle, for at
  // most 2 seconds, and must come before a test reads what was stored.
  bool saved() {
    return QTest::qWaitFor([&] { return !ctl.nasSaveQueue.running; }, 2000);
  }
  // The list is read again at each poll, because nasEdit can give a server a new tmp object and a
  // pointer kept from before would show the old login state.
  bool loggedIn(int index) {
    return QTest::qWaitFor([&] { return ctl.nasList.value(index).tmp->loggedIn; }, 5000);
  }
  // At least one message must have been shown. The reference points into the recording, so use it
  // before another message is added.
  const RecordingSnacks::Shown& lastSnack() const { return snacks.shown.constLast(); }
};

enum class Tone { plain, green, red };
// Red wins if both flags are set, and plain means neither is.
Tone toneOf(const SnackOptions& o) {
  return o.red ? Tone::red : o.green ? Tone::green : Tone::plain;
}

}  // namespace

class TestNasEdit : public QObject {
  Q_OBJECT

 private slots:
  void addStartsAWorkerAndStores() {
    Rig rig;
    int notified = 0;
    connect(&rig.ctl, &TaskCtlProvider::changed, [&] { ++notified; });
    rig.ctl.nasEdit(server("NAS1"));
    QCOMPARE(rig.ctl.nasList.size(), 1);
    QCOMPARE(rig.ctl.workers.size(), 1);
    // At least one, not exactly one: the test does not fix how many notifications an addition
    // causes.
    QVERIFY(notified >= 1);
    QCOMPARE(rig.lastSnack().message, "New configuration added: NAS1.");
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::green);
    QCOMPARE(rig.lastSnack().options.duration, 2);
    QVERIFY(rig.saved());
    QCOMPARE(rig.storedTitles(), QStringList({"NAS1"}));
    // The two halves of one rule: the password is missing from the list in the preferences and
    // present in the credential store, filed under the server's uuid.
    QVERIFY(!rig.prefs.values.value(PrefKey::nasList).toStringList()[0].contains("pw-NAS1"));
    QVERIFY(rig.store.secrets.value("uuid-NAS1").contains("pw-NAS1"));
    QVERIFY(rig.loggedIn(0));
  }

  void editKeepsThePlaceAndReloadsTheWorker() {
    Rig rig;
    rig.ctl.nasEdit(server("NAS1"));
    rig.ctl.nasEdit(server("NAS2"));
    QVERIFY(rig.loggedIn(0));
    QVERIFY(rig.loggedIn(1));
    // The count is taken once both servers are in, so a late first login cannot be mistaken for
    // the reload. Exactly one more login afterwards also shows that NAS2's worker was left alone.
    const int logins = rig.script->count("login");

    // The copy keeps its uuid, and so nasEdit treats it as a change to NAS1 and not as a new
    // server.
    NasModel edited = rig.ctl.nasList[0].copyWith();
    edited.url = QStringLiteral("http://127.0.0.1:2");
    rig.ctl.nasEdit(edited);
    QCOMPARE(rig.ctl.nasList[0].url, "http://127.0.0.1:2");
    QCOMPARE(rig.ctl.nasList[1].title, "NAS2");
    // This is checked before anything waits: the edit itself has to reset the login state, and the
    // new login comes later.
    QVERIFY(!rig.ctl.nasList[0].tmp->loggedIn);
    QCOMPARE(rig.ctl.workers.size(), 2);
    QCOMPARE(rig.lastSnack().message, "Configuration modified: NAS1.");
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::green);
    // The worker got the edited server and logged in again.
    QTRY_COMPARE(rig.script->count("login"), logins + 1);
    QVERIFY(rig.loggedIn(0));
    QVERIFY(rig.saved());
    QCOMPARE(rig.storedTitles(), QStringList({"NAS1", "NAS2"}));
  }

  void disableAndEnable() {
    Rig rig;
    rig.ctl.nasEdit(server("NAS1"));
    rig.ctl.nasEdit(server("NAS2"));
    QVERIFY(rig.loggedIn(0));
    // Tasks and a speed are planted by hand, so that there is something for disabling to clear.
    // NAS2's task in allTasks makes it a list of mixed servers.
    rig.ctl.tasksByNas.insert("uuid-NAS1", {taskOf("uuid-NAS1")});
    rig.ctl.allTasks = {taskOf("uuid-NAS1"), taskOf("uuid-NAS2")};
    rig.ctl.nasList[0].tmp->speed.dl = 500;
    // Holding the old object keeps its address in use, so the new tmp cannot land on the same
    // address and the inequality below means a real replacement.
    const auto oldTmp = rig.ctl.nasList[0].tmp;

    // The argument of copyWith is the new enabled state. Disabling and enabling go through nasEdit
    // like any other edit.
    rig.ctl.nasEdit(rig.ctl.nasList[0].copyWith(false));
    QCOMPARE(rig.lastSnack().message, "Disabled configuration: NAS1");
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::plain);
    QCOMPARE(rig.ctl.nasList.size(), 2);
    QVERIFY(!rig.ctl.nasList[0].enabled);
    QVERIFY(rig.ctl.nasList[0].tmp != oldTmp);
    QCOMPARE(rig.ctl.nasList[0].tmp->speed.dl, 0);
    QVERIFY(!rig.ctl.tasksByNas.contains("uuid-NAS1"));
    for (const TaskPtr& t : rig.ctl.allTasks) QVERIFY(t->nasUUID != "uuid-NAS1");
    QCOMPARE(rig.ctl.workers.size(), 1);
    // Positions in workers do not follow nasList: NAS1 is still nasList[0], but the worker at
    // index 0 now belongs to NAS2. Look workers up by uuid.
    QCOMPARE(rig.ctl.workers[0].nas.uuid, "uuid-NAS2");

    rig.ctl.nasEdit(rig.ctl.nasList[0].copyWith(true));
    QCOMPARE(rig.lastSnack().message, "Configuration enabled: NAS1");
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::plain);
    QCOMPARE(rig.ctl.workers.size(), 2);
    QVERIFY(rig.loggedIn(0));
    QVERIFY(rig.saved());
    QCOMPARE(rig.storedTitles(), QStringList({"NAS1", "NAS2"}));
  }

  void deleteRemovesEverything() {
    Rig rig;
    rig.ctl.nasEdit(server("NAS1"));
    rig.ctl.nasEdit(server("NAS2"));
    // The secret has to reach the store before the deletion, otherwise its absence at the end
    // would say nothing.
    QVERIFY(rig.saved());
    QVERIFY(rig.store.secrets.contains("uuid-NAS1"));
    rig.ctl.allTasks = {taskOf("uuid-NAS1")};

    NasModel gone = rig.ctl.nasList[0].copyWith();
    // Deletion is an edit too: a copy of the server with this flag set tells nasEdit to remove it.
    gone.deleted = true;
    rig.ctl.nasEdit(gone);
    QCOMPARE(rig.lastSnack().message, "Configuration removed: NAS1.");
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::red);
    QCOMPARE(rig.ctl.nasList.size(), 1);
    QVERIFY(rig.ctl.allTasks.isEmpty());
    QCOMPARE(rig.ctl.workers.size(), 1);
    QVERIFY(rig.saved());
    // Polled, because an idle save queue does not by itself mean that the credential is already
    // gone.
    QTRY_VERIFY(!rig.store.secrets.contains("uuid-NAS1"));
    QVERIFY(rig.store.secrets.contains("uuid-NAS2"));
    QCOMPARE(rig.storedTitles(), QStringList({"NAS2"}));
  }

  void importedDisabledServerGetsNoWorker() {
    Rig rig;
    rig.ctl.nasEdit(server("Off", false));
    QCOMPARE(rig.ctl.nasList.size(), 1);
    QVERIFY(rig.ctl.workers.isEmpty());
    QCOMPARE(rig.lastSnack().message, "New configuration added: Off.");
    QVERIFY(rig.saved());
    QCOMPARE(rig.storedTitles(), QStringList({"Off"}));
    // A login that must not happen cannot be waited for. The pause gives a wrongly started worker
    // time to log in and be counted.
    QTest::qWait(100);
    QCOMPARE(rig.script->count("login"), 0);
  }

  // A password the credential store refuses is kept for the session, and the user is told.
  void refusedCredentialsAreShownInRed() {
    Rig rig;
    // Set before the server is added, so that its very first credential write is refused.
    rig.store.writeError = QStringLiteral("locked");
    rig.ctl.nasEdit(server("NAS1"));
    // The addition is reported first, and the refusal follows as a second message once the write
    // has failed, hence the wait.
    QTRY_COMPARE(rig.snacks.shown.size(), 2);
    QCOMPARE(rig.snacks.shown[0].message, "New configuration added: NAS1.");
    QVERIFY(rig.lastSnack().message.contains("NAS1"));
    QVERIFY(rig.lastSnack().message.contains("credential store"));
    QVERIFY(!rig.lastSnack().message.contains("pw-NAS1"));
    QCOMPARE(toneOf(rig.lastSnack().options), Tone::red);
    // The password stays in memory, and the worker can still log in with it.
    QCOMPARE(rig.ctl.nasList[0].auth->account.passwd, "pw-NAS1");
    QVERIFY(rig.loggedIn(0));
  }
};

QTEST_GUILESS_MAIN(TestNasEdit)
#include "tst_nas_edit.moc"
