// What a batch of edit mode tells the user once the real daemons have answered it: aria2 takes a
// pause or a resume only for what runs or is paused, so a batch over an active, a finished and a
// failed download is carried out for one of three; across servers, all of it is one notice.
#include "daemon_access.h"
#include "daemon_fixture.h"
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_worker.h"
#include "data_model/selection_key.h"
#include "fake_dialogs.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testdata;

namespace {

// One task the test put on a daemon: a torrent on Transmission or qBittorrent, a download on
// aria2.
struct Placed {
  QString server;  // the server's uuid in the state object
  QString hash;    // Transmission and qBittorrent
  QString gid;     // aria2
};

bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
  return QTest::qWaitFor(condition, ms);
}

}  // namespace

class TestBatchNoticeDaemons : public QObject {
  Q_OBJECT

  DaemonAccess d;
  DaemonFixture web;
  QTemporaryDir tmp;
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  std::unique_ptr<TaskCtlProvider> ctl;
  Placed trSeed, qbSeed, running, done, failed;

  TaskPtr listed(const Placed& p) const {
    for (const TaskPtr& t : ctl->tasksByNas.value(p.server)) {
      if (p.gid.isEmpty() ? t->hash == p.hash : t->gid == p.gid) return t;
    }
    return nullptr;
  }
  QString title(const Placed& p) const {
    const TaskPtr t = listed(p);
    return t ? t->title : QString();
  }

  // Edit mode with `tasks` selected in this order, once every one of them is listed.
  bool select(const QList<Placed>& tasks) {
    if (ctl->editMode) ctl->setEditMode();
    if (!waitFor([&] {
          return std::all_of(tasks.begin(), tasks.end(),
                             [&](const Placed& p) { return listed(p); });
        }))
      return false;
    ctl->setEditMode();
    QList<SelectedTask> chosen;
    for (const Placed& p : tasks) chosen.append(selectedTaskOf(*listed(p)));
    ctl->editModeSelect(chosen);
    return true;
  }

  // Runs the action over `tasks` and gives the one notice it ends in; none when it shows none,
  // or more than one.
  std::optional<RecordingSnacks::Shown> batch(BatchAction action, const QList<Placed>& tasks) {
    if (!select(tasks)) return std::nullopt;
    snacks.shown.clear();
    GetIdsByHashes::batchAction(*ctl, action);
    if (!waitFor([&] { return !snacks.shown.isEmpty(); })) return std::nullopt;
    // The servers' answers come at different times: nothing follows the first notice.
    QTest::qWait(1500);
    if (snacks.shown.size() != 1) return std::nullopt;
    return snacks.shown.first();
  }

  Placed placeDownload(const QString& file, QJsonObject options = {}) {
    options.insert("out", file + u'-' + uniqueSuffix());
    return Placed{
        "ar",
        {},
        d.ariaCall("aria2.addUri", {QJsonArray{httpFileUrl(web, file)}, options}).toString()};
  }
  Placed placeTorrent(const DaemonFixture& fx, const QString& server) {
    const TestTorrent t = makeSeedingTorrent(fx, tmp.path(), "notice-" + server);
    if (!t.ok()) qWarning("%s", qPrintable(t.error));
    if (server == "tr") d.trAddTorrent(t);
    if (server == "qb") d.qbAddTorrent(t);
    return Placed{server, t.infoHash, {}};
  }

  // The notice of a batch over `running`, `done` and `failed`, of which aria2 carried out the
  // one for `running` alone, in the language of `s`.
  void checkPartlyFailed(const RecordingSnacks::Shown& shown, const S& s, const QString& verb) {
    QVERIFY2(shown.options.red && !shown.options.green, qPrintable(shown.message));
    QCOMPARE(shown.options.title, "AR: " + s.tasksFailed(2, 3));
    QCOMPARE(shown.message, s.showMore().toUpper());
    // The line names the two by their titles, with aria2's reason, and no gid.
    const QString lead = shown.options.lead;
    QVERIFY2(lead.contains(title(done)) && lead.contains(title(failed)), qPrintable(lead));
    QVERIFY2(lead.contains("cannot be " + verb + " now"), qPrintable(lead));
    QVERIFY2(!lead.contains(done.gid) && !lead.contains(failed.gid), qPrintable(lead));
    QVERIFY2(!lead.contains(title(running)), qPrintable(lead));
    // The sheet has each failed task by its title with aria2's whole message.
    const QString detail = shown.options.detail;
    for (const Placed* p : {&done, &failed}) {
      QVERIFY2(detail.contains(title(*p) + ": GID#" + p->gid + " cannot be " + verb + " now"),
               qPrintable(detail));
    }
    QVERIFY2(!detail.contains(title(running)), qPrintable(detail));
  }

