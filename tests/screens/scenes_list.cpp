// The task list page's scenes: both app-bar modes with the batch menu and the page right after a
// batch action, the placeholders, the server drawer with servers in every state, and each tab
// of the filter sheet.
#include "data/taskctl.h"
#include "data/taskctl_get_ids_by_hashes.h"
#include "data/taskctl_secrets.h"
#include "index/sheet_host.h"
#include "isolate/downloader/login/login_failure.h"
#include "scene.h"

#include <QQuickItem>
#include <QTest>

namespace {

// Puts made-up servers and tasks straight into the state object `c.ctl`, brings the page, drawer,
// menu or sheet into the wanted state, and registers each such setup under a scene name. A setup
// fills the state, rebuilds the list or notifies the listeners, and opens its popup by object
// name. Scenes share one state object, so a teardown closes the popup and then calls
// `clearServers`, which undoes servers, tasks, filter and edit mode together. A scene that opens
// on an empty state, such as `drawer-empty`, relies on the earlier teardowns having done this.
NasModel server(const QString& uuid, const QString& title, NasType type, const QString& url) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(title);
  nas.type = type;
  nas.url = outside(url);
  return nas;
}

// The hash is the server's uuid followed by the title, so "scr-tr" and "Big Buck Bunny" give
// "scr-trBig Buck Bunny". `showEditMode` selects its task by that literal, so a change to this
// scheme or to the title has to be made there too.
TaskPtr task(const QString& nas, const QString& title, const QString& path, const QStringList& tags,
             const QString& category, TorrentStatus status, const QString& announce) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = nas + title;
  t->uuid = t->hash;
  t->title = outside(title);
  t->fileModel.savePath = outside(path);
  t->tags = outsideEach(tags);
  // An empty category skips `outside()` and stays empty, which keeps the task without a category.
  t->category = category.isEmpty() ? category : outside(category);
  t->status = status;
  TrackerModel tr;
  tr.announce = outside(announce);
  t->trackers = {tr};
  return t;
}

// Five servers: online with the alternative limits on, failing, fetching, online without a free
// space, and disabled. None has a worker: the harness reaches no network.
void fillServers(ScreenContext& c) {
  NasModel online = server("scr-tr", "Home NAS", NasType::tr, "http://192.168.1.2:9091");
  online.tmp->loggedIn = true;
  // 1536 GiB, that is 1.5 TiB. The LL suffix makes the whole product 64-bit; in plain int it would
  // overflow.
  online.tmp->size.free = 1536LL * 1024 * 1024 * 1024;
  // 12.5 MiB, a value with a fraction, while the upload speed below stays under one MiB.
  online.tmp->speed.dl = 12 * 1024 * 1024 + 512 * 1024;
  online.tmp->speed.up = 640 * 1024;
  online.tmp->limit.altSpeedEnabled = true;
  NasModel failing = server("scr-qb", "Seedbox", NasType::qb, "https://seedbox.example:8080");
  failing.tmp->message.err = outside("401: Unauthorized");
  NasModel fetching =
      server("scr-ar", "aria2 on the router", NasType::aria2, "http://192.168.1.1:6800/jsonrpc");
  // aria2 tells no free space (-1): its line has the speeds and no folder entry.
  NasModel noFree =
      server("scr-ar2", "aria2 on the NAS", NasType::aria2, "http://192.168.1.2:6800");
  noFree.tmp->loggedIn = true;
  noFree.tmp->size.free = -1;
  noFree.tmp->speed.dl = 2 * 1024 * 1024;
  noFree.tmp->speed.up = 0;
  NasModel disabled = server("scr-off", "Old server", NasType::tr, "http://10.0.0.5:9091");
  disabled.enabled = false;
  c.ctl->nasList = {online, failing, fetching, noFree, disabled};

  const QString a = QStringLiteral("https://tracker.example.org/announce");
  const QString b = QStringLiteral("udp://open.tracker.example:1337/announce");
  // Tasks are keyed by the uuid of their server, the same string that each task carries as
  // `nasUUID`. Together with the one below, the four tasks have four statuses, three folders, two
  // trackers, two categories and one task with neither tag nor category, so the tabs of the filter
  // sheet have differing values to work with.
  c.ctl->tasksByNas.insert(
      "scr-tr",
      {task("scr-tr", "ubuntu-24.04-desktop-amd64.iso", "/data/iso", {"linux"}, "os",
            TorrentStatus::stalledUP, a),
       task("scr-tr", "debian-12.5.0-amd64-netinst.iso", "/data/iso", {"linux", "debian"}, "os",
            TorrentStatus::downloading, b),
       task("scr-tr", "Big Buck Bunny", "/data/movies", {}, "", TorrentStatus::paused, a)});
  c.ctl->tasksByNas.insert("scr-qb", {task("scr-qb", "Sintel", "/downloads", {"open-movie"},
                                           "movies", TorrentStatus::queuedDL, b)});
  // Comes last, when both the servers and their tasks are in place. A caller that changes the
  // filter or a server afterwards has to build the list again.
  c.ctl->buildTaskList();
}

