// The edit-mode selection tells tasks apart by their server and their own id: aria2 downloads
// share the hash "noHash", and two servers can hold the same torrent.
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data_model/selection_key.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QTest>

namespace {

// The string gid serves as the task's uuid too, so two tasks built with the same hash still differ
// by uuid.
TaskPtr aria2Task(const QString& nas, const QString& gid, const QString& hash) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->gid = gid;
  t->uuid = gid;
  t->hash = hash;
  t->title = gid;
  return t;
}

// The id stays a qint64 inside uuid, so the ids read back from a selection must be numbers and not
// text: for tr2 the test expects qint64(9).
TaskPtr torrent(const QString& nas, qint64 id, const QString& hash) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->uuid = id;
  t->hash = hash;
  t->title = hash;
  return t;
}

NasModel server(const QString& uuid) {
  NasModel nas;
  nas.uuid = uuid;
  return nas;
}

}  // namespace

class TestSelectionKey : public QObject {
  Q_OBJECT

  MemoryPreferences prefs_;
  MemoryCredentialStore store_;

 private slots:
  void oneOfManyNoHashDownloads() {
    TaskCtlProvider ctl{TaskCtlServices{&prefs_, &store_, {}, {}}};
    ctl.nasList = {server("ar"), server("tr1"), server("tr2")};
    const TaskPtr a = aria2Task("ar", "gid-a", "noHash");
    const TaskPtr b = aria2Task("ar", "gid-b", "noHash");
    ctl.tasksByNas.insert("ar", {a, b});
    ctl.tasksByNas.insert("tr1", {torrent("tr1", 4, "same")});
    ctl.tasksByNas.insert("tr2", {torrent("tr2", 9, "same")});
    ctl.buildTaskList();
    ctl.setEditMode();

    // Both tasks on "ar" carry the hash "noHash", so a selection keyed by hash would bring in
    // gid-a as well.
    ctl.editModeSelect({selectedTaskOf(*b)});
    QCOMPARE(ctl.selection.value("ar"), QStringList{"gid-b"});
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(ctl, "ar"), QList<TaskId>{QString("gid-b")});

    // The torrent on tr1 has the same hash, "same", but must stay unselected because the key
    // belongs to the server given with it.
    ctl.editModeSelect({selectedTaskOf(*ctl.tasksByNas["tr2"].first())});
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(ctl, "tr1"), QList<TaskId>{});
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(ctl, "tr2"), QList<TaskId>{qint64(9)});

    // Two of the four tasks are selected here, so this call completes the selection instead of
    // clearing it.
    ctl.editModeSelect({}, true);  // select all: each aria2 download once, by its gid
    QCOMPARE(ctl.selection.value("ar"), (QStringList{"gid-a", "gid-b"}));
    QCOMPARE(GetIdsByHashes::getSelectUuidsByNasUuid(ctl, "ar"),
             (QList<TaskId>{QString("gid-a"), QString("gid-b")}));
  }
};

QTEST_GUILESS_MAIN(TestSelectionKey)
#include "tst_selection_key.moc"
