// The rules of the settings pages without a window: the refresh steppers and sliders, the
// speed-limit fields and the three argument maps byte for byte, and the tracker-alias clipboard
// text.
#include "view/profile/refresh_steps.h"
#include "view/profile/speed_limit_fields.h"
#include "view/profile/tracker_alias_clipboard.h"

#include <QTest>
#include <limits>

using namespace SpeedLimitFields;

// Lets the field texts be a column in the tables of the three map tests.
Q_DECLARE_METATYPE(SpeedLimitFields::Texts)

class TestProfileRules : public QObject {
  Q_OBJECT

 private slots:
  // The new threshold is the old one plus delta, but at least 100: 1050 - 1000 is 50 and becomes
  // 100. A step that cannot go lower is not an error and returns 100 again.
  void thresholdSteps_data() {
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<int>("delta");
    QTest::addColumn<qint64>("next");
    QTest::newRow("150 - 100") << qint64(150) << -100 << qint64(100);
    QTest::newRow("1050 - 1000") << qint64(1050) << -1000 << qint64(100);
    QTest::newRow("100 - 100") << qint64(100) << -100 << qint64(100);
    QTest::newRow("100 - 1000") << qint64(100) << -1000 << qint64(100);
    QTest::newRow("200 + 100") << qint64(200) << 100 << qint64(300);
    QTest::newRow("no upper bound") << qint64(999900) << 1000 << qint64(1000900);
  }
  void thresholdSteps() {
    QFETCH(qint64, threshold);
    QFETCH(int, delta);
    QFETCH(qint64, next);
    QCOMPARE(RefreshSteps::thresholdStep(threshold, delta), next);
  }

  // A raise passes only if the new ratio is strictly below the threshold. Lowering is not checked
  // against the threshold, only held at the floor of 100.
  void ratioSteps_data() {
    QTest::addColumn<qint64>("ratio");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<int>("delta");
    QTest::addColumn<qint64>("next");  // -1: refused
    // The defaults do not meet the rule: raising is refused, lowering is not.
    QTest::newRow("defaults + 100") << qint64(1000) << qint64(200) << 100 << qint64(-1);
    QTest::newRow("defaults + 1000") << qint64(1000) << qint64(200) << 1000 << qint64(-1);
    QTest::newRow("defaults - 100") << qint64(1000) << qint64(200) << -100 << qint64(900);
    // 1000 + 100 is 1100, below 1200, so it passes. The next row reaches 1200 itself and is
    // refused.
    QTest::newRow("below threshold") << qint64(1000) << qint64(1200) << 100 << qint64(1100);
    QTest::newRow("equal is refused") << qint64(1100) << qint64(1200) << 100 << qint64(-1);
    QTest::newRow("floor") << qint64(150) << qint64(200) << -100 << qint64(100);
    QTest::newRow("floor from 1050") << qint64(1050) << qint64(200) << -1000 << qint64(100);
    // A ratio already at the floor gives 100 back and not a refusal, so the user sees no notice
    // for it.
    QTest::newRow("at the floor") << qint64(100) << qint64(200) << -100 << qint64(100);
  }
  void ratioSteps() {
    QFETCH(qint64, ratio);
    QFETCH(qint64, threshold);
    QFETCH(int, delta);
    QFETCH(qint64, next);
    const std::optional<qint64> got = RefreshSteps::ratioStep(ratio, threshold, delta);
    // An accepted ratio is never under 100, so -1 is free to stand for a refusal in the table.
    QCOMPARE(got.value_or(-1), next);
  }

  // The fraction is cut, not rounded, so 59.9 gives 59, and the result is held between 1 and 60.
  // The 1e300 and NaN cases matter because converting a double that does not fit an integer is
  // undefined in C++: the range has to be settled before the conversion.
  void sliderSeconds() {
    const QList<std::pair<double, qint64>> cases{
        {1.0, 1},  {59.9, 59}, {60.0, 60},  {0.0, 1},
        {-5.0, 1}, {61.0, 60}, {1e300, 60}, {std::numeric_limits<double>::quiet_NaN(), 1},
        {10.7, 10}};
    for (const auto& [position, seconds] : cases)
      QCOMPARE(RefreshSteps::sliderSeconds(position), seconds);
  }