// Start-up with a locked credential store: two servers wait for its unlock; once it was
// dismissed, they say why they do not log in. The one with its password in the file is online.
void fillCredentialStoreServers(ScreenContext& c, bool dismissed) {
  NasModel online = server("scr-tr", "Home NAS", NasType::tr, "http://192.168.1.2:9091");
  online.tmp->loggedIn = true;
  online.tmp->size.free = 1536LL * 1024 * 1024 * 1024;
  NasModel first = server("scr-qb", "Seedbox", NasType::qb, "https://seedbox.example:8080");
  NasModel second =
      server("scr-ar", "aria2 on the router", NasType::aria2, "http://192.168.1.1:6800/jsonrpc");
  c.ctl->nasList = {online, first, second};
  // Both servers are marked as waiting in either variant; the dismissed one then takes the mark
  // off again below.
  for (const QString uuid : {"scr-qb", "scr-ar"}) Secrets::setPending(*c.ctl, uuid, true);
  if (dismissed) {
    // Positions in `nasList` as assigned above: 0 is the online server, 1 and 2 are the two that
    // were marked. Reordering that list means changing these numbers.
    for (qsizetype i : {1, 2}) {
      Secrets::setPending(*c.ctl, c.ctl->nasList[i].uuid, false);
      c.ctl->nasList[i].tmp->message.err = Secrets::unreadText(CredentialStore::Failure::cancelled);
    }
  }
  c.ctl->notifyListeners();
}

// One server of each kind whose account its daemon refused, each in its own way; the tiles say
// it as the server editor's test does.
void fillRefusedServers(ScreenContext& c) {
  const auto refused = [](const QString& uuid, const QString& title, NasType type,
                          const QString& url, const DownloaderMsg& answer) {
    NasModel nas = server(uuid, title, type, url);
    // `LoginFailure::text` may give no text for an answer; the error is then an empty string.
    nas.tmp->message.err = LoginFailure::text(answer, type, S::current()).value_or(QString());
    return nas;
  };
  // The three answers differ in what gives the refusal away: a 401 status, the text "Fails." under
  // a status of 200, and the text "Unauthorized" under a status of 400. The type is passed along
  // with the answer because the status alone does not tell.
  c.ctl->nasList = {
      refused("scr-tr", "Home NAS", NasType::tr, "http://192.168.1.2:9091",
              DownloaderMsg::error(QStringLiteral("The server answered 401 Unauthorized."), 401)),
      refused("scr-qb", "Seedbox", NasType::qb, "https://seedbox.example:8080",
              DownloaderMsg::error(QStringLiteral("Fails."), 200)),
      refused("scr-ar", "aria2 on the router", NasType::aria2, "http://192.168.1.1:6800/jsonrpc",
              DownloaderMsg::error(QStringLiteral("Unauthorized"), 400))};
  c.ctl->notifyListeners();
}

void clearServers(ScreenContext& c) {
  c.ctl->secretsPending.clear();
  // `setEditMode` takes no argument and is also what `showEditMode` calls to enter the mode, so it
  // runs here only while the mode is on. Without the check, a scene that never entered edit mode,
  // or whose batch action already ended it, would leave it switched on for the next one.
  if (c.ctl->editMode) c.ctl->setEditMode();
  c.ctl->globalConfig.filter = Filter{};
  c.ctl->nasList.clear();
  c.ctl->tasksByNas.clear();
  c.ctl->buildTaskList();
}

// `fillServers` has already built the list once without these filters; the second build applies
// them. Two tasks carry the tag "linux", one `stalledUP` and one `downloading`, so the status
// filter has something to tell apart.
void showList(ScreenContext& c) {
  c.showPage("tasks");
  fillServers(c);
  c.ctl->globalConfig.filter.seletedStatus = {FilterStatus::seeding};
  c.ctl->globalConfig.filter.tags = {outside("linux")};
  c.ctl->buildTaskList();
}

void showEditMode(ScreenContext& c, bool menu) {
  c.showPage("tasks");
  fillServers(c);
  c.ctl->setEditMode();
  // Maps the task's hash to its server's uuid; the key must equal what `task()` composes. Edit
  // mode is entered first, then the selection is made.
  c.ctl->editModeSelect({{"scr-trBig Buck Bunny", "scr-tr"}});
  if (menu) QMetaObject::invokeMethod(c.find("batchMenu"), "open");
}

