// A server's new list whose tasks keep their order: records that differ only in what the
// shown list's rebuild does not read take the old records' places without a rebuild, and give
// the same lists a rebuild would.
#include "data/taskctl.h"
#include "data/taskctl_torrentlist.h"
#include "generated/l10n.h"
#include "list_replies.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One number drives uuid, id, hash, title and add date, so task(2, 5) is "h2" with title "T2", and
// Rig's movie entry relies on that title. Two calls with the same id still give separate objects,
// which matters because these tests compare records by address.
std::shared_ptr<TaskModel> task(qint64 id, qint64 dl) {
  auto t = std::make_shared<TaskModel>();
  t->uuid = id;
  t->id = id;
  t->hash = QStringLiteral("h%1").arg(id);
  t->nasUUID = QStringLiteral("n1");
  t->title = QStringLiteral("T%1").arg(id);
  t->status = TorrentStatus::downloading;
  t->speedModel.dl = dl;
  t->dateModel.add = id;
  t->fileModel.savePath = QStringLiteral("/dl");
  return t;
}

// Members are built in the order written and destroyed in reverse. ctl holds the addresses of
// prefs and store, so both must stay declared before it to outlive it.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  NasModel nas;
  // A reply of the server's kind: a prepared list is only taken beside one.
  ReplyDocumentPtr reply = replyOf(R"({"result":"success"})");

  Rig() {
    nas.uuid = QStringLiteral("n1");
    nas.title = QStringLiteral("Box");
    nas.type = NasType::tr;
    ctl.nasList.append(nas);
    // The entry goes in blank and is then filled in place. Its name "T2" equals the title of
    // task(2, ...), which is what lets movieMatchOf find a match for that task and for no other in
    // these lists.
    ctl.tmdbList.append(TMDBTask{});
    ctl.tmdbList.last().name = QStringLiteral("T2");
    ctl.tmdbList.last().title = QStringLiteral("Movie");
  }
  // Wraps the tasks as the worker's prepared list and hands it over in a direct call, so the tests
  // can read the provider's lists as soon as this returns. With unchanged set, the tasks given
  // here do not count as the new list.
  void apply(QList<TaskPtr> tasks, bool unchanged = false) {
    auto update = std::make_shared<TorrentList::ListUpdate>();
    update->tasks = std::move(tasks);
    update->unchanged = unchanged;
    TorrentList::updateTorrentList(ctl, reply, nas, update);
  }
};

// Turns a list into addresses, so that comparing two results asks whether they hold the same
// objects in the same order. Two records with equal fields but separate objects count as
// different. The addresses own nothing: some list must keep the tasks alive while they are
// compared.
QList<const TaskModel*> pointers(const QList<TaskPtr>& list) {
  QList<const TaskModel*> out;
  for (const TaskPtr& t : list) out << t.get();
  return out;
}

}  // namespace

