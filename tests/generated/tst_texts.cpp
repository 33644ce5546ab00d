// The two catalogs and the accessor S: catalogs in step, exact texts, English fallback, and
// lookups in a worker thread without the interface's instance.
#include "generated/intl/messages_all.h"
#include "generated/l10n.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Reads the catalog from the source tree, not the one compiled in. A file that cannot be opened
// gives JSON null and bad JSON gives a discarded value, as exceptions are off; neither is an
// object, so checkCatalog fails on both. The ordered Json type keeps the keys in file order, which
// the order checks there depend on.
Json readCatalogFile(const QString& name) {
  QFile file(QStringLiteral(MORVIK_SOURCE_DIR "/src/generated/intl/messages_%1.arb").arg(name));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  return Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
}

// One text of a catalog, with its placeholders in the order its metadata declares them.
struct Entry {
  std::string key;
  std::vector<std::pair<std::string, std::string>> args;  // name, type
};

// Checks one catalog's form and gives its entries in file order.
void checkCatalog(const Json& doc, const std::string& locale, std::vector<Entry>& entries) {
  // A failed QVERIFY or QCOMPARE returns from this helper alone, so the caller has to ask
  // QTest::currentTestFailed() before it uses the entries.
  QVERIFY2(doc.is_object(), locale.c_str());
  QCOMPARE(doc.value("@@locale", ""), locale);
  static const QRegularExpression brace(QStringLiteral("\\{([^{}]*)\\}"));
  for (const auto& [key, value] : doc.items()) {
    // "@@locale" also starts with "@", so it must be passed over before the metadata branch.
    if (key == "@@locale") continue;
    if (key.starts_with('@')) {
      // Metadata belongs to the entry just before it, as "@sortDay" right after "sortDay". This
      // check also ensures that entries.back() exists for the placeholders added below.
      QVERIFY2(!entries.empty() && "@" + entries.back().key == key,
               ("metadata not after its entry: " + key).c_str());
      const Json& ph = value.value("placeholders", Json::object());
      QVERIFY2(ph.is_object() && !ph.empty(), key.c_str());
      QStringList used;
      for (const auto& [name, info] : ph.items()) {
        const std::string type = info.value("type", "");
        QVERIFY2(type == "String" || type == "int", (key + ": " + type).c_str());
        entries.back().args.emplace_back(name, type);
      }
      continue;
    }
    QVERIFY2(value.is_string(), key.c_str());
    // Keys ascend strictly in byte order, so catalogs with the same keys list them at the same
    // positions.
    if (!entries.empty()) QVERIFY2(entries.back().key < key, ("order at " + key).c_str());
    entries.push_back({key, {}});
  }
  // Every placeholder is used in its text and every brace pair names one.
  for (const Entry& e : entries) {
    const QString text = QString::fromStdString(doc[e.key].get<std::string>());
    QStringList inText;
    for (const auto& m : brace.globalMatch(text)) inText << m.captured(1);
    QStringList declared;
    for (const auto& [name, type] : e.args) declared << QString::fromStdString(name);
    // A text may use a placeholder twice, and in another order than it is declared, so both lists
    // are reduced to sorted names before they are compared.
    inText.removeDuplicates();
    std::sort(inText.begin(), inText.end());
    std::sort(declared.begin(), declared.end());
    QVERIFY2(inText == declared, (locale + ": " + e.key).c_str());
  }
}

}  // namespace

// Qt Test runs the slots in the order they are declared, all in one process, and S::current() is
// shared between them. switchingCurrent and workerHasItsOwnTexts set it, so the check of the state
// before any load has to stay ahead of them.
class TestTexts : public QObject {
  Q_OBJECT
 private slots:
  // Runs first: nothing has been made current yet in this process.
  void beforeAnyLoadIsEnglish() {
    QCOMPARE(S::current().localeName(), QStringLiteral("en_US"));
    QCOMPARE(S::current().cancel(), QStringLiteral("Cancel"));
    QCOMPARE(S().removeInBulk(2), QStringLiteral("Remove 2 download tasks in bulk."));
  }

