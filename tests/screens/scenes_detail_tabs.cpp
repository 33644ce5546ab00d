// The task detail tabs in fixed states: the general tab of a downloading task with its speed
// chart and trackball, and of a seeding task; the files tab in its normal and search forms; the
// trackers of a torrent and the download servers of an HTTP download; the peers and their
// empty notice.
#include "scene.h"

#include <QDateTime>
#include <QPointF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <cmath>

namespace {

// The fixtures' dates are offsets from this one second, and baseProps gives the same second to the
// general tab as fixedNow. The speed samples end just before it too. A real clock in any of these
// places would make the picture differ from run to run.
const qint64 kNow = 1714652200;

// The uuid doubles as the title in capitals, so "tr" shows as "TR". The uuid itself stays plain
// because it is the key that a task's nasUUID refers to.
NasModel server(const QString& uuid, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(uuid.toUpper());
  nas.type = type;
  return nas;
}

// The base fixture: seeding copies it and qbServers starts from it, so a change here also shows in
// their scenes. The nas given should be one of the uuids that showTab puts into nasList.
TaskPtr downloading(const QString& nas) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = outside("c12fe1c06bba254a9dc9f519b335aa7c1367a88a");
  t->uuid = QString(t->hash);
  t->title = outside("ubuntu-24.04-desktop-amd64.iso");
  t->status = TorrentStatus::downloading;
  t->tags = outsideEach({"linux", "iso"});
  t->category = outside("distros");
  t->magentUri = outside(
      "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a"
      "&dn=ubuntu-24.04-desktop-amd64.iso");
  t->msgModel.comment = outside("Ubuntu CD releases.ubuntu.com");
  t->fileModel.savePath = outside("/volume1/downloads/iso");
  // The numbers agree with each other: 2293000000 of the 4586000000 selected bytes is the 0.5 at
  // the end, and 530000000 uploaded over 2293000000 downloaded gives the ratio 0.231 set below.
  t->sizeModel = SizeModel{6114656256, 4586000000, 2293000000, 530000000, 2293000000, 0.5};
  t->ratioModel.current = 0.231;
  // Added 90 minutes ago, created three days ago, no done date (0), and 3725 seconds left, which
  // is 1 h 2 min 5 s.
  t->dateModel = {kNow - 5400, kNow - 86400 * 3, 0, 3725};
  // Upload comes first, then download: 184320 and 3145728 bytes per second.
  t->speedModel = {180 << 10, 3 << 20};
  // names, progress and prio are parallel arrays read by the same index, and the loop's length
  // comes from names alone. A new name needs an entry in both others, or the loop reads past their
  // end.
  const QStringList names{"ubuntu-24.04/casper/filesystem.squashfs",
                          "ubuntu-24.04/casper/vmlinuz",
                          "ubuntu-24.04/casper/initrd",
                          "ubuntu-24.04/README.diskdefines",
                          "ubuntu-24.04/boot/grub/grub.cfg",
                          "ubuntu-24.04/md5sum.txt",
                          "ubuntu-24.04/extras/subtitles.en.srt",
                          "ubuntu-24.04/extras/intro.mkv"};
  const double progress[]{0.47, 1, 1, 0, 0.123456, 1, 0, 0.9};
  const Priority prio[]{Priority::high, Priority::normal, Priority::normal, Priority::unSelected,
                        Priority::low,  Priority::normal, Priority::normal, Priority::high};
  for (int i = 0; i < names.size(); ++i) {
    FileStatModel f;
    f.id = i;
    f.name = outside(names[i]);
    f.progress = progress[i];
    // Each file is eight times as large as the one before, from 4096 bytes to 8589934592 for the
    // last. The cast comes before the shift because that last value, 2 to the power 33, does not
    // fit a 32-bit int.
    f.size = qint64(4096) << (i * 3);
    f.priority = prio[i];
    t->files.append(f);
  }
  TrackerModel a;
  a.id = 0;
  a.host = outside("https://torrent.ubuntu.com:443");
  a.announce = outside("https://torrent.ubuntu.com/announce");
  a.lastAnnounceSucceeded = true;
  a.lastAnnounceResult = outside("Success");
  TrackerModel b;
  b.id = 7;
  b.host = outside("udp://tracker.opentrackr.org:1337");
  b.announce = outside("udp://tracker.opentrackr.org:1337/announce");
  // The tags are part of the message: the tab should show them as typed, and bold words in the
  // picture would mean that the text was read as markup.
  b.lastAnnounceResult = outside("Connection failed <b>not bold</b>");
  t->trackers = {a, b};
  PeerModel p1;
  p1.address = outside("203.0.113.7");
  p1.port = 51413;
  p1.clientName = outside("qBittorrent 4.5.2");
  p1.flagStr = outside("D X E P");
  p1.isUTP = true;
  p1.isDownloadingFrom = true;
  p1.isUploadingTo = true;
  p1.rateToClient = 1536000;
  p1.rateToPeer = 2048;
  p1.progress = 0.456;
  // Only address, port and progress are set, so this peer shows what a row looks like with the
  // other fields at their defaults, and with an IPv6 address.
  PeerModel p2;
  p2.address = outside("2001:db8::1");
  p2.port = 6881;
  p2.progress = 1;
  // Starts as a copy, so the port, the flags and the download rate stay those of p1 unless set
  // below.
  PeerModel p3 = p1;
  p3.address = outside("198.51.100.23");
  p3.clientName = outside("Transmission 3.00");
  p3.isUTP = false;
  p3.isUploadingTo = false;
  p3.rateToPeer = 0;
  p3.progress = 0.08;
  t->peers = {p1, p2, p3};
  return t;
}

