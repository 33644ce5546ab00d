// The server list on the clipboard: the export text byte for byte, the masked view of it, and the
// import, which adds every server of a readable text under new uuids or nothing at all.
#include "data/nas_list_clipboard.h"
#include "data/taskctl.h"
#include "fake_clipboard.h"
#include "fake_dialogs.h"
#include "fake_downloader.h"
#include "generated/l10n.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "nas_list_clipboard_texts.h"
#include "recording_snacks.h"
#include "shell_fakes.h"

#include <QtTest>
#include <limits>

namespace {

// None of these texts is part of another, so when a search finds one, the failure names the exact
// field that leaked.
const QStringList kSecrets{"secret-pw",  "secret-tk", "secret-cert", "secret-bpw",
                           "secret-btk", "secret-st", "secret-rpc"};

// Parses the export text afresh at each call, so two calls give separate servers with equal
// values. The exact-text test depends on reading and writing being inverse for this text.
NasModel box() {
  return NasListClipboard::readText(kBoxExport).first();
}
NasModel plain() {
  return NasModel::fromJson(jsonio::parseObject(kPlainServer));
}

// The uuid source counts upwards, giving "new-1", "new-2" and so on, which makes imported uuids
// predictable. Its counter and the fakes are declared before ctl because ctl uses them and must be
// destroyed first.
struct Rig {
  std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  RecordingSnacks snacks;
  FakeDialogs dialogs;
  FakeClipboard clipboard;
  CountingHaptics haptics;
  int uuids = 0;
  TaskCtlProvider ctl{TaskCtlServices{
      &prefs, &store, [this] { return QStringLiteral("new-%1").arg(++uuids); }, {}}};

  Rig() {
    ctl.snackPresenter = &snacks;
    ctl.dialogs = &dialogs;
    ctl.haptics = &haptics;
    ctl.makeClient = fakeClients(script);
  }
  ~Rig() { ctl.snackPresenter = nullptr; }

  /// Runs the import of `text` and confirms it.
  void importText(const std::optional<QString>& text) {
    // An empty optional stands for a clipboard that holds no text, as opposed to one that holds an
    // empty text.
    clipboard.content = text;
    NasListClipboard::importNasList(ctl, clipboard);
    // Closing a dialog takes it off the opened list, so this count is 1 again when a test imports
    // a second time. A failed QCOMPARE leaves this helper alone, and the calling test goes on.
    QCOMPARE(dialogs.opened.size(), 1);
    QCOMPARE(dialogs.opened.last().text, S::current().importConfReminder());
    QCOMPARE(dialogs.opened.last().accent, SheetAccent::primary);
    // The answer true is what starts the import. Its results can be checked as soon as this
    // returns.
    dialogs.close<bool>(true);
  }
  QStringList titles() const {
    QStringList out;
    for (const NasModel& n : ctl.nasList) out.append(n.title);
    return out;
  }
  QStringList uuidList() const {
    QStringList out;
    for (const NasModel& n : ctl.nasList) out.append(n.uuid);
    return out;
  }
};

}  // namespace

class TestNasListClipboard : public QObject {
  Q_OBJECT

 private slots:
  void oneServerIsWrittenWithoutSeparator() {
    // The server was itself read from kBoxExport, so this is a round trip: key order, spacing and
    // number format must all survive it.
    const QString text = NasListClipboard::exportText({box()});
    QCOMPARE(text, QString::fromUtf8(kBoxExport));
    QVERIFY(!text.contains(QStringLiteral("}, {")));
  }

  void serversAreJoinedByCommaAndSpaceInListOrder() {
    const QString one = NasListClipboard::exportText({box()});
    // Dropping the last character removes the closing bracket, leaving "[{...}", and then the
    // separator, the second server and a new bracket are added.
    const QString expected = one.chopped(1) + QStringLiteral(", ") +
                             QString::fromUtf8(kPlainServer) + QStringLiteral("]");
    QCOMPARE(NasListClipboard::exportText({box(), plain()}), expected);
    QCOMPARE(NasListClipboard::exportText({}), QStringLiteral("[]"));
  }

  void theMaskedTextHoldsNoSecretButTheStructure() {
    const QString masked = NasListClipboard::maskedText({box(), plain()});
    for (const QString& secret : kSecrets) QVERIFY2(!masked.contains(secret), qPrintable(secret));
    // Parsing proves that the masked text is still valid JSON. The checks below show that user
    // names, addresses and titles stay readable.
    const Json array = jsonio::parse(masked);
    QCOMPARE(array.size(), 2u);
    QCOMPARE(array[0]["auth"]["account"]["user"], "admin");
    QCOMPARE(array[0]["auth"]["basic"]["user"], "b");
    QCOMPARE(array[0]["url"], "http://127.0.0.1:8080");
    QCOMPARE(array[1]["title"], "Plain");
    // An absent certificate stays visibly absent.
    QVERIFY(array[1]["auth"]["clientCert"].is_null());
    QVERIFY(array[0]["auth"]["account"]["passwd"] != "secret-pw");
  }