class TestListInPlace : public QObject {
  Q_OBJECT
 private slots:
  // Each row's field picks the one change that the test below makes, and inPlace says whether the
  // list should take it without a rebuild.
  void recordsThatTheRebuildDoesNotReadChangeInPlace_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("sort");  // a SortStatus, or -1 for none
    QTest::addColumn<bool>("inPlace");
    const int none = -1;
    QTest::newRow("download speed") << "dl" << none << true;
    // The same step from 5 to 7 as the row above, but with the list sorted by speed a new value
    // can move the task, so a rebuild is expected.
    QTest::newRow("download speed, sorted by it") << "dl" << int(SortStatus::dlSpeed) << false;
    QTest::newRow("estimated time") << "eta" << none << true;
    QTest::newRow("progress") << "progress" << none << true;
    QTest::newRow("progress, sorted by it") << "progress" << int(SortStatus::percentage) << false;
    QTest::newRow("another error text") << "error" << none << true;
    // "error" changes the text of task 2, which was failing already. "firstError" gives task 1 its
    // first error, so the set of failing tasks grows and the lists have to be made again.
    QTest::newRow("an error at all") << "firstError" << none << false;
    // From 5 to 7 a task goes on having a speed, from 5 to 0 it loses it. The crossing to zero is
    // what calls for a rebuild.
    QTest::newRow("no speed any more") << "stopped" << none << false;
    QTest::newRow("status") << "status" << none << false;
    QTest::newRow("title") << "title" << none << false;
    QTest::newRow("tags") << "tags" << none << false;
    QTest::newRow("folder") << "folder" << none << false;
  }
  void recordsThatTheRebuildDoesNotReadChangeInPlace() {
    QFETCH(QString, field);
    QFETCH(int, sort);
    QFETCH(bool, inPlace);
    Rig rig;
    // The sort order has to be set before the first list arrives, so that both lists are shown
    // under the same order and the record is the one difference between them.
    if (sort >= 0) rig.ctl.globalConfig.filter.sortStatus = SortStatus(sort);
    const auto failing = task(2, 5);
    failing->msgModel.err = QStringLiteral("tracker down");
    const QList<TaskPtr> first{task(1, 5), failing, task(3, 0)};
    rig.apply(first);
    QCOMPARE(rig.ctl.shownTasks.size(), 3);
    const auto match = rig.ctl.movieMatchOf(*first[1]);
    // Without a match here the comparison at the end of the test would set nothing against
    // nothing.
    QVERIFY(match);

    // The change goes into a copy. Writing to first[1] itself would also alter the record the
    // provider already holds, and old and new would no longer differ.
    auto changed = std::make_shared<TaskModel>(first[1]->copyWith());
    if (field == "dl") changed->speedModel.dl = 7;
    if (field == "eta") changed->dateModel.eta = 99;
    if (field == "progress") changed->sizeModel.progress = 0.5;
    if (field == "error") changed->msgModel.err = QStringLiteral("tracker gone");
    if (field == "stopped") changed->speedModel.dl = 0;
    if (field == "status") changed->status = TorrentStatus::paused;
    if (field == "title") changed->title = QStringLiteral("T2 renamed");
    if (field == "tags") changed->tags = QStringList{QStringLiteral("x")};
    if (field == "folder") changed->fileModel.savePath = QStringLiteral("/other");
    // This case drops the copy of task 2 and starts from task 1, the one without an error. That is
    // why the index is 0 for it and 1 for the others, both here and in the check on the old
    // record.
    if (field == "firstError") {
      changed = std::make_shared<TaskModel>(first[0]->copyWith());
      changed->msgModel.err = QStringLiteral("now failing");
    }
    QList<TaskPtr> second = first;
    second[field == "firstError" ? 0 : 1] = changed;

    // Both spies and the revision are taken after the first list, so what they show comes from the
    // second one alone.
    QSignalSpy notified(&rig.ctl, &TaskCtlProvider::changed);
    QSignalSpy replaced(&rig.ctl, &TaskCtlProvider::shownTasksReplaced);
    const quint64 revision = rig.ctl.shownRevision;
    rig.apply(second);
    QCOMPARE(notified.size(), 1);
    // The two paths are told apart here: in place keeps the revision and emits shownTasksReplaced
    // once, a rebuild moves the revision and does not emit it. The changed signal comes once
    // either way.
    QCOMPARE(rig.ctl.shownRevision == revision, inPlace);
    QCOMPARE(replaced.size(), inPlace ? 1 : 0);
    QVERIFY(rig.ctl.shownTasks.contains(changed));
    QVERIFY(!rig.ctl.allTasks.contains(first[field == "firstError" ? 0 : 1]));

    // The lists are those a rebuild makes, to the object, movie matches included.
    const auto shown = pointers(rig.ctl.shownTasks);
    const auto all = pointers(rig.ctl.allTasks);
    const auto active = pointers(rig.ctl.activeTasks);
    const auto errors = pointers(rig.ctl.errorTasks);
    const auto downloading = pointers(rig.ctl.downloadingTasks);
    const QString title = rig.ctl.listTitle;
    // A forced rebuild from the same records fills the very lists checked above, which is why
    // their addresses and the title were saved first.
    rig.ctl.buildTaskList();
    QCOMPARE(pointers(rig.ctl.shownTasks), shown);
    QCOMPARE(pointers(rig.ctl.allTasks), all);
    QCOMPARE(pointers(rig.ctl.activeTasks), active);
    QCOMPARE(pointers(rig.ctl.errorTasks), errors);
    QCOMPARE(pointers(rig.ctl.downloadingTasks), downloading);
    QCOMPARE(rig.ctl.listTitle, title);
    // Matches go by title. "T2 renamed" loses the match, and in the firstError case the changed
    // record is task 1 with title "T1", so there too the result must differ from the saved match.
    QCOMPARE(rig.ctl.movieMatchOf(*changed) == match, changed->title == QStringLiteral("T2"));
  }

  void listsThatDoNotKeepTheirTasksInOrderAreRebuilt_data() {
    // The numbers are task ids counted from 1: {2, 1, 3} picks first[1], first[0] and first[2].
    // The records stay the same objects, so a rebuild can come only from their order or number.
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("moved") << QList<int>{2, 1, 3};
    QTest::newRow("removed") << QList<int>{1, 3};
    QTest::newRow("added") << QList<int>{1, 2, 3, 4};
  }
  void listsThatDoNotKeepTheirTasksInOrderAreRebuilt() {
    QFETCH(QList<int>, order);
    Rig rig;
    QList<TaskPtr> first{task(1, 0), task(2, 0), task(3, 0)};
    rig.apply(first);
    // Task 4 joins after the first list was applied. It is merely there to be picked, and reaches
    // the provider in the "added" row alone.
    first.append(task(4, 0));
    QList<TaskPtr> second;
    for (int i : order) second.append(first[i - 1]);
    const quint64 revision = rig.ctl.shownRevision;
    rig.apply(second);
    QVERIFY(rig.ctl.shownRevision != revision);
    QCOMPARE(rig.ctl.allTasks.size(), order.size());
  }

  // The worker's mark of a list that reads as the one before changes nothing and tells nobody,
  // in edit mode too (where it is not counted as a dropped list).
  void anUnchangedListIsNotShownAgain() {
    Rig rig;
    const QList<TaskPtr> first{task(1, 0), task(2, 0)};
    rig.apply(first);
    QSignalSpy notified(&rig.ctl, &TaskCtlProvider::changed);
    const quint64 revision = rig.ctl.shownRevision;
    // The list is empty but marked unchanged. Were it read as the new list, the two tasks would be
    // gone and the size check below would find 0.
    rig.apply({}, true);
    // The same objects again, as a worker that compared nothing would send them.
    rig.apply(first);
    QCOMPARE(notified.size(), 0);
    QCOMPARE(rig.ctl.shownRevision, revision);
    QCOMPARE(rig.ctl.allTasks.size(), 2);
    rig.ctl.setEditMode();
    rig.apply({}, true);
    QVERIFY(rig.ctl.listsDroppedInEditMode.isEmpty());
  }

  // Lists that do not change are not rebuilt: a new language reaches the title without one.
  void theTitleIsMadeAgainInANewLanguage() {
    Rig rig;
    // With no list received yet, the title is a fixed text without a count.
    rig.ctl.remakeListTitle();
    QCOMPARE(rig.ctl.listTitle, QStringLiteral("MORVIK"));
    rig.apply({task(1, 0), task(2, 0)});
    QCOMPARE(rig.ctl.listTitle, QStringLiteral("All Tasks (2)"));
    S::setCurrent(S::load(QStringLiteral("zh_CN")));
    rig.ctl.remakeListTitle();
    const QString chinese = S::current().alltasks() + QStringLiteral(" (2)");
    // The language is shared by the whole process, and a failing QCOMPARE returns from the test at
    // once. English is therefore put back before the comparisons, so a failure cannot leave later
    // tests in Chinese.
    S::setCurrent(S::load(QStringLiteral("en_US")));
    QCOMPARE(rig.ctl.listTitle, chinese);
    // Equal texts would mean that the language switch had no effect, and the comparison above
    // would prove nothing.
    QVERIFY(chinese != QStringLiteral("All Tasks (2)"));
  }
};

QTEST_GUILESS_MAIN(TestListInPlace)
#include "tst_list_in_place.moc"