 private slots:
  void initTestCase() {
    MORVIK_REQUIRE_THREE_DAEMONS(d);
    web = DaemonFixture::load("httpfiles");
    QVERIFY2(web.ok(), qPrintable(web.error));
    QVERIFY(tmp.isValid());
    trSeed = placeTorrent(tr, "tr");
    qbSeed = placeTorrent(qb, "qb");
    running = placeDownload("large.bin", {{"max-download-limit", "4K"}});
    done = placeDownload("small.bin");
    failed = placeDownload("no-such-file.bin");
    for (const Placed* p : {&running, &done, &failed}) QVERIFY(!p->gid.isEmpty());
    QVERIFY(waitFor([&] { return d.ariaState(running.gid) == "active"; }));
    QVERIFY(waitFor([&] { return d.ariaState(done.gid) == "complete"; }));
    QVERIFY(waitFor([&] { return d.ariaState(failed.gid) == "error"; }));

    ctl = std::make_unique<TaskCtlProvider>(TaskCtlServices{&prefs, &store, {}, {}});
    ctl->dialogs = &dialogs;
    ctl->snackPresenter = &snacks;
    ctl->globalConfig.refresh.duration = 1;
    ctl->nasList = {serverFor(tr, "tr", NasType::tr), serverFor(qb, "qb", NasType::qb),
                    serverFor(ar, "ar", NasType::aria2)};
    Worker::callWorker(*ctl);
    for (const Placed* p : {&trSeed, &qbSeed, &running, &done, &failed}) {
      QVERIFY2(waitFor([&] { return listed(*p) != nullptr; }),
               qPrintable(p->server + p->hash + p->gid));
    }
  }

  void cleanupTestCase() {
    if (ctl) Worker::stopAllWorkers(*ctl);
    S::setCurrent(S::forLanguage(UserLang::en));
    d.trCall("torrent-remove", {{"ids", QJsonArray{trSeed.hash}}});
    d.qbPost("/api/v2/torrents/delete", "deleteFiles=false&hashes=" + qbSeed.hash.toUtf8());
    for (const Placed* p : {&running, &done, &failed}) {
      d.ariaCall("aria2.forceRemove", {p->gid});
      waitFor([&] { return d.ariaState(p->gid) != "active"; }, 10000);
      d.ariaCall("aria2.removeDownloadResult", {p->gid});
    }
  }

  void partlyFailedAria2Batch() {
    const auto paused = batch(BatchAction::pause, {running, done, failed});
    QVERIFY(paused);
    QVERIFY(waitFor([&] { return d.ariaState(running.gid) == "paused"; }));
    checkPartlyFailed(*paused, S::forLanguage(UserLang::en), "paused");
    QCOMPARE(paused->options.title, "AR: 2 of 3 tasks failed");

    S::setCurrent(S::forLanguage(UserLang::zh));
    const auto started = batch(BatchAction::start, {running, done, failed});
    S::setCurrent(S::forLanguage(UserLang::en));
    QVERIFY(started);
    QVERIFY(waitFor([&] { return d.ariaState(running.gid) == "active"; }));
    checkPartlyFailed(*started, S::forLanguage(UserLang::zh), "unpaused");
    QCOMPARE(started->options.title, u"AR: 3 个任务中有 2 个失败"_qs);
  }

  // Transmission and qBittorrent carry the batch out, aria2 refuses it for both of its tasks:
  // one red notice, aria2's refusal first although Transmission's task was selected first.
  void oneNoticeAcrossServers() {
    const auto paused = batch(BatchAction::pause, {trSeed, done, qbSeed, failed});
    QVERIFY(paused);
    QVERIFY(waitFor([&] { return d.trStatus(trSeed.hash) == 0; }));
    QVERIFY(waitFor([&] { return qbStoppedState(d.qbState(qbSeed.hash)); }));
    QVERIFY2(paused->options.red && !paused->options.green, qPrintable(paused->message));
    QCOMPARE(paused->options.title, "AR: 2 of 2 tasks failed · TR: SUCCESS · QB: SUCCESS");
    const QString lead = paused->options.lead;
    QVERIFY2(lead.contains(title(done)) && lead.contains(title(failed)) &&
                 lead.endsWith(": cannot be paused now"),
             qPrintable(lead));
    QVERIFY2(paused->options.detail.startsWith("AR: 2 of 2 tasks failed\n"),
             qPrintable(paused->options.detail));
    QVERIFY2(paused->options.detail.endsWith("\n\nTR: SUCCESS\n\nQB: SUCCESS"),
             qPrintable(paused->options.detail));

    S::setCurrent(S::forLanguage(UserLang::zh));
    const auto started = batch(BatchAction::start, {trSeed, done, qbSeed, failed});
    S::setCurrent(S::forLanguage(UserLang::en));
    QVERIFY(started);
    QVERIFY(waitFor([&] { return d.trStatus(trSeed.hash) != 0; }));
    QVERIFY(waitFor([&] { return !qbStoppedState(d.qbState(qbSeed.hash)); }));
    QCOMPARE(started->options.title, u"AR: 2 个任务中有 2 个失败 · TR: 成功 · QB: 成功"_qs);

    // Where every server carried it out, the notice is green and names each.
    const auto again = batch(BatchAction::start, {trSeed, qbSeed});
    QVERIFY(again);
    QVERIFY(again->options.green && !again->options.red);
    QCOMPARE(again->message, "TR: SUCCESS · QB: SUCCESS");
  }
};

QTEST_GUILESS_MAIN(TestBatchNoticeDaemons)
#include "tst_batch_notice_daemons.moc"
