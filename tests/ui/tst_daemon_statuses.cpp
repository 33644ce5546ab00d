// Every state each kind and generation of daemon reports, through the list conversion of that
// kind: the status bucket that counts it, the status filter, the card's word and start-or-pause
// action, and the detail page's status tile. The recorded fixtures hold no state the table lacks.
#include "daemon_statuses.h"
#include "data/taskctl.h"
#include "data/taskctl_torrentlist.h"
#include "generated/l10n.h"
#include "list_replies.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "view/task/task_detail/task_detail_base_rules.h"
#include "view/task/task_grid_model.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

using Cases = QList<DaemonStatus>;

// One server of the given kind in a state object of its own, over in-memory stores. The member
// order matters: ctl receives the addresses of prefs and store, so both have to be constructed
// before it and destroyed after it.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  NasModel nas;

  // The server is filled in before it is appended, because the list takes a copy. Its uuid is also
  // the key under which tasks() finds the converted list.
  explicit Rig(NasType kind) {
    nas.uuid = QStringLiteral("n");
    nas.title = QStringLiteral("Box");
    nas.type = kind;
    ctl.nasList.append(nas);
  }
  // Repeated calls work on the same state object, which is how an increment is read over the full
  // list before it.
  bool update(const ReplyDocumentPtr& reply) {
    return TorrentList::updateTorrentList(ctl, reply, nas);
  }
  const QList<TaskPtr>& tasks() { return ctl.tasksByNas[nas.uuid]; }
};

// A status outside the five cases gives an empty list, so a further bucket has to be added here as
// well as to kBuckets.
QList<TaskPtr> bucketOf(const TaskCtlProvider& ctl, FilterStatus bucket) {
  switch (bucket) {
    case FilterStatus::paused:
      return ctl.pausedTasks;
    case FilterStatus::queued:
      return ctl.queuedTasks;
    case FilterStatus::checking:
      return ctl.checkingTasks;
    case FilterStatus::downloading:
      return ctl.downloadingTasks;
    case FilterStatus::seeding:
      return ctl.seedingTasks;
    default:
      return {};
  }
}

constexpr FilterStatus kBuckets[] = {FilterStatus::paused, FilterStatus::queued,
                                     FilterStatus::checking, FilterStatus::downloading,
                                     FilterStatus::seeding};

// Sorted, so that comparisons do not depend on the order of the tasks. Repeats are kept, so a task
// counted twice in one bucket shows up as a difference.
QStringList hashesOf(const QList<TaskPtr>& tasks) {
  QStringList out;
  for (const TaskPtr& t : tasks) out << t->hash;
  out.sort();
  return out;
}

/// The hashes of the cases that `bucket` counts.
QStringList expectedIn(const Cases& cases, FilterStatus bucket) {
  QStringList out;
  // A case is identified by its index: cases[3] is expected under the hash "h3". The sort is by
  // text as in hashesOf, so "h10" stands before "h2" on both sides.
  for (qsizetype i = 0; i < cases.size(); ++i) {
    if (cases[i].bucket == bucket) out << QStringLiteral("h%1").arg(i);
  }
  out.sort();
  return out;
}

QByteArray caseName(const DaemonStatus& c) {
  return QByteArray(nasTypeNames.name(c.kind)) + " \"" + c.state.toUtf8() + '"';
}

