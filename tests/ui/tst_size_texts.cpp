// Every place the window shows a size or a rate, walked with byte counts of each size: each
// shows the one byte-count text, its unit included (a count of bytes too), and a rate that
// text per second.
#include "data/taskctl.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "probe_servers.h"
#include "view/rss/rss_feed_model.h"
#include "view/task/task_add_view_model.h"
#include "view/task/task_card_texts.h"
#include "view/task/task_detail/task_detail_base_rules.h"
#include "view/task/task_detail/task_files_rules.h"
#include "view/task/task_detail/task_peers_model.h"
#include "view/task/task_detail/task_speed_model.h"
#include "view/task/task_detail/task_speed_rules.h"
#include "view/task/task_list_drawer_model.h"
#include "widget/file_picker_model.h"

#include "generated/l10n.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/// One place: what it shows, and what it must show.
struct Shown {
  // Joined into the failure message as Latin-1, so a name here must stay within that range.
  const char* place;
  QString text;
  QString expected;
};

// Writes a file of the given length into a temporary folder and returns the size text of its row
// in the picker. A failure returns "no file" or "no row", which match no expected size, so it
// appears as a mismatch under "file dialog".
QString pickerSizeOf(qint64 bytes) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("a.torrent")));
  // resize sets the length without the test writing any content, so the 5 GB row needs no buffer
  // of that size.
  if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) return QStringLiteral("no file");
  file.close();
  FilePickerModel picker;
  if (!picker.openFolder(dir.path()) || picker.rowCount() != 1) return QStringLiteral("no row");
  return picker.data(picker.index(0), FilePickerModel::SizeRole).toString();
}

// Builds a provider with one feed and one item whose enclosure has the given length, then reads
// the size text of the first row.
QString feedChipOf(qint64 bytes) {
  // The provider gets pointers to both stores; declared before it, they are destroyed after it.
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  ctl.rssList = {Rss{"src", "Feed", "http://127.0.0.1:9/feed", "", true}};
  RssItem item;
  item.enclosure = RssEnclosure{QStringLiteral("http://127.0.0.1:9/a.torrent"), bytes};
  // "src" is also the first field of the feed above; the two must stay equal to tie the item to
  // its feed.
  ctl.rssItems = {RssItemN{QStringLiteral("src"), item}};
  RssFeedModel feed(&ctl, nullptr);
  return feed.data(feed.index(0), RssFeedModel::SizeRole).toString();
}

// Returns the note of the first server in the add sheet. With no server in the list the chain
// yields an empty string, so the comparison fails instead of crashing.
QString serverMenuNoteOf(qint64 freeBytes) {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  NasModel nas = probeServer("tr", NasType::tr);
  nas.tmp->size.free = freeBytes;
  ctl.nasList = {nas};
  TaskAddViewModel sheet(&ctl, nullptr);
  return sheet.servers().value(0).toMap().value(QStringLiteral("note")).toString();
}

}  // namespace

class TestSizeTexts : public QObject {
  Q_OBJECT

 private slots:
  // The expected texts are written out in English, so the default S is set before any test reads
  // one.
  void initTestCase() { S::setCurrent(S()); }

