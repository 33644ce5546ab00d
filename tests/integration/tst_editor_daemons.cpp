// The server editor's login test and the add-task sheet against the real daemons: one login per
// test with right and wrong credentials (a refusal reads alike on the server's tile) and to a
// dead port, tasks added from a .torrent file and a link into a chosen folder without starting,
// and the remembered folder.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "port_probe.h"
#include "recording_snacks.h"
#include "view/task/nas_conf_view_model.h"
#include "view/task/nas_records.h"
#include "view/task/task_add_view_model.h"
#include "view/task/task_list_drawer_model.h"

#include <QDir>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

// Drives the editor's and the add sheet's view models without a window against live Transmission,
// qBittorrent and aria2 daemons, then checks the result by asking the daemons directly.
// initTestCase builds one TaskCtlProvider over in-memory preferences and credentials, and the
// tests share it along with the recorded notices, so the helpers count notices before a step and
// compare afterwards. Login tests replace the provider's server list with the one server under
// test. The task tests address servers by index and rely on startWorkers having filled the list
// first. cleanupTestCase stops the workers and puts the daemons' default folders back.
Q_DECLARE_METATYPE(NasType)
Q_DECLARE_METATYPE(UserLang)

namespace {

// Upper bound in milliseconds for one wait. The waits end as soon as their condition holds, so
// only a failing run spends it in full.
constexpr int slowMs = 20000;

/// A loopback port nothing listens on.
quint16 deadPort() {
  // Port 0 lets the system pick a free port. The listener closes when `probe` goes out of scope,
  // after its number has been read, so a later connection finds nobody there.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Folders are compared as text, and a daemon may add a trailing slash: "/a/b/" and "/a/b" both
// become "/a/b" here.
QString clean(const QString& path) {
  return QDir::cleanPath(path);
}

}  // namespace

// Qt Test runs the slots in the order they are declared, on one object, so state left by one test
// is there for the next. The workers that addedTasksLandPausedInTheChosenFolder starts are still
// running when rememberedFolderBecomesTheDefault begins.
class TestEditorDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  // Declared after prefs, store and snacks because it is given pointers to them: members are
  // destroyed in reverse order, so the provider goes first.
  std::unique_ptr<TaskCtlProvider> ctl;
  // The daemons' own default folders, read once in initTestCase. They stay empty if that was not
  // reached, and cleanupTestCase then leaves the daemon alone.
  QString trDefault, qbDefault;

  /// Runs one Save & Exit of the editor for `nas`: the record when it closed, else none; `shown`
  /// gets the failure notice.
  std::optional<NasModel> loginTest(const NasModel& nas, QString* shown = nullptr) {
    NasConfViewModel form(ctl.get(), nullptr);
    // The list is set before load(), which gets only the uuid.
    ctl->nasList = {nas};
    form.load(nas.uuid);
    QSignalSpy saved(&form, &NasConfViewModel::saved);
    // With 4 notices so far, the waiting notice makes 5 and a failure makes 6, so only a count
    // above before + 1 means that the login failed.
    const qsizetype before = snacks.shown.size();
    form.save();
    // The waiting notice, then either the record or a red notice.
    if (!QTest::qWaitFor([&] { return saved.size() > 0 || snacks.shown.size() > before + 1; },
                         slowMs))
      return std::nullopt;
    if (shown && snacks.shown.size() > before + 1) *shown = snacks.shown.last().message;
    // No record comes back for a refusal and for a timeout alike; after a timeout `shown` is left
    // untouched, which is how callers tell the two apart.
    if (saved.isEmpty()) return std::nullopt;
    return NasRecords::unwrap(saved.first().first());
  }

  NasModel withAccount(NasModel nas, const QString& user, const QString& pass,
                       const QString& token) {
    // The whole account is replaced, so a part passed as {} is cleared rather than kept from the
    // fixture.
    nas.auth->account = AccountModel{user, pass, token};
    return nas;
  }

