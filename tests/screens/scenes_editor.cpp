// The server editor for a new server and for each kind, and the add-task sheet before a server
// is chosen and for each kind, over servers put straight into the state object (no workers).
#include "data/taskctl_show_snack.h"
#include "index/sheet_host.h"
#include "isolate/downloader/login/login_failure.h"
#include "scene.h"
#include "window_items.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

QList<NasModel> savedList;

NasModel server(const QString& uuid, const QString& title, NasType type, const QString& url) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(title);
  nas.type = type;
  nas.url = outside(url);
  nas.auth->account =
      AccountModel{outside("admin"), "secret-pass", type == NasType::aria2 ? "token" : ""};
  return nas;
}

QList<NasModel> servers() {
  NasModel tr =
      server("scr-tr", "Living room NAS", NasType::tr, "http://192.168.1.2:9091/transmission");
  tr.tmp->defaultSavePath = outside("/volume1/downloads");
  tr.tmp->size.free = 1'234'567'890'123;
  NasModel qb = server("scr-qb", "qBittorrent on seedbox", NasType::qb, "http://10.0.0.8:8080");
  qb.tmp->defaultSavePath = outside("/data/torrents");
  qb.tmp->size.free = 987'654'321;
  qb.tmp->categories = {{outside("movies"), outside("/data/movies")}, {outside("tv"), ""}};
  // aria2 tells no free space (-1): its menu entry shows the kind alone.
  NasModel ar = server("scr-ar", "aria2", NasType::aria2, "http://10.0.0.9:6800");
  ar.tmp->size.free = -1;
  NasModel off = server("scr-off", "Old box (disabled)", NasType::tr, "http://10.0.0.3:9091");
  off.enabled = false;
  return {tr, qb, ar, off};
}

void useServers(ScreenContext& c, std::optional<QString> onlyEnabled = {}) {
  savedList = c.ctl->nasList;
  QList<NasModel> list = servers();
  if (onlyEnabled) {
    for (NasModel& nas : list) nas.enabled = nas.uuid == *onlyEnabled;
  }
  c.ctl->nasList = list;
  auto task = std::make_shared<TaskModel>();
  task->nasUUID = "scr-qb";
  task->fileModel.savePath = outside("/data/torrents/linux");
  c.ctl->tasksByNas.insert("scr-qb", {task});
}

void restore(ScreenContext& c, const QString& sheet) {
  c.closePopup(sheet);
  c.ctl->nasList = savedList;
  c.ctl->tasksByNas.remove("scr-qb");
}

void openEditor(ScreenContext& c, const QString& uuid) {
  useServers(c);
  SheetHost::instance()->open("NasConfView", {{"nasUuid", uuid}}, [](std::optional<QVariant>) {});
}

void openAdd(ScreenContext& c, std::optional<QString> only, const QString& text = {}) {
  useServers(c, only);
  SheetHost::instance()->open("TaskAddView", {{"text", text.isEmpty() ? text : outside(text)}},
                              [](std::optional<QVariant>) {});
}

// Opens a drop-down as a user does, so that it has the keys.
void clickNamed(ScreenContext& c, const char* name) {
  if (auto* item = qobject_cast<QQuickItem*>(c.find(name))) clickItem(c.window, item);
}

void hideEditor(ScreenContext& c) {
  restore(c, "nasConfView");
}
void hideAdd(ScreenContext& c) {
  restore(c, "taskAddView");
}

// A folder of torrent files and others, made once, from a few bytes to megabytes; the names
// are the scene's own, not outside texts (a marked name is no file name).
const QString& pickerFolder() {
  static QTemporaryDir dir;
  static const bool made = [] {
    const std::pair<const char*, qint64> entries[] = {
        {"Movies/", 0},
        {"Series/", 0},
        {"archlinux-2024.05.01-x86_64.iso.torrent", 179},
        {"debian-12.5.0-amd64-netinst.iso.torrent", 3156214},
        {"Fedora-Workstation-Live-x86_64-40.torrent", 1024},
        {"README.txt", 14},
        {"ubuntu-24.04-desktop-amd64.iso.torrent", 206848}};
    for (const auto& [name, size] : entries) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      if (path.endsWith(u'/')) {
        QDir().mkpath(path);
      } else {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(size, 'x'));
      }
    }
    return true;
  }();
  Q_UNUSED(made);
  static const QString path = QFileInfo(dir.path()).canonicalFilePath();
  return path;
}