  void everyPlaceShowsTheUnit_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("size");
    QTest::newRow("nothing") << qint64(0) << "0 B";
    QTest::newRow("a few bytes") << qint64(14) << "14 B";
    QTest::newRow("a small torrent file") << qint64(179) << "179 B";
    // Sizes below 1024 are whole bytes, and from 1024 up there are two decimals: 3156214 / 1048576
    // = 3.01.
    QTest::newRow("1024 bytes") << qint64(1024) << "1.00 KB";
    QTest::newRow("a few megabytes") << qint64(3156214) << "3.01 MB";
    // The cast comes before the shift because 5 << 30 does not fit in a 32-bit int.
    QTest::newRow("gigabytes") << (qint64(5) << 30) << "5.00 GB";
  }
  // Feeds one byte count to every place and gathers the mismatches, so a single run names each
  // place that is wrong.
  void everyPlaceShowsTheUnit() {
    QFETCH(qint64, bytes);
    QFETCH(QString, size);
    const QString rate = size + "/s";

    TaskModel task;
    // With total equal to selected and progress at 1.0, the size texts take their single-size
    // form; partsOfAWhole covers the split form.
    task.sizeModel.total = task.sizeModel.selected = bytes;
    task.sizeModel.downloaded = task.sizeModel.uploaded = bytes;
    task.sizeModel.progress = 1.0;
    task.ratioModel.current = 1.0;

    NasModel nas = probeServer("qb", NasType::qb);
    nas.enabled = true;
    nas.tmp->loggedIn = true;
    nas.tmp->speed = {bytes, bytes};
    nas.tmp->size.free = bytes > 0 ? bytes : -1;  // 0 free space reads as "not fetched yet"
    const DrawerTile tile = TaskListDrawerModel::tileOf(nas);

    PeerModel peer;
    peer.rateToClient = peer.rateToPeer = bytes;
    TaskPeersModel peers;
    peers.setPeers({peer});

    const QPointF point(1714652200000.0, double(bytes));
    TaskSpeedModel chart;
    chart.setSeries({point}, {point});
    // Asks for the x of the only point in both series, so the trackball has that point's value to
    // show.
    const QVariantMap trackball = chart.valuesAt(point.x());

    QList<Shown> shown{
        {"card size", TaskCard::sizeText(task.sizeModel), size},
        {"card upload", TaskCard::uploadText(task), size + " (Ratio: 1.00)"},
        {"drawer download", tile.dlText, rate},
        {"drawer upload", tile.upText, rate},
        {"add sheet server menu", serverMenuNoteOf(bytes), "TR · " + size},
        {"file dialog", pickerSizeOf(bytes), size},
        {"feed enclosure chip", feedChipOf(bytes), size},
        {"detail size line", DetailBase::sizeLine(task.sizeModel), "Total size (" + size + ")"},
        {"detail legend", DetailBase::legend(task.sizeModel).value(0).text,
         "Complete size (" + size + ")"},
        {"detail downloaded bar", DetailBase::downloadedBar(task).text,
         "Downloaded (" + size + ")"},
        {"detail uploaded bar", DetailBase::uploadedBar(task).text, "Uploaded (" + size + ")"},
        {"files tab", TaskFiles::sizeText(FileStatModel{0, "a.bin", 1.0, bytes, {}}), size},
        {"peer to client", peers.data(peers.index(0), TaskPeersModel::ToClientTextRole).toString(),
         rate},
        {"peer to peer", peers.data(peers.index(0), TaskPeersModel::ToPeerTextRole).toString(),
         rate},
        {"chart legend", chart.downLegend(), "RATE DOWNLOAD: " + rate},
        {"chart axis", chart.speedLabel(double(bytes)), size},
        {"chart trackball", trackball.value(QStringLiteral("upText")).toString(), rate},
    };
    // In the zero row the tile was built with -1 as free space, so it has no "0 B" to compare.
    if (bytes > 0) {
      shown << Shown{"card download speed", TaskCard::speedText(bytes), rate}
            << Shown{"drawer free space", tile.freeText, " " + size};
    }
    QStringList wrong;
    for (const Shown& s : std::as_const(shown)) {
      if (s.text != s.expected) {
        // The three values are filled in by one arg call, so a percent sign inside a shown text is
        // not taken for a placeholder.
        wrong << QStringLiteral("%1 shows \"%2\", not \"%3\"")
                     .arg(QLatin1String(s.place), s.text, s.expected);
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  }

  // Sizes that are parts of a whole: each part with its unit.
  void partsOfAWhole() {
    SizeModel half;
    half.total = qint64(2) << 30;
    half.selected = 512 << 20;
    half.amountLeft = 256 << 20;
    half.progress = 0.5;
    // The first part is what is done: 512 MB selected less 256 MB left is 256 MB, which agrees
    // with the progress of 0.5.
    QCOMPARE(TaskCard::sizeText(half), "256.00 MB/512.00 MB/2.00 GB(50.00%)");
    QCOMPARE(DetailBase::sizeLine(half), "Selected size/Total size (512.00 MB/2.00 GB)");
    // Half of 358 bytes is 179, and both parts carry their own unit.
    QCOMPARE(TaskFiles::sizeText(FileStatModel{0, "a.bin", 0.5, 358, {}}), "179 B/358 B");
  }
};

QTEST_MAIN(TestSizeTexts)
#include "tst_size_texts.moc"