  void catalogsInStepAndWellFormed() {
    std::vector<Entry> en, zh;
    checkCatalog(readCatalogFile("en"), "en", en);
    if (QTest::currentTestFailed()) return;
    checkCatalog(readCatalogFile("zh_CN"), "zh_CN", zh);
    if (QTest::currentTestFailed()) return;
    // Ties the file to the compiled keys. The fixed numbers below, 290 entries and 32 with
    // placeholders, have to be changed here whenever entries are added or removed.
    QCOMPARE(en.size(), size_t(texts::keyCount));
    QCOMPARE(en.size(), size_t(290));
    QCOMPARE(std::count_if(en.begin(), en.end(), [](const Entry& e) { return !e.args.empty(); }),
             32);
    // Equal sizes are checked first because the loop indexes both lists with the same i.
    QCOMPARE(zh.size(), en.size());
    for (size_t i = 0; i < en.size(); ++i) {
      QCOMPARE(zh[i].key, en[i].key);
      // Names, types and declared order must all agree.
      QVERIFY2(zh[i].args == en[i].args, en[i].key.c_str());
    }
    // The compiled-in catalogs hold every key.
    for (const QString& name : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
      const texts::CatalogPtr catalog = texts::registeredCatalog(name);
      QVERIFY(catalog);
      // A null string stands for a key without a text; an empty text would pass.
      for (const QString& t : catalog->texts) QVERIFY(!t.isNull());
    }
  }

  void exactTexts_data() {
    QTest::addColumn<QString>("locale");
    // A row holds the call, not its text, so that it can run on the S loaded for the row's locale.
    QTest::addColumn<std::function<QString(const S&)>>("entry");
    QTest::addColumn<QString>("expected");
    using F = std::function<QString(const S&)>;
    auto row = [](const char* name, const char* locale, F f, const QString& expected) {
      QTest::newRow(name) << QString::fromLatin1(locale) << f << expected;
    };
    // Each catalog gives this label in the other language: en_US expects the Chinese word and
    // zh_CN the English one.
    row(
        "language en", "en_US", [](const S& s) { return s.language(); }, u"语言"_qs);
    row(
        "language zh", "zh_CN", [](const S& s) { return s.language(); }, u"Language"_qs);
    row(
        "sortDay en", "en_US", [](const S& s) { return s.sortDay(3); }, u"3d"_qs);
    row(
        "sortDay zh", "zh_CN", [](const S& s) { return s.sortDay(3); }, u"3天"_qs);
    // Months and minutes differ by case alone, "5M" against "5m".
    row(
        "sortMonth en", "en_US", [](const S& s) { return s.sortMonth(5); }, u"5M"_qs);
    row(
        "sortMinute en", "en_US", [](const S& s) { return s.sortMinute(5); }, u"5m"_qs);
    row(
        "removeInBulk 12", "en_US", [](const S& s) { return s.removeInBulk(12); },
        u"Remove 12 download tasks in bulk."_qs);
    // The text has no singular form, so 1 also gives "tasks".
    row(
        "removeInBulk 1", "en_US", [](const S& s) { return s.removeInBulk(1); },
        u"Remove 1 download tasks in bulk."_qs);
    row(
        "removeInBulk zh", "zh_CN", [](const S& s) { return s.removeInBulk(12); },
        u"删除12个下载任务。"_qs);
    row(
        "operationNotSupported en", "en_US",
        [](const S& s) { return s.operationNotSupportedOnThisNas("pause", "QB", "NAS1"); },
        u"The current pause operation is not supported on QB type of NAS1, please contact the "
        u"developer to add it."_qs);
    row(
        "operationNotSupported zh", "zh_CN",
        [](const S& s) { return s.operationNotSupportedOnThisNas("pause", "QB", "NAS1"); },
        u"当前 pause 操作在 QB 类型的 NAS1 上不受支持，请联系开发者添加。"_qs);
    // Arguments that look like placeholders must come out as they went in, not be filled in again.
    row(
        "argument is not a pattern", "en_US",
        [](const S& s) { return s.operationNotSupportedOnThisNas("{kind}", "QB", "{title}"); },
        u"The current {kind} operation is not supported on QB type of {title}, please contact "
        u"the developer to add it."_qs);
    // The Chinese text names the arguments in the other order.
    row(
        "tasksFailed zh", "zh_CN", [](const S& s) { return s.tasksFailed(1, 3); },
        u"3 个任务中有 1 个失败"_qs);
    row(
        "nasAdded zh", "zh_CN", [](const S& s) { return s.nasAdded("NAS1"); },
        u"已新增配置：NAS1。"_qs);
    row(
        "deleteLocalData zh", "zh_CN", [](const S& s) { return s.deleteLocalData(); },
        u"同时删除数据（部分下载器不支持）"_qs);
    row(
        "fetching zh", "zh_CN", [](const S& s) { return s.fetching(); }, u"正在联系服务器..."_qs);
    row(
        "delete en", "en_US", [](const S& s) { return s.delete_(); }, u"Delete"_qs);
    // section() drops the first three lines. The expected text starts with a line break because
    // the fourth line is empty.
    row(
        "legal notice line breaks", "en_US",
        [](const S& s) { return s.legalNoticeDetail().section(u'\n', 3); },
        u"\nThere will be no subsequent reminders."_qs);
    row(
        "filter tab zh", "zh_CN", [](const S& s) { return s.filterByDir(); }, u"按保存目录筛选"_qs);
  }
  void exactTexts() {
    QFETCH(QString, locale);
    QFETCH(std::function<QString(const S&)>, entry);
    QFETCH(QString, expected);
    QCOMPARE(entry(S::load(locale)), expected);
  }

