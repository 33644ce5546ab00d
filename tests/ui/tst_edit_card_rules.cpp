// What the editing cards compute, without a window: the whole-number reading of the number
// fields and their steppers, the tag editor's lists, the save paths of the location menu, the
// category rows, the two-press removal and the values the cards are closed with, as far as the
// batch actions receive them.
#include "data/taskctl.h"
#include "index/sheet_host.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "widget/card_results.h"
#include "widget/category_list_model.h"
#include "widget/save_paths.h"
#include "widget/tag_editor.h"
#include "widget/tag_lists.h"
#include "widget/two_press_guard.h"
#include "widget/whole_number.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

using Number = std::optional<qint64>;
// Lets an optional number be a test column. The empty optional stands for a text that is not a
// whole number in range.
Q_DECLARE_METATYPE(Number)

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// A task with nothing but its save path set, which is what the save path menu and the location
// card are tested with.
std::shared_ptr<TaskModel> taskIn(const QString& savePath) {
  auto task = std::make_shared<TaskModel>();
  task->fileModel.savePath = savePath;
  return task;
}

// The uuid is fixed, and the tests hand the same "nas-qb" to the editor and the category rows to
// select this server. Categories and tags live behind the tmp pointer, which a newly built
// NasModel already has to hold.
NasModel serverWith(const QList<Category>& categories, const QStringList& tags = {}) {
  NasModel nas;
  nas.uuid = QStringLiteral("nas-qb");
  nas.title = QStringLiteral("QB");
  nas.type = NasType::qb;
  nas.tmp->categories = categories;
  nas.tmp->tags = tags;
  return nas;
}

// Opens a sheet through the host and closes it at once with `value`, as the card would.
void answerNextSheet(const QVariant& value, QVariantMap* props = nullptr) {
  // Has to be called before the sheet is opened, since it only listens for the next request. The
  // connection handle is shared with the lambda because the lambda must be able to cut its own
  // connection, and the handle gets its value only after the lambda exists.
  auto* host = SheetHost::instance();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(host, &SheetHost::openRequested, host,
                                 [=](int id, const QString&, const QVariantMap& given) {
                                   // Disconnected before the sheet is finished, so that a sheet
                                   // opened in reaction to the value is not answered by this
                                   // handler too.
                                   QObject::disconnect(*connection);
                                   // Written when the sheet opens, not when this helper is called,
                                   // so the map has to live until then.
                                   if (props) *props = given;
                                   host->finish(id, value);
                                 });
}
}  // namespace

// Tests that need a state object build their own over the two stores below, while the sheet host
// is one instance for the whole program. An answer that is prepared but not used would therefore
// be given to a sheet of a later test.
class TestEditCardRules : public QObject {
  Q_OBJECT

  MemoryPreferences prefs_;
  // Like prefs_, handed by address to the state objects, which are locals of the tests and so end
  // before these members.
  MemoryCredentialStore creds_;

