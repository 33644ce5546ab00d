// The qBittorrent path table, the forms of its operations, the names each Web API version
// takes and the state names.
#include "isolate/downloader/funcs/qb_api_version.h"
#include "isolate/downloader/funcs/qb_torrent_status.h"
#include "isolate/downloader/simpleAction/qb_action_path.h"
#include "isolate/downloader/simpleAction/simple_action_qb.h"
#include "isolate/downloader/toDio/qb_form.h"

#include <QTemporaryDir>
#include <QTest>

// These tables pin down how an operation becomes a qBittorrent request: a version text is parsed,
// the version and mission type pick a path and id field, the ids and arguments are merged into a
// form, and the form is flattened into fields to post. Each stage has its own test, fed by fixed
// versions on both sides of the points where names change. Forms are compared as dumped text, so
// the order of keys counts as well as their values. The last tests cover file parts and the
// mapping of raw state names to TorrentStatus.
Q_DECLARE_METATYPE(MissionType)
Q_DECLARE_METATYPE(TorrentStatus)

namespace {

// qBittorrent 4.5.2 and 5.1.0, the two generations the program is tested with, and 4.6.0.
const QbApiVersion v4_5{2, 8, 19};
// Lies between the two changes: it already needs the inactive seeding limit but does not yet use
// the stop and start paths, so the two thresholds can't be merged unnoticed.
const QbApiVersion v4_6{2, 9, 3};
const QbApiVersion v5_1{2, 11, 4};

// Writes all three parts, so a part missing from the parsed text shows up as zero: "3" comes back
// as "3.0.0".
QString versionText(const QbApiVersion& v) {
  return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.patch);
}

}  // namespace

class TestQbAction : public QObject {
  Q_OBJECT