  void exportCopiesAfterConfirmationAndShowsOnlyTheMaskedText() {
    Rig rig;
    // The list is assigned directly and not through nasEdit, so no messages or workers come from
    // the setup and the counts below start at zero.
    rig.ctl.nasList = {box(), plain()};
    NasListClipboard::exportNasList(rig.ctl, rig.clipboard);
    QCOMPARE(rig.dialogs.opened.size(), 1);
    QCOMPARE(rig.dialogs.opened.last().text, S::current().copyConfReminder());
    QCOMPARE(rig.dialogs.opened.last().accent, SheetAccent::primary);
    // Opening the dialog must not touch the clipboard. The write waits for the confirmation.
    QCOMPARE(rig.clipboard.writes, 0);
    rig.dialogs.close<bool>(true);

    // The clipboard receives the real text, secrets included, because an import needs them. The
    // message's detail is the masked version of the same list.
    QCOMPARE(rig.clipboard.content, NasListClipboard::exportText(rig.ctl.nasList));
    QCOMPARE(rig.haptics.ticks, 1);
    QCOMPARE(rig.snacks.shown.size(), 1);
    const auto& snack = rig.snacks.shown.first();
    QCOMPARE(snack.message, QStringLiteral("TAP HERE TO VIEW THE COPIED CONTENT"));
    QCOMPARE(snack.options.title, QStringLiteral("Copied"));
    QCOMPARE(snack.options.detail, NasListClipboard::maskedText(rig.ctl.nasList));
    for (const QString& secret : kSecrets) {
      QVERIFY(!snack.message.contains(secret) && !snack.options.detail.contains(secret));
    }
  }

  void exportOrImportWithoutConfirmationDoesNothing() {
    Rig rig;
    rig.ctl.nasList = {box()};
    // The clipboard holds a text that would import, so the missing confirmation is the one thing
    // that keeps the list at one server.
    rig.clipboard.content = QString::fromUtf8(kBoxExport);
    NasListClipboard::exportNasList(rig.ctl, rig.clipboard);
    // No answer at all stands for a dismissed dialog, and it must count as a refusal.
    rig.dialogs.close<bool>(std::nullopt);
    NasListClipboard::importNasList(rig.ctl, rig.clipboard);
    rig.dialogs.close<bool>(std::nullopt);
    QCOMPARE(rig.clipboard.writes, 0);
    QCOMPARE(rig.ctl.nasList.size(), 1);
    QVERIFY(rig.snacks.shown.isEmpty());
    QCOMPARE(rig.haptics.ticks, 0);
  }