// The open-file dialog over the add sheet, two files chosen with Ctrl.
void openPicker(ScreenContext& c) {
  openAdd(c, QString("scr-tr"));
  QTest::qWait(300);
  QObject* dialog = c.find("filePickerDialog");
  if (!dialog) return;
  QMetaObject::invokeMethod(dialog, "open");
  QObject* picker = dialog->property("picker").value<QObject*>();
  QMetaObject::invokeMethod(picker, "openFolder", Q_ARG(QString, pickerFolder()));
  QMetaObject::invokeMethod(picker, "press", Q_ARG(int, 3), Q_ARG(int, 0));
  QMetaObject::invokeMethod(picker, "press", Q_ARG(int, 5), Q_ARG(int, int(Qt::ControlModifier)));
}

const SceneRegistrar editorScenes{
    {"editor-new", [](ScreenContext& c) { openEditor(c, {}); }, hideEditor},
    {"editor-tr", [](ScreenContext& c) { openEditor(c, "scr-tr"); }, hideEditor},
    {"editor-qb", [](ScreenContext& c) { openEditor(c, "scr-qb"); }, hideEditor},
    {"editor-aria2", [](ScreenContext& c) { openEditor(c, "scr-ar"); }, hideEditor},
    // A failed login test: its red message lies above the still open editor.
    {"editor-login-failed",
     [](ScreenContext& c) {
       openEditor(c, "scr-tr");
       SnackOptions red;
       red.red = true;
       ShowSnack::showSnackBar(*c.ctl, outside("401: Unauthorized"), red);
     },
     [](ScreenContext& c) {
       QMetaObject::invokeMethod(c.find("snackBar"), "hide");
       hideEditor(c);
     }},
    // qBittorrent refused the account: its own text, not the daemon's one word.
    {"editor-qb-login-refused",
     [](ScreenContext& c) {
       openEditor(c, "scr-qb");
       SnackOptions red;
       red.red = true;
       red.duration = 8;
       const DownloaderMsg refused = DownloaderMsg::error(QStringLiteral("Fails."), 200);
       ShowSnack::showSnackBar(*c.ctl, *LoginFailure::text(refused, NasType::qb, S::current()),
                               red);
     },
     [](ScreenContext& c) {
       QMetaObject::invokeMethod(c.find("snackBar"), "hide");
       hideEditor(c);
     }},
    {"add-choose-server", [](ScreenContext& c) { openAdd(c, std::nullopt); }, hideAdd},
    {"add-server-menu",
     [](ScreenContext& c) {
       openAdd(c, std::nullopt);
       QTest::qWait(300);
       clickNamed(c, "serverMenu");
     },
     hideAdd},
    // Chosen from the menu, then a poll brings new free space for every server.
    {"add-chosen-server",
     [](ScreenContext& c) {
       openAdd(c, std::nullopt);
       QTest::qWait(300);
       if (QObject* add = c.find("taskAddModel"))
         QMetaObject::invokeMethod(add, "chooseServer", Q_ARG(int, 1));
       for (NasModel& nas : c.ctl->nasList) nas.tmp->size.free += 1 << 20;
       c.ctl->notifyListeners();
     },
     hideAdd},
    {"add-tr",
     [](ScreenContext& c) {
       openAdd(c, QString("scr-tr"), "magnet:?xt=urn:btih:0123456789abcdef");
     },
     hideAdd},
    {"add-qb",
     [](ScreenContext& c) {
       openAdd(c, QString("scr-qb"),
               "https://example.org/a.torrent\nhttps://example.org/b.torrent");
     },
     hideAdd},
    {"add-aria2", [](ScreenContext& c) { openAdd(c, QString("scr-ar")); }, hideAdd},
    {"add-file-dialog", openPicker,
     [](ScreenContext& c) {
       c.closePopup("filePickerDialog");
       hideAdd(c);
     }},
    // The save folders the server's tasks use, and the server's categories, as open lists.
    {"add-qb-save-paths",
     [](ScreenContext& c) {
       openAdd(c, QString("scr-qb"));
       QTest::qWait(300);
       QMetaObject::invokeMethod(c.find("addSavePathMenu"), "open");
     },
     [](ScreenContext& c) {
       c.closePopup("addSavePathMenu");
       hideAdd(c);
     }},
    {"add-qb-categories",
     [](ScreenContext& c) {
       openAdd(c, QString("scr-qb"));
       QTest::qWait(300);
       clickNamed(c, "categoryBox");
     },
     [](ScreenContext& c) {
       if (QObject* box = c.find("categoryBox"))
         QMetaObject::invokeMethod(box->property("popup").value<QObject*>(), "close");
       hideAdd(c);
     }},
};

}  // namespace