 private slots:
  void wholeNumberReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Number>("number");
    QTest::newRow("spaces around") << " 200 " << Number(200);
    QTest::newRow("tabs and line breaks") << "\t42\n" << Number(42);
    QTest::newRow("a fraction") << "1.5" << Number();
    // Zeros in front do not switch to octal, in which "010" would be 8.
    QTest::newRow("leading zero stays decimal") << "010" << Number(10);
    QTest::newRow("zero") << "0" << Number(0);
    QTest::newRow("empty") << "" << Number();
    QTest::newRow("blank") << "   " << Number();
    QTest::newRow("words") << "fast" << Number();
    // The whole trimmed text has to be a number; the digits in front are not taken on their own.
    QTest::newRow("digits then words") << "12kb" << Number();
    QTest::newRow("inner space") << "1 2" << Number();
    QTest::newRow("negative") << "-5" << Number(-5);
    QTest::newRow("plus sign") << "+7" << Number(7);
    QTest::newRow("sign alone") << "-" << Number();
    QTest::newRow("two signs") << "--5" << Number();
    // The prefix switches to base 16: 1 * 16 + 15 = 31. The sign stands before the prefix, so
    // "-0x10" below is -16.
    QTest::newRow("hexadecimal") << "0x1F" << Number(31);
    QTest::newRow("hexadecimal upper prefix") << "0X1f" << Number(31);
    QTest::newRow("negative hexadecimal") << "-0x10" << Number(-16);
    QTest::newRow("prefix without digits") << "0x" << Number();
    QTest::newRow("hexadecimal digit in decimal") << "1f" << Number();
    // These are the Arabic-Indic digits one and two. Qt counts them as digits in QChar::isDigit,
    // so a check built on that would let them in.
    QTest::newRow("other scripts' digits") << QStringLiteral("١٢") << Number();
    QTest::newRow("largest") << "9223372036854775807" << Number(kMax);
    QTest::newRow("one past the largest") << "9223372036854775808" << Number();
    // This value has no positive counterpart in qint64, so reading the digits into a qint64 first
    // and negating afterwards would overflow.
    QTest::newRow("smallest") << "-9223372036854775808" << Number(kMin);
    QTest::newRow("one below the smallest") << "-9223372036854775809" << Number();
    QTest::newRow("largest hexadecimal") << "0x7fffffffffffffff" << Number(kMax);
    // This is 2^63, one more than the largest value. It must be refused and not wrap round to the
    // smallest one.
    QTest::newRow("hexadecimal past the range") << "0x8000000000000000" << Number();
    QTest::newRow("far past the range") << "99999999999999999999999" << Number();
  }
  void wholeNumberReading() {
    QFETCH(QString, text);
    QFETCH(Number, number);
    QCOMPARE(WholeNumber::parse(text), number);
  }

  void steppers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<qint64>("result");
    // An empty field counts as 0 and the result is not allowed below 0, so 0 - 100 gives 0.
    QTest::newRow("down on empty") << "" << -100 << qint64(0);
    QTest::newRow("up on empty") << "" << 100 << qint64(100);
    QTest::newRow("up on 50") << "50" << 100 << qint64(150);
    QTest::newRow("down on 50") << "50" << -100 << qint64(0);
    QTest::newRow("down on 250") << "250" << -100 << qint64(150);
    QTest::newRow("words count as 0") << "fast" << 100 << qint64(100);
    QTest::newRow("a fraction counts as 0") << "1.5" << 100 << qint64(100);
    // The floor applies to the result and not to the number read: -5 + 100 is 95, not 100.
    QTest::newRow("up on minus 5") << "-5" << 100 << qint64(95);
    QTest::newRow("down on minus 5") << "-5" << -100 << qint64(0);
    QTest::newRow("no upper bound") << "1000000000000" << 100 << qint64(1000000000100);
    // The plain sum would overflow qint64, so the stepper has to stop at the largest value. The
    // next row is the same case at the other end, where the floor makes the result 0.
    QTest::newRow("up on the largest stays there") << "9223372036854775807" << 100 << kMax;
    QTest::newRow("down on the smallest") << "-9223372036854775808" << -100 << qint64(0);
  }
  void steppers() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QTEST(WholeNumber::step(text, step), "result");
  }

  void typedTags_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("typed");
    // The pieces are "x", "y", an empty one, "x" and "z" once trimmed. The empty one is dropped
    // and a repeat keeps its first place, which leaves x, y, z.
    QTest::newRow("spaces, empty pieces, repeats") << " x ,y,,x,z" << QStringList{"x", "y", "z"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("commas and blanks only") << " , ,," << QStringList{};
    QTest::newRow("case counts") << "a,A" << QStringList{"a", "A"};
    // Only the blanks around a piece are trimmed. One and two spaces inside make two different
    // tags, while the repeated "a b" falls away.
    QTest::newRow("inner spaces count") << "a b, a  b,a b" << QStringList{"a b", "a  b"};
    QTest::newRow("one tag") << "movies" << QStringList{"movies"};
  }
  void typedTags() {
    QFETCH(QString, text);
    QTEST(TagLists::typed(text), "typed");
  }

  // Each row: the task's tags, the server's known tags, then steps: "text:<field text>" or
  // "tap:<tag>"; the result list and the reminder after the last step.
  void tagEditor_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<bool>("removesAll");
    QTest::newRow("no input keeps the task's tags")
        << QStringList{"a", "b"} << QStringList{} << QStringList{"a", "b"} << false;
    // Typed tags come first and the selected ones follow: "b, a" typed and "a" selected give b, a,
    // a.
    QTest::newRow("typed and selected stand twice until a tap")
        << QStringList{"a"} << QStringList{"text:b, a"} << QStringList{"b", "a", "a"} << false;
    // The tap adds c to the selection and also removes the second a, so b, a, a, c becomes b, a,
    // c.
    QTest::newRow("a tap de-duplicates") << QStringList{"a"} << QStringList{"text:b, a", "tap:c"}
                                         << QStringList{"b", "a", "c"} << false;
    // The reminder needs a task that had tags and a result that is empty. The next row, with an
    // empty result but no tags to begin with, must not show it.
    QTest::newRow("deselecting every tag")
        << QStringList{"a", "b"} << QStringList{"tap:a", "tap:b"} << QStringList{} << true;
    QTest::newRow("no tags and nothing chosen")
        << QStringList{} << QStringList{} << QStringList{} << false;
    QTest::newRow("typed tags alone")
        << QStringList{} << QStringList{"text:x,y"} << QStringList{"x", "y"} << false;
    // The first tap takes a out and leaves b; the second appends a at the end instead of restoring
    // its old place.
    QTest::newRow("a second tap moves the tag behind the others")
        << QStringList{"a", "b"} << QStringList{"tap:a", "tap:a"} << QStringList{"b", "a"} << false;
    // Setting the text replaces what was typed before, so y goes when the field shrinks to "x".
    // The tags a and c were selected and not typed, so they stay.
    QTest::newRow("deleted typed tags leave the result")
        << QStringList{"a"} << QStringList{"text:x, y", "tap:c", "text:x"}
        << QStringList{"x", "a", "c"} << false;
    QTest::newRow("typing over removed tags hides the reminder")
        << QStringList{"a"} << QStringList{"tap:a", "text:n"} << QStringList{"n"} << false;
  }
  void tagEditor() {
    QFETCH(QStringList, tags);
    QFETCH(QStringList, steps);
    TaskCtlProvider ctl(TaskCtlServices{&prefs_, &creds_, {}, {}});
    ctl.nasList = {serverWith({}, {"c", "a", "d"})};
    TagEditor editor(&ctl, nullptr);
    editor.setNasUuid(QStringLiteral("nas-qb"));
    editor.setTags(tags);
    // The tags come in the order of the server, not sorted.
    QCOMPARE(editor.knownTags(), (QStringList{"c", "a", "d"}));
    for (const QString& step : steps) {
      // Takes all that follows the first colon, so "text:b, a" gives "b, a", and a value may
      // itself contain colons.
      const QString value = step.section(u':', 1);
      if (step.startsWith(u"text:")) editor.setText(value);
      if (step.startsWith(u"tap:")) editor.toggle(value);
    }
    QTEST(editor.result(), "result");
    QTEST(editor.removesAll(), "removesAll");
  }

  void tagEditorChecksOnlySelectedTags() {
    TaskCtlProvider ctl(TaskCtlServices{&prefs_, &creds_, {}, {}});
    ctl.nasList = {serverWith({}, {"a", "b"})};
    TagEditor editor(&ctl, nullptr);
    editor.setNasUuid(QStringLiteral("nas-qb"));
    editor.setTags({"a"});
    editor.setText(QStringLiteral("b"));
    QVERIFY(editor.isSelected(QStringLiteral("a")));
    QVERIFY(!editor.isSelected(QStringLiteral("b")));  // typed, not picked

    // A uuid that no listed server has leads to an empty list of known tags.
    TagEditor unknownServer(&ctl, nullptr);
    unknownServer.setNasUuid(QStringLiteral("gone"));
    QVERIFY(unknownServer.knownTags().isEmpty());
  }

  void distinctSavePaths_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("menu");
    // Each folder appears once, at the place of its first task: /B leads because the first task is
    // there, although /A comes earlier by name.
    QTest::newRow("ten tasks in two folders, the first in B")
        << QStringList{"/B", "/A", "/A", "/B", "/A", "/B", "/B", "/A", "/A", "/B"}
        << QStringList{"/B", "/A"};
    QTest::newRow("first occurrence order")
        << QStringList{"/c", "/a", "/c", "/b", "/a"} << QStringList{"/c", "/a", "/b"};
    // Paths are compared as they stand, without evening out a slash at the end or upper and lower
    // case.
    QTest::newRow("exact comparison")
        << QStringList{"/a", "/a/", "/A"} << QStringList{"/a", "/a/", "/A"};
    QTest::newRow("no tasks") << QStringList{} << QStringList{};
  }
  void distinctSavePaths() {
    QFETCH(QStringList, paths);
    QList<TaskPtr> tasks;
    for (const QString& p : paths) tasks.append(taskIn(p));
    // The leading colons are needed: inside this class the bare name means the test slot itself,
    // which takes no tasks.
    QTEST(::distinctSavePaths(tasks), "menu");
  }

  void resultMaps_data() {
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QVariantMap>("expected");
    // A variant that holds a null pointer, which is not the same as an invalid QVariant. The type
    // check in resultMaps() tells the two apart.
    const QVariant null = QVariant::fromValue(nullptr);
    QTest::newRow("location") << CardResults::location("/data/new", false, true)
                              << QVariantMap{
                                     {"path", "/data/new"}, {"move", false}, {"recheck", true}};
    QTest::newRow("location unchanged, empty")
        << CardResults::location("", true, false)
        << QVariantMap{{"path", ""}, {"move", true}, {"recheck", false}};
    // The texts go through the same reading as the number fields, so " 200 " becomes 200 and "010"
    // becomes 10, both as qint64.
    QTest::newRow("speed limits") << CardResults::speedLimit(" 200 ", "010")
                                  << QVariantMap{{"dlLimit", qint64(200)}, {"upLimit", qint64(10)}};
    QTest::newRow("speed limits not numbers")
        << CardResults::speedLimit("", "1.5") << QVariantMap{{"dlLimit", null}, {"upLimit", null}};
    QTest::newRow("a negative limit passes through")
        << CardResults::speedLimit("-5", "0")
        << QVariantMap{{"dlLimit", qint64(-5)}, {"upLimit", qint64(0)}};
    // The text is passed on unchanged, with its line breaks and the one at the end; it is not
    // split into lines here.
    QTest::newRow("trackers added")
        << CardResults::addTrackers("http://a/announce\nhttp://b/announce\n")
        << QVariantMap{{"addTrackers", "http://a/announce\nhttp://b/announce\n"}};
    QTest::newRow("tracker edited")
        << CardResults::editedTracker("") << QVariantMap{{"editedTracker", ""}};
    QTest::newRow("tracker removed")
        << CardResults::removeTracker() << QVariantMap{{"remove", true}};
  }
  void resultMaps() {
    QFETCH(QVariantMap, map);
    QFETCH(QVariantMap, expected);
    // Comparing the key lists first also catches a key too many, which the loop over the expected
    // entries would not notice.
    QCOMPARE(map.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      const QVariant got = map.value(it.key());
      // Types are compared separately because QVariant treats equal numbers of different types as
      // equal: an int 200 would pass for a qint64 200.
      QVERIFY2(got.metaType() == it->metaType(), qPrintable(it.key()));
      QCOMPARE(got, *it);
    }
  }

  // What the batch actions receive from the sheets' values.
  void speedLimitValuesReachTheBatchExactly_data() {
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::addColumn<Number>("dl");
    QTest::addColumn<Number>("up");
    QTest::newRow("both empty") << ""
                                << "" << Number() << Number();
    QTest::newRow("one field") << "100"
                               << "" << Number(100) << Number();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; it would come back as
    // 9007199254740992. The row fails if the value passes through a double on its way.
    QTest::newRow("beyond a script number's precision")
        << "9007199254740993"
        << "9223372036854775807" << Number(9007199254740993LL) << Number(kMax);
  }
  void speedLimitValuesReachTheBatchExactly() {
    QFETCH(QString, download);
    QFETCH(QString, upload);
    // The outer optional tells whether the callback ran at all, the inner one whether the card was
    // closed with a choice.
    std::optional<std::optional<SpeedLimitChoice>> got;
    answerNextSheet(CardResults::speedLimit(download, upload));
    SheetHost::instance()->speedLimitCard([&](std::optional<SpeedLimitChoice> v) { got = v; });
    // No event loop runs in between, so the sheet has to be opened, answered and reported before
    // speedLimitCard returns. The check also has to come before the values are dereferenced below.
    QVERIFY(got && *got);
    QTEST((*got)->dlLimit, "dl");
    QTEST((*got)->upLimit, "up");
  }

  void locationAndCategoryValuesReachTheBatch() {
    auto task = taskIn(QStringLiteral("/downloads/B"));
    QVariantMap props;
    std::optional<LocationChoice> location;
    // The values differ from the task's own path, so the location that arrives must be the one
    // from the card. The props show the other direction, what the card was opened with.
    answerNextSheet(CardResults::location("/downloads/C", false, true), &props);
    SheetHost::instance()->changeLocationCard(
        task, std::nullopt, [&](std::optional<LocationChoice> v) { location = v; });
    QCOMPARE(props.value("savePath").toString(), QStringLiteral("/downloads/B"));
    QVERIFY(location);
    QCOMPARE(location->path, QStringLiteral("/downloads/C"));
    QCOMPARE(location->move, false);
    QCOMPARE(location->recheck, true);

    // An invalid value closes the card without a choice. The props are replaced as a whole, so the
    // "/downloads/B" of the first sheet cannot linger and the empty path really comes from the
    // missing task.
    answerNextSheet(QVariant(), &props);
    SheetHost::instance()->changeLocationCard(nullptr, std::nullopt,
                                              [&](std::optional<LocationChoice>) {});
    QCOMPARE(props.value("savePath").toString(), QString());

    std::optional<QString> category;
    answerNextSheet(QStringLiteral("movies"), &props);
    SheetHost::instance()->changeCatetgoryCard(serverWith({}), QString(),
                                               [&](std::optional<QString> v) { category = v; });
    QCOMPARE(props.value("nasUuid").toString(), QStringLiteral("nas-qb"));
    QCOMPARE(props.value("current").toString(), QString());
    QCOMPARE(category, std::optional<QString>(QStringLiteral("movies")));
  }

  void categoryRowsFollowTheServerInPlace() {
    TaskCtlProvider ctl(TaskCtlServices{&prefs_, &creds_, {}, {}});
    ctl.nasList = {serverWith({{"A", "/a"}, {"B", ""}, {"C", "/c"}})};
    CategoryListModel rows(&ctl, nullptr);
    // Without a server uuid there are no rows, although the state object already has a server with
    // three categories.
    QCOMPARE(rows.count(), 0);
    rows.setNasUuid(QStringLiteral("nas-qb"));
    rows.setCurrent(QStringLiteral("B"));
    const auto at = [&](int row, CategoryListModel::Role role) {
      return rows.data(rows.index(row), role);
    };
    QCOMPARE(rows.count(), 3);
    QCOMPARE(at(0, CategoryListModel::NameRole).toString(), QStringLiteral("A"));
    QCOMPARE(at(1, CategoryListModel::SavePathRole).toString(), QString());
    QCOMPARE(at(0, CategoryListModel::IsCurrentRole).toBool(), false);
    QCOMPARE(at(1, CategoryListModel::IsCurrentRole).toBool(), true);

    // The spies are created after the first filling, so they count nothing but the updates that
    // follow.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    // Row 1 gets a new name and row 3 is new, while A and C stay equal. That must give one
    // dataChanged, for row 1, and one insertion, so the unchanged rows are not reported.
    ctl.nasList[0].tmp->categories = {{"A", "/a"}, {"B2", ""}, {"C", "/c"}, {"D", "/d"}};
    // Assigning the categories notifies nobody; it is this signal that makes the rows follow.
    emit ctl.changed();
    QCOMPARE(rows.count(), 4);
    QCOMPARE(at(1, CategoryListModel::NameRole).toString(), QStringLiteral("B2"));
    QCOMPARE(at(3, CategoryListModel::NameRole).toString(), QStringLiteral("D"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(inserted.size(), 1);

    // Three rows go at once and are reported as one removal. No reset is allowed on the way, as a
    // view would then lose its place and rebuild its rows.
    ctl.nasList[0].tmp->categories = {{"A", "/a"}};
    emit ctl.changed();
    QCOMPARE(rows.count(), 1);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(reset.size(), 0);

    // An empty current category marks nothing, unless a category has an empty name.
    rows.setCurrent(QString());
    QCOMPARE(at(0, CategoryListModel::IsCurrentRole).toBool(), false);
    // Now the name itself is empty and equals the empty current category, so the row is marked.
    // The category "A" before it was not.
    ctl.nasList[0].tmp->categories = {{"", "/unnamed"}};
    emit ctl.changed();
    QCOMPARE(at(0, CategoryListModel::IsCurrentRole).toBool(), true);

    rows.setNasUuid(QStringLiteral("unknown"));
    QCOMPARE(rows.count(), 0);
  }

  void secondPressActsOnlyWhileArmed() {
    TwoPressGuard guard;
    QCOMPARE(guard.armedMs(), 5000);
    // Shortened after the default has been checked, so that the waits below take milliseconds
    // instead of five seconds.
    guard.setArmedMs(80);
    QSignalSpy armed(&guard, &TwoPressGuard::armedChanged);
    // The first press arms the guard and returns false; the second returns true because it comes
    // within the 80 ms.
    QVERIFY(!guard.press());
    QVERIFY(guard.armed());
    QVERIFY(guard.press());
    QTRY_VERIFY(!guard.armed());
    // One change for arming and one for disarming: the confirming press in between adds no signal
    // of its own.
    QCOMPARE(armed.size(), 2);
    // Armed afresh, for the whole while again.
    QVERIFY(!guard.press());
    // Half of the 80 ms, so the guard must still be armed. Time left over from the first round
    // must not cut this one short.
    QTest::qWait(40);
    QVERIFY(guard.armed());
    QTRY_VERIFY(!guard.armed());
    // Once the time has run out, a press counts as a first one again and does not act.
    QVERIFY(!guard.press());
  }
};

QTEST_GUILESS_MAIN(TestEditCardRules)
#include "tst_edit_card_rules.moc"
