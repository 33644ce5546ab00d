// The snack bar at the bottom of the window: the state object's messages appear there, the
// underlined line of an error opens the sheet with the daemon's text, and a tap outside closes it;
// it lies above an open sheet and stays while the pointer rests on it.
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "main_window_loader.h"
#include "snack_options.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <memory>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

class TestSnackBar : public QObject {
  Q_OBJECT

  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;

  QQuickItem* item(const QString& name) {
    // A hidden bar's popup is out of the window's items.
    QQuickItem* found = findItem(window_->contentItem(), name);
    if (!found) found = window_->findChild<QQuickItem*>(name);
    if (!found) qWarning() << "no item" << name;
    return found;
  }
  QObject* sheet() {
    return item(QStringLiteral("snackBar"))->findChild<QObject*>("snackDetailSheet");
  }
  void click(QQuickItem* target) { clickItem(window_, target); }
  void show(const QString& message, const SnackOptions& o) {
    ShowSnack::showSnackBar(*StateContainer::instance(), message, o);
  }
  // An open sheet holding a text field of the given height; none when it does not open.
  std::unique_ptr<QObject> openSheet(int height) {
    QQmlComponent component(engine_.get());
    component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Morvik\n"
                                     "BottomSheet { TextField { objectName: \"sheetField\"; "
                                     "focus: true; implicitHeight: %1 } }")
                          .arg(height)
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(window_->contentItem())}}));
    if (!sheet) {
      qWarning() << component.errorString();
      return nullptr;
    }
    QMetaObject::invokeMethod(sheet.get(), "open");
    if (!QTest::qWaitFor([&] { return sheet->property("opened").toBool(); })) return nullptr;
    return sheet;
  }
  // Under MORVIK_SCREENSHOT_DIR the window is saved as it looks now.
  void screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("MORVIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(400);
    QVERIFY(window_->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
  }

 private slots:
  void initTestCase() {
    static WindowServices services;
    engine_ = loadMainWindow(services);
    QCOMPARE(engine_->rootObjects().size(), 1);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QVERIFY(StateContainer::instance()->snackPresenter);
    QVERIFY(!item(QStringLiteral("snackBar"))->isVisible());
  }

  void errorLineOpensTheDetailSheet() {
    show(
        QStringLiteral("SHOW MORE"),
        snackOptions(u"NAS1: 任务执行错误"_qs, QStringLiteral("Torrent hash was not found"), true));
    QQuickItem* bar = item(QStringLiteral("snackBar"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->property("color").value<QColor>(), QColor(QStringLiteral("#f44336")));
    // Above the bottom navigation.
    QCOMPARE(bar->mapToScene(QPointF(0, bar->height())).y(),
             window_->contentItem()->height() - item(QStringLiteral("navigationBar"))->height());
    QCOMPARE(item(QStringLiteral("snackTitle"))->property("text").toString(),
             u"NAS1: 任务执行错误"_qs);
    QVERIFY(item(QStringLiteral("snackTitle"))->property("font").value<QFont>().bold());
    screenshot(QStringLiteral("snack-error"));

    click(item(QStringLiteral("snackMessage")));
    QTRY_VERIFY(sheet()->property("opened").toBool());
    QQuickItem* text = item(QStringLiteral("snackDetailText"));
    QVERIFY(text && text->isVisible());
    QCOMPARE(text->property("text").toString(), QStringLiteral("Torrent hash was not found"));
    screenshot(QStringLiteral("snack-error-detail"));

    // A tap above the sheet closes it and nothing else.
    QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(window_->width() / 2, 10));
    QTRY_VERIFY(!sheet()->property("visible").toBool());
    QVERIFY(bar->isVisible());
  }

  void longDetailScrollsInTwoThirds() {
    QStringList lines;
    for (int i = 0; i < 200; ++i) lines << QStringLiteral("line %1").arg(i);
    show(QStringLiteral("SHOW MORE"),
         snackOptions(QStringLiteral("NAS1"), lines.join(u'\n'), true));
    click(item(QStringLiteral("snackMessage")));
    QTRY_VERIFY(sheet()->property("opened").toBool());
    const qreal height = sheet()->property("height").toReal();
    QCOMPARE(height, window_->contentItem()->height() * 2 / 3);
    QQuickItem* text = item(QStringLiteral("snackDetailText"));
    QCOMPARE(text->x(), 25.0);
    QCOMPARE(text->y(), 25.0);
    QVERIFY(text->parentItem()->parentItem()->property("contentHeight").toReal() > height);
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(!sheet()->property("visible").toBool());
  }

  void otherLinesOpenNothing_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::newRow("title, empty detail") << QStringLiteral("NAS1: 任务执行错误") << QString();
    QTest::newRow("plain message with detail") << QString() << QStringLiteral("hidden");
  }
  void otherLinesOpenNothing() {
    QFETCH(QString, title);
    QFETCH(QString, detail);
    show(QStringLiteral("SHOW MORE"), snackOptions(title, detail));
    QCOMPARE(item(QStringLiteral("snackTitle"))->isVisible(), !title.isEmpty());
    click(item(QStringLiteral("snackMessage")));
    QTest::qWait(300);
    QVERIFY(!sheet()->property("visible").toBool());
    QVERIFY(item(QStringLiteral("snackBar"))->isVisible());
  }

  void closeIconHidesTheBar() {
    SnackOptions green;
    green.green = true;
    show(QStringLiteral("NAS1: SUCCESS"), green);
    QCOMPARE(item(QStringLiteral("snackBar"))->property("color").value<QColor>(),
             QColor(QStringLiteral("#4caf50")));
    screenshot(QStringLiteral("snack-success"));
    click(item(QStringLiteral("snackClose")));
    QVERIFY(!item(QStringLiteral("snackBar"))->isVisible());
  }

  // A daemon's error body is shown as typed: no markup, so nothing is fetched from anywhere.
  void daemonTextsAreNeverMarkup() {
    QTcpServer trap;
    QVERIFY(trap.listen(QHostAddress::LocalHost));
    const QString body =
        QStringLiteral("403: <img src=\"http://127.0.0.1:%1/x.png\"> <b>Forbidden</b>")
            .arg(trap.serverPort());
    show(QStringLiteral("SHOW MORE"), snackOptions(body, body, true));
    click(item(QStringLiteral("snackMessage")));
    QTRY_VERIFY(sheet()->property("opened").toBool());
    for (const QString& name : {QStringLiteral("snackTitle"), QStringLiteral("snackDetailText")}) {
      QQuickItem* text = item(name);
      QCOMPARE(text->property("text").toString(), body);
      QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
      QCOMPARE(text->property("lineCount").toInt(), 1);
    }
    QQuickItem* message = item(QStringLiteral("snackMessage"))->findChild<QQuickItem*>();
    QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
    QTest::qWait(1000);
    QVERIFY(!trap.hasPendingConnections());
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(!sheet()->property("visible").toBool());
  }

  // A message given while a sheet is open lies above the sheet, never over its foot (a tall
  // sheet makes room for it), and the sheet keeps its focus; closing the bar leaves the sheet
  // open at its height again.
  void barLiesAboveAnOpenSheet_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("short sheet") << 200;
    QTest::newRow("sheet as tall as the window") << 2000;
  }
  void barLiesAboveAnOpenSheet() {
    QFETCH(int, height);
    std::unique_ptr<QObject> sheet = openSheet(height);
    QVERIFY(sheet);
    QQuickItem* field = item(QStringLiteral("sheetField"));
    QTRY_VERIFY(field->hasActiveFocus());
    const qreal fullHeight = sheet->property("height").toReal();

    SnackOptions red;
    red.red = true;
    red.title = QStringLiteral("NAS1: failed");
    show(QStringLiteral("FAILED"), red);
    QQuickItem* bar = item(QStringLiteral("snackBar"));
    QTRY_VERIFY(bar->isVisible());
    QTest::qWait(100);
    const QRectF notice = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QTRY_VERIFY(notice.bottom() <= sheet->property("y").toReal());
    QVERIFY(notice.top() >= 0);
    QCOMPARE(window_->grabWindow().pixelColor(notice.center().toPoint()),
             QColor(QStringLiteral("#f44336")));
    screenshot(QStringLiteral("snack-above-sheet"));
    QVERIFY(field->hasActiveFocus());

    click(item(QStringLiteral("snackClose")));
    QTRY_VERIFY(!bar->isVisible());
    QTest::qWait(300);
    QVERIFY(sheet->property("opened").toBool());
    QVERIFY(field->hasActiveFocus());
    QCOMPARE(sheet->property("height").toReal(), fullHeight);
    QMetaObject::invokeMethod(sheet.get(), "close");
    QTRY_VERIFY(!sheet->property("visible").toBool());
  }

  // A short reason after a notice without one (the success of another server) stands whole.
  void aShortReasonStandsWhole() {
    show(QStringLiteral("aria2: SUCCESS"), snackOptions({}, {}, false, true));
    QTRY_VERIFY(item(QStringLiteral("snackBar"))->isVisible());
    const QString reason = QStringLiteral("[GID#ac3ca661bb5ed5eb cannot be paused now]");
    TaskControl::showCommandError(*StateContainer::instance(), QStringLiteral("aria2"), reason);
    QQuickItem* lead = item(QStringLiteral("snackLead"));
    QTRY_VERIFY(lead->isVisible());
    QCOMPARE(lead->property("text").toString(), reason);
    QTest::qWait(100);
    QVERIFY(!lead->property("truncated").toBool());
    QVERIFY(lead->width() >= lead->implicitWidth());
  }

  // A refused command: the title in the user's language, the daemon's reason on the line, cut to
  // it, before SHOW MORE. The notice stays while the pointer rests on it, so the click meant for
  // SHOW MORE reaches it; once the pointer leaves, it goes.
  void anErrorStaysUnderThePointer() {
    const QString reason = QStringLiteral("Torrent hash was not found: ") + QString(300, u'x');
    TaskControl::showCommandError(*StateContainer::instance(), QStringLiteral("NAS1"),
                                  reason + QStringLiteral("\nthe daemon answered 404"));
    QQuickItem* bar = item(QStringLiteral("snackBar"));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(item(QStringLiteral("snackTitle"))->property("text").toString(),
             QStringLiteral("NAS1: ") + S::current().detailTaskError());
    QQuickItem* lead = item(QStringLiteral("snackLead"));
    QQuickItem* more = item(QStringLiteral("snackMessage"));
    QVERIFY(lead->isVisible());
    QCOMPARE(lead->property("text").toString(), reason);
    QTRY_VERIFY(lead->property("truncated").toBool());
    QCOMPARE(lead->property("lineCount").toInt(), 1);
    QCOMPARE(more->findChild<QQuickItem*>()->property("text").toString(),
             S::current().showMore().toUpper());
    // SHOW MORE stands whole on the same line, right of the reason.
    const QRectF leadRect = lead->mapRectToScene(QRectF(0, 0, lead->width(), lead->height()));
    const QRectF moreRect = more->mapRectToScene(QRectF(0, 0, more->width(), more->height()));
    QVERIFY(moreRect.left() >= leadRect.right());
    QVERIFY(moreRect.right() <= bar->mapToScene(QPointF(bar->width(), 0)).x());
    QVERIFY(qAbs(moreRect.center().y() - leadRect.center().y()) < leadRect.height() / 2);
    screenshot(QStringLiteral("snack-command-error"));

    QTest::mouseMove(window_, moreRect.center().toPoint());
    QTest::qWait(4500);
    QVERIFY(bar->isVisible());
    click(more);
    QTRY_VERIFY(sheet()->property("opened").toBool());
    QCOMPARE(item(QStringLiteral("snackDetailText"))->property("text").toString(),
             reason + QStringLiteral("\nthe daemon answered 404"));
    // The detail sheet lifted the bar from under the pointer: it goes when the rest of its time
    // is over.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 6000);
    QTest::keyClick(window_, Qt::Key_Escape);
    QTRY_VERIFY(!sheet()->property("visible").toBool());
  }

  // Whenever the pointer rests on a notice before it goes, the notice stays until the pointer
  // leaves: the pointer comes just after the notice appeared or late in its life, also while
  // the interface is busy (a large list being rebuilt), when its move is handled only after the
  // notice's time is over. Every kind of notice: a refused command, a command the server did not
  // answer, the detail page's notice, a success, and a notice above an open sheet.
  void aNoticeStaysWhileThePointerRestsOnIt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("arriveMs");
    QTest::addColumn<bool>("busy");
    QTest::newRow("refused command, just after it appeared") << "refused" << 300 << false;
    QTest::newRow("refused command, late in its life") << "refused" << 3500 << false;
    QTest::newRow("refused command, just after it appeared, busy") << "refused" << 300 << true;
    for (const char* kind : {"refused", "unanswered", "detail page", "success", "above a sheet"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, late in its life, busy").arg(kind)))
          << kind << 3500 << true;
    }
  }
  void aNoticeStaysWhileThePointerRestsOnIt() {
    QFETCH(QString, kind);
    QFETCH(int, arriveMs);
    QFETCH(bool, busy);
    const QPoint away = window_->mapToGlobal(QPoint(5, 5));
    QCursor::setPos(away);
    std::unique_ptr<QObject> sheet;
    if (kind == "above a sheet") {
      sheet = openSheet(200);
      QVERIFY(sheet);
    }
    TaskCtlProvider& ctl = *StateContainer::instance();
    const S& s = S::current();
    QElapsedTimer since;
    since.start();
    if (kind == "refused" || kind == "above a sheet") {
      TaskControl::showCommandError(ctl, QStringLiteral("NAS1"),
                                    QStringLiteral("Torrent hash was not found"));
    } else if (kind == "unanswered") {
      show(QStringLiteral("NAS1: ") + s.commandUnanswered(10), SnackOptions());
    } else if (kind == "detail page") {
      TaskControl::showRequestError(ctl, QStringLiteral("NAS1: ") + s.detailTaskError(),
                                    QStringLiteral("Receive time-out (10 s)."),
                                    TaskControl::failureReason({}, 10));
    } else {
      show(QStringLiteral("NAS1: SUCCESS"), snackOptions({}, {}, false, true));
    }
    const int lifeMs = 4000;
    QQuickItem* bar = item(QStringLiteral("snackBar"));
    QTRY_VERIFY(bar->isVisible());
    QTest::qWait(int(std::max<qint64>(0, arriveMs - since.elapsed())));
    QVERIFY(bar->isVisible());

    const QPointF on = bar->mapToScene(QPointF(bar->width() * 0.3, bar->height() / 2));
    QCursor::setPos(window_->mapToGlobal(on.toPoint()));
    // Nothing is handled until the notice's time is over.
    if (busy) QThread::msleep(ulong(std::max<qint64>(0, lifeMs + 300 - since.elapsed())));
    while (since.elapsed() < lifeMs + 2500) {
      QTest::qWait(100);
      QVERIFY2(bar->isVisible(),
               qPrintable(QStringLiteral("gone after %1 ms").arg(since.elapsed())));
    }
    // Then it stays for what was left of its time when the pointer came, at least a second.
    QCursor::setPos(away);
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), std::max(lifeMs - arriveMs, 1000) + 1500);
    if (sheet) {
      QMetaObject::invokeMethod(sheet.get(), "close");
      QTRY_VERIFY(!sheet->property("visible").toBool());
    }
  }

  void cleanupTestCase() {
    engine_.reset();
    QCOMPARE(StateContainer::instance()->snackPresenter, nullptr);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestSnackBar test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_snack_bar.moc"