  void unreadableTextsAddNothing_data() {
    QTest::addColumn<QString>("text");
    // The expected title of the message, where an empty one means that no message may appear. An
    // empty array is readable and just holds no servers, so it is not an error.
    QTest::addColumn<QString>("title");
    QTest::newRow("empty array") << "[]"
                                 << "";
    QTest::newRow("bare object") << kBareObject << "Bad JSON";
    // The first server in this text is acceptable, which shows that the text is checked as a whole
    // before anything is added: one bad element rejects them all.
    QTest::newRow("second element without uuid") << kSecondLacksUuid << "Bad JSON";
    QTest::newRow("type 3") << kTypeThree << "Bad JSON";
    QTest::newRow("element not an object") << "[1]"
                                           << "Bad JSON";
    QTest::newRow("title of another kind") << kTitleIsNumber << "Bad JSON";
    QTest::newRow("not JSON") << "NAS1 http://h"
                              << "Bad JSON";
  }
  void unreadableTextsAddNothing() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    Rig rig;
    // A server that is already there shows that a rejected import leaves the existing list as it
    // was.
    rig.ctl.nasList = {plain()};
    rig.importText(text);
    QCOMPARE(rig.titles(), QStringList{"Plain"});
    QVERIFY(rig.ctl.workers.isEmpty());
    if (title.isEmpty()) {
      QVERIFY(rig.snacks.shown.isEmpty());
      return;
    }
    QCOMPARE(rig.snacks.shown.size(), 1);
    const auto& snack = rig.snacks.shown.first();
    QCOMPARE(snack.message, S::current().failedToReadClipboard());
    QCOMPARE(snack.options.title, title);
    QVERIFY(snack.options.red);
    // The detail's wording is left open, but there must be some explanation.
    QVERIFY(!snack.options.detail.isEmpty());
  }

  void aClipboardWithoutTextSaysSo_data() {
    QTest::addColumn<bool>("holdsText");
    QTest::newRow("no text") << false;
    QTest::newRow("empty text") << true;
  }
  void aClipboardWithoutTextSaysSo() {
    QFETCH(bool, holdsText);
    Rig rig;
    // Both cases lead to the same red message. It carries no title, which sets an empty clipboard
    // apart from a text that was present but unreadable.
    rig.importText(holdsText ? std::optional<QString>(QString()) : std::nullopt);
    QVERIFY(rig.ctl.nasList.isEmpty());
    QCOMPARE(rig.snacks.messages(), QStringList{S::current().failedToReadClipboard()});
    QVERIFY(rig.snacks.shown.first().options.red);
    QVERIFY(rig.snacks.shown.first().options.title.isEmpty());
  }

  // The runtime values an imported text carries are held as the server's totals are: no
  // negative speed, and a negative free space is the unknown -1.
  void importedRuntimeValuesAreHeld_data() {
    QTest::addColumn<QList<qint64>>("given");  // free, up, dl
    QTest::addColumn<QList<qint64>>("held");
    // The smallest 64-bit value has no positive counterpart, so code that negated it would
    // overflow. It must be held like any other negative number.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // Read by position: free space -5 becomes -1, while the speeds -5 and -2 both become 0.
    QTest::newRow("negative") << QList<qint64>{-5, -5, -2} << QList<qint64>{-1, 0, 0};
    QTest::newRow("lowest") << QList<qint64>{lowest, lowest, lowest} << QList<qint64>{-1, 0, 0};
    QTest::newRow("ordinary") << QList<qint64>{5, 7, 9} << QList<qint64>{5, 7, 9};
  }
  void importedRuntimeValuesAreHeld() {
    QFETCH(QList<qint64>, given);
    QFETCH(QList<qint64>, held);
    Json server = jsonio::parseObject(kPlainServer);
    // Adds runtime values to an otherwise ordinary server, each number of given going to the key
    // it stands for: free, up, dl.
    server["tmp"] =
        Json{{"size", {{"free", given[0]}}}, {"speed", {{"up", given[1]}, {"dl", given[2]}}}};
    Rig rig;
    rig.importText(jsonio::dump(Json::array({server})));
    QCOMPARE(rig.ctl.nasList.size(), 1);
    // The plain server is disabled, so no worker starts that could overwrite these values before
    // they are compared.
    const TmpModel& tmp = *rig.ctl.nasList[0].tmp;
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    QCOMPARE((QList<qint64>{tmp.size.free, tmp.speed.up, tmp.speed.dl}), held);
  }

  void importingTwiceAppendsTwiceUnderNewUuids() {
    Rig rig;
    rig.ctl.nasList = {box(), plain()};
    // The text is made once, before either import. Exporting again in between would give four
    // servers for the second import instead of two.
    const QString text = NasListClipboard::exportText(rig.ctl.nasList);
    rig.importText(text);
    rig.importText(text);
    QCOMPARE(rig.titles(), (QStringList{"Box", "Plain", "Box", "Plain", "Box", "Plain"}));
    // The originals keep their uuids at positions 0 and 1, the first import fills 2 and 3, and the
    // second 4 and 5. The indices used below rest on this layout.
    QCOMPARE(rig.uuidList(), (QStringList{"u-1", "u-2", "new-1", "new-2", "new-3", "new-4"}));
    // Every other field as read; the copies do not share credentials with each other.
    const NasModel& copy = rig.ctl.nasList.at(2);
    QCOMPARE(copy.type, NasType::qb);
    // Here the contents are compared, and two lines further down the pointers: equal values in
    // separate objects, so that changing one copy's password cannot change the other's.
    QCOMPARE(*copy.auth, *box().auth);
    QCOMPARE(copy.token, QStringLiteral("secret-st"));
    QVERIFY(copy.auth != rig.ctl.nasList.at(4).auth);
    QVERIFY(!rig.ctl.nasList.at(3).enabled);
    // Each addition reports itself; workers only for the enabled copies.
    QCOMPARE(rig.snacks.messages().last(), S::current().nasAdded("Plain"));
    QCOMPARE(rig.snacks.shown.size(), 4);
    // Of six servers, the two originals were assigned without workers and both "Plain" copies are
    // disabled. That leaves the "Box" copies new-1 and new-3.
    QCOMPARE(rig.ctl.workers.size(), 2);

    // The secrets go to the credential store, never into the stored list.
    QVERIFY(QTest::qWaitFor([&] { return !rig.ctl.nasSaveQueue.running; }, 3000));
    QVERIFY(QTest::qWaitFor([&] { return !rig.store.secrets.isEmpty(); }, 3000));
    const QStringList stored = rig.prefs.values.value(PrefKey::nasList).toStringList();
    // The save writes the whole list, so the two servers that were there before the import are
    // stored along with the four new ones.
    QCOMPARE(stored.size(), 6);
    for (const QString& entry : stored) {
      for (const QString& secret : kSecrets) {
        // The stored form keeps a client certificate; passwords and tokens never.
        if (secret != QLatin1String("secret-cert"))
          QVERIFY2(!entry.contains(secret), qPrintable(secret));
      }
    }
    QStringList keys = rig.store.secrets.keys();
    // "new-3" is the "Box" copy of the second import. Finding it in a key shows that this copy has
    // credentials of its own and does not lean on those of new-1.
    QVERIFY(std::any_of(keys.cbegin(), keys.cend(),
                        [](const QString& k) { return k.contains("new-3"); }));
  }
};

QTEST_GUILESS_MAIN(TestNasListClipboard)
#include "tst_nas_list_clipboard.moc"