// Copies the downloading task into a new object and changes only what differs. Files, trackers and
// peers stay as they were, which is why noPeers has to clear the peers itself.
TaskPtr seeding(const QString& nas) {
  auto t = std::make_shared<TaskModel>(*downloading(nas));
  t->status = TorrentStatus::stalledUP;
  t->title = outside("debian-12.5.0-amd64-netinst.iso");
  // The uploaded 1975517184 bytes are exactly three times the size of 658505728, matching the
  // ratio 3.0 on the next line.
  t->sizeModel = SizeModel{658505728, 658505728, 658505728, 1975517184, 0, 1.0};
  t->ratioModel.current = 3.0;
  t->magentUri.reset();
  t->msgModel.comment.clear();
  t->msgModel.err = outside("Tracker gave HTTP response code 404 (Not Found)");
  t->tags.clear();
  // Added nine days ago and done a day later; the zeros stand for no creation date and no
  // remaining time.
  t->dateModel = {kNow - 86400 * 9, 0, kNow - 86400 * 8, 0};
  t->speedModel = {0, 0};
  return t;
}

TaskPtr httpDownload() {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = QStringLiteral("ar");
  // A download without a torrent hash carries this fixed word, so the gid has to identify it and
  // is used as the uuid as well.
  t->hash = QStringLiteral("noHash");
  t->gid = QStringLiteral("2089b05ecca3d829");
  t->uuid = t->gid;
  t->title = outside("openSUSE-Tumbleweed-DVD-x86_64-Current.iso");
  TrackerModel s;
  s.host = outside("download.opensuse.org");
  s.announce = outside(
      "http://download.opensuse.org/tumbleweed/iso/openSUSE-Tumbleweed-DVD-x86_64-Current.iso");
  s.downloadCount = 2;
  // The second address differs in its downloadCount of 0 against 2, so the tab has one server in
  // use and one idle.
  TrackerModel idle = s;
  idle.host = outside("mirror.example.org");
  idle.announce = outside("http://mirror.example.org/opensuse/tumbleweed/iso/x.iso");
  idle.downloadCount = 0;
  t->trackers = {s, idle};
  return t;
}

// Speeds of the last 60 replies: a burst after some silence, so the curve has to hold at 0.
QVariantList series(double scale, int shift) {
  QVariantList out;
  for (int i = 0; i < 60; ++i) {
    // Samples are two seconds apart, in milliseconds: the first lies 120 seconds before kNow and
    // the last, at i = 59, two seconds before it.
    const double ms = double(kNow - 120 + 2 * i) * 1000;
    double v = 0;
    // The first 13 samples stay 0. After them 1.2 + sin lies between 0.2 and 2.2, so the speed
    // cannot fall below 0, and each i divisible by 9 is cut to a fifth for a sharp dip. With scale
    // 2400000 and shift 0, i = 13 gives about 2.62 million.
    if (i > 12) v = scale * (1.2 + std::sin((i + shift) / 4.0)) * (i % 9 == 0 ? 0.2 : 1);
    // Samples 31 to 33 drop back to 0, a second silence in the middle of the burst. This must
    // follow the line above, which would otherwise overwrite it.
    if (i > 30 && i < 34) v = 0;
    out.append(QPointF(ms, std::round(v)));
  }
  return out;
}

// Owns the page on show. showTab fills it and hideTab empties it, so one page exists at a time for
// all the scenes here.
std::unique_ptr<QObject> holder;

