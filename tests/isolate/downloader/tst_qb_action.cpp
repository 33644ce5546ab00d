// The qBittorrent path table, the forms of its operations and its state names.
#include "isolate/downloader/funcs/qb_torrent_status.h"
#include "isolate/downloader/simpleAction/qb_action_path.h"
#include "isolate/downloader/simpleAction/simple_action_qb.h"
#include "isolate/downloader/toDio/qb_form.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(MissionType)
Q_DECLARE_METATYPE(TorrentStatus)

class TestQbAction : public QObject {
  Q_OBJECT

 private slots:
  void pathTable_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("idField");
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
    const auto found = qbActionPath(type, pause);
    QCOMPARE(found.has_value(), !path.isEmpty());
    if (!found) return;
    QCOMPARE(found->path, path);
    QCOMPARE(found->idField, idField);
  }

  void actionForm_data() {
    QTest::addColumn<MissionType>("type");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("form");
    using M = MissionType;
    QTest::newRow("pause sends only the ids") << M::pauseAndStart << R"({"pause":true})"
                                              << R"(["aa","bb"])"
                                              << R"({"hashes":"aa|bb"})";
    QTest::newRow("arguments follow the ids in their order")
        << M::taskRemove << R"({"deleteFiles":false,"z":1})"
        << R"(["aa"])"
        << R"({"hashes":"aa","deleteFiles":false,"z":1})";
    QTest::newRow("single-hash field") << M::taskRename << R"({"name":"n"})"
                                       << R"(["aa"])"
                                       << R"({"hash":"aa","name":"n"})";
    QTest::newRow("an argument named like the id field replaces it")
        << M::setCategory << R"({"hashes":"all","category":"c"})"
        << R"(["aa"])"
        << R"({"hashes":"all","category":"c"})";
    QTest::newRow("no ids, no id field") << M::setGlobalSpeedLimit << R"({"json":"{}"})"
                                         << "[]"
                                         << R"({"json":"{}"})";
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
    const auto path = qbActionPath(type, true);
    QVERIFY(path);
    const auto built = SimpleAction::qbActionForm(type, *path, Json::parse(arguments.toStdString()),
                                                  Json::parse(ids.toStdString()));
    QCOMPARE(built ? QString::fromStdString(built->dump()) : QStringLiteral("none"), form);
  }

  void formFields() {
    QTemporaryDir dir;
    QFile torrent(dir.filePath("x.torrent"));
    QVERIFY(torrent.open(QIODevice::WriteOnly));
    torrent.write("d4:infod4:name1:xee");
    torrent.close();
    Json form = Json::object();
    form["paused"] = true;
    form["skip_checking"] = false;
    form["ratioLimit"] = 1.5;
    form["limit"] = 1024;
    form["category"] = nullptr;
    form["urls"] = Json::array({"magnet:?a", "magnet:?b"});
    form["files"] = Json::array({QbForm::file(torrent.fileName(), "shown.torrent")});
    const auto result = QbForm::fields(form);
    QVERIFY(std::holds_alternative<FormFields>(result));
    const FormFields& fields = std::get<FormFields>(result);
    QStringList texts;
    for (const FormField& f : fields)
      texts << f.name + u'=' + (f.file ? QStringLiteral("<file>") : f.value);
    QCOMPARE(texts,
             (QStringList{"paused=true", "skip_checking=false", "ratioLimit=1.5", "limit=1024",
                          "category=", "urls=magnet:?a", "urls=magnet:?b", "files=<file>"}));
    QCOMPARE(fields.last().file->fileName, QStringLiteral("shown.torrent"));
    QCOMPARE(fields.last().file->content, QByteArray("d4:infod4:name1:xee"));
  }

  void unreadableFileIsAnError() {
    Json form = Json::object();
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
    QTest::newRow("other case") << "StalledDL" << TorrentStatus::unknown;
    QTest::newRow("state TorrentStatus lacks") << "stoppedDL" << TorrentStatus::unknown;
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