/// The fixture's tasks by hash with the state the daemon gave them, in the table's form.
QHash<QString, QString> recordedStates(NasType kind, const QString& file) {
  QFile f(QStringLiteral(MORVIK_FIXTURES_DIR "/") + file);
  // A missing fixture ends the whole test program instead of failing a single row.
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(file));
  const QJsonObject reply = QJsonDocument::fromJson(f.readAll()).object();
  QHash<QString, QString> out;
  if (kind == NasType::qb) {
    const QJsonObject torrents = reply.value("torrents").toObject();
    for (auto it = torrents.begin(); it != torrents.end(); ++it) {
      const QJsonObject t = it.value().toObject();
      // A torrent without a state is left out of the result, and the test then skips it.
      if (t.contains("state")) out.insert(it.key(), t.value("state").toString());
    }
  } else if (kind == NasType::tr) {
    for (const QJsonValue v : reply.value("arguments").toObject().value("torrents").toArray()) {
      const QJsonObject t = v.toObject();
      // The key is the status, a slash and the error: status 4 with error 0 gives "4/0". Without
      // an error number, an empty errorString counts as 0 and any other text gives "-", because
      // the text does not tell the number.
      const QString error = t.contains("error") ? QString::number(t.value("error").toInt())
                            : t.value("errorString").toString().isEmpty() ? QStringLiteral("0")
                                                                          : QStringLiteral("-");
      out.insert(t.value("hashString").toString(),
                 QString::number(t.value("status").toInt()) + u'/' + error);
    }
  } else {
    // Each call of the multicall has its own array with the returned value as first element. A
    // call that returned something other than an array yields an empty array here and adds no
    // tasks.
    for (const QJsonValue call : reply.value("result").toArray()) {
      for (const QJsonValue v : call.toArray().at(0).toArray()) {
        const QJsonObject t = v.toObject();
        // aria2 sends its booleans as text, hence the comparison with "true". An active download
        // that seeds becomes "active seeder".
        const bool seeder = t.value("seeder").toString() == QLatin1String("true");
        out.insert(t.value("gid").toString(),
                   t.value("status").toString() + (seeder ? QStringLiteral(" seeder") : QString()));
      }
    }
  }
  return out;
}

}  // namespace

// Needed for these types to be test columns, and has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Cases)
Q_DECLARE_METATYPE(NasType)

class TestDaemonStatuses : public QObject {
  Q_OBJECT