 private slots:
  void pathTable_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("idField");
    // The suffix keeps the two pauseAndStart rows apart, as they share a type name.
    const auto row = [](MissionType type, bool pause, const char* path, const char* field) {
      QTest::newRow(QByteArray(missionTypeNames.name(type)) + (pause ? " pause" : ""))
          << type << pause << QString::fromLatin1(path) << QString::fromLatin1(field);
    };
    using M = MissionType;
    row(M::pauseAndStart, true, "/api/v2/torrents/pause", "hashes");
    row(M::pauseAndStart, false, "/api/v2/torrents/resume", "hashes");
    row(M::taskRemove, false, "/api/v2/torrents/delete", "hashes");
    row(M::torrentReannounce, false, "/api/v2/torrents/reannounce", "hashes");
    row(M::torrentReverify, false, "/api/v2/torrents/recheck", "hashes");
    // Operations on a single torrent name their id field "hash"; those taking a list use "hashes".
    // A wrong name here would send the ids under a field the operation doesn't read.
    row(M::addTracker, false, "/api/v2/torrents/addTrackers", "hash");
    row(M::editTracker, false, "/api/v2/torrents/editTracker", "hash");
    row(M::removeTracker, false, "/api/v2/torrents/removeTrackers", "hash");
    row(M::addTorrent, false, "/api/v2/torrents/add", "hashes");
    row(M::setDownloadDir, false, "/api/v2/app/setPreferences", "hashes");
    row(M::setUploadLimit, false, "/api/v2/torrents/setUploadLimit", "hashes");
    row(M::setDownloadLimit, false, "/api/v2/torrents/setDownloadLimit", "hashes");
    row(M::setShareLimits, false, "/api/v2/torrents/setShareLimits", "hashes");
    row(M::changeLocation, false, "/api/v2/torrents/setLocation", "hashes");
    row(M::taskRename, false, "/api/v2/torrents/rename", "hash");
    row(M::setFilePrio, false, "/api/v2/torrents/filePrio", "hash");
    row(M::setCategory, false, "/api/v2/torrents/setCategory", "hashes");
    row(M::removeTags, false, "/api/v2/torrents/removeTags", "hashes");
    row(M::addTags, false, "/api/v2/torrents/addTags", "hashes");
    row(M::toggleSpeedLimitsMode, false, "/api/v2/transfer/toggleSpeedLimitsMode", "hashes");
    row(M::setGlobalSpeedLimit, false, "/api/v2/app/setPreferences", "hashes");
    // An empty path stands for "no action path": for these types the lookup must return an empty
    // optional.
    for (M refused : {M::taskDetail, M::taskTrackers, M::taskFiles, M::taskPeers, M::reloadTaskList,
                      M::torrentSet, M::setTags}) {
      row(refused, false, "", "");
    }
  }
  void pathTable() {
    QFETCH(MissionType, type);
    QFETCH(bool, pause);
    QFETCH(QString, path);
    QFETCH(QString, idField);
    const auto found = qbActionPath(type, pause, v4_5);
    // Presence is compared first, so a path that appears for a refused type fails as much as a
    // missing one. The return below then keeps the empty optional from being dereferenced.
    QCOMPARE(found.has_value(), !path.isEmpty());
    if (!found) return;
    QCOMPARE(found->path, path);
    QCOMPARE(found->idField, idField);
  }

  // Only pause and start change their paths, at qBittorrent 5.0 (2.11.0); every other path is
  // the same for every version.
  void pathsByVersion_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("pausePath");
    QTest::addColumn<QString>("startPath");
    const auto row = [](const char* version, const char* pause, const char* start) {
      QTest::newRow(version) << version << QString::fromLatin1(pause) << QString::fromLatin1(start);
    };
    row("2.8.19", "/api/v2/torrents/pause", "/api/v2/torrents/resume");
    // Just below the change: minor 10 is less than 11, and the high patch number must not outweigh
    // that.
    row("2.10.99", "/api/v2/torrents/pause", "/api/v2/torrents/resume");
    row("2.11.0", "/api/v2/torrents/stop", "/api/v2/torrents/start");
    row("2.11.4", "/api/v2/torrents/stop", "/api/v2/torrents/start");
    // Parses as 3.0.0, whose minor 0 is below 11, so this row fails if the major number isn't
    // compared first.
    row("3", "/api/v2/torrents/stop", "/api/v2/torrents/start");
  }
  void pathsByVersion() {
    QFETCH(QString, version);
    QFETCH(QString, pausePath);
    QFETCH(QString, startPath);
    // Dereferenced unchecked, so each version in the rows must be one that parse accepts.
    const QbApiVersion v = *QbApiVersion::parse(version);
    QCOMPARE(qbActionPath(MissionType::pauseAndStart, true, v)->path, pausePath);
    QCOMPARE(qbActionPath(MissionType::pauseAndStart, false, v)->path, startPath);
    // Walks the whole name table by index, which relies on the enum values running from 0 in step
    // with it. A type added there is covered without a new row.
    for (int i = 0; i < missionTypeNames.count(); ++i) {
      const auto type = MissionType(i);
      if (type == MissionType::pauseAndStart) continue;
      const auto old = qbActionPath(type, false, v4_5);
      const auto now = qbActionPath(type, false, v);
      QCOMPARE(now.has_value(), old.has_value());
      if (now) QCOMPARE(now->path, old->path);
    }
  }

  void apiVersionText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("4.5.2") << "2.8.19"
                           << "2.8.19";
    QTest::newRow("5.1.0") << "2.11.4"
                           << "2.11.4";
    // A trailing line break in the server's answer is tolerated.
    QTest::newRow("line end") << "2.11.4\n"
                              << "2.11.4";
    QTest::newRow("no patch") << "2.9"
                              << "2.9.0";
    QTest::newRow("major only") << "3"
                                << "3.0.0";
    QTest::newRow("empty") << ""
                           << "none";
    // Extra parts refuse the whole text; it is not cut down to 2.8.19.
    QTest::newRow("four parts") << "2.8.19.1"
                                << "none";
    QTest::newRow("prefix") << "v2.11.4"
                            << "none";
    // QString::toInt would accept "-1", so a number conversion alone is not enough to refuse this
    // part.
    QTest::newRow("sign") << "2.-1.0"
                          << "none";
    QTest::newRow("empty part") << "2..4"
                                << "none";
    QTest::newRow("login page") << "<html>Forbidden</html>"
                                << "none";
    // The minor number is beyond what a 32-bit int holds (2147483647); it must be refused, not
    // wrapped into some other version.
    QTest::newRow("too long a number") << "2.99999999999.0"
                                       << "none";
  }
  void apiVersionText() {
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    const auto v = QbApiVersion::parse(text);
    QCOMPARE(v ? versionText(*v) : QStringLiteral("none"), parsed);
  }

  void versionsCompare() {
    // The parts compare as numbers: as text, "11" would sort before "9" and the second check would
    // fail.
    QVERIFY(QbApiVersion({2, 8, 19}) < QbApiVersion({2, 9, 0}));
    QVERIFY(QbApiVersion({2, 9, 0}) < QbApiVersion({2, 11, 0}));
    QVERIFY(QbApiVersion({2, 11, 0}) < QbApiVersion({3, 0, 0}));
    QVERIFY(!v4_5.stopsAndStarts() && !v4_6.stopsAndStarts() && v5_1.stopsAndStarts());
    QVERIFY(!v4_5.needsInactiveSeedingLimit() && v4_6.needsInactiveSeedingLimit() &&
            v5_1.needsInactiveSeedingLimit());
    // A default-constructed version answers no to both questions and so gets the older names.
    QVERIFY(!QbApiVersion{}.stopsAndStarts() && !QbApiVersion{}.needsInactiveSeedingLimit());
  }

  void actionForm_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("form");
    using M = MissionType;
    // The pause flag has already done its work in choosing the path, so it is dropped from the
    // form.
    QTest::newRow("pause sends only the ids") << M::pauseAndStart << R"({"pause":true})"
                                              << R"(["aa","bb"])"
                                              << R"({"hashes":"aa|bb"})";
    // Sorted keys would put deleteFiles before hashes, so this row also proves that the form keeps
    // insertion order.
    QTest::newRow("arguments follow the ids in their order")
        << M::taskRemove << R"({"deleteFiles":false,"z":1})"
        << R"(["aa"])"
        << R"({"hashes":"aa","deleteFiles":false,"z":1})";
    QTest::newRow("single-hash field") << M::taskRename << R"({"name":"n"})"
                                       << R"(["aa"])"
                                       << R"({"hash":"aa","name":"n"})";
    // The id field is written first and the argument then overwrites its value in place: "aa" is
    // lost, "all" is sent, and hashes stays in front.
    QTest::newRow("an argument named like the id field replaces it")
        << M::setCategory << R"({"hashes":"all","category":"c"})"
        << R"(["aa"])"
        << R"({"hashes":"all","category":"c"})";
    QTest::newRow("no ids, no id field") << M::setGlobalSpeedLimit << R"({"json":"{}"})"
                                         << "[]"
                                         << R"({"json":"{}"})";
    // Null ids and null arguments are accepted and still give a form, unlike the toggle below,
    // which gives none at all.
    QTest::newRow("no ids and no arguments: an empty form") << M::addTorrent << "null"
                                                            << "null"
                                                            << "{}";
    QTest::newRow("toggle goes without a body") << M::toggleSpeedLimitsMode << R"({"x":1})"
                                                << R"(["aa"])"
                                                << "none";
  }
  void actionForm() {
    QFETCH(MissionType, type);
    QFETCH(QString, arguments);
    QFETCH(QString, ids);
    QFETCH(QString, form);
    // Pause is true for all rows, but the forms don't show it; it affects the path of
    // pauseAndStart alone.
    const auto path = qbActionPath(type, true, v4_5);
    QVERIFY(path);
    const auto built = SimpleAction::qbActionForm(type, *path, Json::parse(arguments.toStdString()),
                                                  Json::parse(ids.toStdString()), v4_5);
    QCOMPARE(built ? QString::fromStdString(built->dump()) : QStringLiteral("none"), form);
  }

  // The forms whose names or required fields differ between versions; 4.5 gets what it got
  // before versions were read.
  void formsByVersion_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("form");
    using M = MissionType;
    const char* add = R"({"savepath":"/d","paused":true,"category":""})";
    QTest::newRow("add 4.5: paused")
        << M::addTorrent << "2.8.19" << add << R"({"savepath":"/d","paused":true,"category":""})";
    QTest::newRow("add 4.6: paused")
        << M::addTorrent << "2.9.3" << add << R"({"savepath":"/d","paused":true,"category":""})";
    // The renamed key must stay between savepath and category. Erasing paused and appending
    // stopped would move it to the end and fail the text comparison.
    QTest::newRow("add 5.1: stopped, in its place")
        << M::addTorrent << "2.11.4" << add << R"({"savepath":"/d","stopped":true,"category":""})";
    // The rename carries the value over as it is; false is neither dropped nor inverted.
    QTest::newRow("add 5.1: not paused is not stopped") << M::addTorrent << "2.11.4"
                                                        << R"({"paused":false})"
                                                        << R"({"stopped":false})";
    QTest::newRow("only the add renames paused") << M::setCategory << "2.11.4"
                                                 << R"({"paused":true})"
                                                 << R"({"hashes":"aa","paused":true})";
    const char* limits = R"({"ratioLimit":1.5,"seedingTimeLimit":-2})";
    QTest::newRow("share limits 4.5: two limits")
        << M::setShareLimits << "2.8.19" << limits
        << R"({"hashes":"aa","ratioLimit":1.5,"seedingTimeLimit":-2})";
    // The version requires a third limit and the arguments lack it, so -2 is appended after the
    // two given.
    QTest::newRow("share limits 4.6: the inactive limit is the global one")
        << M::setShareLimits << "2.9.3" << limits
        << R"({"hashes":"aa","ratioLimit":1.5,"seedingTimeLimit":-2,"inactiveSeedingTimeLimit":-2})";
    // The default fills a gap only: the given 30 survives and is not replaced by -2.
    QTest::newRow("share limits 5.1: an inactive limit given is kept")
        << M::setShareLimits << "2.11.4"
        << R"({"ratioLimit":-1,"seedingTimeLimit":60,"inactiveSeedingTimeLimit":30})"
        << R"({"hashes":"aa","ratioLimit":-1,"seedingTimeLimit":60,"inactiveSeedingTimeLimit":30})";
  }
  void formsByVersion() {
    QFETCH(MissionType, type);
    QFETCH(QString, version);
    QFETCH(QString, arguments);
    QFETCH(QString, form);
    const QbApiVersion v = *QbApiVersion::parse(version);
    // An add has no torrent to name yet, so it gets null ids and its form carries no hashes field.
    // The other types get one id, seen as "hashes":"aa".
    const bool hasIds = type != MissionType::addTorrent;
    const auto built = SimpleAction::qbActionForm(type, *qbActionPath(type, false, v),
                                                  Json::parse(arguments.toStdString()),
                                                  hasIds ? Json::array({"aa"}) : Json(), v);
    QVERIFY(built);
    QCOMPARE(QString::fromStdString(built->dump()), form);
  }

  void formFields() {
    QTemporaryDir dir;
    QFile torrent(dir.filePath("x.torrent"));
    QVERIFY(torrent.open(QIODevice::WriteOnly));
    torrent.write("d4:infod4:name1:xee");
    // Closing flushes the bytes to disk; QbForm::fields reads the file by its path and could
    // otherwise find it incomplete.
    torrent.close();
    Json form = Json::object();
    form["paused"] = true;
    form["skip_checking"] = false;
    form["ratioLimit"] = 1.5;
    form["limit"] = 1024;
    // Null becomes a field with an empty value; the field itself is still sent.
    form["category"] = nullptr;
    // An array repeats its field name once per element, so two links give two urls fields, not one
    // joined value.
    form["urls"] = Json::array({"magnet:?a", "magnet:?b"});
    // The first argument is the path to read, the second the name shown to the server. They differ
    // here so that a mix-up is caught below.
    form["files"] = Json::array({QbForm::file(torrent.fileName(), "shown.torrent")});
    const auto result = QbForm::fields(form);
    // The result holds either the fields or an error text; checking first keeps std::get from
    // throwing on the wrong one.
    QVERIFY(std::holds_alternative<FormFields>(result));
    const FormFields& fields = std::get<FormFields>(result);
    QStringList texts;
    for (const FormField& f : fields)
      texts << f.name + u'=' + (f.file ? QStringLiteral("<file>") : f.value);
    QCOMPARE(texts,
             (QStringList{"paused=true", "skip_checking=false", "ratioLimit=1.5", "limit=1024",
                          "category=", "urls=magnet:?a", "urls=magnet:?b", "files=<file>"}));
    // Relies on files being the last key added to the form, since fields come out in that order.
    QCOMPARE(fields.last().file->fileName, QStringLiteral("shown.torrent"));
    QCOMPARE(fields.last().file->content, QByteArray("d4:infod4:name1:xee"));
  }

  void unreadableFileIsAnError() {
    Json form = Json::object();
    // Building the file part does not touch the disk, so the missing file is reported by
    // QbForm::fields.
    form["torrents"] = QbForm::file("/nonexistent/morvik/x.torrent", "x.torrent");
    const auto result = QbForm::fields(form);
    QVERIFY(std::holds_alternative<QString>(result));
    QVERIFY(std::get<QString>(result).contains("x.torrent"));
  }

  void stateNames_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<TorrentStatus>("status");
    QTest::newRow("stalledDL") << "stalledDL" << TorrentStatus::stalledDL;
    QTest::newRow("first") << "error" << TorrentStatus::error;
    QTest::newRow("last") << "removed" << TorrentStatus::removed;
    // Matching is case-sensitive: a name that differs only in its first letter is unknown.
    QTest::newRow("other case") << "StalledDL" << TorrentStatus::unknown;
    // The newer stopped names map onto the existing paused values, so code that switches on
    // TorrentStatus needs no extra cases.
    QTest::newRow("5.x stopped download") << "stoppedDL" << TorrentStatus::pausedDL;
    QTest::newRow("5.x stopped seed") << "stoppedUP" << TorrentStatus::pausedUP;
    // Only the full names with DL or UP are translated; the bare word must not be matched as a
    // prefix.
    QTest::newRow("state TorrentStatus lacks") << "stopped" << TorrentStatus::unknown;
    QTest::newRow("empty") << "" << TorrentStatus::unknown;
  }
  void stateNames() {
    QFETCH(QString, raw);
    QFETCH(TorrentStatus, status);
    QCOMPARE(getTorrentStatusFromRawValue(raw), status);
  }
};

QTEST_GUILESS_MAIN(TestQbAction)
#include "tst_qb_action.moc"
