// The editing cards in the real window, clicked and typed into as a user would: each is opened
// the way its opener does, filled in, and closed; the test checks the value it was closed with.
#include "data/taskctl.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "main_window_loader.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>

// Drives the speed limit, category, location, title, tags and tracker cards of one loaded main
// window with simulated clicks and keys. initTestCase() loads the window once and the tests share
// it, as well as the server and task lists in StateContainer, so a test fills the lists it depends
// on before it opens a card. SheetHost opens the card and hands its closing value to a callback,
// whose result the test checks, mostly against a row of its _data() function. A test that runs
// through waits for its card to be gone, since cards and controls are found by object name.
Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {
// The uuid and title derive from the type alone, so two servers of the same type would share a
// uuid. Tests that look a server up by uuid must not put two of one type in the list.
NasModel server(NasType type, const QList<Category>& categories = {},
                const QStringList& tags = {}) {
  NasModel nas;
  nas.uuid = QStringLiteral("cards-%1").arg(int(type));
  nas.title = QStringLiteral("NAS%1").arg(int(type));
  nas.type = type;
  nas.enabled = false;  // no worker: nothing leaves the test
  nas.tmp->categories = categories;
  nas.tmp->tags = tags;
  return nas;
}

// The tasks differ only in their folder, which is what the location card and its menu are checked
// on.
std::shared_ptr<TaskModel> taskIn(const QString& savePath) {
  auto task = std::make_shared<TaskModel>();
  task->title = QStringLiteral("ubuntu-24.04.iso");
  task->fileModel.savePath = savePath;
  return task;
}

// How a sheet opened by name was closed: not yet, with nothing, or with a value.
struct Closed {
  bool done = false;
  std::optional<QVariant> value;
};
}  // namespace

class TestEditCards : public QObject {
  Q_OBJECT

  WindowServices services_;
  // Declared after services_, which it is loaded with, so that members destroyed in reverse order
  // take the engine down first.
  std::unique_ptr<QQmlApplicationEngine> engine_;
  // Owned by the engine; it dangles once cleanupTestCase() has reset engine_.
  QQuickWindow* window_ = nullptr;

