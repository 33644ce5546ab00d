// The rules of the task detail tabs without a window: the general tab's texts, bars and
// sections, what each command sends per kind of server, the files list's selection, search and
// filter, the tracker commands with the reserved "|", the speed chart's curve and the peers' texts.
#include "data/taskctl.h"
#include "data_model/task_detail.h"
#include "detail_replies.h"
#include "generated/l10n.h"
#include "probe_servers.h"
#include "view/task/task_detail/detail_missions.h"
#include "view/task/task_detail/task_detail_base_model.h"
#include "view/task/task_detail/task_detail_base_rules.h"
#include "view/task/task_detail/task_files_model.h"
#include "view/task/task_detail/task_files_rules.h"
#include "view/task/task_detail/task_peers_model.h"
#include "view/task/task_detail/task_speed_rules.h"
#include "view/task/task_detail/task_trackers_model.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

using DetailMissions::Mission;
using DetailMissions::Refusal;
using Missions = QList<Mission>;

// Checks the rules and models behind the detail tabs by calling them directly and comparing texts,
// roles and mission JSON. The plain functions run mostly from tables, where a _data slot fills the
// rows that the slot of the same name fetches; the metatype declarations let Mission and SizeModel
// travel in those tables. Tests that send build a Rig, give a model its task with setTaskModel(),
// act as the user would, and read what reached the server's probe. Answers for SheetAnswers are
// queued before the tap that needs them, while rig.dialogs is answered after it. The interface
// language is shared state, so a test that changes it puts it back.
Q_DECLARE_METATYPE(Mission)
Q_DECLARE_METATYPE(SizeModel)

namespace {

// NaN compares false with every number, itself included, so a rule built on plain < or > needs its
// own case for it. The tables below feed it in as a progress.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Json j(const char* text) {
  return Json::parse(text);
}

// Builds an expected mission from one argument object per kind of server; "{}" means that kind
// gets no arguments.
Mission mission(MissionType type, const char* tr, const char* qb, const char* aria2) {
  return Mission{type, j(tr), j(qb), j(aria2)};
}

// The last three values default to 0, so a row that needs only the bytes left still has to pass
// zeros for downloaded and uploaded, as sizeLineAndLegend() does.
SizeModel sizes(qint64 total, qint64 selected, double progress, qint64 downloaded = 0,
                qint64 uploaded = 0, qint64 left = 0) {
  SizeModel s;
  s.total = total;
  s.selected = selected;
  s.progress = progress;
  s.downloaded = downloaded;
  s.uploaded = uploaded;
  s.amountLeft = left;
  return s;
}

// The hash matters to several rules: "noHash" is the marker of a download without an info hash,
// and the default "abc" stands for an ordinary one.
TaskModel taskWith(const SizeModel& size, double ratio, const QString& hash = "abc") {
  TaskModel t;
  t.hash = hash;
  t.sizeModel = size;
  t.ratioModel.current = ratio;
  return t;
}

// Each id equals the file's place in the list, so the ids that selectedIds() returns can be read
// as rows of the full list, even while a search shows fewer rows.
QList<FileStatModel> files(const QStringList& names) {
  QList<FileStatModel> out;
  for (qsizetype i = 0; i < names.size(); ++i) {
    FileStatModel f;
    f.id = i;
    f.name = names[i];
    out.append(f);
  }
  return out;
}

QStringList keys(const QList<DetailBase::Tile>& tiles) {
  QStringList out;
  for (const auto& t : tiles) out << t.key;
  return out;
}

using Sent = SentMission;

// A state object whose one server of each kind has a probe for an inbox.
struct Rig : ProbeRig {
  QList<Sent> sent(const QString& uuid, int atLeast = 0) { return probes.sentTo(uuid, atLeast); }
};

// The status is downloading, so a tap on the status tile means pause. Pass a qint64 id for
// Transmission and text for the other kinds, since the id is sent in the form it has here.
TaskModel taskOn(const QString& nas, TaskId id) {
  TaskModel t;
  t.nasUUID = nas;
  t.uuid = std::move(id);
  t.hash = "h";
  t.title = "Old name";
  t.status = TorrentStatus::downloading;
  return t;
}

// Answers every sheet opened through the opener with the next value (none: dismissed).
struct SheetAnswers {
  QList<std::optional<QVariant>> values;
  QStringList opened;
  QList<QVariantMap> props;
  // The returned function holds a pointer to this object, which therefore has to outlive the
  // model's use of it. It answers before it returns, so the outcome of a tap can be checked on the
  // next line. Sheet name and properties are recorded in step, so opened[i] and props[i] describe
  // the same sheet.
  auto opener() {
    return [this](const QString& sheet, const QVariantMap& given,
                  std::function<void(std::optional<QVariant>)> answer) {
      opened << sheet;
      props << given;
      answer(values.isEmpty() ? std::nullopt : values.takeFirst());
    };
  }
};

}  // namespace

class TestTaskDetailTabs : public QObject {
  Q_OBJECT

