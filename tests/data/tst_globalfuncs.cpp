/*
 * Checks the texts made from a number of seconds and the colour, icon and label shown for a
 * torrent status. The first two tests run once for each row of their _data function, with the
 * expected texts in English. The last test switches the interface language, which is shared by the
 * whole process, and puts it back before it compares anything.
 */
#include "data/taskctl_globalfuncs.h"
#include "generated/l10n.h"

#include <QtTest>

class TestGlobalFuncs : public QObject {
  Q_OBJECT

 private slots:
  void durations_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("eta");
    QTest::addColumn<QString>("duration");
    // Minus one gives the same texts as 59, with no second minus sign in the eta.
    QTest::newRow("unknown eta") << qint64(-1) << "-59s"
                                 << "0m59s";
    QTest::newRow("0") << qint64(0) << "-0s"
                       << "0m0s";
    QTest::newRow("59") << qint64(59) << "-59s"
                        << "0m59s";
    QTest::newRow("60") << qint64(60) << "-1m0s"
                        << "1m0s";
    // The eta moves up to hours at exactly 3600, but the duration only beyond it: 3600 stays
    // "60m0s" and 3601 becomes "1h0m". The same holds for days at 86400, still "24h0m".
    QTest::newRow("3600") << qint64(3600) << "-1h0m0s"
                          << "60m0s";
    QTest::newRow("3601") << qint64(3601) << "-1h0m1s"
                          << "1h0m";
    QTest::newRow("3725") << qint64(3725) << "-1h2m5s"
                          << "1h2m";
    QTest::newRow("86400") << qint64(86400) << "-1d0h0m0s"
                           << "24h0m";
    QTest::newRow("1d1h1m1s") << qint64(86400 + 3600 + 61) << "-1d1h1m1s"
                              << "1d1h";
    // The duration counts 30 days as a month and 365 days as a year, while the eta goes on
    // counting days.
    QTest::newRow("30 days and 1 s") << qint64(2592001) << "-30d0h0m1s"
                                     << "1M0d";
    QTest::newRow("365 days and 1 s") << qint64(31536001) << "-365d0h0m1s"
                                      << "1y0M0d";
    // 40000000 seconds are 462 days and 83200 seconds, which is 23h6m40s. For the duration, 462 -
    // 365 leaves 97 days, or three months of 30 and 7 days.
    QTest::newRow("40000000") << qint64(40000000) << "-462d23h6m40s"
                              << "1y3M7d";
  }
  void durations() {
    QFETCH(qint64, seconds);
    QFETCH(QString, eta);
    QFETCH(QString, duration);
    QCOMPARE(GlobalFuncs::getEtaTimeText(seconds), eta);
    // The time to go is the eta text without its leading minus, so one column serves both
    // functions.
    QCOMPARE(QStringLiteral("-") + GlobalFuncs::getTimeToGoText(seconds), eta);
    QCOMPARE(GlobalFuncs::getYearDayHourTextFromSeconds(seconds), duration);
  }

  void taskStatus_data() {
    QTest::addColumn<TorrentStatus>("status");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("label");
    const QString blue = "#2196F3", green = "#4CAF50", orange = "#FF9800", deepOrange = "#FF5722",
                  blueGrey = "#607D8B", grey = "#9E9E9E", red = "#F44336";
    // Names the row after its status and fills the first column. The returned reference lets the
    // caller stream the other three.
    auto row = [](TorrentStatus s) -> QTestData& {
      return QTest::newRow(torrentStatusNames.name(s)) << s;
    };
    using T = TorrentStatus;
    for (T s : {T::downloading, T::metaDL, T::forcedDL, T::stalledDL})
      row(s) << blue << "download"
             << "Downloading";
    for (T s : {T::uploading, T::stalledUP, T::forcedUP})
      row(s) << green << "upload"
             << "Seeding";
    for (T s : {T::pausedDL, T::pausedUP, T::paused})
      row(s) << orange << "pause_circle_outline"
             << "Paused";
    for (T s : {T::queuedDL, T::queuedUP})
      row(s) << deepOrange << "queue"
             << "Queued";
    for (T s : {T::allocating, T::checkingDL, T::checkingResumeData, T::checkingUP, T::moving})
      row(s) << blueGrey << "find_in_page"
             << "Verifying Local Data";
    row(T::removed) << grey << "delete_outline"
                    << "Removed";
    // A status that is unknown is shown as an error, and so is queuedVerify, which does not join
    // the queued group above.
    for (T s : {T::missingFiles, T::error, T::unknown, T::queuedVerify})
      row(s) << red << "error"
             << "Error";
  }
  void taskStatus() {
    QFETCH(TorrentStatus, status);
    QFETCH(QString, color);
    QFETCH(QString, icon);
    QFETCH(QString, label);
    TaskStatus shown;
    shown.setStatus(status);
    QCOMPARE(shown.color, color);
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.label, label);
  }

  void textsFollowTheInterfaceLanguage() {
    S::setCurrent(S::load(QStringLiteral("zh_CN")));
    // 86400 + 3600 + 61 is one day, one hour, one minute and one second, so each unit's
    // translation appears once.
    const QString eta = GlobalFuncs::getEtaTimeText(86400 + 3600 + 61);
    TaskStatus shown;
    shown.setStatus(TorrentStatus::stalledDL);
    // The language is reset before the comparisons because a failing QCOMPARE leaves the function
    // at once, and later tests would then run in Chinese.
    S::setCurrent(S());
    QCOMPARE(eta, QStringLiteral("-1天1时1分1秒"));
    QCOMPARE(shown.label, QStringLiteral("下载中"));
  }
};

QTEST_GUILESS_MAIN(TestGlobalFuncs)
#include "tst_globalfuncs.moc"