  void fillTexts() {
    // altUpSpeed is left unset on purpose, so its field must stay empty for every kind while the
    // other three are filled.
    LimitModel reported;
    reported.dlSpeed = 1536;
    reported.upSpeed = 1023;
    reported.altDlSpeed = -1;
    // Transmission reports KB/s; the others bytes per second.
    QCOMPARE(fill(NasType::tr, reported), (Texts{"1536", "1023", "-1", ""}));
    // 1536 / 1024 is cut to 1 and 1023 / 1024 to 0. The -1 becomes 0 as well, because the division
    // cuts towards zero; a right shift would have kept it at -1.
    QCOMPARE(fill(NasType::qb, reported), (Texts{"1", "0", "0", ""}));
    QCOMPARE(fill(NasType::aria2, reported), (Texts{"1", "0", "0", ""}));
    // Never reported: nothing to show, on every kind.
    for (const NasType kind : {NasType::tr, NasType::qb, NasType::aria2})
      QCOMPARE(fill(kind, LimitModel()), Texts());
  }

  // An arrow adds or takes 100 and does not go below 0. A text that is no whole number, "1.5"
  // included, counts as 0, so up gives 100. The -1 is a number like any other: up gives 99, not
  // 100. Blanks around the number do not matter.
  void arrows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("next");
    QTest::newRow("50 down") << "50" << false << "0";
    QTest::newRow("-1 down") << "-1" << false << "0";
    QTest::newRow("-1 up") << "-1" << true << "99";
    QTest::newRow("letters up") << "abc" << true << "100";
    QTest::newRow("empty up") << "" << true << "100";
    QTest::newRow("empty down") << "" << false << "0";
    QTest::newRow("1.5 up") << "1.5" << true << "100";
    QTest::newRow("300 down") << "300" << false << "200";
    QTest::newRow("blanks around") << " 200 " << true << "300";
  }
  void arrows() {
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, next);
    QCOMPARE(step(text, up), next);
  }

  void transmissionMap_data() {
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("json");
    // A -1 that stands in the field is a whole number and is sent as such. Only an empty or
    // unreadable field is dropped.
    QTest::newRow("all filled")
        << Texts{"100", "50", "0", "-1"} << true
        << R"({"speed-limit-down-enabled":true,"speed-limit-up-enabled":false,)"
           R"("speed-limit-down":100,"speed-limit-up":50,"alt-speed-down":0,"alt-speed-up":-1,)"
           R"("alt-speed-enabled":true})";
    // Transmission's 0 is a limit that passes nothing: a field without a whole number is left
    // out, not sent as 0.
    QTest::newRow("no whole number")
        << Texts{"abc", "1.5", " ", "7"} << true
        << R"({"speed-limit-down-enabled":true,"speed-limit-up-enabled":false,)"
           R"("alt-speed-up":7,"alt-speed-enabled":true})";
    // Unticking the download box still sends the download value.
    QTest::newRow("unticked")
        << Texts{"300", "1", "2", "3"} << false
        << R"({"speed-limit-down-enabled":false,"speed-limit-up-enabled":false,)"
           R"("speed-limit-down":300,"speed-limit-up":1,"alt-speed-down":2,)"
           R"("alt-speed-up":3,"alt-speed-enabled":true})";
    // Limits never reported are left out, not sent as -1.
    QTest::newRow("never reported")
        << Texts() << false
        << R"({"speed-limit-down-enabled":false,"speed-limit-up-enabled":false,"alt-speed-enabled":true})";
  }
  void transmissionMap() {
    QFETCH(Texts, texts);
    QFETCH(bool, down);
    QFETCH(QString, json);
    // The upload flag keeps its default, which is why "speed-limit-up-enabled" is false in every
    // row.
    TrFlags flags;
    flags.downloadLimited = down;
    flags.altSpeedEnabled = true;
    QCOMPARE(jsonio::dump(trArguments(texts, flags)), json);
  }

  // Speeds are multiplied by 1024 here. Unlike the Transmission map, a text that is no whole
  // number is sent as 0, and only an empty field is left out. The line breaks and the indent are
  // part of the expected text.
  void qbittorrentMap_data() {
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("text");
    QTest::newRow("all filled") << Texts{"100", "1.5", "letters", "1"}
                                << "{\n"
                                   "            \"dl_limit\": 102400,\n"
                                   "            \"up_limit\": 0,\n"
                                   "            \"alt_dl_limit\": 0,\n"
                                   "            \"alt_up_limit\": 1024\n"
                                   "          }";
    QTest::newRow("some unknown") << Texts{"", "2", "", ""}
                                  << "{\n"
                                     "            \"up_limit\": 2048\n"
                                     "          }";
    QTest::newRow("never reported") << Texts() << "{\n          }";
    // This is the largest qint64. Times 1024 it no longer fits, and the field is then sent as 0
    // like an unreadable text.
    QTest::newRow("too large to shift") << Texts{"9223372036854775807", "", "", ""}
                                        << "{\n"
                                           "            \"dl_limit\": 0\n"
                                           "          }";
  }
  void qbittorrentMap() {
    QFETCH(Texts, texts);
    QFETCH(QString, text);
    const Json args = qbArguments(texts);
    // The map has "json" as its one key, and the value is a text, not a nested object.
    QCOMPARE(args.size(), size_t(1));
    QCOMPARE(QString::fromStdString(args["json"].get<std::string>()), text);
    // The text is the JSON object the server reads.
    QVERIFY(Json::parse(args["json"].get<std::string>()).is_object());
  }

  // The text is passed on as typed with a K behind it, so even "abc" becomes "abcK". The keys do
  // not follow the order of the fields: the third field, the alternative download, comes second as
  // max-download-limit.
  void aria2Map_data() {
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("json");
    QTest::newRow("as typed") << Texts{"100", " 100", "1", "abc"}
                              << R"({"params":[{"max-overall-download-limit":"100K",)"
                                 R"("max-download-limit":"1K","max-overall-upload-limit":" 100K",)"
                                 R"("max-upload-limit":"abcK"}]})";
    QTest::newRow("never reported") << Texts() << R"({"params":[{}]})";
    // The three empty fields leave no key behind, so a lone "K" is never sent.
    QTest::newRow("one field") << Texts{"", "", "", "7"}
                               << R"({"params":[{"max-upload-limit":"7K"}]})";
  }
  void aria2Map() {
    QFETCH(Texts, texts);
    QFETCH(QString, json);
    QCOMPARE(jsonio::dump(aria2Arguments(texts)), json);
  }

  void aliasExport() {
    QCOMPARE(TrackerAliasClipboard::exportText({}), QStringLiteral("[]"));
    // The second alias holds quotation marks, which must come out escaped or the exported text
    // could not be read back.
    const QList<TrackerAlias> two{{"tracker.a.org", "A"}, {"t.b.net", "B \"b\""}};
    // There is a blank after the comma between two entries but none inside an entry, and the
    // tracker comes before the alias.
    const QString expected = QString::fromUtf8(
        "[{\"tracker\":\"tracker.a.org\",\"alias\":\"A\"}, "
        "{\"tracker\":\"t.b.net\",\"alias\":\"B \\\"b\\\"\"}]");
    QCOMPARE(TrackerAliasClipboard::exportText(two), expected);
    const auto back = TrackerAliasClipboard::importText(TrackerAliasClipboard::exportText(two));
    QCOMPARE(std::get<QList<TrackerAlias>>(back), two);
  }

  // Each entry needs both keys, and both must be texts; their order and further keys do not
  // matter. One bad entry refuses the whole list, even when the entries before it are good, so an
  // import is never half done.
  void aliasImport_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");  // -1: refused, nothing added
    QTest::newRow("empty list") << "[]" << 0;
    QTest::newRow("two") << R"([{"tracker":"a","alias":"A"},{"alias":"B","tracker":"b"}])" << 2;
    QTest::newRow("other keys ignored") << R"([{"tracker":"a","alias":"A","x":[1]}])" << 1;
    // Blanks and line breaks around the JSON are accepted, and an alias of a single blank counts
    // as a text.
    QTest::newRow("spacing") << "\n [ {\"tracker\" : \"a\", \"alias\" : \" \"} ] \n" << 1;
    QTest::newRow("second lacks alias") << R"([{"tracker":"a","alias":"A"},{"tracker":"b"}])" << -1;
    QTest::newRow("object not in a list") << R"({"tracker":"a","alias":"A"})" << -1;
    QTest::newRow("not JSON") << "tracker=a" << -1;
    QTest::newRow("element not an object") << R"([{"tracker":"a","alias":"A"},"b"])" << -1;
    QTest::newRow("alias not text") << R"([{"tracker":"a","alias":1}])" << -1;
    QTest::newRow("tracker null") << R"([{"tracker":null,"alias":"A"}])" << -1;
    // The list itself is good, but what follows it makes the whole text invalid.
    QTest::newRow("trailing garbage") << R"([{"tracker":"a","alias":"A"}] x)" << -1;
  }
  void aliasImport() {
    QFETCH(QString, text);
    QFETCH(int, count);
    const auto read = TrackerAliasClipboard::importText(text);
    if (count < 0) {
      // The result holds either the list or an error. get_if gives null when it is the list, so a
      // text that was wrongly accepted fails at the next check and is not dereferenced.
      const auto* error = std::get_if<TrackerAliasClipboard::ImportError>(&read);
      QVERIFY(error);
      QVERIFY(!error->description.isEmpty());
    } else {
      // std::get throws if the result is an error, so a wrongly refused text cannot pass as an
      // empty list.
      QCOMPARE(std::get<QList<TrackerAlias>>(read).size(), count);
    }
  }
};

QTEST_GUILESS_MAIN(TestProfileRules)
#include "tst_profile_rules.moc"
