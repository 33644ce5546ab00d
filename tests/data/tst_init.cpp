// Start-up loading of the stored preferences.
#include "data/taskctl.h"
#include "data/taskctl_init.h"
#include "data/taskctl_saveconf.h"
#include "init_texts.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"

#include <QTest>

namespace {
QString t(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Both stores live outside the provider, so calling start() twice on one Env acts as two program
// starts over the same saved data. The provider points into the Env, which must therefore outlive
// it.
struct Env {
  MemoryPreferences prefs;
  MemoryCredentialStore creds;
  // Counts on across starts, so an id is not handed out twice within one Env; the first is
  // "new-1".
  int uuids = 0;

  std::unique_ptr<TaskCtlProvider> start() {
    TaskCtlServices s;
    s.preferences = &prefs;
    s.credentials = &creds;
    s.newUuid = [this] { return QStringLiteral("new-%1").arg(++uuids); };
    auto ctl = std::make_unique<TaskCtlProvider>(s);
    bool done = false;
    Init::init(*ctl, [&] { done = true; });
    // Loading may end later, through the callback, so the event loop runs until it has. On a
    // timeout qFatal ends the process, and the callback cannot write to a local that is gone.
    if (!QTest::qWaitFor([&] { return done; }, 5000)) qFatal("start-up did not finish");
    return ctl;
  }
  // Gives an empty list when nothing is stored under the key.
  QStringList stored() const {
    return prefs.values.value(QStringLiteral("nasList")).toStringList();
  }
};

// A stored server in clear whose extra member nests `lists` lists inside the entry's object.
QString nestedClearServer(int lists) {
  QString text = t(kClearServer);
  // Cuts off the closing brace so that one more member can be added, and the brace is put back at
  // the end. With two lists the addition reads ,"extra":[[]]}.
  text.chop(1);
  return text + QStringLiteral(",\"extra\":") + QString(lists, u'[') + QString(lists, u']') +
         QStringLiteral("}");
}

void save(TaskCtlProvider& ctl) {
  bool done = false;
  SaveConf::nasSave(ctl, [&](QStringList) { done = true; });
  QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
}
}  // namespace

class TestInit : public QObject {
  Q_OBJECT
 private slots:
  void nothingStoredWritesNothing() {
    Env env;
    auto ctl = env.start();
    QVERIFY(ctl->nasList.isEmpty());
    QCOMPARE(ctl->globalConfig, GlobalConfig{});
    QVERIFY(ctl->trackerAliases.isEmpty() && ctl->tmdbList.isEmpty() && ctl->rssList.isEmpty());
    // A first start must not write the initial settings back: neither store sees a single write.
    QCOMPARE(env.prefs.writes, 0);
    QCOMPARE(env.creds.writes, 0);
  }

  void legacyServersMigrateOnce() {
    Env env;
    env.prefs.values.insert("configureList", QStringList{t(kLegacyQb), t(kLegacyAria2)});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 2);
    QCOMPARE(ctl->nasList[0].type, NasType::qb);
    QCOMPARE(ctl->nasList[1].type, NasType::aria2);
    // The ids come from the newUuid service, in the order of the list.
    QCOMPARE(ctl->nasList[0].uuid, QStringLiteral("new-1"));
    QVERIFY(ctl->nasList[0].enabled && ctl->nasList[1].enabled);
    QCOMPARE(ctl->nasList[1].auth->account.passwd, QStringLiteral("apw"));
    QVERIFY(!env.prefs.contains("configureList"));
    QCOMPARE(env.stored().size(), 2);
    // Both passwords, "qpw" and "apw", contain "pw", so one search covers them.
    QVERIFY(!env.stored().join(' ').contains("pw"));

    // The stored text no longer holds the passwords, so the second start can get them only from
    // the credential store.
    auto again = env.start();
    QCOMPARE(again->nasList.size(), 2);
    QCOMPARE(again->nasList[0].auth->account.passwd, QStringLiteral("qpw"));
  }

