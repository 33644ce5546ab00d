// What a task card and the task timeline show, and the grid's rules: columns, the swipe pane,
// and the argument maps of the card actions.
#include "view/task/task_card_texts.h"
#include "view/task/task_gantt.h"
#include "view/task/task_grid_rules.h"

#include "generated/l10n.h"

#include <QTest>
#include <limits>

namespace {

// Turns JSON into its exact text, so a comparison also sees the difference between 2 and 2.0, and
// QCOMPARE can print both texts when they differ.
QString dumped(const Json& j) {
  return QString::fromStdString(j.dump());
}

// Both constants are 64 bits wide, so 2 * G is computed in 64 bits too; as int the product, 2^31,
// would overflow.
constexpr qint64 G = 1024 * 1024 * 1024;
constexpr qint64 M = 1024 * 1024;

// Progress is passed apart from the byte counts, not derived from them, so a row can pair any
// progress, even one that is not a number, with any sizes.
SizeModel size(qint64 total, qint64 selected, qint64 left, double progress) {
  SizeModel s;
  s.total = total;
  s.selected = selected;
  s.amountLeft = left;
  s.progress = progress;
  return s;
}

// Keeps the order of the announces, which the tests rely on: the first host is the one the card
// names.
QList<TrackerModel> trackers(const QStringList& announces) {
  QList<TrackerModel> out;
  for (const QString& a : announces) {
    TrackerModel t;
    t.announce = a;
    out.append(t);
  }
  return out;
}

}  // namespace

