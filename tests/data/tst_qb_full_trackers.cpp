// The trackers a qBittorrent full update gives its tasks are those the server's tracker map
// gives each hash, however the map is laid out.
#include "data_model/getqbtrackersfromnas.h"
#include "data_model/torrentlist.h"
#include "list_replies.h"

#include <QTest>

class TestQbFullTrackers : public QObject {
  Q_OBJECT
 private slots:
  void tasksGetTheTrackersTheMapGivesThem() {
    const ReplyDocumentPtr doc = replyOf(qbFullWithOddTrackers());
    QString error;
    const auto update =
        TorrentList::convertTorrentList(doc->root(), {NasType::qb, "n1"}, {}, TmpModel(), &error);
    QVERIFY2(update, qPrintable(error));
    NasModel nas;
    nas.tmp->trackerMap = *update->trackerMap;
    QCOMPARE(nas.tmp->trackerMap.keys(),
             (QList<QString>{"http://t.example/announce", "not a url", "udp://e.example:1/a",
                             "https://s.example/a", "udp://u.example:6969/a"}));
    QStringList titles;
    for (const TaskPtr& t : update->tasks) {
      titles << t->title;
      QCOMPARE(t->trackers, GetQbTrackersFromNas::getQbTrackersFromNas(nas, t->hash));
      // The task's hash is the map's text, not a copy of it.
      for (const auto& [url, hashes] : nas.tmp->trackerMap) {
        for (const QString& h : hashes) {
          if (h == t->hash) QCOMPARE(h.constData(), t->hash.constData());
        }
      }
    }
    QCOMPARE(titles, (QStringList{"one", "three", "four", "two"}));
    QCOMPARE(update->tasks[0]->trackers.size(), 2);
    QCOMPARE(update->tasks[1]->trackers.size(), 0);  // h3's URL was listed again without it
    QCOMPARE(update->tasks[3]->trackers.size(), 3);
  }
};

QTEST_GUILESS_MAIN(TestQbFullTrackers)
#include "tst_qb_full_trackers.moc"
