// The settings screens: the hub with its sheets, every settings page, and the tracker-alias
// editor, over a few servers and aliases put straight into the state object (no worker).
#include "scene.h"

#include <QQuickItem>
#include <QTest>

namespace {

// Builds every settings scene from two factories over one set of fake servers and aliases.
// `hubScene` fills the state, shows the "more" page and runs an optional last step; `pageScene` is
// a hub scene whose last step pushes a page onto the hub's navigator and may then act on it. Both
// therefore share one teardown, which closes the named popups, empties the navigator, restores the
// theme colour, clears the data and returns to the task page. A scene that changes further state
// needs that teardown extended.
NasModel server(const QString& uuid, const QString& title, NasType type, bool enabled,
                bool loggedIn) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(title);
  nas.type = type;
  nas.enabled = enabled;
  nas.tmp->loggedIn = loggedIn;
  return nas;
}

// The uuids "screens-tr", "screens-qb" and "screens-ar" are repeated as `nasUuid` in the
// speed-limit scenes and must match them. The limits are on different scales from one server type
// to the next, for example 5000 for Transmission and 10485760 (10 × 1024 × 1024) for qBittorrent.
void addData(ScreenContext& c) {
  NasModel tr = server("screens-tr", "Transmission NAS", NasType::tr, true, true);
  tr.tmp->limit.dlSpeed = 5000;
  tr.tmp->limit.upSpeed = 800;
  tr.tmp->limit.altDlSpeed = 50;
  tr.tmp->limit.altUpSpeed = 50;
  tr.tmp->limit.downloadLimited = true;
  tr.tmp->limit.altSpeedEnabled = true;
  NasModel qb = server("screens-qb", "qBittorrent", NasType::qb, true, true);
  qb.tmp->limit.dlSpeed = 10485760;
  qb.tmp->limit.upSpeed = 0;
  NasModel ar = server("screens-ar", "aria2", NasType::aria2, true, true);
  ar.tmp->limit.dlSpeed = 0;
  ar.tmp->limit.upSpeed = 1048576;
  ar.tmp->limit.altDlSpeed = 0;
  ar.tmp->limit.altUpSpeed = 0;
  // Besides the three usable servers there is a disabled one and one that is enabled but not
  // logged in.
  c.ctl->nasList = {tr, qb, ar,
                    server("screens-off", "Old NAS (disabled)", NasType::qb, false, false),
                    server("screens-wait", "Not logged in yet", NasType::tr, true, false)};
  // One host appears twice with different aliases, and the last alias mixes Chinese characters
  // with an emoji that takes two UTF-16 units.
  c.ctl->trackerAliases = {{outside("tracker.opentrackr.org"), outside("OpenTrackr")},
                           {outside("t.example-pt.net"), outside("PT")},
                           {outside("t.example-pt.net"), outside("PT (backup)")},
                           {outside("udp.tracker.example.org"), outside(u"沙发 🛋"_qs)}};
  c.ctl->notifyListeners();
}

// Covers only what `addData` sets; the theme colour and the pushed pages are undone by the
// teardown in `hubScene`.
void clearData(ScreenContext& c) {
  c.ctl->nasList.clear();
  c.ctl->trackerAliases.clear();
  c.ctl->notifyListeners();
}

// `ProfileView` has to exist by now, because the result of the lookup is used at once; the setup
// shows the "more" page before anything is pushed.
QObject* navigator(ScreenContext& c) {
  return c.find(QStringLiteral("ProfileView"))->property("navigator").value<QObject*>();
}

// The arguments and the result travel as QVariant, the type that QML functions without type
// annotations take and return. The returned value is not used.
void push(ScreenContext& c, const QString& page, const QVariantMap& props = {}) {
  QVariant made;
  QMetaObject::invokeMethod(navigator(c), "push", Q_RETURN_ARG(QVariant, made),
                            Q_ARG(QVariant, page), Q_ARG(QVariant, props));
}

// Emits the item's signal directly, with no mouse event, so the item's position on the screen
// plays no part.
void clickTile(ScreenContext& c, const QString& name) {
  QMetaObject::invokeMethod(c.find(name), "clicked");
}