// Puts one tab, given `type`, over the window with a static tab strip above it.
QObject* showTab(ScreenContext& c, const QString& type, int tab, const QVariantMap& props) {
  c.ctl->nasList = {server("tr", NasType::tr), server("qb", NasType::qb),
                    server("ar", NasType::aria2)};
  QQmlComponent component(c.engine);
  // The Loader takes type + ".qml" relative to the URL given at the end, so the tab comes from
  // qrc:/Morvik/. Passing props to setSource gives the tab its task while it is being created, not
  // afterwards.
  component.setData(QByteArrayLiteral(R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Layouts
    import Morvik
    Rectangle {
      objectName: "detailTabHolder"
      anchors.fill: parent
      color: Theme.background
      z: 5
      property alias tab: loader.item
      property int current: 0
      property var props: ({})
      property string type
      ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Rectangle {
          Layout.fillWidth: true
          Layout.preferredHeight: 48
          color: Theme.appBar
          Row {
            anchors.fill: parent
            Repeater {
              model: [Texts.s.base, Texts.s.servers, Texts.s.files, Texts.s.users, Texts.s.config]
              Label {
                required property string modelData
                required property int index
                width: 110
                height: 48
                text: modelData.toUpperCase()
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.onAppBar
                opacity: index === current ? 1 : 0.6
                font.bold: index === current
              }
            }
          }
        }
        Loader {
          id: loader
          Layout.fillWidth: true
          Layout.fillHeight: true
          Component.onCompleted: setSource(type + ".qml", props)
        }
      }
    })"),
                    QUrl(QStringLiteral("qrc:/Morvik/screens_detail.qml")));
  // These have to be initial properties: the Loader reads type and props in Component.onCompleted,
  // and values set after creation would come too late for it.
  QVariantMap initial{{QStringLiteral("parent"), QVariant::fromValue(c.window->contentItem())},
                      {QStringLiteral("current"), tab},
                      {QStringLiteral("props"), props},
                      {QStringLiteral("type"), type}};
  holder.reset(component.createWithInitialProperties(initial));
  if (!holder) qFatal("%s", qPrintable(component.errorString()));
  // The tab belongs to the Loader inside holder, so this pointer is valid only until hideTab or
  // the next showTab.
  return holder->property("tab").value<QObject*>();
}

// The two curves use different shifts so that their peaks do not coincide. Without movement the
// lists still hold 60 points, all 0, which gives a flat line and not an empty chart.
QVariantMap baseProps(const TaskPtr& task, bool moving) {
  return {{QStringLiteral("task"), QVariant::fromValue(task)},
          {QStringLiteral("fixedNow"), QDateTime::fromSecsSinceEpoch(kNow)},
          {QStringLiteral("upSpeeds"), moving ? series(150000, 5) : series(0, 0)},
          {QStringLiteral("downSpeeds"), moving ? series(2400000, 0) : series(0, 0)}};
}

void hideTab(ScreenContext&) {
  // The page is released first so that the unique_ptr does not delete it too; deleteLater then
  // frees it from the event loop, once pending work on it is over. A call with nothing on show
  // does nothing.
  if (holder) holder.release()->deleteLater();
}

// The waits let the event loop lay the page out before it is scrolled to the chart, and again
// before the chart's width is read. The trackball stands at 60 percent of that width, so it
// follows the window size.
void baseWithTrackball(ScreenContext& c) {
  QObject* tab = showTab(c, "TaskDetailBaseView", 0, baseProps(downloading("qb"), true));
  QTest::qWait(300);
  tab->setProperty("contentY", 470);
  QTest::qWait(100);
  auto* speed = tab->findChild<QObject*>(QStringLiteral("baseSpeedView"));
  auto* area = tab->findChild<QQuickItem*>(QStringLiteral("speedChartArea"));
  if (!speed || !area) qFatal("no speed chart");
  // The arguments are wrapped in QVariant because QML functions with untyped parameters are
  // exposed to invokeMethod with that type.
  QMetaObject::invokeMethod(speed, "showTrackball", Q_ARG(QVariant, area->width() * 0.6),
                            Q_ARG(QVariant, 60.0));
}

void baseSeedingScrolled(ScreenContext& c) {
  QObject* tab = showTab(c, "TaskDetailBaseView", 0, baseProps(seeding("tr"), false));
  QTest::qWait(200);
  tab->setProperty("contentY", 420);
}

// A finished qBittorrent task to which qBittorrent gives a speed above 0 and its eta for "no
// estimate": the timeline shows the time since it was done.
void baseFinishedQb(ScreenContext& c) {
  auto t = std::make_shared<TaskModel>(*seeding("qb"));
  t->speedModel = {0, 3};
  t->dateModel.eta = DateModel::noEstimate;
  // Drops the tracker error that seeding sets, so that the card shows a plain finished task.
  t->msgModel.err.clear();
  QObject* tab = showTab(c, "TaskDetailBaseView", 0, baseProps(t, false));
  QTest::qWait(200);
  tab->setProperty("contentY", 620);
}

