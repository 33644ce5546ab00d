// The settings view-models over a state object with fake sheets, snack bar, clipboard and probes
// in place of worker inboxes: what each page shows, what it stores and what it sends.
#include "data/taskctl.h"
#include "fake_clipboard.h"
#include "fake_dialogs.h"
#include "generated/l10n.h"
#include "index/shell_platform.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "probe_servers.h"
#include "recording_snacks.h"
#include "shell_fakes.h"
#include "view/profile/display_options_model.h"
#include "view/profile/profile_view_model.h"
#include "view/profile/refresh_settings_model.h"
#include "view/profile/speed_limit_model.h"
#include "view/profile/theme_color_model.h"
#include "view/profile/tracker_aliases_model.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The uuid is also the key under which Rig finds the server's probe, and the title is the uuid in
// upper case. The login flag goes through tmp, which a new NasModel already has, so a test can
// fill tmp->limit before it adds the server.
NasModel server(const QString& uuid, NasType type, bool enabled = true, bool loggedIn = true) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = uuid.toUpper();
  nas.type = type;
  nas.enabled = enabled;
  nas.tmp->loggedIn = loggedIn;
  return nas;
}

// The state object with its fakes. prefs and store come before ctl because ctl is built from their
// addresses and, as members are destroyed in reverse order, must be gone before they are. Tests
// act on a model built over ctl and then read the result from the fakes.
struct Rig {
  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl{TaskCtlServices{&prefs, &store, {}, {}}};
  FakeDialogs dialogs;
  RecordingSnacks snacks;
  CountingHaptics haptics;
  FakeClipboard clipboard;
  ServerProbes probes;

  Rig() {
    ctl.dialogs = &dialogs;
    ctl.snackPresenter = &snacks;
    ctl.haptics = &haptics;
  }
  // The body of a destructor runs before its members go. The workers are dropped here while
  // probes, declared after ctl and so destroyed before it, is still there.
  ~Rig() { ctl.workers.clear(); }

  /// Servers with a probe as each one's worker inbox.
  void addServers(const QList<NasModel>& servers) { probes.add(ctl, servers); }
  /// The missions the worker of `uuid` received.
  QList<MissionDataModel> missions(const QString& uuid, int atLeast) {
    // The wait ends at the count asked for or after a second. Its result is dropped on purpose: a
    // missing message then shows up in the caller's own check of the size, with both numbers
    // printed.
    const auto& probe = probes.inboxes[uuid];
    (void)QTest::qWaitFor([&] { return probe->count(WorkerMsgType::mission) >= atLeast; }, 1000);
    // Gives a message too many the time to arrive, so callers can check an exact count. With
    // atLeast 0 the wait above ends at once, and this pause is what backs the claim that nothing
    // was sent.
    QTest::qWait(20);
    QList<MissionDataModel> out;
    // The probe keeps what it has received, so a second call returns the earlier missions again,
    // followed by the new ones.
    for (const WorkerMsg& m : probe->envelopes(WorkerMsgType::mission))
      out.append(std::get<MissionDataModel>(m.data));
    return out;
  }
  // A key that was never written reads as an empty text here. Tests that must know whether
  // anything was stored ask prefs.values.contains instead.
  QString storedAliases() const { return prefs.values.value(PrefKey::trackerAlias).toString(); }
  // Each pair is the tracker first and the alias second. TrackerAliasesModel::submit takes them
  // the other way round, the alias before the tracker.
  QList<TrackerAlias> aliases(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<TrackerAlias> out;
    for (const auto& [t, a] : list) out.append(TrackerAlias{t, a});
    return out;
  }
};

// One named map out of the mission's arguments, as JSON text. Comparing text also pins the order
// of the keys and shows a key that should have been left out. The mission must carry arguments, as
// the result is dereferenced without a check.
QString mapOf(const MissionDataModel& m, const char* kind) {
  return jsonio::dump((*m.arguments())[kind]);
}

}  // namespace