 private slots:
  void everyState_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<Cases>("cases");
    const auto of = [](NasType kind, int generation) {
      Cases out;
      for (const DaemonStatus& s : daemonStatuses()) {
        // Generation 0 in the table fits whichever generation is asked for: asking for 4 takes the
        // rows marked 0 and 4, while asking for 0 takes just those marked 0.
        if (s.kind == kind && (s.generation == 0 || s.generation == generation)) out << s;
      }
      return out;
    };
    QTest::newRow("qBittorrent 4.5") << NasType::qb << of(NasType::qb, 4);
    QTest::newRow("qBittorrent 5.1") << NasType::qb << of(NasType::qb, 5);
    QTest::newRow("Transmission 3.00 and 4.1") << NasType::tr << of(NasType::tr, 0);
    QTest::newRow("aria2 1.36 and 1.37") << NasType::aria2 << of(NasType::aria2, 0);
  }
  void everyState() {
    QFETCH(NasType, kind);
    QFETCH(Cases, cases);
    Rig rig(kind);
    QVERIFY(rig.update(replyOf(listReplyOf(kind, cases))));
    // No case may be dropped or merged by the conversion, or the indexes in the hashes would no
    // longer cover the table.
    QCOMPARE(rig.tasks().size(), cases.size());

    // The five buckets together count every task that has one, each once.
    qsizetype counted = 0, withBucket = 0;
    for (const FilterStatus b : kBuckets) {
      QCOMPARE(hashesOf(bucketOf(rig.ctl, b)), expectedIn(cases, b));
      counted += bucketOf(rig.ctl, b).size();
    }
    // The bucket is optional, so has_value() adds 1 or 0. A state without a bucket must not raise
    // the counted sum.
    for (const DaemonStatus& c : cases) withBucket += c.bucket.has_value();
    QCOMPARE(counted, withBucket);

    // The status filter shows what its bucket counts.
    for (const FilterStatus b : kBuckets) {
      rig.ctl.globalConfig.filter.seletedStatus = {b};
      rig.ctl.buildTaskList();
      QCOMPARE(hashesOf(rig.ctl.shownTasks), expectedIn(cases, b));
    }
    // The filter of the last bucket is lifted first, because the loop below looks for a grid row
    // for each task, whatever its bucket.
    rig.ctl.globalConfig.filter.seletedStatus.clear();
    rig.ctl.buildTaskList();

    // The card's word and action, and the detail page's status tile.
    TaskGridModel grid(&rig.ctl, nullptr);
    for (const TaskPtr& t : rig.tasks()) {
      // Leads back from the task to its case: the hash "h12" gives cases[12].
      const DaemonStatus& c = cases[t->hash.mid(1).toInt()];
      const QModelIndex row = grid.index(grid.rowOf(TaskGridModel::keyOf(*t)));
      const QByteArray name = caseName(c);
      QVERIFY2(row.isValid(), name);
      QVERIFY2(grid.data(row, TaskGridModel::StatusLabelRole).toString() == c.word, name);
      QVERIFY2(grid.data(row, TaskGridModel::StartOrPauseRole).toString() == c.offer, name);
      // A bucket's filter entry carries the word of the cards it counts.
      if (c.bucket == FilterStatus::downloading) QCOMPARE(c.word, S::current().downloading());
      if (c.bucket == FilterStatus::seeding) QCOMPARE(c.word, S::current().seeding());
      if (c.bucket == FilterStatus::checking) QCOMPARE(c.word, S::current().verifyinglocaldata());

      // The status tile is expected at position 1, so a changed tile order has to be followed
      // here.
      const DetailBase::Tile status = DetailBase::tiles(*t, kind).at(1);
      QVERIFY2(status.value == c.word, name);
      // A state that offers neither start nor pause must have no icon, and its tile must not carry
      // the pauseOrStart action.
      const QString icon = c.offer == "start" ? "play_arrow" : c.offer == "pause" ? "pause" : "";
      QVERIFY2(status.icon == icon, name);
      QVERIFY2((status.action == DetailBase::TileAction::pauseOrStart) == !c.offer.isEmpty(), name);
    }
  }

  // Each recorded list holds states of the table only, and converts to the table's bucket.
  void recordedStatesAreInTheTable_data() {
    QTest::addColumn<NasType>("kind");
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(MORVIK_FIXTURES_DIR));
    const struct {
      NasType kind;
      const char* pattern;
    } lists[] = {{NasType::qb, "qbittorrent-*-maindata-*.json"},
                 {NasType::tr, "transmission-*-torrent-get-full.json"},
                 {NasType::tr, "transmission-*-torrent-get-recently-active.json"},
                 {NasType::aria2, "aria2-*-multicall.json"}};
    for (const auto& l : lists) {
      // New recordings that match a pattern become rows without a change here. A pattern that
      // matches no file adds no row and fails nothing.
      for (const QString& file : dir.entryList({QLatin1String(l.pattern)}))
        QTest::newRow(qPrintable(file)) << l.kind << file;
    }
  }
  void recordedStatesAreInTheTable() {
    QFETCH(NasType, kind);
    QFETCH(QString, file);
    const QHash<QString, QString> states = recordedStates(kind, file);
    // Without this check, a fixture read as empty would pass, since the loop below would skip each
    // task.
    QVERIFY(!states.isEmpty());
    Rig rig(kind);
    // An increment names only what changed: it is read over the complete list before it.
    if (file.endsWith(QLatin1String("-increment.json"))) {
      // The name of the full list is derived from that of the increment: "x-increment.json" is
      // read over "x-rid0.json".
      const QString full =
          QString(file).replace(QLatin1String("-increment"), QLatin1String("-rid0"));
      QVERIFY(rig.update(fixture(qPrintable(full))));
    }
    QVERIFY(rig.update(fixture(qPrintable(file))));
    for (const TaskPtr& t : rig.tasks()) {
      const QString key = kind == NasType::aria2 ? t->gid : t->hash;
      if (!states.contains(key)) continue;  // an increment that names no state
      const std::optional<DaemonStatus> c = daemonStatus(kind, states.value(key));
      QVERIFY2(c, qPrintable(states.value(key)));
      // Comparing the two truth values checks both directions: the task is in its own bucket and
      // absent from the other four. An empty optional equals no bucket, so a state without one
      // must be absent from all five.
      for (const FilterStatus b : kBuckets)
        QCOMPARE(bucketOf(rig.ctl, b).contains(t), c->bucket == b);
    }
  }
};

QTEST_GUILESS_MAIN(TestDaemonStatuses)
#include "tst_daemon_statuses.moc"