void files(ScreenContext& c) {
  QObject* tab = showTab(c, "TaskDetailFilesView", 2,
                         {{QStringLiteral("task"), QVariant::fromValue(downloading("qb"))}});
  auto* model = tab->property("files").value<QObject*>();
  // Toggles two rows that are apart, so the list has toggled and untouched rows side by side.
  for (int row : {0, 4}) QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, row));
}

void filesSearch(ScreenContext& c) {
  QObject* tab = showTab(c, "TaskDetailFilesView", 2,
                         {{QStringLiteral("task"), QVariant::fromValue(downloading("tr"))}});
  auto* model = tab->property("files").value<QObject*>();
  QMetaObject::invokeMethod(model, "toggleShortNames");
  QMetaObject::invokeMethod(model, "enterSearch");
  // "casper" is a folder in the paths of the first three of the eight files. The text is set
  // before the toggle below, so the row is toggled with the search already under way.
  QMetaObject::invokeMethod(model, "setSearchText", Q_ARG(QString, QStringLiteral("casper")));
  QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 1));
}

void servers(ScreenContext& c) {
  showTab(c, "TaskDetailServersView", 1,
          {{QStringLiteral("task"), QVariant::fromValue(downloading("tr"))}});
}

// qBittorrent's trackers in each of its states: working, updating, not working, disabled (the
// pseudo rows) and not contacted yet.
void qbServers(ScreenContext& c) {
  auto t = std::make_shared<TaskModel>(*downloading("qb"));
  const struct {
    const char* url;
    const char* host;
    // 0 is disabled, 1 not contacted yet, 2 working, 3 updating and 4 not working; only 2 counts
    // as a successful announce below.
    qint64 status;
    const char* message;
  } rows[] = {
      {"** [DHT] **", "", 0, ""},
      {"https://torrent.ubuntu.com/announce", "https://torrent.ubuntu.com:443", 2, ""},
      {"udp://tracker.opentrackr.org:1337/announce", "udp://tracker.opentrackr.org:1337", 3, ""},
      {"http://tracker.example.net:6969/announce", "http://tracker.example.net:6969", 4,
       "Connection refused"},
      {"https://later.example.org/announce", "https://later.example.org:443", 1, ""}};
  // The copy still holds the two trackers of downloading, which would otherwise stand above these
  // rows.
  t->trackers.clear();
  for (const auto& r : rows) {
    TrackerModel m;
    m.announce = outside(r.url);
    // An empty host or message stays an empty string and does not go through outside.
    m.host = QLatin1String(r.host).isEmpty() ? QString() : outside(r.host);
    m.announceState = r.status;
    m.lastAnnounceSucceeded = r.status == 2;
    m.lastAnnounceResult = QLatin1String(r.message).isEmpty() ? QString() : outside(r.message);
    t->trackers.append(m);
  }
  showTab(c, "TaskDetailServersView", 1,
          {{QStringLiteral("task"), QVariant::fromValue(TaskPtr(t))}});
}

void httpServers(ScreenContext& c) {
  showTab(c, "TaskDetailServersView", 1,
          {{QStringLiteral("task"), QVariant::fromValue(httpDownload())}});
}

void peers(ScreenContext& c) {
  showTab(c, "TaskDetailUsersView", 3,
          {{QStringLiteral("task"), QVariant::fromValue(downloading("qb"))}});
}

void noPeers(ScreenContext& c) {
  showTab(c, "TaskDetailUsersView", 3,
          {{QStringLiteral("task"), QVariant::fromValue(seeding("qb"))}});
  // The tab first gets a task with the three copied peers, then a separate copy without any, so
  // the empty notice has to appear through a change of the task property.
  holder->property("tab").value<QObject*>()->setProperty(
      "task", QVariant::fromValue([] {
        auto t = std::make_shared<TaskModel>(*seeding("qb"));
        t->peers.clear();
        return TaskPtr(t);
      }()));
}

// Each entry is a name, the function that shows the scene and the one that removes it. hideTab
// serves them all because every scene goes through showTab and so through holder.
const SceneRegistrar detailTabScenes{
    {QStringLiteral("detail-tab-base-trackball"), baseWithTrackball, hideTab},
    {QStringLiteral("detail-tab-base-seeding"), baseSeedingScrolled, hideTab},
    {QStringLiteral("detail-tab-base-qb-finished"), baseFinishedQb, hideTab},
    {QStringLiteral("detail-tab-files"), files, hideTab},
    {QStringLiteral("detail-tab-servers-qbittorrent"), qbServers, hideTab},
    {QStringLiteral("detail-tab-files-search"), filesSearch, hideTab},
    {QStringLiteral("detail-tab-servers"), servers, hideTab},
    {QStringLiteral("detail-tab-servers-http"), httpServers, hideTab},
    {QStringLiteral("detail-tab-peers"), peers, hideTab},
    {QStringLiteral("detail-tab-peers-empty"), noPeers, hideTab},
};

}  // namespace