// QTest::addColumn takes only types declared to the meta-type system, and the table of
// aliasImportFailures has a column of this one.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestProfileModels : public QObject {
  Q_OBJECT

 private slots:
  // The three servers cover the cases of a tile: enabled and logged in, disabled, and enabled but
  // still waiting for its login. Only the first may be tapped.
  void hubShowsCurrentValues() {
    Rig rig;
    rig.addServers({server("tr", NasType::tr), server("off", NasType::qb, false),
                    server("wait", NasType::aria2, true, false)});
    // Set before the hub is built, so its rows have to pick the flag up when they are first
    // filled.
    rig.ctl.nasList[0].tmp->limit.altSpeedEnabled = true;
    ProfileViewModel hub(&rig.ctl, nullptr);
    QCOMPARE(hub.aliasCount(), 0);
    QCOMPARE(hub.timeout(), 10);
    const QList<QVariantMap>& rows = hub.serverRows().rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value("tappable").toBool(), true);
    QCOMPARE(rows[0].value("altSpeed").toBool(), true);
    QCOMPARE(rows[0].value("kind").toString(), QStringLiteral("tr"));
    // Disabled, or not logged in yet: greyed.
    QCOMPARE(rows[1].value("tappable").toBool(), false);
    QCOMPARE(rows[2].value("tappable").toBool(), false);
    QCOMPARE(rows[2].value("kind").toString(), QStringLiteral("aria2"));

    // A changed time-out shows when the state notifies; a login makes the tile tappable in place.
    QSignalSpy reset(hub.servers(), &QAbstractItemModel::modelReset);
    // Together with the reset spy this tells an update in place from a rebuild. A rebuilt list
    // would hold the right values too, so the row check alone would not notice.
    QSignalSpy removed(hub.servers(), &QAbstractItemModel::rowsRemoved);
    rig.ctl.setTimeout(25);
    rig.ctl.nasList[2].tmp->loggedIn = true;
    // Writing through nasList tells nobody, so the hub learns of the login only from this call.
    rig.ctl.notifyListeners();
    QCOMPARE(hub.timeout(), 25);
    QCOMPARE(hub.serverRows().rows()[2].value("tappable").toBool(), true);
    QCOMPARE(reset.size() + removed.size(), 0);
  }

  void languageSheet() {
    Rig rig;
    ProfileViewModel hub(&rig.ctl, nullptr);
    // The rows as texts, with a star after the chosen one, so that one comparison covers the
    // order, the names and the mark.
    const auto labels = [&hub] {
      QStringList out;
      for (const QVariantMap& r : hub.languageRows().rows())
        out << r.value("label").toString() + (r.value("chosen").toBool() ? "*" : "");
      return out;
    };
    // Following the system: nothing marked, both offered.
    QCOMPARE(labels(), (QStringList{"简体中文 (zh_CN)", "English (en_US)"}));
    hub.chooseLanguage(1);
    QCOMPARE(rig.ctl.globalConfig.userLang, std::optional(UserLang::en));
    QCOMPARE(labels(), (QStringList{"简体中文 (zh_CN)", "English (en_US)*"}));
    // Taken after the first choice has been stored. The same count after the second call shows
    // that choosing the current language does not write again.
    const int writes = rig.prefs.writes;
    hub.chooseLanguage(1);  // the chosen tile is inert
    QCOMPARE(rig.prefs.writes, writes);
    hub.chooseLanguage(0);
    QCOMPARE(rig.ctl.globalConfig.userLang, std::optional(UserLang::zh));
    // The language is stored as a number, and 0 is zh. It must therefore be written out even
    // though it is zero, or the choice could not be told from following the system.
    QVERIFY(rig.prefs.values.value(PrefKey::globalConf).toString().contains("\"userLang\":0"));
  }

  void discussionOpensOnlyWebAddresses() {
    Rig rig;
    RecordingUrlLauncher browser;
    // The platform is one shared instance, so the recorder takes the browser's place for whatever
    // opens an address from here on.
    ShellPlatform::configure({&browser, nullptr, nullptr});
    ProfileViewModel hub(&rig.ctl, nullptr);
    QVERIFY(hub.openDiscussion());
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(S::current().discussionUrl())});
    QVERIFY(S::current().discussionUrl().startsWith("https://"));
    // A catalog address that is not http or https is never handed to the browser.
    QVERIFY(!ShellPlatform::instance()->openUrl(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!ShellPlatform::instance()->openUrl(QStringLiteral("javascript:alert(1)")));
    // Still the one address from openDiscussion: the two refused ones returned false and did not
    // reach the launcher either.
    QCOMPARE(browser.opened.size(), 1);
    // A feed item's link may come with blanks around it: they are no part of the address.
    QVERIFY(ShellPlatform::instance()->openUrl(QStringLiteral("  https://example.org/a \n")));
    QCOMPARE(browser.opened.value(1), QUrl(QStringLiteral("https://example.org/a")));
    // The recorder lives on this function's stack while the shared instance outlives it, so its
    // address must be taken out before the function returns.
    ShellPlatform::configure({});
  }

  // Option 0 starts out shown, and switching it moves the current page by one: from 2 to 1 when it
  // is hidden, back to 2 when it is shown. Only a real change may move the index. If a repeated
  // false counted too, the page would slip to 0.
  void displayOptions() {
    Rig rig;
    rig.ctl.pageIndex = 2;
    DisplayOptionsModel options(&rig.ctl, nullptr);
    const auto states = [&options] {
      QStringList out;
      for (const QVariant& o : options.options()) out << o.toMap().value("state").toString();
      return out;
    };
    QCOMPARE(states(), (QStringList{"ALLOW", "DISALLOW", "DISALLOW", "DISALLOW"}));
    QSignalSpy changed(&options, &DisplayOptionsModel::optionsChanged);
    rig.ctl.notifyListeners();  // a poll: nothing to redraw
    // The model compares the states before it signals, so a notification that leaves them as they
    // were reaches no view.
    QCOMPARE(changed.size(), 0);

    options.setOption(0, false);
    QCOMPARE(rig.ctl.pageIndex, 1);
    options.setOption(0, false);  // already hidden: the page stays
    QCOMPARE(rig.ctl.pageIndex, 1);
    options.setOption(0, true);
    QCOMPARE(rig.ctl.pageIndex, 2);
    options.setOption(1, true);
    options.setOption(2, true);
    options.setOption(3, true);
    // Option 3 is the category, switched on and off again so that both directions are seen to
    // reach the configuration. Options 1 and 2 cover the tracker and the tag and stay on.
    options.setOption(3, false);
    const Task& task = rig.ctl.globalConfig.show.task;
    QVERIFY(task.tracker && task.tag && !task.category);
    QCOMPARE(states(), (QStringList{"ALLOW", "ALLOW", "ALLOW", "DISALLOW"}));
  }

  // The two switches live in the same Filter as the tags and the sort order. Those are set first,
  // so a switch that stored a fresh Filter in place of an altered one would lose them and fail
  // here.
  void filterSwitchesKeepTheRestOfTheFilter() {
    Rig rig;
    rig.ctl.globalConfig.filter.tags = {"movies"};
    rig.ctl.globalConfig.filter.sortStatus = SortStatus::size;
    DisplayOptionsModel options(&rig.ctl, nullptr);
    options.setShowTopFilterBtn(false);
    options.setUseNavFilterBtn(false);
    QVERIFY(!options.showTopFilterBtn() && !options.useNavFilterBtn());
    // Turned back on so that the two switches end up different. If one setter wrote the other's
    // field, the check below would see it.
    options.setUseNavFilterBtn(true);
    const Filter& f = rig.ctl.globalConfig.filter;
    QVERIFY(!f.showTopFilterBtn && f.useNavFilterBtn);
    QCOMPARE(f.tags, QStringList{"movies"});
    QCOMPARE(f.sortStatus, std::optional(SortStatus::size));
    QVERIFY(rig.prefs.values.value(PrefKey::globalConf)
                .toString()
                .contains("\"useNavFilterBtn\":true"));
  }

  void refreshSteppersAndSliders() {
    Rig rig;
    RefreshSettingsModel refresh(&rig.ctl, nullptr);
    // From the defaults (200, 1000) a raise of the ratio is refused with a red notice.
    refresh.stepFileThresholdRatio(100);
    refresh.stepFileThresholdRatio(1000);
    QCOMPARE(refresh.fileThresholdRatio(), qint64(1000));
    // Each refused step gives its own notice, so two steps make two equal messages.
    QCOMPARE(rig.snacks.messages(),
             QStringList(2, QStringLiteral("FileThresholdRatio must be less than FileThreshold.")));
    QVERIFY(rig.snacks.shown[0].options.red);
    // A refused step stores nothing: the configuration has not been written at all up to this
    // point.
    QVERIFY(!rig.prefs.values.contains(PrefKey::globalConf));
    // Lowering is accepted although 900 is still far above the threshold of 200. The rule is
    // checked on the way up only, which is how a user gets out of the defaults.
    refresh.stepFileThresholdRatio(-100);
    QCOMPARE(refresh.fileThresholdRatio(), qint64(900));
    refresh.stepFileThreshold(1000);  // 1200
    // 900 + 100 is 1000, which is below the new threshold of 1200, so the raise that was refused
    // before now passes.
    refresh.stepFileThresholdRatio(100);
    QCOMPARE(refresh.fileThresholdRatio(), qint64(1000));
    // Lowering the threshold under the ratio is accepted.
    refresh.stepFileThreshold(-1000);
    // The first step goes from 1200 to 200. The second would give -800 and stops at the floor of
    // 100.
    refresh.stepFileThreshold(-1000);
    QCOMPARE(refresh.fileThreshold(), qint64(100));
    QCOMPARE(rig.haptics.ticks, 0);  // steppers give no tick
    // The ratio stays at 1000 with the threshold down at 100. Lowering the threshold does not pull
    // the ratio along.
    QCOMPARE(rig.ctl.globalConfig.refresh.fileThresholdRatio, qint64(1000));

    // The three sliders share one range of 1 to 60 whole seconds: 5.0 stays 5, 0.0 is raised to 1
    // and 75.0 is cut to 60. Unlike the steppers, each of them gives a tick.
    refresh.slideDuration(5.0);
    refresh.slideDurationInTaskDetail(0.0);
    refresh.slideTimeout(75.0);
    QCOMPARE(refresh.duration(), 5);
    QCOMPARE(refresh.durationInTaskDetail(), 1);
    QCOMPARE(refresh.timeout(), 60);
    QCOMPARE(rig.haptics.ticks, 3);
    // Reads the stored text back through the parser, which shows that the limited values were
    // saved and not just shown. The time-out is kept under httpConf, the other values under
    // refresh.
    const GlobalConfig stored =
        GlobalConfig::fromRawJson(rig.prefs.values.value(PrefKey::globalConf).toString());
    QCOMPARE(stored.refresh.duration, qint64(5));
    QCOMPARE(stored.httpConf.timeout, qint64(60));
    QCOMPARE(stored.refresh.fileThreshold, qint64(100));
  }

  void themeColors() {
    Rig rig;
    ThemeColorModel colors(&rig.ctl, nullptr);
    QCOMPARE(colors.rowCount(), 100);
    QCOMPARE(colors.title(), QStringLiteral("DEFAULT"));
    QCOMPARE(colors.data(colors.index(0), ThemeColorModel::chosenRole).toBool(), true);
    QCOMPARE(colors.data(colors.index(0), ThemeColorModel::subtitleRole).toString(),
             QStringLiteral("D E F A U L T"));
    // Index 0 is chosen from the start, so this must neither tick nor write. The check on the
    // store works because nothing has been written before.
    colors.choose(0);  // the chosen tile does nothing
    QCOMPARE(rig.haptics.ticks, 0);
    QVERIFY(!rig.prefs.values.contains(PrefKey::globalConf));

    QSignalSpy changed(&colors, &QAbstractItemModel::dataChanged);
    colors.choose(5);
    QCOMPARE(rig.ctl.globalConfig.themeColor, qint64(5));
    QCOMPARE(colors.title(), QStringLiteral("绿沈"));
    QCOMPARE(colors.data(colors.index(5), ThemeColorModel::subtitleRole).toString(),
             QStringLiteral("lǜ chén"));
    QCOMPARE(colors.data(colors.index(0), ThemeColorModel::chosenRole).toBool(), false);
    QCOMPARE(colors.data(colors.index(5), ThemeColorModel::chosenRole).toBool(), true);
    // One signal for the tile that loses its mark and one for the tile that gains it. The other 98
    // rows are not redrawn.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(rig.haptics.ticks, 1);
  }

  // Never-reported limits show empty fields and are not sent, on every kind.
  void neverReportedLimitsStayUnknown() {
    Rig rig;
    rig.addServers(
        {server("tr", NasType::tr), server("qb", NasType::qb), server("ar", NasType::aria2)});
    // Save is pressed on an untouched page for each kind. A mission still goes out every time, but
    // without a single speed in it.
    for (const QString uuid : {"tr", "qb", "ar"}) {
      SpeedLimitModel page(&rig.ctl, nullptr);
      page.setNasUuid(uuid);
      QCOMPARE(page.texts(), SpeedLimitFields::Texts());
      page.save();
    }
    const auto tr = rig.missions("tr", 1);
    QCOMPARE(tr.size(), 1);
    QCOMPARE(tr[0].type, MissionType::setGlobalSpeedLimit);
    // The three switches are sent whatever their state, since they always have a value. The four
    // speeds are missing because their fields are empty.
    QCOMPARE(
        mapOf(tr[0], "additionalTr"),
        R"({"speed-limit-down-enabled":false,"speed-limit-up-enabled":false,"alt-speed-enabled":false})");
    // The value of "json" is itself a text holding an object. With no limits to list, its braces
    // remain with the line break and the blanks between them.
    QCOMPARE(mapOf(rig.missions("qb", 1)[0], "additionalQb"), R"({"json":"{\n          }"})");
    QCOMPARE(mapOf(rig.missions("ar", 1)[0], "additionalAria2"), R"({"params":[{}]})");
    QCOMPARE(jsonio::dump((*tr[0].arguments())["uuids"]), QStringLiteral("[]"));
  }

  void transmissionPage() {
    Rig rig;
    NasModel nas = server("tr", NasType::tr);
    // Filled before the server is added, because setNasUuid copies the limits into the page's
    // fields once and does not look at them again.
    LimitModel& l = nas.tmp->limit;
    l.dlSpeed = 100;
    l.upSpeed = 50;
    l.altDlSpeed = 30;
    l.altUpSpeed = 20;
    l.downloadLimited = true;
    l.altSpeedEnabled = true;
    rig.addServers({nas});
    SpeedLimitModel page(&rig.ctl, nullptr);
    page.setNasUuid("tr");
    // The order of the fields is download, upload, alternative download, alternative upload.
    // Transmission's numbers are shown unchanged.
    QCOMPARE(page.texts(), (SpeedLimitFields::Texts{"100", "50", "30", "20"}));
    QVERIFY(page.downloadLimited() && !page.uploadLimited() && page.altSpeedEnabled());
    // An arrow moves a field by 100 and stops at 0: the download goes from 100 to 200, and the
    // alternative upload would go from 20 to -80 and becomes 0.
    page.step("dl", true);
    page.step("altUp", false);
    page.setDownloadLimited(false);
    page.setAltSpeedEnabled(false);  // kept for Save, nothing sent now
    QCOMPARE(rig.haptics.ticks, 2);
    QCOMPARE(rig.missions("tr", 0).size(), 0);
    // Later polls do not refill the page.
    rig.ctl.nasList[0].tmp->limit.dlSpeed = 999;
    // The server now reports 999, yet the mission below must carry the 200 from the page.
    // Refilling on a poll would wipe out what the user has entered and not saved yet.
    rig.ctl.notifyListeners();
    page.save();
    const auto sent = rig.missions("tr", 1);
    QCOMPARE(sent.size(), 1);
    // The download speed is sent although its box was unticked, and both switches turned off above
    // appear as false. The 50 and the 30 were not touched and go back as they came.
    QCOMPARE(
        mapOf(sent[0], "additionalTr"),
        R"({"speed-limit-down-enabled":false,"speed-limit-up-enabled":false,"speed-limit-down":200,)"
        R"("speed-limit-up":50,"alt-speed-down":30,"alt-speed-up":0,"alt-speed-enabled":false})");
  }

  void qbittorrentSwitchTogglesOnce() {
    Rig rig;
    NasModel nas = server("qb", NasType::qb);
    nas.tmp->limit.dlSpeed = 1536;
    nas.tmp->limit.upSpeed = 0;
    nas.tmp->limit.altDlSpeed = 10240;
    nas.tmp->limit.altUpSpeed = 2048;
    rig.addServers({nas});
    SpeedLimitModel page(&rig.ctl, nullptr);
    page.setNasUuid("qb");
    // qBittorrent reports bytes per second and the page shows whole KB/s: 1536 / 1024 is 1.5 and
    // is cut to 1, 10240 becomes 10 and 2048 becomes 2.
    QCOMPARE(page.texts(), (SpeedLimitFields::Texts{"1", "0", "10", "2"}));
    page.setAltSpeedEnabled(true);
    // The mission asks for a toggle and carries no target state, as its empty map shows. Sending
    // it for a switch that did not move would turn the server the wrong way.
    page.setAltSpeedEnabled(true);  // no flip, nothing sent
    page.setAltSpeedEnabled(false);
    auto sent = rig.missions("qb", 2);
    QCOMPARE(sent.size(), 2);
    for (const MissionDataModel& m : sent) {
      QCOMPARE(m.type, MissionType::toggleSpeedLimitsMode);
      QCOMPARE(mapOf(m, "additionalQb"), QStringLiteral("{}"));
    }
    page.setDl("100");
    page.save();
    // The two toggles are still in the list, so the save is the third entry, at index 2.
    sent = rig.missions("qb", 3);
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[2].type, MissionType::setGlobalSpeedLimit);
    // The fields go back to bytes: 100 * 1024 is 102400, 10 * 1024 is 10240 and 2 * 1024 is 2048.
    // The upload's 0 was reported by the server, so it is sent, unlike an empty field.
    QCOMPARE(
        QString::fromStdString((*sent[2].arguments())["additionalQb"]["json"].get<std::string>()),
        "{\n            \"dl_limit\": 102400,\n            \"up_limit\": 0,\n"
        "            \"alt_dl_limit\": 10240,\n            \"alt_up_limit\": 2048\n          }");
  }

  void aria2PageSendsTextsAsTyped() {
    Rig rig;
    NasModel nas = server("ar", NasType::aria2);
    // A reported 0 differs from a limit never reported: the first fills the field with "0", the
    // second leaves it empty. The 30720 bytes below show as 30.
    nas.tmp->limit.dlSpeed = 0;
    nas.tmp->limit.altUpSpeed = 30720;
    rig.addServers({nas});
    SpeedLimitModel page(&rig.ctl, nullptr);
    page.setNasUuid("ar");
    QCOMPARE(page.texts(), (SpeedLimitFields::Texts{"0", "", "", "30"}));
    page.setAltSpeedEnabled(true);  // aria2 has no switch
    // The leading blank is there to show that the text is neither trimmed nor turned into a
    // number; it comes out as " 100K".
    page.setUp(" 100");
    page.save();
    const auto sent = rig.missions("ar", 1);
    // One mission, the one from Save, so the switch above has sent nothing.
    QCOMPARE(sent.size(), 1);
    // Each filled field gets a K behind its text. The alternative download was never reported and
    // stays empty, so max-download-limit is not in the object.
    QCOMPARE(mapOf(sent[0], "additionalAria2"),
             R"({"params":[{"max-overall-download-limit":"0K","max-overall-upload-limit":" 100K",)"
             R"("max-upload-limit":"30K"}]})");
  }

  void aliasExport() {
    Rig rig;
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    // Dismissed: nothing copied.
    page.requestExport();
    QCOMPARE(rig.dialogs.opened.last().accent, SheetAccent::primary);
    // An empty answer stands for a sheet closed without a choice, which must count the same as a
    // refusal.
    rig.dialogs.close<bool>(std::nullopt);
    QCOMPARE(rig.clipboard.writes, 0);

    page.requestExport();
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.clipboard.writes, 1);
    // A list without aliases is exported as well, as an empty JSON list that the import can read.
    QCOMPARE(rig.clipboard.content, std::optional<QString>("[]"));
    QCOMPARE(rig.haptics.ticks, 1);
    QCOMPARE(rig.snacks.shown.size(), 1);
    QCOMPARE(rig.snacks.shown[0].message, QStringLiteral("TAP HERE TO VIEW THE COPIED CONTENT"));
    QCOMPARE(rig.snacks.shown[0].options.title, QStringLiteral("Copied"));
    // The notice takes the copied text along as its detail, so that a tap has something to show.
    QCOMPARE(rig.snacks.shown[0].options.detail, QStringLiteral("[]"));
    QVERIFY(!rig.snacks.shown[0].options.red && !rig.snacks.shown[0].options.green);
  }

  // Exporting and importing into the same list doubles every entry in order.
  void aliasRoundTrip() {
    Rig rig;
    rig.ctl.trackerAliases = rig.aliases({{"a.org", "A"}, {"b.org", "B"}});
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    page.requestExport();
    rig.dialogs.close<bool>(true);
    // Export and import share the rig's clipboard, so this reads exactly the text written above.
    page.requestImport();
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.ctl.trackerAliases,
             rig.aliases({{"a.org", "A"}, {"b.org", "B"}, {"a.org", "A"}, {"b.org", "B"}}));
    QCOMPARE(page.title(), QStringLiteral("Server Alias (4)"));
    QCOMPARE(page.aliasRows().count(), 4);
    const QString copied = rig.clipboard.content.value();
    // Builds the text of the doubled list from the copied one: the first part loses its closing
    // bracket, the second its opening one, and ", " joins them. For a list [x] that gives [x, x].
    QCOMPARE(rig.storedAliases(), copied.chopped(1) + ", " + copied.mid(1));
    QCOMPARE(rig.snacks.shown.size(), 1);  // the copy notice only
  }

  // With no text at all the notice has no title and no detail. With a text that cannot be read it
  // is titled "Bad JSON" and has a detail saying why.
  void aliasImportFailures_data() {
    QTest::addColumn<std::optional<QString>>("clipboard");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no text") << std::optional<QString>()
                             << "Failed to read clipboard configuration."
                             << "";
    QTest::newRow("empty text") << std::optional<QString>("")
                                << "Failed to read clipboard configuration."
                                << "";
    QTest::newRow("second lacks alias")
        << std::optional<QString>(R"([{"tracker":"a","alias":"A"},{"tracker":"b"}])")
        << "Failed to read clipboard configuration."
        << "Bad JSON";
    QTest::newRow("not a list") << std::optional<QString>(R"({"tracker":"a","alias":"A"})")
                                << "Failed to read clipboard configuration."
                                << "Bad JSON";
  }
  void aliasImportFailures() {
    QFETCH(std::optional<QString>, clipboard);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Rig rig;
    // One alias is there beforehand, so a size of 1 afterwards rules out both a partly added
    // import and a cleared list. It is set directly and not through the page, which is why the
    // store must still lack the key at the end.
    rig.ctl.trackerAliases = rig.aliases({{"x.org", "X"}});
    rig.clipboard.content = clipboard;
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    page.requestImport();
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.ctl.trackerAliases.size(), 1);
    QCOMPARE(rig.snacks.shown.size(), 1);
    QCOMPARE(rig.snacks.shown[0].message, message);
    QCOMPARE(rig.snacks.shown[0].options.title, title);
    QVERIFY(rig.snacks.shown[0].options.red);
    QCOMPARE(rig.snacks.shown[0].options.detail.isEmpty(), title.isEmpty());
    QVERIFY(!rig.prefs.values.contains(PrefKey::trackerAlias));
  }

  // An import that adds nothing is no failure, so there must be no red notice either.
  void importOfAnEmptyListShowsNothing() {
    Rig rig;
    rig.clipboard.content = QStringLiteral("[]");
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    page.requestImport();
    rig.dialogs.close<bool>(true);
    QVERIFY(rig.snacks.shown.isEmpty());
    QVERIFY(rig.ctl.trackerAliases.isEmpty());
  }

  // Rows are positions: of two entries with the same host, the one asked about goes.
  void removalByPosition() {
    Rig rig;
    rig.ctl.trackerAliases = rig.aliases({{"t.org", "first"}, {"t.org", "second"}, {"u.org", "U"}});
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    // The signal carries the position asked about and whether the row was removed. The false
    // answers matter as well: one is expected for every sheet that closes. Taking the first entry
    // each time leaves the spy empty for the next.
    QSignalSpy answered(&page, &TrackerAliasesModel::removeAnswered);
    page.requestRemove(1);
    QCOMPARE(rig.dialogs.opened.last().accent, SheetAccent::red);
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.ctl.trackerAliases, rig.aliases({{"t.org", "first"}, {"u.org", "U"}}));
    QCOMPARE(answered.takeFirst(), (QVariantList{1, true}));
    QCOMPARE(page.title(), QStringLiteral("Server Alias (2)"));

    // Cancelled: the list and the stored text stay.
    const QString stored = rig.storedAliases();
    page.requestRemove(0);
    rig.dialogs.close<bool>(std::nullopt);
    QCOMPARE(rig.ctl.trackerAliases.size(), 2);
    QCOMPARE(rig.storedAliases(), stored);
    QCOMPARE(answered.takeFirst(), (QVariantList{0, false}));

    // The position no longer holds the alias asked about: nothing is removed.
    page.requestRemove(0);
    // The list changes while the sheet is open, so position 0 now holds u.org. Confirming must not
    // remove that one, which the user was never asked about.
    rig.ctl.trackerAliases.removeFirst();
    rig.dialogs.close<bool>(true);
    QCOMPARE(rig.ctl.trackerAliases, rig.aliases({{"u.org", "U"}}));
    QCOMPARE(answered.takeFirst(), (QVariantList{0, false}));
  }

  void editorReplacesInPlace() {
    Rig rig;
    rig.ctl.trackerAliases = rig.aliases({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    TrackerAliasesModel page(&rig.ctl, &rig.clipboard, nullptr);
    QSignalSpy inserted(page.rows(), &QAbstractItemModel::rowsInserted);
    QCOMPARE(page.aliasAt(2), QStringLiteral("C"));
    QCOMPARE(page.trackerAt(2), QStringLiteral("c"));
    // The arguments are the position, the alias and the tracker. A single blank is not an empty
    // field, so it is accepted.
    page.submit(2, " ", "c2 ");  // kept as typed, blanks included
    QCOMPARE(rig.ctl.trackerAliases, rig.aliases({{"a", "A"}, {"b", "B"}, {"c2 ", " "}}));
    // The rows that did not change are left alone. A rebuild would have inserted all three again.
    QCOMPARE(inserted.size(), 1);  // the one row replaced
    // Position -1 stands for a new alias, which goes to the end of the list.
    page.submit(-1, "D", "d");
    QCOMPARE(rig.ctl.trackerAliases.last(), (TrackerAlias{"d", "D"}));
    page.submit(-1, "", "e");  // OK is disabled while a field is empty
    page.submit(7, "F", "f");  // no such position
    // Three at the start and one appended. The two calls before this line were ignored, without an
    // error.
    QCOMPARE(rig.ctl.trackerAliases.size(), 4);
    QCOMPARE(rig.storedAliases(), QStringLiteral(R"([{"tracker":"a","alias":"A"}, )"
                                                 R"({"tracker":"b","alias":"B"}, )"
                                                 R"({"tracker":"c2 ","alias":" "}, )"
                                                 R"({"tracker":"d","alias":"D"}])"));
  }
};

// No window is opened here, so a core application is enough. It still supplies the event loop that
// the waits for worker messages need.
QTEST_GUILESS_MAIN(TestProfileModels)
#include "tst_profile_models.moc"
