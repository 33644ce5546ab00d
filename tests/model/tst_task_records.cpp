// Task records: map forms in their written order, readers and their required keys, copies.
#include "data_model/tmdb_task.h"
#include "model/task_model.h"

#include <QTest>

namespace {
QString t(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The three texts list their keys in the order the writers use, since readersRoundTrip compares
// whole texts. They also serve requiredKeys as the valid starting point from which one key is
// removed.
const char* const kTracker =
    R"({"announce":"udp:x","announceState":2,"downloadCount":3,"lastAnnounceSucceeded":true,)"
    R"("host":"x","id":7,"lastAnnouncePeerCount":4,"lastAnnounceResult":"ok","leecherCount":1,)"
    R"("seederCount":9,"tier":0})";
const char* const kPeer =
    R"({"address":"1.2.3.4","clientName":"c","flagStr":"D","isDownloadingFrom":true,"isUTP":false,)"
    R"("isUploadingTo":false,"port":51413,"progress":0.5,"rateToClient":10,"rateToPeer":20})";
// Unset limits are written as null and not left out. The ratio is held as a real number, yet a
// whole one has to come back as 2 and not as 2.0.
const char* const kLimit =
    R"({"ratio":2,"time":null,"upSpeed":100,"dlSpeed":null,"connections":50,"downloadLimited":true,)"
    R"("uploadLimited":false,"seedRatioMode":1,"seedIdleMode":null})";
}  // namespace

// The tables name the model by a kind string, and the test slots pick the matching reader from it.
// A new kind needs a row and also a branch in the slot.
class TestTaskRecords : public QObject {
  Q_OBJECT
 private slots:
  void readersRoundTrip_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("tracker") << "tracker" << t(kTracker);
    QTest::newRow("peer") << "peer" << t(kPeer);
    QTest::newRow("limit") << "limit" << t(kLimit);
    // The values are arbitrary and need not add up; used is -1 to show that a negative number
    // passes through unchanged.
    QTest::newRow("size")
        << "size"
        << t(R"({"total":10,"selected":9,"downloaded":8,"uploaded":7,"amountLeft":2,"progress":0.8,"used":-1,"free":0})");
    QTest::newRow("speed") << "speed" << t(R"({"up":5,"dl":7})");
    QTest::newRow("message") << "message" << t(R"({"err":"e","ok":"o","comment":"c"})");
  }
  void readersRoundTrip() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const Json json = jsonio::parse(text);
    // Stays null when no branch below matches the kind, so a row with a misspelt kind fails the
    // comparison instead of passing unnoticed.
    Json back;
    if (kind == "tracker") back = TrackerModel::fromJson(json).toJson();
    if (kind == "peer") back = PeerModel::fromJson(json).toJson();
    if (kind == "limit") back = LimitModel::fromJson(json).toJson();
    if (kind == "size") back = SizeModel::fromJson(json).toJson();
    if (kind == "speed") back = SpeedModel::fromJson(json).toJson();
    if (kind == "message") back = MsgModel::fromJson(json).toJson();
    QCOMPARE(jsonio::dump(back), text);
  }

  // Covers every key of the tracker and peer texts, each removed in a row of its own. For a limit
  // only the two flags are required; its other keys may be absent, as lenientReaders shows.
  void requiredKeys_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    for (const char* key :
         {"announce", "announceState", "downloadCount", "lastAnnounceSucceeded", "host", "id",
          "lastAnnouncePeerCount", "lastAnnounceResult", "leecherCount", "seederCount", "tier"}) {
      QTest::addRow("tracker without %s", key) << "tracker" << key;
    }
    for (const char* key : {"address", "clientName", "flagStr", "isDownloadingFrom", "isUTP",
                            "isUploadingTo", "port", "progress", "rateToClient", "rateToPeer"}) {
      QTest::addRow("peer without %s", key) << "peer" << key;
    }
    QTest::newRow("limit without downloadLimited") << "limit"
                                                   << "downloadLimited";
    QTest::newRow("limit without uploadLimited") << "limit"
                                                 << "uploadLimited";
  }
  void requiredKeys() {
    QFETCH(QString, kind);
    QFETCH(QString, key);
    // A kind other than tracker or peer falls through to the limit text.
    Json json = jsonio::parse(t(kind == "tracker" ? kTracker : kind == "peer" ? kPeer : kLimit));
    json.erase(key.toStdString());
    if (kind == "tracker") QVERIFY_THROWS_EXCEPTION(JsonReadError, TrackerModel::fromJson(json));
    if (kind == "peer") QVERIFY_THROWS_EXCEPTION(JsonReadError, PeerModel::fromJson(json));
    if (kind == "limit") QVERIFY_THROWS_EXCEPTION(JsonReadError, LimitModel::fromJson(json));
  }

  // The counterpart of requiredKeys: sizes, messages and the optional limits may lack keys. An
  // absent size counts as 0, an empty object gives a default message, and an absent ratio means no
  // ratio.
  void lenientReaders() {
    const SizeModel size = SizeModel::fromJson(jsonio::parse(t(R"({"total":10,"progress":1})")));
    QCOMPARE(size.total, 10);
    QCOMPARE(size.downloaded, 0);
    QCOMPARE(size.progress, 1.0);
    QCOMPARE(MsgModel::fromJson(Json::object()), MsgModel{});
    QVERIFY(
        !LimitModel::fromJson(jsonio::parse(t(R"({"downloadLimited":false,"uploadLimited":true})")))
             .ratio);
    Json peer = jsonio::parse(t(kPeer));
    // A whole number arrives as a JSON integer, so the reader of a real field has to accept both
    // number forms.
    peer["progress"] = 1;
    QCOMPARE(PeerModel::fromJson(peer).progress, 1.0);
  }

  // Sets a few fields and leaves the rest at their defaults, then checks the written form and a
  // copy that changes one field.
  void taskMapFormAndCopy() {
    TaskModel task;
    task.uuid = qint64(4);
    task.hash = t("h");
    task.id = 4;
    task.nasUUID = t("n");
    task.title = t("old");
    task.status = TorrentStatus::stalledUP;
    task.msgModel.err = t("e");
    task.isFuZhong = true;
    task.files = {FileStatModel{0, t("f"), 0.5, 3, Priority::high}};
    const Json json = task.toJson();
    QCOMPARE(json["Status"].get<std::string>(), std::string("stalledUP"));
    QCOMPARE(json["uuid"].get<qint64>(), 4);
    // gid was never set: the default is written as this word, not as null or an empty string.
    QCOMPARE(json["gid"].get<std::string>(), std::string("nogid"));
    // Unlike the unset limits, an unset tmdb leaves out its key altogether.
    QVERIFY(!json.contains("tmdb"));
    // Collects the keys in the order the JSON object holds them. The list below therefore fixes
    // the order as well as the exact spelling, including the mixed capitals of Status, DateModel
    // and NasUUID.
    QStringList keys;
    for (const auto& [key, value] : json.items()) keys << QString::fromStdString(key);
    QCOMPARE(keys, (QStringList{"uuid",      "hash",       "id",         "gid",        "title",
                                "priority",  "Status",     "sizeModel",  "fileModel",  "trackers",
                                "tags",      "files",      "peers",      "category",   "DateModel",
                                "magentUri", "ratioModel", "SpeedModel", "limitModel", "MsgModel",
                                "NasUUID",   "isFuZhong"}));

    // Only title is named, so the other fields of the argument stay unset and the copy takes them
    // from the task.
    const TaskModel copy = task.copyWith({.title = t("new")});
    QCOMPARE(copy.title, t("new"));
    QCOMPARE(copy.hash, task.hash);
    QCOMPARE(copy.id, task.id);
    QCOMPARE(copy.nasUUID, task.nasUUID);
    QCOMPARE(copy.msgModel, task.msgModel);
    QVERIFY(copy.isFuZhong);
    // True only while both lists use the same buffer. Copying a task therefore does not copy its
    // files until one of the lists is modified.
    QVERIFY(copy.files.isSharedWith(task.files));
  }

  // Each copyWith takes only some of the fields. The others are either carried over or reset, and
  // which of the two happens differs between the models.
  void partCopiesKeepTheirFixedFields() {
    const DateModel date{1, 2, 3, 4};
    // There is no argument for the second field: 2 stays, while 1, 3 and 4 become 10, 30 and 40.
    QCOMPARE(date.copyWith(10, 30, 40), (DateModel{10, 2, 30, 40}));
    SizeModel size;
    size.free = 99;
    QCOMPARE(size.copyWith(5).free, 99);
    const FileModel file{t("p"), t("s"), 1, 2};
    // The second text is carried over, but the two numbers are not: without arguments they become
    // nullopt instead of staying 1 and 2.
    QCOMPARE(file.copyWith(t("q")), (FileModel{t("q"), t("s"), std::nullopt, std::nullopt}));
    LimitModel limit;
    limit.ratio = 3;
    limit.altSpeedEnabled = true;
    // The arguments are the upload speed and then the download speed. The ratio and
    // altSpeedEnabled, set above to values that differ from the defaults, must survive.
    const LimitModel changed = limit.copyWith(1, 2);
    QCOMPARE(changed.upSpeed, std::optional<qint64>(1));
    QCOMPARE(changed.dlSpeed, std::optional<qint64>(2));
    QCOMPARE(changed.ratio, limit.ratio);
    QVERIFY(changed.altSpeedEnabled);
  }

  // A share ratio keeps its fraction through the map form.
  void limitRatioIsReal() {
    LimitModel limit;
    limit.ratio = 1.5;
    const Json json = limit.toJson();
    QCOMPARE(jsonio::dump(json["ratio"]), QStringLiteral("1.5"));
    QCOMPARE(LimitModel::fromJson(json).ratio, std::optional<double>(1.5));
    // An unset ratio is written and read back as unset, not as 0.
    QCOMPARE(LimitModel::fromJson(LimitModel{}.toJson()).ratio, std::optional<double>());
  }
};

QTEST_GUILESS_MAIN(TestTaskRecords)
#include "tst_task_records.moc"