  void startWorkers() {
    // The order gives the indices used by the task tests: 0 is Transmission, 1 qBittorrent, 2
    // aria2.
    ctl->nasList = {serverFor(d.tr, "tr", NasType::tr), serverFor(d.qb, "qb", NasType::qb),
                    serverFor(d.ar, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    QVERIFY(QTest::qWaitFor(
        [&] {
          return std::all_of(ctl->nasList.begin(), ctl->nasList.end(),
                             [](const NasModel& n) { return n.tmp->loggedIn; });
        },
        slowMs));
  }

  /// Adds a torrent file and a magnet link to server `index` through the sheet, paused, into
  /// a new folder; the count the sheet closed with.
  int addThroughSheet(int index, const QString& folder, const TestTorrent& torrent,
                      const MagnetLink& magnet, bool remember = false) {
    TaskAddViewModel sheet(ctl.get(), nullptr);
    // The link enters through load() and the file through addFiles(), so a complete submission
    // counts 2.
    sheet.load(magnet.uri);
    sheet.chooseServer(index);
    sheet.setFolder(folder);
    sheet.addFiles({QUrl::fromLocalFile(torrent.torrentFile)});
    sheet.setPaused(true);
    sheet.setRememberDir(remember);
    QSignalSpy submitted(&sheet, &TaskAddViewModel::submitted);
    sheet.submit();
    // wait() sees only a signal emitted while it runs, so this relies on submit() answering from
    // the event loop. A timeout gives -1, which no count can equal.
    if (!submitted.wait(slowMs)) return -1;
    return submitted.first().first().toInt();
  }

  // aria2 lists a paused download under tellWaiting, not tellActive. Both are asked, so a task is
  // found whether or not it is paused yet; stopped ones are not included.
  QJsonArray ariaAll() {
    QJsonArray out;
    for (const QJsonValue& v : d.ariaCall("aria2.tellActive").toArray()) out.append(v);
    for (const QJsonValue& v : d.ariaCall("aria2.tellWaiting", {0, 1000}).toArray()) out.append(v);
    return out;
  }
  /// The aria2 download of `hash`: {"gid", "dir", "status"}.
  QJsonObject ariaByHash(const QString& hash) {
    for (const QJsonValue& v : ariaAll()) {
      if (v.toObject().value("infoHash").toString() == hash) return v.toObject();
    }
    // An empty object means that aria2 does not list the hash yet; callers poll until it is
    // filled.
    return {};
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    QVERIFY(tmp.isValid());
    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.httpConf.timeout = 5;
    trDefault =
        d.trCall("session-get").value("arguments").toObject().value("download-dir").toString();
    qbDefault = QJsonDocument::fromJson(d.qbPost("/api/v2/app/preferences", {}).body)
                    .object()
                    .value("save_path")
                    .toString();
    // Without both defaults the cleanup could not restore them, so the run ends here, before a
    // test has changed a folder.
    QVERIFY(!trDefault.isEmpty() && !qbDefault.isEmpty());
  }

  void cleanupTestCase() {
    // Runs even when initTestCase failed or was skipped, and then there may be no provider.
    if (ctl) Worker::stopAllWorkers(*ctl);
    // Other tests add seeding torrents into the daemons' default folders.
    if (!trDefault.isEmpty()) d.trCall("session-set", {{"download-dir", trDefault}});
    if (!qbDefault.isEmpty()) {
      // The body is a form field, so the JSON is percent-encoded; a bare "&" or "+" in a path
      // would otherwise change its meaning.
      d.qbPost("/api/v2/app/setPreferences",
               "json=" + QUrl::toPercentEncoding(
                             QJsonDocument(QJsonObject{{"save_path", qbDefault}}).toJson()));
    }
  }

  void loginTestWithTheRightAccountReturnsTheRecord() {
    for (const NasModel& nas :
         {serverFor(d.tr, "t", NasType::tr), serverFor(d.qb, "q", NasType::qb),
          serverFor(d.ar, "a", NasType::aria2)}) {
      QString shown;
      const std::optional<NasModel> record = loginTest(nas, &shown);
      QVERIFY2(record, qPrintable(nas.title + ": " + shown));
      QCOMPARE(record->uuid, nas.uuid);
      QCOMPARE(record->auth->account, nas.auth->account);
    }
  }

  // A refused account reads alike wherever the result of a login is shown: the editor's test
  // and the server's tile in the drawer, which shows its worker's login. Each kind refuses in its
  // own way (Transmission 401, qBittorrent "Fails.", aria2 400 "Unauthorized").
  void aRefusedAccountReadsAlikeEverywhere_data() {
    QTest::addColumn<NasType>("type");
    QTest::addColumn<UserLang>("lang");
    // Two languages by three kinds make six rows, such as "qbittorrent (zh)".
    for (UserLang lang : {UserLang::en, UserLang::zh}) {
      const char* in = lang == UserLang::en ? " (en)" : " (zh)";
      QTest::newRow(qPrintable(QStringLiteral("transmission") + in)) << NasType::tr << lang;
      QTest::newRow(qPrintable(QStringLiteral("qbittorrent") + in)) << NasType::qb << lang;
      QTest::newRow(qPrintable(QStringLiteral("aria2") + in)) << NasType::aria2 << lang;
    }
  }
  void aRefusedAccountReadsAlikeEverywhere() {
    QFETCH(NasType, type);
    QFETCH(UserLang, lang);
    const S texts = S::forLanguage(lang);
    const S before = S::current();
    S::setCurrent(texts);
    ctl->globalConfig.userLang = lang;
    // Runs however the function is left, including the early return of a failed check, so neither
    // the language nor a running worker carries over into the next row.
    const auto restore = qScopeGuard([&] {
      Worker::stopAllWorkers(*ctl);
      ctl->globalConfig.userLang = std::nullopt;
      S::setCurrent(before);
    });
    NasModel nas;
    QString refusal;
    switch (type) {
      case NasType::tr:
        // The URL holds "transmission": no tip rides along.
        nas = withAccount(serverFor(d.tr, "t", type), d.tr.user, "wrong", {});
        refusal = texts.authFailed("PASSWORD");
        break;
      case NasType::qb:
        nas = withAccount(serverFor(d.qb, "q", type), d.qb.user, "wrong", {});
        refusal = texts.qbLoginRefused();
        break;
      case NasType::aria2:
        // aria2 takes only a token, so the name and password are empty and the wrong value goes in
        // the third place.
        nas = withAccount(serverFor(d.ar, "a", type), {}, {}, "wrong");
        refusal = texts.authFailed("TOKEN");
        break;
    }

    QString shown;
    QVERIFY(!loginTest(nas, &shown));
    // Also rules out a timeout, which would have returned no record but left `shown` empty.
    QCOMPARE(shown, refusal);

    ctl->nasList = {nas};
    Worker::callWorker(*ctl);
    // The worker puts its login error on the provider's own record, so the list entry is watched
    // and not the local `nas`.
    QVERIFY(QTest::qWaitFor([&] { return !ctl->nasList[0].tmp->message.err.isEmpty(); }, slowMs));
    const DrawerTile tile = TaskListDrawerModel::tileOf(ctl->nasList[0]);
    QCOMPARE(tile.line, QStringLiteral("error"));
    QCOMPARE(tile.errorText, refusal);
    QCOMPARE(tile.tone, QStringLiteral("red"));
  }

  void loginTestToADeadPortShowsTheClientsError() {
    const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(deadPort());
    for (NasType type : {NasType::tr, NasType::qb, NasType::aria2}) {
      // The Transmission fixture's account serves all three kinds, since no connection is made
      // that could check it.
      NasModel nas = serverFor(d.tr, "dead", type);
      nas.url = dead + (type == NasType::tr ? "/transmission" : "");
      QString shown;
      QVERIFY(!loginTest(nas, &shown));
      QVERIFY2(!shown.isEmpty() && !shown.startsWith("Authentication"), qPrintable(shown));
      // Matches the socket error's own wording, such as "Connection refused", so a timeout or
      // another failure does not pass.
      QVERIFY2(shown.contains("refused", Qt::CaseInsensitive), qPrintable(shown));
    }
  }

  void addedTasksLandPausedInTheChosenFolder() {
    startWorkers();
    const QList<DaemonFixture> fixtures{d.tr, d.qb, d.ar};
    // The index picks the server in the sheet and, below, the daemon that is asked about the
    // result.
    for (int i = 0; i < 3; ++i) {
      const QString folder = tmp.filePath(QStringLiteral("chosen-%1").arg(i));
      QVERIFY(QDir().mkpath(folder));
      const TestTorrent torrent = makeDownloadingTorrent(tmp.path(), "added");
      QVERIFY2(torrent.ok(), qPrintable(torrent.error));
      const MagnetLink magnet = randomMagnet("added");
      const qsizetype before = snacks.shown.size();
      QCOMPARE(addThroughSheet(i, folder, torrent, magnet), 2);
      // The answers to the submission make one notice, a success.
      QVERIFY(QTest::qWaitFor([&] { return snacks.shown.size() > before; }, slowMs));
      // Leaves time for a surplus notice to turn up; without the pause the exact count could pass
      // too early.
      QTest::qWait(300);
      QCOMPARE(snacks.shown.size(), before + 1);
      QVERIFY2(snacks.shown.last().options.green, qPrintable(snacks.shown.last().options.detail));

      // The file's torrent and the link are both looked up by info hash, the one key that all
      // three daemons share.
      for (const QString& hash : {torrent.infoHash, magnet.infoHash}) {
        if (i == 0) {
          QVERIFY(QTest::qWaitFor([&] { return !d.trTorrent(hash, {"downloadDir"}).isEmpty(); },
                                  slowMs));
          QCOMPARE(clean(d.trTorrent(hash, {"downloadDir"}).value("downloadDir").toString()),
                   clean(folder));
          // Stopped, once it has looked for data already there (status 2 meanwhile).
          QVERIFY(QTest::qWaitFor([&] { return d.trStatus(hash) == 0; }, slowMs));
        } else if (i == 1) {
          QVERIFY(QTest::qWaitFor([&] { return !d.qbTorrent(hash).isEmpty(); }, slowMs));
          QVERIFY(QTest::qWaitFor([&] { return qbStoppedState(d.qbState(hash)); }, slowMs));
          QCOMPARE(clean(d.qbTorrent(hash).value("save_path").toString()), clean(folder));
        } else {
          QVERIFY(QTest::qWaitFor([&] { return !ariaByHash(hash).isEmpty(); }, slowMs));
          const QJsonObject a = ariaByHash(hash);
          // Read once, without polling: the download has to be paused already when aria2 first
          // lists it.
          QCOMPARE(a.value("status").toString(), QString("paused"));
          QCOMPARE(clean(a.value("dir").toString()), clean(folder));
        }
      }
    }
  }

  void rememberedFolderBecomesTheDefault() {
    // Starts the workers only when this test is run by itself.
    if (ctl->workers.isEmpty()) startWorkers();
    // Covers indices 0 and 1, the two daemons whose default folder initTestCase saved and
    // cleanupTestCase restores.
    for (int i = 0; i < 2; ++i) {
      const QString folder = tmp.filePath(QStringLiteral("remembered-%1").arg(i));
      QVERIFY(QDir().mkpath(folder));
      const TestTorrent torrent = makeDownloadingTorrent(tmp.path(), "remember");
      QVERIFY2(torrent.ok(), qPrintable(torrent.error));
      const qsizetype before = snacks.shown.size();
      QCOMPARE(addThroughSheet(i, folder, torrent, randomMagnet("remember"), true), 2);
      // The folder's change is answered with the additions, as one success.
      QVERIFY(QTest::qWaitFor([&] { return snacks.shown.size() > before; }, slowMs));
      QVERIFY2(snacks.shown.last().options.green, qPrintable(snacks.shown.last().options.detail));
      if (i == 0) {
        QVERIFY(QTest::qWaitFor(
            [&] {
              return clean(d.trCall("session-get")
                               .value("arguments")
                               .toObject()
                               .value("download-dir")
                               .toString()) == clean(folder);
            },
            slowMs));
      } else {
        QVERIFY(QTest::qWaitFor(
            [&] {
              // The preferences are fetched anew at each poll, so the check sees the daemon's
              // current value.
              return clean(QJsonDocument::fromJson(d.qbPost("/api/v2/app/preferences", {}).body)
                               .object()
                               .value("save_path")
                               .toString()) == clean(folder);
            },
            slowMs));
      }
    }
  }
};

QTEST_MAIN(TestEditorDaemons)
#include "tst_editor_daemons.moc"