// Most checks come in pairs: the slot ending in _data fills a table, and QtTest runs the slot of
// the same name once per row. The slots build small models by hand and compare what TaskCard,
// TaskGrid and TaskGantt make of them, so neither a window nor a server is involved. The models
// keep their defaults wherever a test sets nothing.
class TestTaskCardTexts : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the other slots. It puts a default S in place, on which the
  // expected wording depends, such as "Ratio:" and "Date done".
  void initTestCase() { S::setCurrent(S()); }

  void sizeText_data() {
    QTest::addColumn<SizeModel>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("finished, all selected") << size(G, G, 0, 1.0) << "1.00 GB";
    QTest::newRow("finished, some deselected") << size(2 * G, G, 0, 1.0) << "1.00 GB/2.00 GB";
    // Three sizes in the order done, selected, total. Done is selected minus left, 1 GB - 512 MB =
    // 512.00 MB, and the total is added because it differs from the selected size.
    QTest::newRow("half, some deselected")
        << size(2 * G, G, 512 * M, 0.5) << "512.00 MB/1.00 GB/2.00 GB(50.00%)";
    // Selected and total are equal here, so the size is written once: a third number would repeat
    // the second.
    QTest::newRow("half, all selected") << size(G, G, 512 * M, 0.5) << "512.00 MB/1.00 GB(50.00%)";
    QTest::newRow("not started") << size(G, G, G, 0.0) << "0 B/1.00 GB(0.00%)";
    // With a progress that is not a number the percentage is dropped, while the two sizes, which
    // do not need it, stay.
    QTest::newRow("progress not a number")
        << size(G, G, G, std::numeric_limits<double>::quiet_NaN()) << "0 B/1.00 GB";
  }
  void sizeText() {
    QFETCH(SizeModel, size);
    // QTEST compares with the named column of the current row, so the expected value needs no
    // QFETCH of its own.
    QTEST(TaskCard::sizeText(size), "text");
  }

  void progressBarOnlyBelowOne() {
    QVERIFY(TaskCard::showsProgressBar(0.5));
    QVERIFY(TaskCard::showsProgressBar(0));
    QVERIFY(!TaskCard::showsProgressBar(1));
    // Comparisons with NaN are false, so the rule has to be of the form "below 1". Written as "not
    // 1 or more" it would show a bar for NaN.
    QVERIFY(!TaskCard::showsProgressBar(std::numeric_limits<double>::quiet_NaN()));
  }

  void ratio_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "<0.01";
    QTest::newRow("0.004") << 0.004 << "<0.01";
    // 0.005 has no exact binary form, so the row uses a value clearly above it, which rounds to
    // 0.01 at two decimals. The row before, 0.004, would round to 0.00 and is shown as "<0.01"
    // instead.
    QTest::newRow("0.005") << 0.0051 << "0.01";
    QTest::newRow("1.234") << 1.234 << "1.23";
    // Transmission's -1 (nothing downloaded, "not available") and -2 (infinite): no negative
    // ratio is shown as a number.
    QTest::newRow("-1") << -1.0 << "<0.01";
    // Of the three negative rows this one alone has a sign of its own, so -2 must be told apart
    // before negatives are treated as a small ratio.
    QTest::newRow("-2") << -2.0 << QString::fromUtf8("\u221E");
    QTest::newRow("other negative") << -0.5 << "<0.01";
  }
  void ratio() {
    QFETCH(double, ratio);
    QTEST(TaskCard::ratioText(ratio), "text");
  }

  void uploadLineAndSpeeds() {
    TaskModel t;
    t.hash = QStringLiteral("abc");
    // 1536 / 1024 = 1.5, hence "1.50 KB" here and "1.50 KB/s" for the speed below.
    t.sizeModel.uploaded = 1536;
    t.ratioModel.current = 1.234;
    QVERIFY(TaskCard::hasUploadLine(t));
    QCOMPARE(TaskCard::uploadText(t), QStringLiteral("1.50 KB (Ratio: 1.23)"));
    // This word in place of a hash marks a task without an upload line; the uploaded bytes and the
    // ratio are still set and make no difference.
    t.hash = QStringLiteral("noHash");
    QVERIFY(!TaskCard::hasUploadLine(t));
    // No speed, or a negative one, gives an empty text and not "0 B/s".
    QCOMPARE(TaskCard::speedText(0), QString());
    QCOMPARE(TaskCard::speedText(-1), QString());
    QCOMPARE(TaskCard::speedText(1536), QStringLiteral("1.50 KB/s"));
  }

  void trackerNames_data() {
    QTest::addColumn<QStringList>("announces");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList{} << QStringList{} << "";
    QTest::newRow("one") << QStringList{"udp://tracker.b.org:6969/announce"}
                         << QStringList{"tracker.b.org"} << "tracker.b.org";
    // The names follow the order of the announces and are not sorted. The text is the first name
    // plus the count of the others, 3 - 1 = 2. Only the host survives: port, path and query, with
    // its passkey, are gone.
    QTest::newRow("three hosts, one aliased")
        << QStringList{"https://b.net/announce?passkey=1", "udp://tracker.a.org:80/announce",
                       "http://c.io/ann"}
        << QStringList{"b.net", "Alpha", "c.io"} << "b.net +2";
    // Scheme and port differ but the host is the same, so one name is left and no "+1" follows it.
    QTest::newRow("same host twice counts once")
        << QStringList{"udp://tracker.a.org:6969/announce", "http://tracker.a.org/announce"}
        << QStringList{"Alpha"} << "Alpha";
    // None of the three yields a host: the first is no address, the second has an unclosed
    // bracket, and "c.io" without a scheme is read as a path. Such trackers are left out and not
    // counted.
    QTest::newRow("no host, unparsable")
        << QStringList{"not a url at all", "http://[::1", "c.io"} << QStringList{} << "";
  }
  void trackerNames() {
    QFETCH(QStringList, announces);
    // Two aliases for one host: the rows expect "Alpha", so the first match in the list wins.
    const QList<TrackerAlias> aliases{{"tracker.a.org", "Alpha"}, {"tracker.a.org", "Other"}};
    const QStringList names = TaskCard::trackerNames(trackers(announces), aliases);
    QTEST(names, "names");
    QTEST(TaskCard::trackerText(names), "text");
  }

  void dateLine() {
    // A time of 0 stands for no date, so nothing is shown rather than a day in 1970.
    QCOMPARE(TaskCard::addedText(0), QString());
    const qint64 added = 1714552200;  // 2024-05-01 08:30:00 UTC
    // The expected text goes through local time as well, so the test passes in any time zone. The
    // T and the ".000" are fixed parts: the time is held in whole seconds.
    const QString expected =
        QDateTime::fromSecsSinceEpoch(added).toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
        QDateTime::fromSecsSinceEpoch(added).toString(QStringLiteral("HH:mm:ss")) + ".000";
    QCOMPARE(TaskCard::addedText(added), expected);
    TaskModel t;
    t.dateModel.eta = 3725;
    QCOMPARE(TaskCard::etaText(t), QString());  // not downloading
    // The estimate was set before, but the text appears only with a download speed. 3725 s = 1 *
    // 3600 + 2 * 60 + 5, and the card puts a minus sign in front for time still to go.
    t.speedModel.dl = 10;
    QCOMPARE(TaskCard::etaText(t), QStringLiteral("-1h2m5s"));
  }

  void colours_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("up");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("stripe");
    // The status travels through the table as an int and is cast back to TorrentStatus in the
    // test.
    const int dl = int(TorrentStatus::downloading);
    QTest::newRow("downloading") << dl << qint64(0) << "" << false << false << "#2196F3"
                                 << "#2196F3";
    // An upload speed above 0 decides the colour before the status does.
    QTest::newRow("uploading is pink")
        << int(TorrentStatus::stalledUP) << qint64(5) << "" << false << false << "#E91E63"
        << "#E91E63";
    // The error turns the stripe red but leaves the activity colour alone, which stays pink
    // because of the upload speed of 5.
    QTest::newRow("error text is red")
        << dl << qint64(5) << "tracker down" << false << false << "#E91E63"
        << "#F44336";
    // In edit mode the grey of an unselected card outranks even the red of an error; the activity
    // colour ignores edit mode.
    QTest::newRow("edit mode, not selected, grey")
        << dl << qint64(0) << "tracker down" << true << false << "#2196F3"
        << "#9E9E9E";
    QTest::newRow("edit mode, selected keeps its colour")
        << int(TorrentStatus::paused) << qint64(0) << "" << true << true << "#FF9800"
        << "#FF9800";
  }
  void colours() {
    QFETCH(int, status);
    QFETCH(qint64, up);
    QFETCH(QString, err);
    QFETCH(bool, editMode);
    QFETCH(bool, selected);
    TaskModel t;
    t.status = TorrentStatus(status);
    t.speedModel.up = up;
    t.msgModel.err = err;
    QTEST(TaskCard::activityColor(t), "activity");
    QTEST(TaskCard::stripeColor(t, editMode, selected), "stripe");
    // The alert colour takes no edit mode or selection: an error text makes it red, otherwise it
    // equals the activity colour.
    QCOMPARE(TaskCard::alertColor(t), err.isEmpty() ? TaskCard::activityColor(t) : TaskCard::red);
  }

  void backdropStaysOnTheImageHost_data() {
    QTest::addColumn<QString>("backdrop");
    QTest::addColumn<QString>("url");
    // The stored value is a path with its leading slash, and it is put straight behind the fixed
    // size folder of the image host.
    QTest::newRow("stored path")
        << "/kXfqcdQKsToO0OUXHcrrNCHDBzO.jpg"
        << "https://image.tmdb.org/t/p/w500/kXfqcdQKsToO0OUXHcrrNCHDBzO.jpg";
    QTest::newRow("empty") << ""
                           << "";
    // A value that is not a plain path gives an empty address, so no picture is asked for. Nothing
    // is cut out or repaired to make it fit.
    QTest::newRow("another host") << "@127.0.0.1:9/x.jpg"
                                  << "";
    // Once resolved, the ".." steps would lead out of the size folder, so the whole value is
    // refused.
    QTest::newRow("climbing") << "/../../x.jpg"
                              << "";
    QTest::newRow("query") << "/x.jpg?a=1"
                           << "";
  }
  void backdropStaysOnTheImageHost() {
    QFETCH(QString, backdrop);
    QTEST(TaskCard::backdropUrl(QString(), backdrop), "url");
  }

  void columns_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    // The rows agree with one column per full 280 of width: 559 holds one, 560 = 2 * 280 two, 840
    // = 3 * 280 three, and 1100 still three. Below 280 the count stays at 1 and does not drop to
    // 0, which would leave a grid without columns.
    QTest::newRow("200") << 200.0 << 1;
    QTest::newRow("500") << 500.0 << 1;
    QTest::newRow("559") << 559.0 << 1;
    QTest::newRow("560") << 560.0 << 2;
    QTest::newRow("839") << 839.0 << 2;
    QTest::newRow("840") << 840.0 << 3;
    QTest::newRow("1100") << 1100.0 << 3;
  }
  void columns() {
    QFETCH(double, width);
    QTEST(TaskGrid::columnCount(width), "columns");
  }

  void actionPane_data() {
    QTest::addColumn<double>("cellWidth");
    QTest::addColumn<double>("fraction");
    // The rows agree with a pane 148 wide: 148 / 296 = 0.5. A cell of 148 or less gives its whole
    // width, as a fraction above 1 would not fit, and a width of 0 must not end in a division by
    // zero.
    QTest::newRow("296: half") << 296.0 << 0.5;
    QTest::newRow("140: whole") << 140.0 << 1.0;
    QTest::newRow("148: whole") << 148.0 << 1.0;
    QTest::newRow("0: whole") << 0.0 << 1.0;
  }
  void actionPane() {
    QFETCH(double, cellWidth);
    QTEST(TaskGrid::actionPaneFraction(cellWidth), "fraction");
  }

  // What each status offers, by kind of server, is walked in tst_daemon_statuses.
  void startOrPauseArguments() {
    // Start and pause share one key and differ in its value: start is "pause" set to false.
    QCOMPARE(dumped(TaskGrid::pauseArguments(TaskGrid::StartOrPause::start)),
             dumped((Json{{"pause", false}})));
    QCOMPARE(dumped(TaskGrid::pauseArguments(TaskGrid::StartOrPause::pause)),
             dumped((Json{{"pause", true}})));
  }

  void removeMaps_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleteData");
    QTest::addColumn<bool>("purge");
    // The purge follows the status, not the choice to delete data: it is true here with deletion
    // and true in the next two rows without it.
    QTest::newRow("stalledUP purges") << int(TorrentStatus::stalledUP) << true << true;
    QTest::newRow("error purges") << int(TorrentStatus::error) << false << true;
    QTest::newRow("removed purges") << int(TorrentStatus::removed) << false << true;
    QTest::newRow("downloading keeps") << int(TorrentStatus::downloading) << true << false;
  }
  void removeMaps() {
    QFETCH(int, status);
    QFETCH(bool, deleteData);
    QFETCH(bool, purge);
    // One call returns a map per kind of server. They carry the same choice under different keys,
    // and isPurge goes to aria2 alone.
    const auto maps = TaskGrid::removeArguments(TorrentStatus(status), deleteData);
    QCOMPARE(dumped(maps.tr), dumped((Json{{"delete-local-data", deleteData}})));
    QCOMPARE(dumped(maps.qb), dumped((Json{{"deleteFiles", deleteData}})));
    QCOMPARE(dumped(maps.aria2), dumped((Json{{"deleteFiles", deleteData}, {"isPurge", purge}})));
    QCOMPARE(TaskGrid::removeQuestion("a.iso"),
             QStringLiteral("[a.iso]\nDo you want to delete it? This action cannot be undone!"));
  }

  void resetFilter() {
    const Filter f = TaskGrid::resetFilter();
    // A reset clears every list and the sorting, but the top filter button stays on; it is the one
    // flag expected to be true.
    QVERIFY(f.seletedStatus.isEmpty() && f.tags.isEmpty() && f.paths.isEmpty());
    QVERIFY(f.categories.isEmpty() && f.trackers.isEmpty());
    QVERIFY(!f.sortStatus.has_value());
    QVERIFY(!f.descSort);
    QVERIFY(f.showTopFilterBtn);
    QVERIFY(!f.useNavFilterBtn);
  }

  // Every place that shows a time to go, for a task that downloads a little (qBittorrent sends
  // a speed above 0 for a finished task too): the card's date line and the timeline of the
  // detail page. qBittorrent's 8640000 and the values of 0 or less are no estimate.
  void timeToGoEverywhere_data() {
    QTest::addColumn<qint64>("eta");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("timeline");  // a running task's completion bar; "" when none
    QTest::newRow("qBittorrent's none") << qint64(8640000) << ""
                                        << "";
    QTest::newRow("beyond it") << qint64(8640001) << ""
                               << "";
    QTest::newRow("Transmission's not available") << qint64(-1) << ""
                                                  << "";
    QTest::newRow("Transmission's unknown") << qint64(-2) << ""
                                            << "";
    QTest::newRow("none left") << qint64(0) << ""
                               << "";
    // Same duration, two spellings: the card writes a minus sign in front and the timeline does
    // not.
    QTest::newRow("an hour") << qint64(3725) << "-1h2m5s"
                             << "1h2m5s";
    // 8639999 s is one second short of 100 days: 99 * 86400 = 8553600, and the remaining 86399 s
    // are 23h59m59s.
    QTest::newRow("just under 100 days") << qint64(8639999) << "-99d23h59m59s"
                                         << "99d23h59m59s";
  }
  void timeToGoEverywhere() {
    QFETCH(qint64, eta);
    QFETCH(QString, card);
    QFETCH(QString, timeline);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1714552200);
    // Added three days before the clock and done two hours later, so 3d - 2h = 2d22h have passed
    // since.
    const qint64 added = now.toSecsSinceEpoch() - 3 * 86400;
    const qint64 done = added + 7200;
    // Both runs keep a download speed of 5. The card shows the estimate for the finished task too,
    // because it looks at the speed; the timeline drops it once progress is 1.
    for (const double progress : {0.4, 1.0}) {
      TaskModel t;
      t.status = progress < 1 ? TorrentStatus::downloading : TorrentStatus::stalledUP;
      t.sizeModel.progress = progress;
      t.speedModel.dl = 5;
      // The order is added, created, done, estimate; a created time of 0 means that none is known.
      t.dateModel = {added, 0, done, eta};
      QCOMPARE(TaskCard::etaText(t), card);
      const TaskGantt g = TaskGantt::of(t, now);
      const bool estimated = progress < 1 && !timeline.isEmpty();
      QCOMPARE(g.estimated, estimated);
      // Without an estimate the timeline falls back to the recorded done date, also for the task
      // that is still downloading.
      QCOMPARE(*g.done, estimated ? now.addSecs(eta) : QDateTime::fromSecsSinceEpoch(done));
      QCOMPARE(g.completionBar, estimated ? timeline : QStringLiteral("2d22h"));
      for (const QString& text : {g.completionBar, g.addingBar, g.doneDate})
        QVERIFY2(!text.startsWith(u'-'), qPrintable(text));
    }
  }

  // The timeline, with a fixed clock.
  void timeline() {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1714552200);
    // Formats in local time, as the timeline's own dates are, so the expected texts hold in any
    // time zone.
    const auto date = [](const QDateTime& d) { return d.toString("yyyy-MM-dd HH:mm"); };
    const qint64 added = now.toSecsSinceEpoch() - 3 * 86400;

    TaskModel finished;
    finished.dateModel = {added, 0, added + 7200, 0};
    finished.sizeModel.progress = 1.0;
    finished.status = TorrentStatus::stalledUP;
    TaskGantt g = TaskGantt::of(finished, now);
    QCOMPARE(g.creationBar, QStringLiteral("UNKNOWN"));
    QCOMPARE(g.createdDate, QStringLiteral("UNKNOWN"));
    QCOMPARE(g.doneDate, date(QDateTime::fromSecsSinceEpoch(added + 7200)));
    QCOMPARE(g.doneCaption, QStringLiteral("Date done"));
    // The adding bar runs from added to done, 7200 s, and the completion bar from done to the
    // clock, 3d - 2h.
    QCOMPARE(g.addingBar, QStringLiteral("2h0m"));
    QCOMPARE(g.completionBar, QStringLiteral("2d22h"));
    QVERIFY(!g.addingOpen);
    QCOMPARE(g.nowDate, now.toString("MM-dd HH:mm:ss"));

    TaskModel downloading;
    // 90061 s = 1 day, 1 hour, 1 minute and 1 second. The creation bar keeps the two largest
    // units, "1d1h".
    downloading.dateModel = {added, added - 90061, 0, 3600};
    downloading.sizeModel.progress = 0.4;
    downloading.status = TorrentStatus::downloading;
    g = TaskGantt::of(downloading, now);
    QVERIFY(g.estimated);
    QCOMPARE(*g.done, now.addSecs(3600));
    QCOMPARE(g.doneCaption, QStringLiteral("Date done (Estimated)"));
    // The time still to go, without a minus sign.
    QCOMPARE(g.completionBar, QStringLiteral("1h0m0s"));
    QCOMPARE(g.creationBar, QStringLiteral("1d1h"));
    QCOMPARE(g.addedDate, date(QDateTime::fromSecsSinceEpoch(added)));

    // With no usable estimate, the recorded done date is shown and not marked as estimated,
    // although progress is 0.4.
    for (const qint64 eta : {qint64(8640000), qint64(0), qint64(-1)}) {
      downloading.dateModel.eta = eta;
      downloading.dateModel.done = added + 60;
      g = TaskGantt::of(downloading, now);
      QVERIFY(!g.estimated);
      QCOMPARE(*g.done, QDateTime::fromSecsSinceEpoch(added + 60));
    }

    // Units above the largest one needed are left out, so 59 is "59s" and not "0m59s"; the time to
    // go is written down to the second.
    const std::pair<qint64, const char*> estimates[] = {
        {59, "59s"}, {90061, "1d1h1m1s"}, {8639999, "99d23h59m59s"}};
    for (const auto& [eta, toGo] : estimates) {
      // The done date from the loop above, added + 60, is still set: a usable estimate outranks
      // it.
      downloading.dateModel.eta = eta;
      g = TaskGantt::of(downloading, now);
      QVERIFY(g.estimated);
      QCOMPARE(g.completionBar, QString::fromLatin1(toGo));
    }

    // No done date recorded (0, -1): none is shown, neither for a running task without an
    // estimate nor for a finished one (aria2 records none). The finished one is done all the
    // same: its adding phase is closed, of unknown length, not "not started".
    for (const qint64 recorded : {qint64(0), qint64(-1)}) {
      TaskModel running = downloading;
      running.dateModel.eta = -1;
      running.dateModel.done = recorded;
      TaskModel complete = finished;
      complete.dateModel.done = recorded;
      for (const TaskModel& t : {running, complete}) {
        const bool isDone = t.sizeModel.progress == 1.0;
        g = TaskGantt::of(t, now);
        QVERIFY(!g.done);
        QCOMPARE(g.addingOpen, !isDone);
        QCOMPARE(g.addingBar, isDone ? QStringLiteral("UNKNOWN") : QStringLiteral("NOT STARTED"));
        QCOMPARE(g.doneCaption,
                 isDone ? QStringLiteral("Date done") : QStringLiteral("Date done (Estimated)"));
        // The done date and the completion bar say "Unknown", the creation and adding bars
        // "UNKNOWN": two separate texts, compared exactly.
        QCOMPARE(g.doneDate, QStringLiteral("Unknown"));
        QCOMPARE(g.completionBar, QStringLiteral("Unknown"));
      }
    }

    // A done date ahead of the clock (the server's clock runs ahead): just done.
    TaskModel ahead = finished;
    // Done minus clock is 30 s the wrong way round. The bar stops at zero instead of going
    // negative, while the date is shown as recorded.
    ahead.dateModel.done = now.toSecsSinceEpoch() + 30;
    g = TaskGantt::of(ahead, now);
    QCOMPARE(g.completionBar, QStringLiteral("0m0s"));
    QCOMPARE(g.doneDate, date(now.addSecs(30)));

    // The copy still holds what the loops above left in it, a done date of added + 60 and an
    // estimate of 8639999. A task in pausedDL shows neither, so these checks depend on running
    // after those loops.
    TaskModel paused = downloading;
    paused.status = TorrentStatus::pausedDL;
    g = TaskGantt::of(paused, now);
    QVERIFY(!g.done);
    QVERIFY(g.addingOpen);
    QCOMPARE(g.addingBar, QStringLiteral("NOT STARTED"));
    QCOMPARE(g.doneDate, QStringLiteral("Unknown"));
    QCOMPARE(g.completionBar, QStringLiteral("Unknown"));

    // The other paused status does not suppress the estimate: progress is still 0.4, so the 600 s
    // count.
    paused.status = TorrentStatus::pausedUP;
    paused.dateModel.eta = 600;
    g = TaskGantt::of(paused, now);
    QVERIFY(g.estimated);
    QCOMPARE(*g.done, now.addSecs(600));

    TaskModel reseed = downloading;
    // This flag outranks the usable estimate that the copy still has. Done equals added, so the
    // whole time since adding, three days, goes to the completion bar.
    reseed.isFuZhong = true;
    g = TaskGantt::of(reseed, now);
    QCOMPARE(g.addingBar, QStringLiteral("Reseed"));
    QCOMPARE(*g.done, g.added);
    QCOMPARE(g.completionBar, QStringLiteral("3d0h"));
  }

  // A date outside any real range is unknown, whatever the record holds.
  void timelineWithDatesOutOfRange_data() {
    QTest::addColumn<qint64>("add");
    QTest::addColumn<qint64>("create");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<QString>("creationBar");
    QTest::addColumn<QString>("createdDate");
    QTest::addColumn<QString>("doneDate");
    // Plain subtraction with either end of the 64-bit range could overflow, so a date has to be
    // checked before a length is computed from it.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    const qint64 added = 1714000000;
    const QString addedText = QDateTime::fromSecsSinceEpoch(added).toString("yyyy-MM-dd HH:mm");
    // The creation bar needs both ends, so a bad added date makes it unknown, while the creation
    // date itself, 5 s after the epoch, is still shown. The next row is the reverse case.
    QTest::newRow("added at the lowest")
        << lowest << qint64(5) << added << "UNKNOWN"
        << QDateTime::fromSecsSinceEpoch(5).toString("yyyy-MM-dd HH:mm") << addedText;
    QTest::newRow("created at the highest") << added << highest << added << "UNKNOWN"
                                            << "UNKNOWN" << addedText;
    QTest::newRow("done at the highest") << added << qint64(0) << highest << "UNKNOWN"
                                         << "UNKNOWN"
                                         << "Unknown";
    // The first second of the year 10000.
    QTest::newRow("done after the year 9999")
        << added << qint64(0) << qint64(253402300800) << "UNKNOWN"
        << "UNKNOWN"
        << "Unknown";
  }
  void timelineWithDatesOutOfRange() {
    QFETCH(qint64, add);
    QFETCH(qint64, create);
    QFETCH(qint64, done);
    QFETCH(QString, creationBar);
    QFETCH(QString, createdDate);
    QFETCH(QString, doneDate);
    TaskModel t;
    t.dateModel = {add, create, done, 0};
    // Finished, so the done date comes from the record and not from an estimate.
    t.sizeModel.progress = 1.0;
    t.status = TorrentStatus::stalledUP;
    const TaskGantt g = TaskGantt::of(t, QDateTime::fromSecsSinceEpoch(1714552200));
    QCOMPARE(g.creationBar, creationBar);
    QCOMPARE(g.createdDate, createdDate);
    QCOMPARE(g.doneDate, doneDate);
  }
};

// Runs with a QCoreApplication and no display. The .moc file has to be included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTaskCardTexts)
#include "tst_task_card_texts.moc"