  void legacyPasswordsSurviveARefusingStore() {
    Env env;
    env.prefs.values.insert("configureList", QStringList{t(kLegacyQb)});
    env.creds.writeError = QStringLiteral("locked");
    // The provider is dropped at once, so the next start has nothing but the stored data to work
    // from.
    env.start();
    QVERIFY(!env.prefs.contains("configureList"));
    auto again = env.start();
    QCOMPARE(again->nasList.size(), 1);
    // The credential store took nothing and the old list is gone, so the password has to come from
    // the text of the new list.
    QCOMPARE(again->nasList[0].auth->account.passwd, QStringLiteral("qpw"));
  }

  void legacyListIgnoredWhenServersStored() {
    Env env;
    env.prefs.values.insert("nasList", QStringList{t(kStoredServer)});
    env.prefs.values.insert("configureList", QStringList{t(kLegacyQb)});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 1);
    // The old list is neither read nor removed once servers are stored in the new form.
    QVERIFY(env.prefs.contains("configureList"));
  }

  // One bad entry does not keep the good ones from loading; the bad one's text is kept as it
  // was, and a later start does not migrate anything again.
  void badLegacyEntryIsKeptTheOthersMigrate() {
    Env env;
    // The first 20 characters of an entry are no longer a complete JSON object, which makes this a
    // second kind of bad entry beside the one that is whole.
    const QString cut = t(kLegacyAria2).left(20);
    env.prefs.values.insert("configureList",
                            QStringList{t(kLegacyQb), t(kLegacyBadKind), cut, t(kLegacyAria2)});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 2);
    QCOMPARE(ctl->nasList[0].title, QStringLiteral("Q"));
    // The last entry follows two bad ones, so loading has to go on past a failure.
    QCOMPARE(ctl->nasList[1].title, QStringLiteral("A"));
    QCOMPARE(env.stored().size(), 2);
    // Only the entries that did not migrate remain, in their old order and with their exact text.
    QCOMPARE(env.prefs.values.value("configureList").toStringList(),
             (QStringList{t(kLegacyBadKind), cut}));

    auto again = env.start();
    QCOMPARE(again->nasList.size(), 2);
  }

  void legacyListWithoutAGoodEntryStaysAsItIs() {
    Env env;
    env.prefs.values.insert("configureList", QStringList{t(kLegacyBadKind)});
    auto ctl = env.start();
    QVERIFY(ctl->nasList.isEmpty());
    QVERIFY(env.prefs.contains("configureList"));
    // No empty server list is written, because its presence could make a later start take the
    // migration as done.
    QVERIFY(!env.prefs.contains("nasList"));
  }

  void clearTextPasswordMovesToTheStore() {
    Env env;
    env.prefs.values.insert("nasList", QStringList{t(kStoredServer), t(kClearServer)});
    // Gives the first server its secret in the store. The second one, "u-2", brings its password
    // in the stored text.
    env.creds.secrets.insert("u-1", NasCredentials{"box-pw", {}, {}, {}, {}}.toSecret());
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 2);
    QCOMPARE(ctl->nasList[0].auth->account.passwd, QStringLiteral("box-pw"));
    QCOMPARE(ctl->nasList[1].auth->account.passwd, QStringLiteral("plain-pw"));
    QVERIFY(!env.stored().join(' ').contains("plain-pw"));
    // The password must have arrived in the store as well as left the text; either check alone
    // would miss a loss or a copy left behind.
    QVERIFY(env.creds.secrets.value("u-2").contains("plain-pw"));

    auto again = env.start();
    QCOMPARE(again->nasList[1].auth->account.passwd, QStringLiteral("plain-pw"));
  }

  void refusedStoreKeepsTheStoredText() {
    Env env;
    env.prefs.values.insert("nasList", QStringList{t(kClearServer)});
    env.creds.writeError = QStringLiteral("locked");
    auto ctl = env.start();
    QCOMPARE(ctl->nasList[0].auth->account.passwd, QStringLiteral("plain-pw"));
    // The entry must be the same text as before, not just an equal value written anew.
    QCOMPARE(env.stored(), QStringList{t(kClearServer)});

    // A later save while the store still refuses loses nothing either.
    ctl->nasList[0].title = QStringLiteral("Renamed");
    save(*ctl);
    QVERIFY(env.stored().first().contains("plain-pw"));
    QVERIFY(env.stored().first().contains("Renamed"));

    // Once the store accepts, the secret leaves the stored text.
    env.creds.writeError.clear();
    // The running provider retries the move on an ordinary save, without a restart.
    save(*ctl);
    QVERIFY(!env.stored().first().contains("plain-pw"));
  }

  void disabledServerLoads() {
    Env env;
    env.prefs.values.insert("nasList", QStringList{t(kDisabledServer)});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 1);
    QVERIFY(!ctl->nasList[0].enabled);
    // This server has no secret to move, so loading it gives no reason to write.
    QCOMPARE(env.prefs.writes, 0);
  }

  void brokenListsStandAlone() {
    Env env;
    // Each key is read on its own: this text is not valid JSON, yet the two lists below must still
    // load.
    env.prefs.values.insert("trackerAlias", QStringLiteral("{not json"));
    env.prefs.values.insert(
        "tmdbs", QStringLiteral(R"([{"name":"n","title":"t","poster":"","backdrop":""}])"));
    env.prefs.values.insert(
        "rssList",
        QStringLiteral(R"([{"id":"r","title":"t","url":"u","reminder":"","enabled":true}])"));
    GlobalConfig noShow;
    noShow.themeColor = 5;
    Json settings = noShow.toJson();
    // Settings without "show" are rejected as a whole. The expected result is the initial
    // GlobalConfig, not one with the remaining members merged in.
    settings.erase("show");
    env.prefs.values.insert("globalConf", jsonio::dump(settings));
    auto ctl = env.start();
    QVERIFY(ctl->trackerAliases.isEmpty());
    QCOMPARE(ctl->tmdbList.size(), 1);
    QCOMPARE(ctl->rssList.size(), 1);
    QCOMPARE(ctl->globalConfig, GlobalConfig{});
  }

  void storedSettingsReplaceTheInitialOnes() {
    Env env;
    GlobalConfig stored;
    stored.themeColor = 7;
    stored.userLang = UserLang::zh;
    env.prefs.values.insert("globalConf", stored.toRawJson());
    QCOMPARE(env.start()->globalConfig, stored);
  }

  void unreadableEntrySurvivesLaterSaves() {
    Env env;
    // Valid JSON but without most members of a server, unlike "garbage", which does not parse at
    // all. Both count as unreadable.
    const QString broken = QStringLiteral(R"({"uuid":"u-9","title":"Half"})");
    env.prefs.values.insert("nasList",
                            QStringList{t(kStoredServer), QStringLiteral("garbage"), broken});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), 1);
    ctl->nasList[0].title = QStringLiteral("Edited");
    save(*ctl);
    const QStringList stored = env.stored();
    QCOMPARE(stored.size(), 3);
    QVERIFY(stored[0].contains("Edited"));
    // Unreadable entries are written after the edited server, in their old order and unchanged.
    QCOMPARE(stored.mid(1), (QStringList{QStringLiteral("garbage"), broken}));
  }

  // The entry in clear is rewritten at start-up, which copies and compares its value: a value
  // nested beyond the limit is an unreadable entry, kept as it is, and nothing recurses into it.
  void nestingLimitOfStoredEntries_data() {
    QTest::addColumn<int>("lists");
    QTest::addColumn<bool>("readable");
    // The entry's own object counts as one level, so 63 lists make 64 levels, the deepest still
    // accepted. One more list makes 65 and the entry is refused.
    QTest::newRow("64 levels") << 63 << true;
    QTest::newRow("65 levels") << 64 << false;
    QTest::newRow("30,000 levels") << 30000 << false;
  }
  void nestingLimitOfStoredEntries() {
    QFETCH(int, lists);
    QFETCH(bool, readable);
    Env env;
    const QString entry = nestedClearServer(lists);
    env.prefs.values.insert("nasList", QStringList{entry});
    auto ctl = env.start();
    QCOMPARE(ctl->nasList.size(), readable ? 1 : 0);
    // A refused entry is held as text in the provider, which is what lets the save below write it
    // back.
    QCOMPARE(ctl->unreadableNasEntries, readable ? QStringList() : QStringList{entry});
    save(*ctl);
    if (!readable) QCOMPARE(env.stored(), QStringList{entry});
  }
};

QTEST_GUILESS_MAIN(TestInit)
#include "tst_init.moc"