// Pause chosen from the batch menu: edit mode has ended, and nothing of it stays on the page.
void pauseFromTheBatchMenu(ScreenContext& c) {
  showEditMode(c, true);
  // The menu has to be fully open before its entry is triggered, as it would be for a user.
  waitForPopupsOpened(c.window);
  // The entry's object name ends in the enum's integer value, so it follows `BatchAction` if its
  // values are renumbered.
  QMetaObject::invokeMethod(c.find(QStringLiteral("batchItem_%1").arg(int(BatchAction::pause))),
                            "triggered");
}

// Adds no servers itself: scenes that want some fill the state before calling this, and
// `drawer-empty` uses it alone.
void openDrawer(ScreenContext& c) {
  c.showPage("tasks");
  QMetaObject::invokeMethod(c.find("taskListDrawer"), "open");
}

void closeDrawer(ScreenContext& c) {
  c.closePopup("taskListDrawer");
  clearServers(c);
}

// Returns a setup bound to one tab index; nothing opens until the scene runs. The indexes 0 to 5
// are those in the scene names, from status to sort.
std::function<void(ScreenContext&)> openFilterTab(int tab) {
  return [tab](ScreenContext& c) {
    c.showPage("tasks");
    fillServers(c);
    c.ctl->globalConfig.filter.tags = {outside("linux")};
    c.ctl->globalConfig.filter.sortStatus = SortStatus::size;
    c.ctl->notifyListeners();
    // The sheet's result is ignored, since the scene only shows it.
    SheetHost::instance()->open(QStringLiteral("FilterSelectionCard"), {}, [](auto) {});
    // Lets the event loop run so that the sheet can come up before its tab bar is looked up by
    // name.
    QTest::qWait(50);
    if (QObject* tabs = c.find("filterTabs")) tabs->setProperty("currentIndex", tab);
  };
}

// The tag and the sort order set by `openFilterTab` go with the filter that `clearServers` resets.
void closeFilter(ScreenContext& c) {
  c.closePopup("filterSelectionCard");
  clearServers(c);
}

// Each entry is a name, a setup and a teardown. `list-no-server` has an empty teardown because it
// adds nothing to the state.
const SceneRegistrar listScenes{
    {QStringLiteral("list-appbar"), showList, clearServers},
    {QStringLiteral("list-edit-mode"), [](ScreenContext& c) { showEditMode(c, false); },
     clearServers},
    {QStringLiteral("list-batch-menu"), [](ScreenContext& c) { showEditMode(c, true); },
     [](ScreenContext& c) {
       c.closePopup("batchMenu");
       clearServers(c);
     }},
    {QStringLiteral("list-after-batch-pause"), pauseFromTheBatchMenu, clearServers},
    {QStringLiteral("list-no-server"), [](ScreenContext& c) { c.showPage("tasks"); }, {}},
    {QStringLiteral("list-all-disabled"),
     [](ScreenContext& c) {
       c.showPage("tasks");
       fillServers(c);
       // The loop works on references, so the servers in the state change themselves. Their tasks
       // stay in `tasksByNas`, and the list is built again to take the disabled servers into
       // account.
       for (NasModel& n : c.ctl->nasList) n.enabled = false;
       c.ctl->buildTaskList();
     },
     clearServers},
    {QStringLiteral("drawer-servers"),
     [](ScreenContext& c) {
       fillServers(c);
       openDrawer(c);
     },
     closeDrawer},
    {QStringLiteral("drawer-empty"), openDrawer, closeDrawer},
    {QStringLiteral("drawer-refused-logins"),
     [](ScreenContext& c) {
       fillRefusedServers(c);
       openDrawer(c);
     },
     closeDrawer},
    {QStringLiteral("drawer-credential-store-waiting"),
     [](ScreenContext& c) {
       fillCredentialStoreServers(c, false);
       openDrawer(c);
     },
     closeDrawer},
    {QStringLiteral("drawer-credential-store-not-read"),
     [](ScreenContext& c) {
       fillCredentialStoreServers(c, true);
       openDrawer(c);
     },
     closeDrawer},
    {QStringLiteral("filter-tab-0-status"), openFilterTab(0), closeFilter},
    {QStringLiteral("filter-tab-1-directory"), openFilterTab(1), closeFilter},
    {QStringLiteral("filter-tab-2-tag"), openFilterTab(2), closeFilter},
    {QStringLiteral("filter-tab-3-category"), openFilterTab(3), closeFilter},
    {QStringLiteral("filter-tab-4-tracker"), openFilterTab(4), closeFilter},
    {QStringLiteral("filter-tab-5-sort"), openFilterTab(5), closeFilter},
};

}  // namespace
