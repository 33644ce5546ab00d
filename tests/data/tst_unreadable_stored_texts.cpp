// Stored texts that do not read (cut off, of the wrong kind), in the server list, the legacy
// list and the credential store: the debug log and the texts the user sees say where and why,
// and never hold any part of the stored value.
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "recording_snacks.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTest>

namespace {

const QString secret = QStringLiteral("Q7#vZ9@kW2!pXj");

QMutex logMutex;
QStringList logLines;

void keepLine(QtMsgType, const QMessageLogContext& context, const QString& text) {
  QMutexLocker lock(&logMutex);
  logLines << QString::fromLatin1(context.category ? context.category : "") + u' ' + text;
}

QString serverWithPassword(const QString& passwordJson, const QString& uuid = "u-7") {
  // Not a raw string: moc misreads one holding "//".
  return QStringLiteral(
             "{\"uuid\":\"%1\",\"title\":\"T\",\"type\":1,\"url\":\"http:/"
             "/127.0.0.1:8080\",\"auth\":{\"account\":{\"user\":\"a\","
             "\"passwd\":%2}},\"token\":\"\"}")
      .arg(uuid, passwordJson);
}

// A legacy entry whose "password" is followed by `rest` (raw JSON, maybe cut).
QString legacyWithPassword(const QString& rest) {
  return QStringLiteral(
             "{\"id\":1,\"downloader\":1,\"title\":\"Q\",\"url\":\"u\","
             "\"username\":\"q\",\"password\":") +
         rest;
}

// The text of a server entry up to `n` characters into its password.
QString cutInsidePassword(qsizetype n) {
  const QString whole = serverWithPassword(u'"' + secret + u'"');
  return whole.left(whole.indexOf(secret) + n);
}

// Any three characters in a row of the secret, or its first two.
QString leak(const QString& text) {
  if (text.contains(secret.left(2))) return secret.left(2);
  for (qsizetype i = 0; i + 3 <= secret.size(); ++i) {
    if (text.contains(secret.mid(i, 3))) return secret.mid(i, 3);
  }
  return {};
}

}  // namespace

class TestUnreadableStoredTexts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("morvik.*=true")); }

  void noTextHoldsTheStoredValue_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("inStore");
    const QString kept = serverWithPassword(QStringLiteral("\"\""), "u-8");
    QTest::newRow("server cut after 2") << "nasList" << cutInsidePassword(2) << QString();
    QTest::newRow("server cut after 7") << "nasList" << cutInsidePassword(7) << QString();
    QTest::newRow("server cut at its end")
        << "nasList" << cutInsidePassword(secret.size()) << QString();
    QTest::newRow("password of another kind")
        << "nasList" << serverWithPassword(QStringLiteral("[\"%1\"]").arg(secret)) << QString();
    QTest::newRow("bad kind beside a clear password")
        << "nasList" << serverWithPassword(u'"' + secret + u'"').replace("\"type\":1", "\"type\":7")
        << QString();
    QTest::newRow("a list, not a server")
        << "nasList" << QStringLiteral("[\"%1\"]").arg(secret) << QString();
    QTest::newRow("legacy cut inside its password")
        << "configureList" << legacyWithPassword(u'"' + secret.left(6)) << QString();
    QTest::newRow("legacy password of another kind")
        << "configureList" << legacyWithPassword(QStringLiteral("{\"p\":\"%1\"}}").arg(secret))
        << QString();
    QTest::newRow("store's secret cut")
        << "nasList" << kept << QStringLiteral("{\"passwd\":\"") + secret.left(8);
    QTest::newRow("store's secret of another kind")
        << "nasList" << kept << QStringLiteral("{\"passwd\":[\"%1\"]}").arg(secret);
  }
  void noTextHoldsTheStoredValue() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, inStore);
    MemoryPreferences prefs;
    MemoryCredentialStore store;
    RecordingSnacks snacks;
    prefs.values.insert(key, QStringList{stored});
    if (!inStore.isEmpty()) store.secrets.insert("u-8", inStore);
    {
      QMutexLocker lock(&logMutex);
      logLines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    TaskCtlProvider ctl(TaskCtlServices{&prefs, &store, {}, {}});
    ctl.snackPresenter = &snacks;
    bool done = false;
    Init::init(ctl, [&] { done = true; });
    const bool finished = QTest::qWaitFor([&] { return done; }, 5000);
    qInstallMessageHandler(previous);
    QVERIFY(finished);

    QStringList texts;
    {
      QMutexLocker lock(&logMutex);
      texts = logLines;
    }
    // The log says that something did not read, where and why.
    QVERIFY2(!texts.isEmpty(), "nothing was logged");
    for (const NasModel& nas : ctl.nasList) texts << nas.tmp->message.err;
    texts << snacks.messages();
    for (const QString& text : std::as_const(texts)) {
      QVERIFY2(leak(text).isEmpty(),
               qPrintable(QStringLiteral("\"%1\" in: %2").arg(leak(text), text)));
    }
    // A stored text that did not read is kept as it was, never lost.
    if (key == "nasList" && inStore.isEmpty()) {
      QCOMPARE(ctl.unreadableNasEntries, QStringList{stored});
    }
  }
};

QTEST_GUILESS_MAIN(TestUnreadableStoredTexts)
#include "tst_unreadable_stored_texts.moc"