/// A scene on the hub with the fake data; `then` brings it into its state.
Scene hubScene(const QString& name, std::function<void(ScreenContext&)> then,
               QStringList popups = {}) {
  // The lambdas run long after this function has returned, so they hold copies of `then` and
  // `popups`.
  return {name,
          [then](ScreenContext& c) {
            addData(c);
            c.showPage("more");
            // May be empty, as for `settings-hub`; calling an empty std::function would throw.
            if (then) then(c);
          },
          [popups](ScreenContext& c) {
            // Popups go first and the navigator next, while the data behind them is still there;
            // only then is the state cleared.
            for (const QString& p : popups) c.closePopup(p);
            QMetaObject::invokeMethod(navigator(c), "clear");
            // Only a scene that chose a colour, such as the one that sets 9, needs the reset to 0.
            if (c.ctl->globalConfig.themeColor != 0) c.ctl->setThemeColor(0);
            clearData(c);
            c.showPage("tasks");
          }};
}

// For `settings-tracker-alias-edit` the steps are: fill the data, show the hub, push
// `TrackersAliasView`, wait, click `aliasRow1`. The teardown then closes `trackerAliasEditCard`
// before it clears the navigator.
Scene pageScene(const QString& name, const QString& page, const QVariantMap& props = {},
                std::function<void(ScreenContext&)> then = {}, QStringList popups = {}) {
  return hubScene(
      name,
      [page, props, then](ScreenContext& c) {
        push(c, page, props);
        if (then) {
          // Gives the pushed page time to come up before `then` looks for its items; a scene
          // without a further step does not wait.
          QTest::qWait(450);
          then(c);
        }
      },
      std::move(popups));
}

// The popup names listed with a scene are the sheets its last step opens, so a new step that opens
// another sheet has to add its name there.
const SceneRegistrar settingsScenes{
    hubScene(QStringLiteral("settings-hub"), {}),
    hubScene(QStringLiteral("settings-speed-limit-servers"),
             [](ScreenContext& c) { clickTile(c, "tileSpeedLimit"); }, {"speedLimitServerSheet"}),
    hubScene(QStringLiteral("settings-language"),
             [](ScreenContext& c) { clickTile(c, "tileLanguage"); }, {"languageSheet"}),
    hubScene(QStringLiteral("settings-url-cannot-open"),
             [](ScreenContext& c) { QMetaObject::invokeMethod(c.find("urlCannotOpen"), "open"); },
             {"urlCannotOpen"}),
    pageScene(QStringLiteral("settings-display-options"), "DisplayOptionView"),
    pageScene(QStringLiteral("settings-display-allow-sheet"), "DisplayOptionView", {},
              [](ScreenContext& c) { clickTile(c, "displayOption1"); }, {"allowOptionSheet"}),
    pageScene(QStringLiteral("settings-filter-options"), "FilterOptionsView"),
    pageScene(QStringLiteral("settings-refresh-interval"), "RefreshIntervalView"),
    pageScene(QStringLiteral("settings-timeout"), "TimeOutSetView"),
    pageScene(QStringLiteral("settings-theme-color"), "ThemeColorView"),
    pageScene(QStringLiteral("settings-theme-color-chosen"), "ThemeColorView", {},
              [](ScreenContext& c) { c.ctl->setThemeColor(9); }, {}),
    pageScene(QStringLiteral("settings-about"), "AboutView"),
    pageScene(QStringLiteral("settings-speed-limit-tr"), "SpeedLimitTrView",
              {{"nasUuid", "screens-tr"}}),
    pageScene(QStringLiteral("settings-speed-limit-qb"), "SpeedLimitQbView",
              {{"nasUuid", "screens-qb"}}),
    pageScene(QStringLiteral("settings-speed-limit-aria2"), "SpeedLimitAria2View",
              {{"nasUuid", "screens-ar"}}),
    pageScene(QStringLiteral("settings-tracker-alias"), "TrackersAliasView"),
    pageScene(QStringLiteral("settings-tracker-alias-edit"), "TrackersAliasView", {},
              [](ScreenContext& c) { clickTile(c, "aliasRow1"); }, {"trackerAliasEditCard"}),
    pageScene(QStringLiteral("settings-tracker-alias-add"), "TrackersAliasView", {},
              [](ScreenContext& c) { clickTile(c, "addAlias"); }, {"trackerAliasEditCard"}),
};

}  // namespace
