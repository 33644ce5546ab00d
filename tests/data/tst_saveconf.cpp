#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QtTest>

namespace {

NasModel server(const QString& uuid, const QString& title, const QString& passwd) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = title;
  nas.url = QStringLiteral("http://127.0.0.1:9091");
  nas.auth->account = AccountModel{QStringLiteral("admin"), passwd, QStringLiteral("tok")};
  return nas;
}

struct Fixture {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};

  QStringList stored() const { return prefs.values.value(PrefKey::nasList).toStringList(); }

  // Runs one save to its end; the failed titles it reported.
  QStringList save() {
    std::optional<QStringList> failed;
    SaveConf::nasSave(ctl, [&](QStringList titles) { failed = titles; });
    if (!QTest::qWaitFor([&] { return failed.has_value(); }, 2000)) return {"(timed out)"};
    return *failed;
  }
};

}  // namespace

class TestSaveConf : public QObject {
  Q_OBJECT

 private slots:
  void secretsGoToTheStoreOnly() {
    Fixture f;
    f.ctl.nasList = {server("u1", "NAS1", "s3cret"), server("u2", "NAS2", "other")};
    QCOMPARE(f.save(), QStringList());
    const QStringList entries = f.stored();
    QCOMPARE(entries.size(), 2);
    for (const QString& e : entries) {
      QVERIFY(!e.contains("s3cret") && !e.contains("other") && !e.contains("tok"));
      QVERIFY(!NasCredentials::carriedBy(jsonio::parseObject(e)));
    }
    QCOMPARE(jsonio::requireText(jsonio::parseObject(entries[0]), "title"), "NAS1");
    QCOMPARE(NasCredentials::fromSecret(f.store.secrets.value("u1")).passwd, "s3cret");
    QCOMPARE(NasCredentials::fromSecret(f.store.secrets.value("u2")).token, "tok");
    // Unchanged secrets are not written again.
    const int writes = f.store.writes;
    QCOMPARE(f.save(), QStringList());
    QCOMPARE(f.store.writes, writes);
  }

  void refusedSecretsAreReportedAndKeptInMemory() {
    Fixture f;
    f.store.writeError = "locked";
    f.ctl.nasList = {server("u1", "NAS1", "s3cret")};
    QCOMPARE(f.save(), QStringList({"NAS1"}));
    QVERIFY(!f.stored().value(0).contains("s3cret"));
    QCOMPARE(f.ctl.nasList[0].auth->account.passwd, "s3cret");
    // The next save tries again.
    f.store.writeError.clear();
    QCOMPARE(f.save(), QStringList());
    QVERIFY(f.store.secrets.contains("u1"));
  }

  // An entry stored with its secrets in clear keeps them until the store has confirmed them, but
  // a secret that was never in clear is not written out in clear. Only that one is reported as
  // kept for the session: the others stay in the file as they were.
  void clearTextEntryKeptOnlyForItsOwnSecrets() {
    Fixture f;
    const NasModel nas = server("u1", "NAS1", "old-pass");
    f.ctl.nasList = {nas};
    f.ctl.clearTextEntries.insert("u1", nas.toRawJson());
    f.store.writeError = "locked";
    QCOMPARE(f.save(), QStringList());
    QVERIFY(f.stored().value(0).contains("old-pass"));

    f.ctl.nasList[0].title = "Renamed";
    QCOMPARE(f.save(), QStringList());
    QVERIFY(f.stored().value(0).contains("old-pass"));
    QVERIFY(f.stored().value(0).contains("Renamed"));

    f.ctl.nasList[0].auth->account.passwd = "new-pass";
    QCOMPARE(f.save(), QStringList({"Renamed"}));
    QVERIFY(!f.stored().value(0).contains("new-pass"));
    QVERIFY(!f.stored().value(0).contains("old-pass"));

    f.store.writeError.clear();
    QCOMPARE(f.save(), QStringList());
    QVERIFY(!f.ctl.clearTextEntries.contains("u1"));
    QVERIFY(!NasCredentials::carriedBy(jsonio::parseObject(f.stored().value(0))));
  }

  void deletedServersLoseTheirSecrets() {
    Fixture f;
    f.ctl.nasList = {server("u1", "NAS1", "a"), server("u2", "NAS2", "b")};
    QCOMPARE(f.save(), QStringList());
    f.ctl.nasList.removeFirst();
    f.ctl.credentialRemovals.insert("u1");
    QCOMPARE(f.save(), QStringList());
    QVERIFY(!f.store.secrets.contains("u1"));
    QVERIFY(f.store.secrets.contains("u2"));
    QVERIFY(f.ctl.credentialRemovals.isEmpty());
    QCOMPARE(f.stored().size(), 1);
  }

  // Saves asked for while one runs follow it; the last write carries the last list.
  void savesRunInOrder() {
    Fixture f;
    f.ctl.nasList = {server("u1", "NAS1", "a")};
    int done = 0;
    SaveConf::nasSave(f.ctl, [&](QStringList) { ++done; });
    f.ctl.nasList.append(server("u2", "NAS2", "b"));
    SaveConf::nasSave(f.ctl, [&](QStringList) { ++done; });
    SaveConf::nasSave(f.ctl, [&](QStringList) { ++done; });
    QTRY_COMPARE(done, 3);
    QCOMPARE(f.stored().size(), 2);
    QVERIFY(f.store.secrets.contains("u2"));
  }
};

QTEST_GUILESS_MAIN(TestSaveConf)
#include "tst_saveconf.moc"
