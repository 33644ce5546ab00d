// The real Secret Service: secrets go in and come back, and a saved server list on disk holds
// no secret.
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "data/taskctl_saveconf.h"
#include "platform/keychain_credential_store.h"
#include "platform/settings_preferences.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Exercises KeychainCredentialStore against the session's keyring, first by itself and then
// beneath the code that saves and loads the server list. Operations report through callbacks, so a
// test clears a flag, starts the operation and runs the event loop until the callback has set it.
// In the second test one provider saves and a fresh one loads, with only the settings file and the
// keyring between them.
class TestKeychainCredentialStore : public QObject {
  Q_OBJECT

 private slots:
  void writeReadRemove() {
    KeychainCredentialStore store(QStringLiteral("morvik-test"));
    bool done = false;
    // Starts non-empty, so the comparison with an empty string proves that the callback delivered
    // a success.
    QString error = QStringLiteral("unset");
    // The accented letter shows that text outside ASCII survives the round trip.
    store.write(QStringLiteral("k1"), QStringLiteral("s3cr\u00e9t"), [&](QString e) {
      error = e;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(error, QString());

    done = false;
    CredentialStore::ReadResult read;
    store.read(QStringLiteral("k1"), [&](CredentialStore::ReadResult r) {
      read = r;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(read.value, std::optional<QString>(QStringLiteral("s3cr\u00e9t")));

    done = false;
    store.remove(QStringLiteral("k1"), [&](QString e) {
      error = e;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(error, QString());

    done = false;
    store.read(QStringLiteral("k1"), [&](CredentialStore::ReadResult r) {
      read = r;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // An entry that is absent reads as no value and no error, which keeps it distinct from a
    // failed read.
    QVERIFY(!read.value);
    QCOMPARE(read.error, QString());
  }

  void savedServerListHoldsNoSecretAndLoadsBack() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("morvik.conf"));
    // Declared outside the inner block because both providers are given a pointer to it.
    KeychainCredentialStore store(QStringLiteral("morvik-test"));
    {
      SettingsPreferences prefs(ini);
      TaskCtlProvider ctl(TaskCtlServices{&prefs, &store, {}, {}});
      NasModel nas;
      nas.uuid = QStringLiteral("0b8a5a2e-0000-11ef-8000-000000000001");
      nas.title = QStringLiteral("home");
      nas.url = QStringLiteral("http://127.0.0.1:9091");
      nas.auth->account = AccountModel{QStringLiteral("admin"), QStringLiteral("hunter2-pw"),
                                       QStringLiteral("tok-77")};
      ctl.nasList.append(nas);
      bool saved = false;
      QStringList failed;
      SaveConf::nasSave(ctl, [&](QStringList f) {
        failed = f;
        saved = true;
      });
      QTRY_VERIFY_WITH_TIMEOUT(saved, 10000);
      QVERIFY(failed.isEmpty());
    }
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    // Proves that the list was written at all; the two checks below would also pass on an empty
    // file.
    QVERIFY(onDisk.contains("home"));
    QVERIFY(!onDisk.contains("hunter2-pw"));
    QVERIFY(!onDisk.contains("tok-77"));

    SettingsPreferences prefs(ini);
    TaskCtlProvider ctl(TaskCtlServices{&prefs, &store, {}, {}});
    bool loaded = false;
    Init::init(ctl, [&] { loaded = true; });
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
    QCOMPARE(ctl.nasList.size(), 1);
    // The file was just shown to lack both secrets, so they can only have come from the keyring.
    QCOMPARE(ctl.nasList[0].auth->account.passwd, QStringLiteral("hunter2-pw"));
    QCOMPARE(ctl.nasList[0].auth->account.token, QStringLiteral("tok-77"));
  }
};

QTEST_GUILESS_MAIN(TestKeychainCredentialStore)
#include "tst_keychain_credential_store.moc"
