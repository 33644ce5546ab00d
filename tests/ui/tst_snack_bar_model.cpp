// The window's snack bar model: a new message replaces the shown one at once, red wins over
// green, a message hides after its own duration, and the detail is asked for only behind a title.
#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "index/snack_bar_model.h"
#include "snack_options.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Most cases use a model with no state object and call showSnackBar, close and tapMessage on it
// directly, reading the outcome from its getters and from signal spies. The last case binds models
// to a TaskCtlProvider, which holds one snackPresenter pointer that each new model takes over and
// that must be cleared in step with the models' lifetimes. The timing cases need a running event
// loop, so they wait with qWait or QTRY macros instead of sleeping.
class TestSnackBarModel : public QObject {
  Q_OBJECT
 private slots:
  void aNewMessageReplacesTheShownOne() {
    SnackBarModel model(nullptr);
    QSignalSpy changed(&model, &SnackBarModel::changed);
    model.showSnackBar(
        QStringLiteral("SHOW MORE"),
        snackOptions(u"NAS1: 任务执行错误"_qs, QStringLiteral("Torrent hash was not found"), true));
    model.showSnackBar(QStringLiteral("NAS1: SUCCESS"), snackOptions({}, {}, false, true, 2));
    // One signal per call: a replacement is a single change, not a hide followed by a show, which
    // would have counted three.
    QCOMPARE(changed.size(), 2);
    QVERIFY(model.shown());
    QCOMPARE(model.message(), QStringLiteral("NAS1: SUCCESS"));
    QCOMPARE(model.title(), QString());
    QCOMPARE(model.detail(), QString());
    QCOMPARE(model.tone(), SnackBarModel::Tone::Green);
    QCOMPARE(model.duration(), 2);
    QVERIFY(!model.opensDetail());

    // Nothing waits behind it: closing leaves the bar empty.
    model.close();
    QVERIFY(!model.shown());
    QCOMPARE(changed.size(), 3);
    // Closing an already hidden bar must stay silent, so the count remains at 3.
    model.close();
    QCOMPARE(changed.size(), 3);
    // Gives the event loop time to bring up a message that had been queued, if the model kept any.
    QTest::qWait(50);
    QVERIFY(!model.shown());
  }

  void redWinsOverGreen_data() {
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("green");
    QTest::addColumn<SnackBarModel::Tone>("tone");
    QTest::newRow("neither") << false << false << SnackBarModel::Tone::Plain;
    QTest::newRow("red") << true << false << SnackBarModel::Tone::Red;
    QTest::newRow("green") << false << true << SnackBarModel::Tone::Green;
    QTest::newRow("both") << true << true << SnackBarModel::Tone::Red;
  }
  void redWinsOverGreen() {
    QFETCH(bool, red);
    QFETCH(bool, green);
    QFETCH(SnackBarModel::Tone, tone);
    SnackBarModel model(nullptr);
    model.showSnackBar(QStringLiteral("m"), snackOptions({}, {}, red, green));
    QCOMPARE(model.tone(), tone);
    // The flags stay readable as they were passed; only the tone settles the conflict. In the
    // "both" row red and green are true while the tone is Red.
    QCOMPARE(model.red(), red);
    QCOMPARE(model.green(), green);
  }

  void hidesAfterItsOwnDuration() {
    SnackBarModel model(nullptr);
    model.showSnackBar(QStringLiteral("first"), snackOptions({}, {}, false, false, 1));
    // The two waits add up to 1200 ms, past the first message's 1000 ms. A timer left over from it
    // would hide the second message about 400 ms after that one appeared.
    QTest::qWait(600);
    QVERIFY(model.shown());
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    model.showSnackBar(QStringLiteral("second"), snackOptions({}, {}, false, false, 1));
    // Past the first one's second: the replacement runs its own.
    QTest::qWait(600);
    // On a slow machine the wait can overrun and the second message may rightly be gone, so the
    // check applies only while its own second is still running.
    if (sinceSecond.elapsed() < 900) QVERIFY(model.shown());
    QTRY_VERIFY_WITH_TIMEOUT(!model.shown(), 3000);
    // The limit is 900 rather than 1000 ms to leave room for timer inaccuracy.
    QVERIFY(sinceSecond.elapsed() >= 900);
    QCOMPARE(model.message(), QStringLiteral("second"));
  }

  void detailOnlyBehindATitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("opens");
    const QString err = QStringLiteral("Torrent hash was not found");
    QTest::newRow("title and detail") << u"NAS1: 任务执行错误"_qs << err << false << true;
    QTest::newRow("title, no detail") << QStringLiteral("NAS1") << QString() << false << false;
    QTest::newRow("detail, no title") << QString() << err << false << false;
    QTest::newRow("closed") << QStringLiteral("NAS1") << err << true << false;
  }
  void detailOnlyBehindATitle() {
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(bool, closed);
    QFETCH(bool, opens);
    SnackBarModel model(nullptr);
    QSignalSpy requested(&model, &SnackBarModel::detailRequested);
    model.showSnackBar(QStringLiteral("SHOW MORE"), snackOptions(title, detail, true));
    if (closed) model.close();
    model.tapMessage();
    QCOMPARE(requested.size(), opens ? 1 : 0);
    // The argument is read only in rows that expect a signal, since first() on an empty spy is
    // invalid.
    if (opens) QCOMPARE(requested.first().first().toString(), detail);
  }

  void presentsTheStateObjectsMessagesWhileItLives() {
    TaskCtlProvider ctl{TaskCtlServices{}};
    auto first = std::make_unique<SnackBarModel>(&ctl);
    ShowSnack::showSnackBar(ctl, QStringLiteral("NAS1: SUCCESS"));
    QVERIFY(first->shown());
    QCOMPARE(first->message(), QStringLiteral("NAS1: SUCCESS"));
    QCOMPARE(first->duration(), 4);

    // A later window's model takes over; the earlier one going away leaves it in place.
    auto second = std::make_unique<SnackBarModel>(&ctl);
    first.reset();
    // The first model's destructor must clear the pointer only while it still points to itself;
    // otherwise it would unhook the second.
    QCOMPARE(ctl.snackPresenter, second.get());
    second.reset();
    QCOMPARE(ctl.snackPresenter, nullptr);
    ShowSnack::showSnackBar(ctl, QStringLiteral("only logged"));

    // A state object that goes first leaves nothing dangling behind.
    TaskCtlProvider* shortLived = new TaskCtlProvider(TaskCtlServices{});
    // This model is destroyed at the end of the function, after its state object has been deleted,
    // so its destructor must not reach into that object.
    SnackBarModel outliving(shortLived);
    delete shortLived;
  }
};

QTEST_GUILESS_MAIN(TestSnackBarModel)
#include "tst_snack_bar_model.moc"