  void copyReminderWarnsOfPasswords() {
    QVERIFY(S::load("en_US").copyConfReminder().contains(u"passwords"));
    QVERIFY(S::load("zh_CN").copyConfReminder().contains(u"密码"));
  }

  // qBittorrent and Transmission answer a poll with what changed, aria2 with its whole list.
  void refreshReminderSaysWhatAria2Sends() {
    QVERIFY(S::load("en_US").refreshIntervalReminder().contains(
        u"aria2 sends its whole task list every time"));
    QVERIFY(S::load("zh_CN").refreshIntervalReminder().contains(u"aria2 则每次发送完整的任务列表"));
  }

  void missingCatalogOrKeyFallsBackToEnglish() {
    const S french = S::load(QStringLiteral("fr"));
    QVERIFY(!french.hasCatalog());
    // The asked locale name is kept even though the texts are English.
    QCOMPARE(french.localeName(), QStringLiteral("fr"));
    QCOMPARE(french.cancel(), QStringLiteral("Cancel"));

    // The name is normalized from "en-gb" to "en_GB", and the "en" catalog serves it by language.
    const S british = S::load(QStringLiteral("en-gb"));
    QVERIFY(british.hasCatalog());
    QCOMPARE(british.localeName(), QStringLiteral("en_GB"));

    QString error;
    // Unknown keys such as "noSuchKey" do not make parsing fail, and keys that are left out fall
    // back one by one: cancel() is Chinese here while agree() is English.
    const texts::CatalogPtr partial = texts::parseCatalog(
        R"({"@@locale": "zh_CN", "cancel": "取消", "sortSec": "{number}秒", "noSuchKey": "x"})",
        &error);
    QVERIFY2(partial, qPrintable(error));
    const S s = S::withCatalog(QStringLiteral("zh_CN"), partial);
    QCOMPARE(s.cancel(), u"取消"_qs);
    QCOMPARE(s.sortSec(7), u"7秒"_qs);
    QCOMPARE(s.agree(), QStringLiteral("Agree"));
    QCOMPARE(s.sortDay(2), QStringLiteral("2d"));

    // A value that is not a string and JSON that breaks off both give a null catalog.
    QVERIFY(!texts::parseCatalog(R"({"cancel": 3})", &error));
    QVERIFY(!texts::parseCatalog("[", &error));
  }

  void switchingCurrent() {
    S::setCurrent(S::forLanguage(UserLang::zh));
    QCOMPARE(S::current().localeName(), QStringLiteral("zh_CN"));
    QCOMPARE(S::current().cancel(), u"取消"_qs);
    S::setCurrent(S::forLanguage(UserLang::en));
    QCOMPARE(S::current().cancel(), QStringLiteral("Cancel"));
    QCOMPARE(S::current().locale().name(), QStringLiteral("en_US"));
  }

  // A worker loads its own texts from its settings; the interface's instance stays as it is.
  void workerHasItsOwnTexts() {
    // Sets a known English instance, so that the last check can tell whether the worker changed
    // it.
    S::setCurrent(S::forLanguage(UserLang::en));
    QString workerText;
    QString workerLocale;
    std::unique_ptr<QThread> worker(QThread::create([&] {
      // The explicit choice of zh wins over the "en-US" in the list.
      const S mine = S::forLanguage(UserLang::zh, {QStringLiteral("en-US")});
      workerText = mine.sessionExpired();
      workerLocale = mine.localeName();
    }));
    worker->start();
    // The worker writes both strings through references; they may be read here without a lock
    // because the wait has seen it finish.
    QVERIFY(worker->wait(10000));
    QCOMPARE(workerLocale, QStringLiteral("zh_CN"));
    QCOMPARE(workerText, u"会话已过期，已重新登录，请稍等几秒。"_qs);
    QCOMPARE(S::current().sessionExpired(),
             QStringLiteral("Session expired, logged in again, please wait a few seconds."));
  }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