 private slots:
  // The two texts agree on rounding but differ at the ends. 0.1234564 is 12.34564 percent and
  // rounds to 12.35 in both. At exactly 1 the bar keeps its decimals and the file text drops them;
  // above 1 the bar shows nothing while the file text still gives the number. The file text's
  // leading space lets it follow a size directly.
  void percentages_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("file");
    QTest::newRow("fraction") << 0.1234564 << "12.35%"
                              << " (12.35%)";
    QTest::newRow("zero") << 0.0 << "0%"
                          << " (0%)";
    QTest::newRow("whole") << 1.0 << "100.00%"
                           << " (100%)";
    QTest::newRow("not a number") << kNaN << "0%"
                                  << " (0%)";
    QTest::newRow("beyond") << 1.5 << ""
                            << " (150.00%)";
    QTest::newRow("half") << 0.5 << "50.00%"
                          << " (50.00%)";
  }
  void percentages() {
    QFETCH(double, progress);
    QFETCH(QString, bar);
    QFETCH(QString, file);
    QCOMPARE(DetailBase::percentText(progress), bar);
    QCOMPARE(TaskFiles::percentText(progress), file);
  }

  void ratioTexts_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("fullText");
    QTest::newRow("zero") << 0.0 << "0"
                          << "0.0";
    // Transmission's -1 ("not available") reads as 0 and its -2 as infinite: no negative
    // ratio is shown as a number.
    QTest::newRow("not available") << -1.0 << "0"
                                   << "0.0";
    QTest::newRow("infinite") << -2.0 << QString::fromUtf8("\u221E") << QString::fromUtf8("\u221E");
    QTest::newRow("whole") << 1.0 << "1.00"
                           << "1.0";
    QTest::newRow("rounded up") << 0.456 << "0.46"
                                << "0.456";
    // 0.1 + 0.2 is not exactly 0.3 in binary. The full text gives the shortest digits that read
    // back as the same double, so the difference shows, while the short text rounds to two
    // decimals.
    QTest::newRow("shortest") << 0.1 + 0.2 << "0.30"
                              << "0.30000000000000004";
    QTest::newRow("large") << 12.5 << "12.50"
                           << "12.5";
  }
  void ratioTexts() {
    QFETCH(double, ratio);
    QFETCH(QString, shortText);
    QFETCH(QString, fullText);
    QCOMPARE(DetailBase::ratioShort(ratio), shortText);
    QCOMPARE(DetailBase::ratioFull(ratio), fullText);
  }

  // Green is the finished part of the total and orange the selected part still to come. With 50 of
  // 100 selected and progress 0.5, green is 0.5 * 0.5 = 0.25 and orange the other 0.25. When
  // everything is selected there is no orange and the rest is red; grey marks a rest that is not
  // wanted. A total of 0 must give two zeros instead of a division.
  void progressBarFractions_data() {
    QTest::addColumn<SizeModel>("size");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("orange");
    QTest::addColumn<QString>("rest");
    QTest::newRow("all selected, a quarter")
        << sizes(100, 100, 0.25) << 0.25 << 0.0 << DetailBase::red;
    QTest::newRow("half selected, nothing done")
        << sizes(100, 50, 0) << 0.0 << 0.5 << DetailBase::grey;
    QTest::newRow("half selected, done") << sizes(100, 50, 1) << 0.5 << 0.0 << DetailBase::grey;
    QTest::newRow("half selected, half done")
        << sizes(100, 50, 0.5) << 0.25 << 0.25 << DetailBase::grey;
    QTest::newRow("empty total") << sizes(0, 0, 0.5) << 0.0 << 0.0 << DetailBase::grey;
    QTest::newRow("empty total, files left out")
        << sizes(0, 10, 0.5) << 0.0 << 0.0 << DetailBase::grey;
  }
  void progressBarFractions() {
    QFETCH(SizeModel, size);
    QFETCH(double, green);
    QFETCH(double, orange);
    QFETCH(QString, rest);
    const DetailBase::ProgressBar bar = DetailBase::progressBar(size);
    // QCOMPARE compares doubles with a relative tolerance, so a small rounding error passes, but
    // an expected 0.0 is met only by an exact zero.
    QCOMPARE(bar.green, green);
    QCOMPARE(bar.orange, orange);
    QCOMPARE(bar.restColor, rest);
  }

  void sections_data() {
    QTest::addColumn<SizeModel>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("sizeSection");
    QTest::addColumn<bool>("ratioLabel");
    QTest::addColumn<bool>("sizeUploadBar");
    QTest::addColumn<bool>("uploadSection");
    QTest::newRow("downloading") << sizes(100, 100, 0.5, 50) << 0.2 << "abc" << true << true << true
                                 << false;
    // Ratio 1 is the border. At exactly 1 the ratio label still stands and the upload section
    // stays hidden; above 1, as in the next row, the two change places.
    QTest::newRow("ratio exactly 1")
        << sizes(100, 100, 1, 100, 100) << 1.0 << "abc" << true << true << false << false;
    QTest::newRow("seeding beyond 1")
        << sizes(100, 100, 1, 100, 300) << 3.0 << "abc" << true << false << false << true;
    // Complete with nothing downloaded means the data was there already. The size section then has
    // nothing to tell, and the upload section takes over although the ratio is 0.
    QTest::newRow("cross-seeded") << sizes(100, 100, 1, 0, 0) << 0.0 << "abc" << false << false
                                  << false << true;
    QTest::newRow("no hash, downloading")
        << sizes(100, 100, 0.5, 50) << 0.0 << "noHash" << true << false << false << false;
    // Nothing downloaded brings up the upload section even at progress 0, so this row shows two
    // sections, where the row before it, with 50 bytes downloaded, shows one.
    QTest::newRow("no hash, nothing yet")
        << sizes(100, 100, 0, 0) << 0.0 << "noHash" << true << false << false << true;
    QTest::newRow("progress not a number")
        << sizes(0, 0, kNaN, 0) << 0.0 << "abc" << false << false << false << true;
    // Transmission's infinite ratio is above 1, its "not available" ratio is 0.
    QTest::newRow("infinite ratio")
        << sizes(100, 100, 1, 100, 300) << -2.0 << "abc" << true << false << false << true;
    QTest::newRow("ratio not available")
        << sizes(100, 100, 0.5, 50) << -1.0 << "abc" << true << true << true << false;
  }
  void sections() {
    QFETCH(SizeModel, size);
    QFETCH(double, ratio);
    QFETCH(QString, hash);
    const TaskModel t = taskWith(size, ratio, hash);
    QTEST(DetailBase::showsSizeSection(t), "sizeSection");
    QTEST(DetailBase::showsRatioLabel(t), "ratioLabel");
    QTEST(DetailBase::showsSizeUploadBar(t), "sizeUploadBar");
    QTEST(DetailBase::showsUploadSection(t), "uploadSection");
  }

  void uploadSectionBars() {
    // Cross-seeded: nothing downloaded, the first bar offers the selected size as a reseed.
    TaskModel reseed = taskWith(sizes(2048, 1536, 1, 0, 0), 0);
    // The text uses the selected size and not the total: 1536 bytes are 1.50 KB, while the total
    // of 2048 would read 2.00 KB.
    QCOMPARE(DetailBase::downloadedBar(reseed).text, "Reseed (1.50 KB)");
    QCOMPARE(DetailBase::downloadedBar(reseed).fill, 1.0);
    QCOMPARE(DetailBase::uploadedBar(reseed).fill, 0.0);

    TaskModel seeding = taskWith(sizes(100, 100, 1, 100, 400), 4.0);
    // 100 bytes down against 400 up fill a quarter of the bar. The infinite ratio below gives the
    // same 0.25, so the fill has to come from the byte counts and not from 1 / ratio.
    QCOMPARE(DetailBase::downloadedBar(seeding).fill, 0.25);
    QCOMPARE(DetailBase::downloadedBar(seeding).text, "Downloaded (100 B)");
    QCOMPARE(DetailBase::uploadedBar(seeding).fill, 1.0);
    QCOMPARE(DetailBase::uploadedBar(seeding).color, DetailBase::pinkAccent);
    // The colour follows the status: a paused seed turns from pink to orange with the same
    // numbers.
    seeding.status = TorrentStatus::pausedUP;
    QCOMPARE(DetailBase::uploadedBar(seeding).color, DetailBase::orange);
    TaskModel infinite = taskWith(sizes(100, 100, 1, 100, 400), -2.0);
    QCOMPARE(DetailBase::uploadedBar(infinite).fill, 1.0);
    QCOMPARE(DetailBase::downloadedBar(infinite).fill, 0.25);

    // A ratio above 1 reported with nothing uploaded does not divide by zero.
    TaskModel odd = taskWith(sizes(100, 100, 1, 100, 0), 2.0);
    // With no upload to measure against, the bar is full if something was downloaded and, as the
    // next line checks, empty if the sizes are all 0.
    QCOMPARE(DetailBase::downloadedBar(odd).fill, 1.0);
    QCOMPARE(DetailBase::downloadedBar(taskWith(sizes(0, 0, 1, 0, 0), 2.0)).fill, 0.0);

    TaskModel partly = taskWith(sizes(100, 100, 0.5, 50, 20), 0.4);
    QCOMPARE(DetailBase::sizeUploadBar(partly).fill, 0.4);
    QCOMPARE(DetailBase::sizeUploadBar(partly).text, "Uploaded (20 B)");
  }

  void sizeLineAndLegend() {
    // 1572864 bytes are 1.5 * 1048576. The line names the total alone when everything is selected,
    // and both sizes once some files are left out.
    QCOMPARE(DetailBase::sizeLine(sizes(1572864, 1572864, 0)), "Total size (1.50 MB)");
    QCOMPARE(DetailBase::sizeLine(sizes(1572864, 512, 0)),
             "Selected size/Total size (512 B/1.50 MB)");
    // The completed size is what was selected minus what is left: 3072 - 1024 = 2048 bytes, or
    // 2.00 KB. Leaving files out adds a third entry, total minus selected, which below is 4096 -
    // 3072 = 1024, and the part still to come turns from red to orange.
    const auto whole = DetailBase::legend(sizes(3072, 3072, 0.5, 0, 0, 1024));
    QCOMPARE(whole.size(), 2);
    QCOMPARE(whole[0].text, "Complete size (2.00 KB)");
    QCOMPARE(whole[1].color, DetailBase::red);
    QCOMPARE(whole[1].text, "Left until done (1.00 KB)");
    const auto part = DetailBase::legend(sizes(4096, 3072, 0.5, 0, 0, 1024));
    QCOMPARE(part.size(), 3);
    QCOMPARE(part[1].color, DetailBase::orange);
    QCOMPARE(part[2].text, "Don't download (1.00 KB)");
  }

  // Tags and category are left out for aria2. Magnet, comment and error tiles appear only once the
  // task has such a value, which is why the first two lists lack them.
  void tilesPerKind() {
    TaskModel t = taskWith(sizes(1, 1, 0), 0);
    t.status = TorrentStatus::error;
    QCOMPARE(keys(DetailBase::tiles(t, NasType::tr)),
             QStringList({"hash", "status", "name", "tags", "category", "downloadDir"}));
    QCOMPARE(keys(DetailBase::tiles(t, NasType::aria2)),
             QStringList({"hash", "status", "name", "downloadDir"}));
    const auto tiles = DetailBase::tiles(t, NasType::qb);
    QCOMPARE(tiles[1].value, "Error");
    // The icon shows what a tap would do and not the present state: an errored task offers to
    // start, and the uploading one below offers to pause.
    QCOMPARE(tiles[1].icon, "play_arrow");
    QCOMPARE(tiles[3].value, "Empty");
    QCOMPARE(tiles[4].value, "Empty");

    t.status = TorrentStatus::uploading;
    t.tags = {"a", "b"};
    // Assigning even an empty text counts as having a magnet link, so the tile appears. Left
    // unset, as in the lists above, it does not.
    t.magentUri = QString();
    t.msgModel.comment = "note";
    t.msgModel.err = "bad";
    const auto all = DetailBase::tiles(t, NasType::qb);
    QCOMPARE(keys(all), QStringList({"hash", "status", "name", "tags", "category", "magnet",
                                     "comment", "error", "downloadDir"}));
    QCOMPARE(all[1].icon, "pause");
    QCOMPARE(all[3].value, "a, b");
    QCOMPARE(all[5].maxLines, 1);

    // A task gone from its server offers no action but adding its magnet link again.
    for (const DetailBase::Tile& tile : DetailBase::tiles(t, NasType::qb, false)) {
      // Each comparison works both ways: the magnet tile must have an action and an icon, and the
      // other tiles must have neither.
      const bool magnet = tile.key == "magnet";
      QVERIFY2(magnet == (tile.action != DetailBase::TileAction::none), qPrintable(tile.key));
      QVERIFY2(magnet == !tile.icon.isEmpty(), qPrintable(tile.key));
    }
  }

  // A download without info hash shows no marker for its hash, in either language; its tile
  // still removes the task.
  void hashTileOfADownloadWithoutHash_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en") << "en_US"
                        << "None";
    QTest::newRow("zh") << "zh_CN"
                        << "无";
  }
  void hashTileOfADownloadWithoutHash() {
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    S::setCurrent(S::load(locale));
    // A failed QCOMPARE returns from the slot at once. The guard still runs then, so the Chinese
    // texts cannot leak into later tests that compare English ones.
    const auto restore = qScopeGuard([] { S::setCurrent(S()); });
    const TaskModel t = taskWith(sizes(1, 1, 0), 0, "noHash");
    const DetailBase::Tile hash = DetailBase::tiles(t, NasType::aria2).first();
    QCOMPARE(hash.key, "hash");
    QCOMPARE(hash.value, shown);
    QCOMPARE(hash.action, DetailBase::TileAction::remove);
    QCOMPARE(DetailBase::tiles(taskWith(sizes(1, 1, 0), 0, "abc"), NasType::aria2)[0].value, "abc");
  }

  void generalMissions_data() {
    QTest::addColumn<Missions>("got");
    QTest::addColumn<Missions>("want");
    // With both flags true Transmission gets "move":true and a second mission rechecks the data;
    // with both false it gets "move":false and no recheck. qBittorrent and aria2 receive the same
    // arguments either way.
    const auto noCheck = LocationChoice{"/data", false, false};
    const auto check = LocationChoice{"/data", true, true};
    // One mission carries the arguments for all three kinds side by side, so remove() need not
    // know the server. pauseOrStart() and tags() do take the kind, since whether or how many
    // missions go out depends on it.
    QTest::newRow("remove with data, stalled seed")
        << Missions{DetailMissions::remove(TorrentStatus::stalledUP, true)}
        << Missions{mission(MissionType::taskRemove, R"({"delete-local-data":true})",
                            R"({"deleteFiles":true})", R"({"deleteFiles":true,"isPurge":true})")};
    QTest::newRow("remove without data")
        << Missions{DetailMissions::remove(TorrentStatus::downloading, false)}
        << Missions{mission(MissionType::taskRemove, R"({"delete-local-data":false})",
                            R"({"deleteFiles":false})",
                            R"({"deleteFiles":false,"isPurge":false})")};
    QTest::newRow("start an errored task")
        << Missions{*DetailMissions::pauseOrStart(NasType::qb, TorrentStatus::error)}
        << Missions{mission(MissionType::pauseAndStart, R"({"pause":false})", R"({"pause":false})",
                            R"({"pause":false})")};
    QTest::newRow("pause a seed") << Missions{*DetailMissions::pauseOrStart(
                                         NasType::aria2, TorrentStatus::uploading)}
                                  << Missions{mission(MissionType::pauseAndStart,
                                                      R"({"pause":true})", R"({"pause":true})",
                                                      R"({"pause":true})")};
    // Transmission renames by path and therefore needs the old name too, whereas the other two are
    // given the new name alone.
    QTest::newRow("rename") << Missions{*DetailMissions::rename("New", "Old")}
                            << Missions{mission(
                                   MissionType::taskRename, R"({"name":"New","path":"Old"})",
                                   R"({"name":"New"})", R"({"option":{"out":"New"}})")};
    QTest::newRow("category") << Missions{*DetailMissions::category("films", "")}
                              << Missions{mission(MissionType::setCategory, R"({"group":"films"})",
                                                  R"({"category":"films"})", "{}")};
    QTest::newRow("move without recheck")
        << DetailMissions::move(noCheck)
        << Missions{mission(MissionType::changeLocation, R"({"location":"/data","move":false})",
                            R"({"location":"/data"})", R"({"option":{"dir":"/data"}})")};
    QTest::newRow("move with recheck")
        << DetailMissions::move(check)
        << Missions{mission(MissionType::changeLocation, R"({"location":"/data","move":true})",
                            R"({"location":"/data"})", R"({"option":{"dir":"/data"}})"),
                    mission(MissionType::torrentReverify, "{}", "{}", "{}")};
    QTest::newRow("move to nowhere")
        << DetailMissions::move(LocationChoice{"", true, true}) << Missions{};
    // Transmission's labels are sent as one complete list that replaces the old one, so no
    // difference is worked out, and removing the last tag takes an empty list. Only going from no
    // tags to no tags sends nothing.
    QTest::newRow("tags, Transmission, unchanged list still sent")
        << DetailMissions::tags(NasType::tr, {"a"}, {"a"})
        << Missions{mission(MissionType::setTags, R"({"labels":["a"]})", "{}", "{}")};
    QTest::newRow("tags, Transmission, all removed")
        << DetailMissions::tags(NasType::tr, {"a"}, {})
        << Missions{mission(MissionType::setTags, R"({"labels":[]})", "{}", "{}")};
    QTest::newRow("tags, none before, none after")
        << DetailMissions::tags(NasType::tr, {}, {}) << Missions{};
    // qBittorrent gets only the differences. From a, b, x to b, c, d the tags a and x are gone, c
    // and d are new, and b is in both and not mentioned. Removal goes first, and a side without
    // changes gets no mission, as the next two rows check.
    QTest::newRow("tags, qBittorrent diff")
        << DetailMissions::tags(NasType::qb, {"a", "b", "x"}, {"b", "c", "d"})
        << Missions{mission(MissionType::removeTags, "{}", R"({"tags":"a,x"})", "{}"),
                    mission(MissionType::addTags, "{}", R"({"tags":"c,d"})", "{}")};
    QTest::newRow("tags, qBittorrent only added")
        << DetailMissions::tags(NasType::qb, {"a"}, {"a", "b"})
        << Missions{mission(MissionType::addTags, "{}", R"({"tags":"b"})", "{}")};
    QTest::newRow("tags, qBittorrent unchanged")
        << DetailMissions::tags(NasType::qb, {"a"}, {"a"}) << Missions{};
    QTest::newRow("tags, aria2") << DetailMissions::tags(NasType::aria2, {}, {"a"}) << Missions{};
  }
  // The sizes are compared first because a failed QCOMPARE leaves the slot, which keeps want[i]
  // within its list. Comparing the dumped texts also fixes the order of the keys, for example
  // "priority-high" before "files-wanted" in the file missions.
  void generalMissions() {
    QFETCH(Missions, got);
    QFETCH(Missions, want);
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      QCOMPARE(got[i].type, want[i].type);
      QCOMPARE(got[i].tr.dump(), want[i].tr.dump());
      QCOMPARE(got[i].qb.dump(), want[i].qb.dump());
      QCOMPARE(got[i].aria2.dump(), want[i].aria2.dump());
    }
  }

  void nothingToSend() {
    // An absent result means no command at all, so callers have to test it before use. Here an
    // empty name, a state that offers neither pause nor start, and an unchanged category give
    // none.
    QVERIFY(!DetailMissions::rename("", "Old"));
    QVERIFY(!DetailMissions::pauseOrStart(NasType::aria2, TorrentStatus::stalledUP));
    QVERIFY(!DetailMissions::category("films", "films"));
    // The new category comes first and the old one second. Clearing it is a real change, so an
    // empty new value is sent, unlike an empty name.
    QVERIFY(DetailMissions::category("", "films"));
  }

  // Transmission keeps a file's level apart from whether it is wanted, so choosing a level also
  // marks the files as wanted; otherwise a file left out before would stay out. qBittorrent has
  // one number for both, with 0 for not wanted, and takes its ids joined by "|" instead of as an
  // array.
  void filePriorities_data() {
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("tr");
    QTest::addColumn<QString>("qb");
    // qBittorrent: 6 is high, 1 normal; it has no low level.
    QTest::newRow("high") << int(Priority::high)
                          << R"({"priority-high":[0,3,5],"files-wanted":[0,3,5]})"
                          << R"({"priority":6,"id":"0|3|5"})";
    QTest::newRow("normal") << int(Priority::normal)
                            << R"({"priority-normal":[0,3,5],"files-wanted":[0,3,5]})"
                            << R"({"priority":1,"id":"0|3|5"})";
    QTest::newRow("low") << int(Priority::low)
                         << R"({"priority-low":[0,3,5],"files-wanted":[0,3,5]})"
                         << "{}";
    QTest::newRow("not wanted") << int(Priority::unSelected) << R"({"files-unwanted":[0,3,5]})"
                                << R"({"priority":0,"id":"0|3|5"})";
  }
  void filePriorities() {
    QFETCH(int, priority);
    const Mission m = DetailMissions::filePriority(Priority(priority), {0, 3, 5});
    QCOMPARE(m.type, MissionType::setFilePrio);
    QTEST(QString::fromStdString(m.tr.dump()), "tr");
    QTEST(QString::fromStdString(m.qb.dump()), "qb");
    QCOMPARE(m.aria2.dump(), "{}");
  }

  void trackerMissions() {
    TrackerModel second;
    second.id = 7;
    second.announce = "http://127.0.0.1:6969/announce";
    // These functions return one of three things: a mission to send, a refusal to show, or
    // monostate when there is nothing to do. Transmission names the tracker by its id, qBittorrent
    // by its address.
    const auto removed = std::get<Mission>(DetailMissions::removeTracker(second));
    QCOMPARE(removed.type, MissionType::removeTracker);
    QCOMPARE(removed.tr.dump(), R"({"trackerRemove":[7]})");
    QCOMPARE(removed.qb.dump(), (Json{{"urls", "http://127.0.0.1:6969/announce"}}.dump()));
    const auto edited = std::get<Mission>(DetailMissions::editTracker(second, "http://b/x|y"));
    // Transmission's list is flat: the id, then the new address. The "|" in that new address does
    // not stop the edit, because only the tracker's present address is checked for it.
    QCOMPARE(edited.tr.dump(), (Json{{"trackerReplace", Json::array({7, "http://b/x|y"})}}.dump()));
    QCOMPARE(
        edited.qb.dump(),
        (Json{{"origUrl", "http://127.0.0.1:6969/announce"}, {"newUrl", "http://b/x|y"}}.dump()));
    // The same address again is still sent.
    QVERIFY(std::holds_alternative<Mission>(DetailMissions::editTracker(second, second.announce)));
    QVERIFY(std::holds_alternative<std::monostate>(DetailMissions::editTracker(second, "")));

    const auto added = std::get<Mission>(DetailMissions::addTrackers("http://a\n\nhttp://b"));
    QCOMPARE(added.type, MissionType::addTracker);
    // Transmission gets the text split at the line breaks, and the blank line stays in as an empty
    // entry. qBittorrent gets the text exactly as typed.
    QCOMPARE(added.tr.dump(),
             (Json{{"trackerAdd", Json::array({"http://a", "", "http://b"})}}.dump()));
    QCOMPARE(added.qb.dump(), (Json{{"urls", "http://a\n\nhttp://b"}}.dump()));
    QVERIFY(std::holds_alternative<std::monostate>(DetailMissions::addTrackers("")));
    QCOMPARE(DetailMissions::reannounce().tr.dump(), "{}");
  }

  // The refusals speak the interface's language.
  void reservedBar_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("addDetail");
    QTest::addColumn<QString>("editDetail");
    QTest::newRow("en") << "en_US"
                        << QStringList{"Adding failed", "Editing failed", "Removing failed"}
                        << "http://a\nhttp://b|c \nThe list holds the reserved character \"|\"; "
                           "please use the downloader's own client for this."
                        << "http://x/a|b holds the reserved character \"|\"; please use the "
                           "downloader's own client for this.";
    QTest::newRow("zh") << "zh_CN" << QStringList{"添加失败", "修改失败", "删除失败"}
                        << "http://a\nhttp://b|c \n列表中包含保留关键字 \"|\"，请使用客户端操作。"
                        << "http://x/a|b中包含保留关键字\"|\"，请使用客户端操作。";
  }
  void reservedBar() {
    QFETCH(QString, locale);
    QFETCH(QStringList, titles);
    QFETCH(QString, addDetail);
    QFETCH(QString, editDetail);
    S::setCurrent(S::load(locale));
    const auto restore = qScopeGuard([] { S::setCurrent(S()); });
    const auto add = std::get<Refusal>(DetailMissions::addTrackers("http://a\nhttp://b|c"));
    QCOMPARE(add.title, titles[0]);
    QCOMPARE(add.detail, addDetail);
    TrackerModel barred;
    barred.announce = "http://x/a|b";
    // The new address is fine and the edit is still refused, because the old one, which has to be
    // sent to name the tracker, holds the "|". Removing it fails for the same reason, so both
    // refusals share their detail and differ in the title.
    const auto edit = std::get<Refusal>(DetailMissions::editTracker(barred, "http://fine"));
    QCOMPARE(edit.title, titles[1]);
    QCOMPARE(edit.detail, editDetail);
    const auto remove = std::get<Refusal>(DetailMissions::removeTracker(barred));
    QCOMPARE(remove.title, titles[2]);
    QCOMPARE(remove.detail, edit.detail);
  }

  void trackerTabSendsOrRefuses() {
    Rig rig;
    TaskModel t = taskOn("tr", qint64(4));
    TrackerModel a;
    a.id = 3;
    a.announce = "http://a/announce";
    TrackerModel barred;
    barred.id = 7;
    barred.announce = "http://b/x|y";
    t.trackers = {a, barred};
    TaskTrackersModel model(&rig.ctl, nullptr);
    SheetAnswers sheets;
    model.setSheetOpener(sheets.opener());
    model.setTaskModel(t);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.commands());

    // The answers are used up in the order of the calls: edit(1) gets the removal, the first
    // edit(0) the new address, the second one the dismissal, and add() the list holding a "|".
    // Reordering the calls means reordering these.
    sheets.values = {QVariant(QVariantMap{{"remove", true}}),
                     QVariant(QVariantMap{{"editedTracker", "http://c"}}), std::nullopt,
                     QVariant(QVariantMap{{"addTrackers", "http://n|m"}})};
    model.edit(1);  // refused: the address holds "|"
    model.edit(0);
    model.edit(0);  // dismissed
    model.add();    // refused
    model.reannounce();
    // props[1] belongs to the second sheet, opened for row 0, and carries that row's tracker.
    // props[3] comes from add(), which has no tracker to pass.
    QCOMPARE(sheets.props[1].value("tracker").toMap().value("announce"), "http://a/announce");
    QVERIFY(!sheets.props[3].contains("tracker"));
    // Five calls leave two missions: the edit of row 0 and the reannounce. The dismissal leaves no
    // trace, and the two refusals turn up as snack messages.
    const QList<Sent> sent = rig.sent("tr", 2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].type, MissionType::editTracker);
    QCOMPARE(sent[0].ids.dump(), "[4]");
    QCOMPARE(sent[0].tr.dump(), (Json{{"trackerReplace", Json::array({3, "http://c"})}}.dump()));
    QCOMPARE(sent[1].type, MissionType::torrentReannounce);
    QCOMPARE(rig.snacks.shown.size(), 2);
    QCOMPARE(rig.snacks.shown[0].options.title, "Removing failed");
    QVERIFY(rig.snacks.shown[0].options.red);
    QCOMPARE(rig.snacks.shown[0].message, "Show more");
    QCOMPARE(rig.snacks.shown[1].options.title, "Adding failed");

    // aria2 offers no command.
    TaskTrackersModel aria(&rig.ctl, nullptr);
    aria.setSheetOpener(sheets.opener());
    aria.setTaskModel(taskOn("ar", QString("gid")));
    QVERIFY(!aria.commands());
    // The sheet list is shared with the first model, so its length is taken now and compared
    // afterwards: add() must not even open its sheet here.
    const qsizetype opened = sheets.opened.size();
    aria.add();
    aria.reannounce();
    QCOMPARE(sheets.opened.size(), opened);
  }

  // qBittorrent's tracker states: 2 working, 3 updating, 4 not working, 0 disabled, 1 not
  // contacted yet. Only a working tracker shows the green link; Transmission's rows show a
  // broken link whatever their announce state.
  void trackerLinks() {
    Rig rig;
    TaskModel qb = taskOn("qb", QString("h"));
    qb.trackers = TaskDetail::qbTrackers(replyOf(kQbTrackerRows)->root());
    TaskTrackersModel model(&rig.ctl, nullptr);
    model.setTaskModel(qb);
    // Reads one role from each row in turn. It refers to the model itself, so it also serves after
    // the model has been given the Transmission task below.
    const auto column = [&](int role) {
      QStringList out;
      for (int i = 0; i < model.rowCount(); ++i) out << model.index(i).data(role).toString();
      return out;
    };
    QCOMPARE(column(TaskTrackersModel::LinkIconRole),
             (QStringList{"link", "sync", "link_off", "link_off", "link_off"}));
    QCOMPARE(column(TaskTrackersModel::LinkColorRole),
             (QStringList{DetailBase::green, "", DetailBase::red, "", ""}));
    QCOMPARE(column(TaskTrackersModel::LinkTextRole),
             (QStringList{"", "Updating", "Not working", "", ""}));

    TaskModel tr = taskOn("tr", qint64(4));
    TrackerModel announcing;
    announcing.announceState = 3;
    tr.trackers = {announcing};
    // The same model now gets a task from another kind of server. The look of the rows has to
    // follow the new task's server and keep nothing of qBittorrent's.
    model.setTaskModel(tr);
    QCOMPARE(column(TaskTrackersModel::LinkIconRole), QStringList{"link_off"});
    QCOMPARE(column(TaskTrackersModel::LinkTextRole), QStringList{""});
  }

  void generalTabActions() {
    Rig rig;
    TaskModel t = taskOn("qb", QString("hash1"));
    t.tags = {"a", "b"};
    TaskDetailBaseModel model(&rig.ctl, nullptr);
    SheetAnswers sheets;
    model.setSheetOpener(sheets.opener());
    model.setTaskModel(t);
    QSignalSpy closed(&model, &TaskDetailBaseModel::closeRequested);

    // Three answers for the three sheets that the taps below open. The tags go from a, b to b, c,
    // which makes two missions: remove a, then add c.
    sheets.values = {QVariant("New name"), QVariant(QStringList{"b", "c"}), QVariant(QString())};
    model.tap("name");
    model.tap("tags");
    model.tap("name");  // an empty name sends nothing
    model.tap("status");
    QCOMPARE(sheets.opened, QStringList({"ChangeTitleCard", "EditTagsCard", "ChangeTitleCard"}));
    QCOMPARE(sheets.props[0].value("title"), "Old name");
    QCOMPARE(sheets.props[1].value("nasUuid"), "qb");

    // From here on the choices go through rig.dialogs instead of the sheet opener: the tap opens
    // the dialog, and close() hands over the answer as a separate step.
    model.tap("category");
    QCOMPARE(rig.dialogs.opened.last().sheet, "ChangeCatetgoryCard");
    rig.dialogs.close<QString>(QString());  // equal to the current category: nothing
    model.tap("downloadDir");
    rig.dialogs.close<LocationChoice>(LocationChoice{"/new", true, true});
    model.tap("hash");
    QCOMPARE(rig.dialogs.opened.last().text,
             "[Old name]\nDo you want to delete it? This action cannot be undone!");
    QCOMPARE(rig.dialogs.opened.last().nas->uuid, "qb");
    // Asking the question must leave the page open; it is the confirmed removal that requests
    // closing, and it does so once.
    QCOMPARE(closed.count(), 0);
    rig.dialogs.close<RemoveChoice>(RemoveChoice{true, true});
    QCOMPARE(closed.count(), 1);

    // The seven are one rename, two for the tags, one pause, two for the new directory (change and
    // recheck) and one removal. The empty name and the unchanged category add none.
    const QList<Sent> sent = rig.sent("qb", 7);
    QStringList types;
    for (const Sent& s : sent) types << QLatin1String(missionTypeNames.names[int(s.type)]);
    QCOMPARE(types, QStringList({"taskRename", "removeTags", "addTags", "pauseAndStart",
                                 "changeLocation", "torrentReverify", "taskRemove"}));
    QCOMPARE(sent[0].qb.dump(), R"({"name":"New name"})");
    QCOMPARE(sent[1].qb.dump(), R"({"tags":"a"})");
    QCOMPARE(sent[2].qb.dump(), R"({"tags":"c"})");
    QCOMPARE(sent[3].qb.dump(), R"({"pause":true})");
    QCOMPARE(sent[6].qb.dump(), R"({"deleteFiles":true})");
    for (const Sent& s : sent) QCOMPARE(s.ids.dump(), R"(["hash1"])");
  }

  // Once the server no longer has the task, no tab sends a command for it: the tiles, the files'
  // priorities and verification, the tracker commands, and a sheet that was open meanwhile.
  void aGoneTaskTakesNoCommand() {
    Rig rig;
    TaskModel t = taskOn("tr", qint64(4));
    t.magentUri = QStringLiteral("magnet:?xt=urn:btih:abc");
    t.files = files({"a", "b"});
    TrackerModel tracker;
    tracker.announce = "http://a/announce";
    t.trackers = {tracker};

    TaskDetailBaseModel base(&rig.ctl, nullptr);
    // Unlike SheetAnswers, this opener keeps the callbacks instead of answering at once, so a
    // sheet can be answered after its task has gone.
    QList<std::function<void(std::optional<QVariant>)>> pending;
    QStringList opened;
    const auto keep = [&](const QString& sheet, const QVariantMap&,
                          std::function<void(std::optional<QVariant>)> answer) {
      opened << sheet;
      pending << std::move(answer);
    };
    base.setSheetOpener(keep);
    base.setTaskModel(t);
    // A rename sheet opened before the task went, answered after.
    base.tap("name");
    // Drops earlier entries, so that the empty list checked further down shows that the taps made
    // after the task was gone opened no dialog.
    rig.dialogs.opened.clear();
    base.tap("downloadDir");
    base.setGone(true);
    pending.takeFirst()(QVariant("New name"));
    rig.dialogs.close<LocationChoice>(LocationChoice{"/new", true, true});
    // The tiles are built as for a task still present, so each key is tapped, including those
    // whose action would be hidden. Only the magnet tile reacts, by opening TaskAddView.
    for (const DetailBase::Tile& tile : DetailBase::tiles(t, NasType::tr)) base.tap(tile.key);
    QCOMPARE(opened, (QStringList{"ChangeTitleCard", "TaskAddView"}));
    QVERIFY(rig.dialogs.opened.isEmpty());

    TaskFilesModel fileTab(&rig.ctl, nullptr);
    fileTab.setTaskModel(t);
    fileTab.setGone(true);
    QVERIFY(!fileTab.commands());
    // The methods are called directly although commands() is false, because a hidden button is not
    // enough: each one has to refuse by itself.
    fileTab.selectAll();
    fileTab.choosePriority(int(Priority::high));
    fileTab.reverify();

    TaskTrackersModel trackerTab(&rig.ctl, nullptr);
    trackerTab.setSheetOpener(keep);
    trackerTab.setTaskModel(t);
    trackerTab.add();
    trackerTab.setGone(true);
    QVERIFY(!trackerTab.commands());
    // The last callback is the tracker sheet's. The one from TaskAddView was never answered and
    // still waits in front of it.
    pending.takeLast()(QVariant(QVariantMap{{"addTrackers", "http://n"}}));
    trackerTab.add();
    trackerTab.edit(0);
    trackerTab.reannounce();
    // Three sheets in all: the rename, the magnet link, and the tracker sheet opened while the
    // task was still there. The later add() and edit() opened none.
    QCOMPARE(opened.size(), 3);

    QCOMPARE(rig.sent("tr").size(), 0);
  }

  // Between the ends the text gives the finished size first, 4096 * 0.5 = 2048 or 2.00 KB. At 0
  // and at 1 the total stands alone, but only 0 keeps the bar. NaN reads as 0% and gets no bar.
  void fileRowTexts_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bar");
    QTest::newRow("half") << 0.5 << qint64(4096) << "2.00 KB/4.00 KB (50.00%)" << true;
    QTest::newRow("nothing") << 0.0 << qint64(4096) << "4.00 KB (0%)" << true;
    QTest::newRow("done") << 1.0 << qint64(4096) << "4.00 KB (100%)" << false;
    QTest::newRow("1024 bytes") << 1.0 << qint64(1024) << "1.00 KB (100%)" << false;
    QTest::newRow("not a number") << kNaN << qint64(10) << "10 B (0%)" << false;
  }
  void fileRowTexts() {
    QFETCH(double, progress);
    QFETCH(qint64, size);
    FileStatModel f;
    f.progress = progress;
    f.size = size;
    QTEST(TaskFiles::sizeText(f) + TaskFiles::percentText(progress), "text");
    QTEST(TaskFiles::showsProgressBar(progress), "bar");
  }

  void extensionsAndNames() {
    // The extension runs from the last dot of the last path part. A dot in a folder name does not
    // count, nor does one that starts the name; backslashes separate folders too, and upper case
    // is kept.
    QCOMPARE(TaskFiles::extension("dir/a.tar.gz"), ".gz");
    QCOMPARE(TaskFiles::extension("dir.d/README"), "");
    QCOMPARE(TaskFiles::extension("dir/.hidden"), "");
    QCOMPARE(TaskFiles::extension("c:\\x\\b.SRT"), ".SRT");
    QCOMPARE(TaskFiles::shortName("a/b\\c.mkv"), "c.mkv");
    // Files without an extension are not counted, so "noext" adds no entry: two .mkv and one .srt
    // remain.
    const auto found = TaskFiles::extensions(files({"x/a.mkv", "b.mkv", "c.srt", "noext"}));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], std::make_pair(QString(".mkv"), 2));
    QCOMPARE(found[1], std::make_pair(QString(".srt"), 1));
    QCOMPARE(TaskFiles::indexText(4, 12), "5/12");
    QCOMPARE(TaskFiles::priorityLook(Priority::unSelected).text, "Not Wanted");
    QCOMPARE(TaskFiles::priorityLook(Priority::low).color, TaskFiles::orange);
  }

  void selectAllButton() {
    // Selecting and searching need no controller, so these tests pass null; the ones that send
    // commands use a Rig.
    TaskFilesModel model(nullptr, nullptr);
    TaskModel t;
    t.hash = "h";
    QStringList names;
    for (int i = 0; i < 10; ++i) names << QString("f%1.bin").arg(i);
    t.files = files(names);
    model.setTaskModel(t);
    QCOMPARE(model.selectAllLabel(), "SELECT ALL");
    QCOMPARE(model.selectAllIcon(), "radio_button_unchecked");
    for (int row : {2, 5, 7}) model.toggle(row);
    QCOMPARE(model.selectAllLabel(), "3/10");
    QCOMPARE(model.selectAllIcon(), "incomplete_circle");
    // With 3 of 10 selected the button completes the selection, and the count then stands alone.
    // Only a press with all selected clears it.
    model.selectAll();
    QCOMPARE(model.selectAllLabel(), "10");
    QCOMPARE(model.selectAllIcon(), "check");
    model.selectAll();
    QCOMPARE(model.selectedCount(), 0);

    // Downloads without an info hash take no taps.
    t.hash = "noHash";
    model.setTaskModel(t);
    model.toggle(1);
    QCOMPARE(model.selectedCount(), 0);
  }

  void searchSelectionAndFilter() {
    TaskFilesModel model(nullptr, nullptr);
    TaskModel t;
    t.hash = "h";
    t.files = files({"d/a.mkv", "d/b.mkv", "c.srt", "Readme"});
    model.setTaskModel(t);
    model.toggle(2);  // c.srt, outside the coming results
    model.enterSearch();
    QCOMPARE(model.rowCount(), 4);
    // The search ignores case: "MKV" finds the two .mkv files, and rows now count within those
    // results.
    model.setSearchText("MKV");
    QCOMPARE(model.rowCount(), 2);
    model.toggle(0);  // a.mkv
    model.selectAll();
    // Ids stand in the order they were selected, so 2, chosen before the search, comes first.
    // selectAll() works on the results alone: it adds 1 to them, and the second call takes out 0
    // and 1 but leaves 2, which the search does not show.
    QCOMPARE(model.selectedIds(), QList<qint64>({2, 0, 1}));
    model.selectAll();
    QCOMPARE(model.selectedIds(), QList<qint64>({2}));
    // The number is the file's place in the whole list: the second result is b.mkv, the second of
    // 4 files and not of 2.
    QCOMPARE(model.data(model.index(1), TaskFilesModel::IndexTextRole), "2/4");

    // The menu counts the whole list and not the results, otherwise .srt would be missing while
    // "MKV" is searched for. "Readme" has no extension and no entry.
    const QVariantList exts = model.extensions();
    QCOMPARE(exts.size(), 2);
    QCOMPARE(exts[1].toMap().value("count"), 1);
    // Choosing an extension replaces the results, so c.srt is found although the search text stays
    // "MKV" and does not match it. Its earlier selection still holds.
    model.chooseExtension(".srt");
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.searchText(), "MKV");
    QCOMPARE(model.data(model.index(0), TaskFilesModel::SelectedRole), true);

    // A refresh leaves the results as they are; the task's own list is never changed.
    TaskModel next = t;
    // The refresh changes c.srt and adds another .srt file. The new one does not join the open
    // results, but the total in the index text grows, from 4 to 5.
    next.files[2].progress = 0.5;
    next.files.append(files({"a", "b", "c", "d", "e.srt"}).last());
    next.files.last().id = 4;
    model.setTaskModel(next);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0), TaskFilesModel::IndexTextRole), "3/5");
    model.exitSearch();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.selectedIds(), QList<qint64>({2}));
    model.enterSearch();
    model.exitSearch();
    QCOMPARE(model.rows(), next.files);
  }

  void filesUpdatedInPlace() {
    TaskFilesModel model(nullptr, nullptr);
    TaskModel t;
    t.hash = "h";
    t.files = files({"a", "b", "c"});
    model.setTaskModel(t);
    // The spies start after the first fill, so they count only what later refreshes do. A model
    // reset would make a view rebuild its rows, and none may happen here.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setTaskModel(t);
    QCOMPARE(changed.count(), 0);
    t.files[1].progress = 0.7;
    model.setTaskModel(t);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    // Dropping the first file moves the other two up. They have to be recognised as the same
    // files, so that one removal is reported and no insertions.
    t.files.removeFirst();
    model.setTaskModel(t);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 2);
  }

  void priorityChoiceSendsAndEmpties() {
    Rig rig;
    TaskFilesModel model(&rig.ctl, nullptr);
    TaskModel t = taskOn("qb", QString("hq"));
    t.files = files({"a", "b", "c", "d", "e", "f"});
    model.setTaskModel(t);
    QVERIFY(model.commands());
    // The order of the taps is kept on the way out: rows 5, 0 and 3 become "5|0|3" in the mission
    // below.
    for (int row : {5, 0, 3}) model.toggle(row);
    // qBittorrent offers no low level: it is not in the menu and sends nothing.
    QCOMPARE(model.priorityLevels(),
             (QVariantList{int(Priority::high), int(Priority::normal), int(Priority::unSelected)}));
    // A refused level leaves the three files selected, so the user can pick another one. Only a
    // choice that is sent empties the selection.
    model.choosePriority(int(Priority::low));
    QCOMPARE(model.selectedCount(), 3);
    model.choosePriority(int(Priority::normal));
    QCOMPARE(model.selectedCount(), 0);
    model.reverify();
    const QList<Sent> sent = rig.sent("qb", 2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].qb.dump(), R"({"priority":1,"id":"5|0|3"})");
    QCOMPARE(sent[1].type, MissionType::torrentReverify);

    TaskFilesModel tr(&rig.ctl, nullptr);
    tr.setTaskModel(taskOn("tr", qint64(1)));
    QCOMPARE(tr.priorityLevels().size(), 4);

    TaskFilesModel aria(&rig.ctl, nullptr);
    aria.setTaskModel(taskOn("ar", QString("g")));
    QVERIFY(!aria.commands());
    QVERIFY(aria.priorityLevels().isEmpty());
  }

  void speedLegend() {
    using TaskSpeed::Series;
    // Each point is a time and a rate in bytes per second, so 1048576 reads as 1.00 MB/s. A series
    // at 0 gets no colour of its own, and the chart is hidden while both are at 0.
    const Series zero{{0, 0}, {1000, 0}};
    const Series mega{{0, 0}, {1000, 1048576}};
    QCOMPARE(TaskSpeed::legendText("Rate download", zero), "RATE DOWNLOAD: 0 B/s");
    QCOMPARE(TaskSpeed::legendColor(TaskSpeed::downloadColor, zero), "");
    QCOMPARE(TaskSpeed::legendText("Rate download", mega), "RATE DOWNLOAD: 1.00 MB/s");
    QCOMPARE(TaskSpeed::legendColor(TaskSpeed::downloadColor, mega), TaskSpeed::downloadColor);
    QVERIFY(!TaskSpeed::showsChart(zero, zero));
    QVERIFY(TaskSpeed::showsChart(zero, mega));
  }

  void speedCurveStaysBetweenItsPoints() {
    // A burst after silence: a spline would dip below 0 next to the jump.
    const TaskSpeed::Series points{{0, 0},    {1000, 0},   {2000, 5000},
                                   {3000, 0}, {4000, 100}, {5000, 4000}};
    const TaskSpeed::Series curve = TaskSpeed::densified(points, 8);
    // Six points have five gaps of 8 steps each, plus the final point: 5 * 8 + 1 = 41. Point i of
    // the input therefore sits at index i * 8, which the loop relies on.
    QCOMPARE(curve.size(), (points.size() - 1) * 8 + 1);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
      QCOMPARE(curve[i * 8], points[i]);
      const double lo = std::min(points[i].y(), points[i + 1].y());
      const double hi = std::max(points[i].y(), points[i + 1].y());
      for (int k = 1; k < 8; ++k) {
        const QPointF p = curve[i * 8 + k];
        // Each added point must lie between the two real ones around it, with 1e-9 allowed for
        // rounding. The check on x makes sure that the curve never runs backwards in time.
        QVERIFY2(p.y() >= lo - 1e-9 && p.y() <= hi + 1e-9, qPrintable(QString::number(p.y())));
        QVERIFY(p.x() > curve[i * 8 + k - 1].x());
      }
    }
    QCOMPARE(curve.last(), points.last());
    // Without data the axis still gets a height of 1024, so scaling by it never divides by zero.
    QCOMPARE(TaskSpeed::axisMax({}, {}), 1024.0);
  }

  void peerTexts() {
    QCOMPARE(TaskPeers::progressText(0.456), "46%");
    QCOMPARE(TaskPeers::progressText(1), "100%");
    TaskPeersModel model;
    PeerModel p;
    p.address = "10.0.0.1";
    p.port = 51413;
    p.rateToPeer = 2048;
    // Only the rate to the peer is set. The other direction stays at 0 and therefore has no
    // colour, while 2048 bytes per second show as 2.00 KB/s in pink.
    model.setPeers({p});
    const QModelIndex row = model.index(0);
    QCOMPARE(model.data(row, TaskPeersModel::AddressRole), "10.0.0.1:51413");
    QCOMPARE(model.data(row, TaskPeersModel::ToClientColorRole), "");
    QCOMPARE(model.data(row, TaskPeersModel::ToPeerTextRole), "2.00 KB/s");
    QCOMPARE(model.data(row, TaskPeersModel::ToPeerColorRole), TaskPeers::pink);
  }
};

QTEST_MAIN(TestTaskDetailTabs)
#include "tst_task_detail_tabs.moc"