  TaskCtlProvider& ctl() { return *StateContainer::instance(); }
  // Null both when the item does not exist and when it is not visible, so a test can use a null
  // result to prove that something is hidden.
  QQuickItem* shown(const QString& name) { return findVisibleItem(window_->contentItem(), name); }
  // Searches the window's object tree regardless of visibility, so it also finds a sheet that is
  // still rising or closing. Use sheetOpened() to learn whether the sheet can be clicked, and
  // popup() to learn whether it still exists.
  QObject* popup(const QString& name) { return window_->findChild<QObject*>(name); }
  bool sheetOpened(const QString& name) {
    QObject* sheet = popup(name);
    return sheet && sheet->property("opened").toBool();
  }
  // A failed check here returns from click() only and the calling test runs on, with the failure
  // already recorded under the missing item's name.
  void click(const QString& name) {
    QTest::qWait(20);  // lets the window lay out what changed
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable(name));
    clickItem(window_, target);
  }
  void keys(const QString& text) {
    // Sends one key per character through Latin-1, so texts must stay within it. Line breaks are
    // not meant to pass here; the tracker test presses Return for them itself.
    for (QChar c : text) QTest::keyClick(window_, c.toLatin1());
  }
  /// Clicks into the field and types `text` at its end.
  void type(const QString& field, const QString& text) {
    click(field);
    QQuickItem* input = shown(field);
    QVERIFY2(input && input->hasActiveFocus(), qPrintable(field));
    // The click puts the cursor wherever it hit the text, so End is needed to make the typed text
    // an addition: "/new" after "/downloads/B" gives "/downloads/B/new".
    QTest::keyClick(window_, Qt::Key_End);
    keys(text);
  }
  // A missing item yields a marker with its name, so a comparison with an empty expected text
  // fails instead of passing by accident.
  QString textOf(const QString& name) {
    QQuickItem* item = shown(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  /// Opens the sheet `name` with `props` as a screen would, and waits until it has risen.
  std::shared_ptr<Closed> open(const QString& sheet, const QString& objectName,
                               const QVariantMap& props) {
    // The result is shared with the callback, so it stays valid even if a failed check ends the
    // test while the sheet is still open and the callback runs later.
    auto closed = std::make_shared<Closed>();
    SheetHost::instance()->open(sheet, props, [closed](std::optional<QVariant> v) {
      closed->done = true;
      closed->value = v;
    });
    // QVERIFY returns without a value and so cannot be used in a function that returns one. A
    // sheet that fails to open is only warned about here, and the checks that follow in the test
    // fail.
    if (!QTest::qWaitFor([&] { return sheetOpened(objectName); })) qWarning() << "not opened";
    return closed;
  }
  // Waits until the sheet object is destroyed, not merely closed. Otherwise the next row's popup()
  // could find the old sheet under the same name.
  void waitGone(const QString& objectName) { QTRY_VERIFY(!popup(objectName)); }

 private slots:
  void initTestCase() {
    engine_ = loadMainWindow(services_);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }

  // The rows fix the arrow arithmetic: a step is 100, an empty or unreadable field counts as 0,
  // and stepping down from 50 stops at 0. Up works from the typed number even below zero, so -5
  // becomes 95. On confirming, surrounding spaces are ignored, while a fraction gives no limit at
  // all, just as an empty field does.
  void speedLimitCard_data() {
    QTest::addColumn<QString>("download");    // typed into the download field
    QTest::addColumn<QStringList>("arrows");  // pressed in order: download/upload + Up/Down
    QTest::addColumn<QString>("downloadShown");
    QTest::addColumn<QString>("uploadShown");
    QTest::addColumn<QVariant>("dlLimit");  // invalid: none
    QTest::addColumn<QVariant>("upLimit");
    QTest::newRow("both empty") << "" << QStringList{} << ""
                                << "" << QVariant() << QVariant();
    QTest::newRow("typed with spaces") << " 200 " << QStringList{} << " 200 "
                                       << "" << QVariant(qint64(200)) << QVariant();
    QTest::newRow("arrows on empty fields")
        << "" << QStringList{"downloadDown", "uploadUp"} << "0"
        << "100" << QVariant(qint64(0)) << QVariant(qint64(100));
    QTest::newRow("up on 50, then up twice on the other")
        << "50" << QStringList{"downloadUp", "uploadUp", "uploadUp"} << "150"
        << "200" << QVariant(qint64(150)) << QVariant(qint64(200));
    QTest::newRow("down on 50") << "50" << QStringList{"downloadDown"} << "0"
                                << "" << QVariant(qint64(0)) << QVariant();
    QTest::newRow("a fraction") << "1.5" << QStringList{} << "1.5"
                                << "" << QVariant() << QVariant();
    QTest::newRow("words, then up") << "fast" << QStringList{"downloadUp"} << "100"
                                    << "" << QVariant(qint64(100)) << QVariant();
    QTest::newRow("negative passes through") << "-5" << QStringList{} << "-5"
                                             << "" << QVariant(qint64(-5)) << QVariant();
    QTest::newRow("up on minus 5") << "-5" << QStringList{"downloadUp"} << "95"
                                   << "" << QVariant(qint64(95)) << QVariant();
  }
  void speedLimitCard() {
    QFETCH(QString, download);
    QFETCH(QStringList, arrows);
    // The outer optional tells whether the callback ran, the inner one whether the card was
    // confirmed or cancelled. The same nesting serves the category and location tests below.
    std::optional<std::optional<SpeedLimitChoice>> result;
    SheetHost::instance()->speedLimitCard([&](std::optional<SpeedLimitChoice> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("speedLimitCard")));
    QCOMPARE(textOf("downloadInput"), QString());
    QCOMPARE(textOf("uploadInput"), QString());
    if (!download.isEmpty()) type(QStringLiteral("downloadInput"), download);
    // Read after the typing, so that only the arrows count: each press must give exactly one
    // haptic tick, including one that leaves the field at 0.
    const int ticks = services_.haptics.ticks;
    for (const QString& arrow : arrows) click(arrow);
    QCOMPARE(services_.haptics.ticks, ticks + int(arrows.size()));
    QTEST(textOf("downloadInput"), "downloadShown");
    QTEST(textOf("uploadInput"), "uploadShown");
    click(QStringLiteral("speedLimitConfirm"));
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->has_value());
    QFETCH(QVariant, dlLimit);
    QFETCH(QVariant, upLimit);
    // An invalid variant in the row stands for "no limit", which must stay distinct from a limit
    // of 0. Presence is therefore compared first, and the number is read only where one is
    // expected.
    QCOMPARE((*result)->dlLimit.has_value(), dlLimit.isValid());
    if (dlLimit.isValid()) QCOMPARE(*(*result)->dlLimit, dlLimit.toLongLong());
    QCOMPARE((*result)->upLimit.has_value(), upLimit.isValid());
    if (upLimit.isValid()) QCOMPARE(*(*result)->upLimit, upLimit.toLongLong());
    waitGone(QStringLiteral("speedLimitCard"));
  }

  // Text already typed must not leak out: with 100 in the field, cancelling still closes the card
  // with no choice.
  void speedLimitCardCancels() {
    std::optional<std::optional<SpeedLimitChoice>> result;
    SheetHost::instance()->speedLimitCard([&](std::optional<SpeedLimitChoice> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("speedLimitCard")));
    type(QStringLiteral("downloadInput"), QStringLiteral("100"));
    click(QStringLiteral("sheetCancel"));
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
    waitGone(QStringLiteral("speedLimitCard"));
  }

  void categoryCardListsFromTheBottomUp() {
    // B has an empty save path and is also the current category, so one row serves both the mark
    // check and the height check below.
    const NasModel nas = server(NasType::qb, {{"A", "/data/a"}, {"B", ""}, {"C", "/data/c"}});
    ctl().nasList = {nas};
    std::optional<std::optional<QString>> result;
    SheetHost::instance()->changeCatetgoryCard(nas, QStringLiteral("B"),
                                               [&](std::optional<QString> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("changeCategoryCard")));
    QVERIFY(!shown(QStringLiteral("categoryEmpty")));
    QQuickItem* a = shown(QStringLiteral("categoryRow_A"));
    QQuickItem* b = shown(QStringLiteral("categoryRow_B"));
    QQuickItem* c = shown(QStringLiteral("categoryRow_C"));
    QVERIFY(a && b && c);
    // Positions are taken in scene coordinates because the rows and the cancel button need not
    // share a parent; a smaller y is higher up. The list order A, B, C must appear as C, B, A from
    // top to bottom.
    const auto top = [](QQuickItem* i) { return i->mapToScene(QPointF(0, 0)).y(); };
    QVERIFY(top(c) < top(b));
    QVERIFY(top(b) < top(a));
    // A sits right above the hint row, and the sheet takes the window's height.
    QQuickItem* cancel = shown(QStringLiteral("categoryCancel"));
    QVERIFY(top(a) < top(cancel));
    // Measures the gap from A's lower edge to the cancel button: under 40 means the short list
    // rests at the bottom instead of hanging from the top of the tall sheet.
    QVERIFY(top(cancel) - (top(a) + a->height()) < 40);
    QObject* sheet = popup(QStringLiteral("changeCategoryCard"));
    QCOMPARE(sheet->property("height").toReal(), sheet->property("maxHeight").toReal());
    // Only the current category's mark stands out; an empty save path gives one line.
    const auto mark = [&](QQuickItem* row) {
      // Searches inside one row, because the marks of all rows carry the same object name.
      return findItem(row, QStringLiteral("categoryMark"));
    };
    QCOMPARE(mark(b)->opacity(), 1.0);
    QVERIFY(mark(a)->opacity() < 1.0);
    QVERIFY(b->height() < a->height());

    // A category that arrives while the sheet is open shows at once.
    ctl().nasList[0].tmp->categories.append(Category{"D", "/data/d"});
    emit ctl().changed();
    QTRY_VERIFY(shown(QStringLiteral("categoryRow_D")));

    // Picking the category that is already current still closes with its name, so the caller can
    // tell it from a cancel.
    click(QStringLiteral("categoryRow_B"));
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, std::optional<QString>(QStringLiteral("B")));
    waitGone(QStringLiteral("changeCategoryCard"));
  }

  // The two rows cover both reasons for an empty list and, with them, both cancel buttons. Either
  // button must close the card with no value.
  void categoryCardWithoutCategories_data() {
    QTest::addColumn<bool>("withServer");
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("no server, header cancel") << false << "sheetCancel";
    QTest::newRow("server without categories, bottom cancel") << true << "categoryCancel";
  }
  void categoryCardWithoutCategories() {
    QFETCH(bool, withServer);
    QFETCH(QString, closeWith);
    const NasModel nas = server(NasType::tr);
    // The list holds a server in both rows; what differs is whether one is passed to the card.
    // Without one, the card must show the empty state although a server exists.
    ctl().nasList = {nas};
    std::optional<std::optional<QString>> result;
    SheetHost::instance()->changeCatetgoryCard(withServer ? std::optional(nas) : std::nullopt,
                                               QString(),
                                               [&](std::optional<QString> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("changeCategoryCard")));
    QVERIFY(shown(QStringLiteral("categoryEmpty")));
    QCOMPARE(textOf("categoryEmptyText"), S::current().categoryEmptyReminder());
    QVERIFY(!shown(QStringLiteral("categoryList")));
    QCOMPARE(textOf("categoryCancel"), QStringLiteral("CANCEL"));
    click(closeWith);
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
    waitGone(QStringLiteral("changeCategoryCard"));
  }

  // Confirming without a change is a valid choice: batch use returns an empty path with move on.
  // For aria2 the move switch is shown off and disabled, yet the result still says move true and
  // recheck false, so the value returned is not simply what the switch shows.
  void locationCard_data() {
    QTest::addColumn<bool>("withTask");
    QTest::addColumn<int>("nasType");        // -1: no server (batch use)
    QTest::addColumn<QStringList>("steps");  // "type:<text>", "menu:<index>", or a switch to click
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("recheck");
    QTest::newRow("batch use, at once") << false << -1 << QStringList{} << "" << true << false;
    QTest::newRow("a task, no change")
        << true << int(NasType::tr) << QStringList{} << "/downloads/B" << true << false;
    QTest::newRow("move off, recheck on")
        << true << int(NasType::qb) << QStringList{"moveSwitch", "recheckSwitch"} << "/downloads/B"
        << false << true;
    QTest::newRow("aria2: the switches do nothing")
        << true << int(NasType::aria2) << QStringList{"moveSwitch", "recheckSwitch"}
        << "/downloads/B" << true << false;
    QTest::newRow("typed at the end") << true << int(NasType::tr) << QStringList{"type:/new"}
                                      << "/downloads/B/new" << true << false;
    QTest::newRow("a menu entry replaces the text")
        << true << int(NasType::tr) << QStringList{"type:/new", "menu:1"} << "/downloads/A" << true
        << false;
  }
  void locationCard() {
    QFETCH(bool, withTask);
    QFETCH(int, nasType);
    QFETCH(QStringList, steps);
    // Ten tasks in two folders, the first in B: the menu offers B, then A.
    ctl().allTasks.clear();
    for (int i = 0; i < 10; ++i)
      ctl().allTasks.append(taskIn(i % 3 == 0 ? "/downloads/B" : "/downloads/A"));
    std::optional<NasModel> nas;
    // A type of -1 leaves the server empty, and the switches are then expected to be enabled as
    // for a server other than aria2.
    if (nasType >= 0) nas = server(NasType(nasType));
    std::optional<std::optional<LocationChoice>> result;
    SheetHost::instance()->changeLocationCard(
        withTask ? taskIn(QStringLiteral("/downloads/B")) : nullptr, nas,
        [&](std::optional<LocationChoice> v) { result = v; });
    QTRY_VERIFY(sheetOpened(QStringLiteral("changeLocationCard")));
    QCOMPARE(textOf("oldLocation"), withTask ? QStringLiteral("/downloads/B") : "EMPTY");
    QCOMPARE(textOf("newLocationField"), withTask ? QStringLiteral("/downloads/B") : QString());
    const bool aria2 = nasType == int(NasType::aria2);
    QCOMPARE(shown(QStringLiteral("moveSwitch"))->isEnabled(), !aria2);
    QCOMPARE(shown(QStringLiteral("recheckSwitch"))->isEnabled(), !aria2);
    QCOMPARE(shown(QStringLiteral("moveSwitch"))->property("checked").toBool(), !aria2);
    for (const QString& step : steps) {
      // Both prefixes are five characters long, hence mid(5) in either branch: "type:/new" types
      // "/new" and "menu:1" clicks savePath_1.
      if (step.startsWith(u"type:")) {
        type(QStringLiteral("newLocationField"), step.mid(5));
      } else if (step.startsWith(u"menu:")) {
        click(QStringLiteral("savePathMenuButton"));
        // The menu is a sheet of its own above the card, so the step waits for it to open before
        // reading its entries and for it to close before the next click goes to the card.
        QTRY_VERIFY(sheetOpened(QStringLiteral("savePathMenu")));
        QCOMPARE(textOf("savePath_0"), QStringLiteral("/downloads/B"));
        QCOMPARE(textOf("savePath_1"), QStringLiteral("/downloads/A"));
        QVERIFY(!shown(QStringLiteral("savePath_2")));
        QCOMPARE(shown(QStringLiteral("savePath_0"))->height(), 48.0);
        click("savePath_" + step.mid(5));
        QTRY_VERIFY(!sheetOpened(QStringLiteral("savePathMenu")));
      } else {
        click(step);
      }
    }
    QCOMPARE(textOf("changeLocationButton"), S::current().changeLocation().toUpper());
    click(QStringLiteral("changeLocationButton"));
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->has_value());
    QTEST((*result)->path, "path");
    QTEST((*result)->move, "move");
    QTEST((*result)->recheck, "recheck");
    waitGone(QStringLiteral("changeLocationCard"));
    // The task list outlives this test, so it is emptied for the tests that follow. A failed check
    // returns before this point, which is why the test also clears the list at its start.
    ctl().allTasks.clear();
  }

  // A field changed by other means than typing keeps the card on a click beside it as typing
  // does (the walk of every sheet types); a card that nothing changed still closes.
  void aClickOutsideKeepsAFieldChangedWithoutTyping_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps");  // "menu:<index>" or a control to click
    QTest::addColumn<bool>("kept");
    QTest::newRow("untouched") << "ChangeLocationCard"
                               << "changeLocationCard" << QStringList{} << false;
    QTest::newRow("a switch flipped")
        << "ChangeLocationCard"
        << "changeLocationCard" << QStringList{"recheckSwitch"} << true;
    QTest::newRow("a folder picked from the menu")
        << "ChangeLocationCard"
        << "changeLocationCard" << QStringList{"menu:1"} << true;
    QTest::newRow("an arrow beside the field")
        << "SpeedLimitCard"
        << "speedLimitCard" << QStringList{"uploadUp"} << true;
  }
  void aClickOutsideKeepsAFieldChangedWithoutTyping() {
    QFETCH(QString, sheet);
    QFETCH(QString, name);
    QFETCH(QStringList, steps);
    QFETCH(bool, kept);
    ctl().allTasks = {taskIn(QStringLiteral("/downloads/B")),
                      taskIn(QStringLiteral("/downloads/A"))};
    auto closed = open(sheet, name, {{QStringLiteral("savePath"), QStringLiteral("/downloads/B")}});
    for (const QString& step : steps) {
      if (step.startsWith(u"menu:")) {
        click(QStringLiteral("savePathMenuButton"));
        QTRY_VERIFY(sheetOpened(QStringLiteral("savePathMenu")));
        click("savePath_" + step.mid(5));
        QTRY_VERIFY(!sheetOpened(QStringLiteral("savePathMenu")));
      } else {
        click(step);
      }
    }
    // Clicks in the middle of the window, 4 pixels below its top edge, to land beside the sheet.
    QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(window_->width() / 2, 4));
    // A card that is kept gives no event to wait for, so a fixed pause gives a wrongly closing
    // card time to show itself.
    QTest::qWait(300);
    QCOMPARE(sheetOpened(name), kept);
    QCOMPARE(closed->done, !kept);
    // Escape closes a kept card and drops its changes, so no value arrives. In the untouched row
    // the card has closed already, and the checks below merely confirm that it closed with
    // nothing.
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(closed->done);
    QVERIFY(!closed->value);
    waitGone(name);
    ctl().allTasks.clear();
  }

  // Clearing the field and confirming returns an empty string as a value. The card does not fall
  // back to the old title or treat this as a cancel.
  void titleCard_data() {
    QTest::addColumn<QStringList>("steps");  // "clear" or "type:<text>"
    QTest::addColumn<QString>("value");
    QTest::newRow("no change") << QStringList{} << "ubuntu-24.04.iso";
    QTest::newRow("cleared") << QStringList{"clear"} << "";
    QTest::newRow("cleared and typed") << QStringList{"clear", "type:debian 12"} << "debian 12";
    QTest::newRow("typed at the end") << QStringList{"type:.bak"} << "ubuntu-24.04.iso.bak";
  }
  void titleCard() {
    QFETCH(QStringList, steps);
    auto closed = open(QStringLiteral("ChangeTitleCard"), QStringLiteral("changeTitleCard"),
                       {{QStringLiteral("title"), QStringLiteral("ubuntu-24.04.iso")}});
    QCOMPARE(textOf("currentTitle"), QStringLiteral("ubuntu-24.04.iso"));
    for (const QString& step : steps) {
      if (step == u"clear") click(QStringLiteral("titleClear"));
      if (step.startsWith(u"type:")) type(QStringLiteral("titleField"), step.mid(5));
    }
    click(QStringLiteral("editNameButton"));
    QTRY_VERIFY(closed->done);
    // Checked before the text because an empty title is expected in one row, and only the presence
    // of a value tells it from a cancel.
    QVERIFY(closed->value);
    QTEST(closed->value->toString(), "value");
    waitGone(QStringLiteral("changeTitleCard"));
  }

  // Typed text is split at commas, trimmed, and stripped of empty parts and repeats: " x ,y,,x,z"
  // gives x, y, z. It replaces the task's tags instead of adding to them: with a set, "b, a" gives
  // b, a, and tapping c then appends c. The reminder is expected only where existing tags were all
  // taken away, not where there were none to begin with.
  void tagsCard_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("steps");  // "type:<text>" or "tap:<known tag>"
    QTest::addColumn<QStringList>("shownAfterTyping");
    QTest::addColumn<QStringList>("value");
    QTest::addColumn<bool>("reminder");
    QTest::newRow("no input") << QStringList{"a", "b"} << QStringList{} << QStringList{"a", "b"}
                              << QStringList{"a", "b"} << false;
    QTest::newRow("typed, then a tap")
        << QStringList{"a"} << QStringList{"type:b, a", "tap:c"} << QStringList{"b", "a"}
        << QStringList{"b", "a", "c"} << false;
    QTest::newRow("every tag deselected") << QStringList{"a", "b"} << QStringList{"tap:a", "tap:b"}
                                          << QStringList{} << QStringList{} << true;
    QTest::newRow("no tags, nothing chosen")
        << QStringList{} << QStringList{} << QStringList{} << QStringList{} << false;
    QTest::newRow("typed with spaces and repeats")
        << QStringList{} << QStringList{"type: x ,y,,x,z"} << QStringList{"x", "y", "z"}
        << QStringList{"x", "y", "z"} << false;
  }
  void tagsCard() {
    QFETCH(QStringList, tags);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shownAfterTyping);
    // Must be set before the card opens, because the card is given only the uuid and the offered
    // tags a, b and c belong to this server.
    ctl().nasList = {server(NasType::qb, {}, {"a", "b", "c"})};
    auto closed =
        open(QStringLiteral("EditTagsCard"), QStringLiteral("editTagsCard"),
             {{QStringLiteral("nasUuid"), ctl().nasList[0].uuid}, {QStringLiteral("tags"), tags}});
    // The task's own tags are checked among the offered ones.
    for (const QString known : {"a", "b", "c"}) {
      QQuickItem* chip = shown(QStringLiteral("knownTag_") + known);
      QVERIFY2(chip, qPrintable(known));
      QCOMPARE(chip->property("icon").toString(), tags.contains(known) ? "check" : "");
    }
    for (const QString& step : steps) {
      if (step.startsWith(u"type:")) {
        type(QStringLiteral("tagField"), step.mid(5));
        // Checked straight after the typing, before a later tap changes the result again.
        for (const QString& tag : shownAfterTyping)
          QVERIFY2(shown("resultTag_" + tag), qPrintable(tag));
      }
      if (step.startsWith(u"tap:")) click("knownTag_" + step.mid(4));
    }
    QTEST(bool(shown(QStringLiteral("removeAllTagsReminder"))), "reminder");
    click(QStringLiteral("confirmTagsButton"));
    QTRY_VERIFY(closed->done);
    QVERIFY(closed->value);
    QTEST(closed->value->toStringList(), "value");
    waitGone(QStringLiteral("editTagsCard"));
  }

  // The key of the returned map tells the caller which mode the card was in. Adding keeps the line
  // breaks and accepts an empty field; editing keeps one line, so the Return at the end of
  // "?k=1\n" adds nothing and the pasted "?k=1\r\n&x=2\n" goes in as "?k=1&x=2".
  void trackerCardAddsAndEdits_data() {
    QTest::addColumn<QVariant>("tracker");  // invalid: add mode
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QVariant tracker = QVariantMap{{"announce", "http://t.example/announce"}};
    QTest::newRow("three lines") << QVariant() << "http://a/1\nhttp://b/2\nhttp://c/3"
                                 << "addTrackers"
                                 << "http://a/1\nhttp://b/2\nhttp://c/3";
    QTest::newRow("add with an empty field") << QVariant() << ""
                                             << "addTrackers"
                                             << "";
    QTest::newRow("edit, no change") << tracker << ""
                                     << "editedTracker"
                                     << "http://t.example/announce";
    QTest::newRow("edit, typed at the end, one line") << tracker << "?k=1\n"
                                                      << "editedTracker"
                                                      << "http://t.example/announce?k=1";
    // A pasted line break is refused as Return is; the rest of the paste goes in.
    QTest::newRow("edit, pasted with line breaks") << tracker << "\v?k=1\r\n&x=2\n"
                                                   << "editedTracker"
                                                   << "http://t.example/announce?k=1&x=2";
  }
  void trackerCardAddsAndEdits() {
    QFETCH(QVariant, tracker);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    // "\v" starts a text that is pasted rather than typed.
    const bool pasted = typed.startsWith(u'\v');
    QVariantMap props;
    // The property is left out altogether when adding; its absence is what puts the card into add
    // mode.
    if (tracker.isValid()) props.insert(QStringLiteral("tracker"), tracker);
    auto closed = open(QStringLiteral("TrackerEditCard"), QStringLiteral("trackerEditCard"), props);
    const bool editing = tracker.isValid();
    QCOMPARE(bool(shown(QStringLiteral("removeTrackerButton"))), editing);
    QCOMPARE(textOf("trackerReminder"),
             editing ? S::current().removeServerReminder() : S::current().newServerReminder());
    if (pasted) {
      click(QStringLiteral("trackerField"));
      // Control is held because the field can have several lines, where End alone would stop at
      // the end of the current one.
      QTest::keyClick(window_, Qt::Key_End, Qt::ControlModifier);
      // Drops the "\v" marker, so only the text after it reaches the clipboard.
      QGuiApplication::clipboard()->setText(typed.mid(1));
      QTest::keyClick(window_, Qt::Key_V, Qt::ControlModifier);
    } else if (!typed.isEmpty()) {
      click(QStringLiteral("trackerField"));
      QTest::keyClick(window_, Qt::Key_End, Qt::ControlModifier);
      const QStringList lines = typed.split(u'\n');
      for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return is pressed between the parts and not after the last: three lines take two
        // presses, and "?k=1\n" splits into "?k=1" and an empty part, which takes one.
        if (i > 0) QTest::keyClick(window_, Qt::Key_Return);
        keys(lines[i]);
      }
    }
    click(editing ? QStringLiteral("saveTrackerButton") : QStringLiteral("addTrackersButton"));
    QTRY_VERIFY(closed->done);
    QVERIFY(closed->value);
    const QVariantMap value = closed->value->toMap();
    // Compares the whole key list, so a map that carried a second key beside the expected one
    // would fail.
    QCOMPARE(value.keys(), QStringList{key});
    QTEST(value.value(key).toString(), "value");
    waitGone(QStringLiteral("trackerEditCard"));
  }

  void trackerRemovalTakesASecondPressWithinFiveSeconds() {
    const QVariantMap props{{"tracker", QVariantMap{{"announce", "http://t.example/announce"}}}};
    auto closed = open(QStringLiteral("TrackerEditCard"), QStringLiteral("trackerEditCard"), props);
    const QString label = S::current().removeServer().toUpper();
    QCOMPARE(textOf("removeTrackerButton"), label);

    // Armed: the label asks, the bar runs and the save button goes.
    click(QStringLiteral("removeTrackerButton"));
    // The first press only arms the removal and must not close the card.
    QVERIFY(!closed->done);
    QCOMPARE(textOf("removeTrackerButton"), label + " ?");
    QVERIFY(shown(QStringLiteral("removeArmedBar")));
    QVERIFY(!shown(QStringLiteral("saveTrackerButton")));
    // Waiting disarms it after five seconds, not before.
    QElapsedTimer waited;
    waited.start();
    // The timeout exceeds the five seconds under test; the default of QTRY_VERIFY is itself five
    // seconds and would leave no margin.
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("saveTrackerButton")), 7000);
    // The clock starts a little after the press that armed the button, so the measured time can
    // fall short of five seconds; 4500 ms allows for that.
    QVERIFY2(waited.elapsed() > 4500, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(textOf("removeTrackerButton"), label);
    QVERIFY(!shown(QStringLiteral("removeArmedBar")));
    QVERIFY(!closed->done);

    // Armed again, and a second press within the five seconds removes.
    click(QStringLiteral("removeTrackerButton"));
    // Long enough to show that the button stays armed for a while, yet well inside the five
    // seconds. The second press must close the card with remove set and no other key.
    QTest::qWait(1500);
    click(QStringLiteral("removeTrackerButton"));
    QTRY_VERIFY(closed->done);
    QVERIFY(closed->value);
    QCOMPARE(closed->value->toMap(), (QVariantMap{{"remove", true}}));
    waitGone(QStringLiteral("trackerEditCard"));
  }

  void trackerCardCancelledWhileArmed() {
    const QVariantMap props{{"tracker", QVariantMap{{"announce", "http://t.example/announce"}}}};
    auto closed = open(QStringLiteral("TrackerEditCard"), QStringLiteral("trackerEditCard"), props);
    click(QStringLiteral("removeTrackerButton"));
    click(QStringLiteral("sheetCancel"));
    QTRY_VERIFY(closed->done);
    QVERIFY(!closed->value);
    waitGone(QStringLiteral("trackerEditCard"));
    // The removal's while ends with the card gone: nothing more happens.
    const int pending = SheetHost::instance()->pendingCount();
    // Outlasts the five seconds of the armed state, so a timer that survived the card would fire
    // within this wait.
    QTest::qWait(5300);
    QCOMPARE(SheetHost::instance()->pendingCount(), pending);
    QVERIFY(!popup(QStringLiteral("trackerEditCard")));
  }

  void cleanupTestCase() {
    ctl().nasList.clear();
    // Takes the window down while services_ and the application still exist; window_ must not be
    // used after this.
    engine_.reset();
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Created after the application and so destroyed before it, which keeps its Qt members within
  // the application's lifetime.
  TestEditCards test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_edit_cards.moc"
