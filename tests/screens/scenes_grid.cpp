// The task grid's scenes: a two-column grid, a card of each status, cards with their pane open,
// the cards of a failing server, edit mode with a selection, both placeholders, and the timeline
// card.
#include "data/taskctl_filterext.h"
#include "data_model/aria2_name.h"
#include "scene.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

NasModel server(const QString& uuid, const QString& title, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(title);
  nas.type = type;
  return nas;
}

struct Card {
  QString title;
  TorrentStatus status;
  double progress = 1.0;
  qint64 dl = 0, up = 0;
  QString err;
  bool reseed = false;
  QString hash = {};
  /// The share ratio as the server gives it; none for one made up from the card's place.
  std::optional<double> ratio = {};
  /// The remaining time as the server gives it; none for one made up from the speed.
  std::optional<qint64> eta = {};
};

TaskPtr makeTask(const QString& nas, int i, const Card& c) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = c.hash.isEmpty() ? QStringLiteral("hash%1").arg(i) : c.hash;
  t->uuid = qint64(i);
  if (t->hash == QLatin1String("noHash")) {
    t->gid = QStringLiteral("gid%1").arg(i);
    t->uuid = t->gid;
  }
  t->title = outside(c.title);
  t->status = c.status;
  const qint64 total = (qint64(3) + i) << 30;
  t->sizeModel.total = total;
  t->sizeModel.selected = i % 3 ? total : total / 2;
  t->sizeModel.progress = c.progress;
  t->sizeModel.amountLeft = qint64(double(t->sizeModel.selected) * (1 - c.progress));
  t->sizeModel.uploaded = total / 3 * (i % 4);
  t->ratioModel.current = c.ratio.value_or(0.37 * (i % 4));
  t->speedModel = {c.up, c.dl};
  t->msgModel.err = c.err.isEmpty() ? c.err : outside(c.err);
  t->isFuZhong = c.reseed;
  t->fileModel.savePath = outside(i % 2 ? QStringLiteral("/volume1/downloads/movies")
                                        : QStringLiteral("/volume1/downloads/series/2024"));
  t->category = i % 2 ? outside("movies") : QString();
  t->tags = i % 3 ? outsideEach({"hd", "keep"}) : QStringList{};
  for (const char* announce :
       {"udp://tracker.opentrackr.org:1337/announce", "https://tracker.example.net/announce"}) {
    TrackerModel tracker;
    tracker.announce = outside(QString::fromLatin1(announce));
    t->trackers.append(tracker);
  }
  t->dateModel.add = 1714552200 + i * 3600;
  t->dateModel.eta = c.eta.value_or(c.dl > 0 ? 3725 + i * 60 : 0);
  return t;
}

const QList<Card>& cards() {
  static const QList<Card> list{
      {"ubuntu-24.04-desktop-amd64.iso", TorrentStatus::downloading, 0.42, 3 << 20, 0},
      {"debian-12.5.0-amd64-netinst.iso", TorrentStatus::stalledUP, 1.0, 0, 180 << 10},
      {"Big.Buck.Bunny.2008.1080p.BluRay.x264", TorrentStatus::pausedDL, 0.13},
      // Transmission's ratio of a task that has downloaded nothing: -1, "not available".
      {"archlinux-2024.05.01-x86_64.iso", TorrentStatus::queuedDL, 0.0, 0, 0, {}, false, {}, -1.0},
      {"Sintel.2010.2160p.UHD.BluRay.x265-GRP", TorrentStatus::checkingDL, 0.77},
      {"<img src=http://127.0.0.1:9/x> Tears.of.Steel.2012", TorrentStatus::error, 0.5, 0, 0,
       "Tracker gave HTTP response code 404 (Not Found); the torrent was removed from the "
       "tracker, check its announce list"},
      // Uploaded without downloading anything: Transmission's infinite ratio, -2.
      {"fedora-workstation-40.iso", TorrentStatus::stalledUP, 1.0, 0, 0, {}, true, {}, -2.0},
      {"http download: openSUSE-Tumbleweed-DVD-x86_64.iso",
       TorrentStatus::downloading,
       0.61,
       820 << 10,
       0,
       {},
       false,
       "noHash"},
      {"Elephants.Dream.2006.720p", TorrentStatus::removed, 0.2},
  };
  return list;
}

// Names as real torrents carry them: emoji, Chinese, and markup that is shown as typed.
const QList<Card>& namedCards() {
  static const QList<Card> list{
      {u"🎬 Spirited.Away.2001.1080p 千与千寻 🐉✨"_qs, TorrentStatus::downloading, 0.64, 5 << 20, 0},
      {"<b>Bold?</b> <i>no</i> <img src=\"http://127.0.0.1:9/x.png\"> Tears.of.Steel.2012",
       TorrentStatus::stalledUP, 1.0, 0, 96 << 10},
      {u"🎵 Lossless Collection 🎧 (FLAC) 👍"_qs, TorrentStatus::pausedDL, 0.31},
  };
  return list;
}

// What a card's pane offers: a Transmission task that runs while its tracker refuses it keeps
// its status and pauses; a qBittorrent forced seed pauses; a finished aria2 download offers only
// its removal.
const QList<Card>& actionCards() {
  static const QList<Card> list{
      {"ubuntu-24.04-desktop-amd64.iso", TorrentStatus::downloading, 0.42, 3 << 20, 0,
       "Tracker gave an error: not allowed"},
      {"debian-12.5.0-amd64-netinst.iso", TorrentStatus::forcedUP, 1.0, 0, 180 << 10},
      {"http download: openSUSE-Tumbleweed-DVD-x86_64.iso",
       TorrentStatus::stalledUP,
       1.0,
       0,
       0,
       {},
       false,
       "noHash"},
  };
  return list;
}

void fillGrid(ScreenContext& c, const QList<Card>& shown) {
  TaskCtlProvider& ctl = *c.ctl;
  ctl.nasList = {server("scr-tr", "Synology", NasType::tr), server("scr-qb", "QNAP", NasType::qb),
                 server("scr-ar", "aria2", NasType::aria2)};
  for (NasModel& nas : ctl.nasList) nas.enabled = true;
  ctl.tasksByNas.clear();
  const QStringList servers{"scr-tr", "scr-qb", "scr-ar"};
  for (int i = 0; i < shown.size(); ++i) {
    const QString nas = shown[i].hash == QLatin1String("noHash") ? "scr-ar" : servers[i % 2];
    ctl.tasksByNas[nas].append(makeTask(nas, i, shown[i]));
  }
  ctl.trackerAliases = {{"tracker.opentrackr.org", outside("OpenTrackr")}};
  ctl.globalConfig.show.task.category = true;
  ctl.globalConfig.show.task.tag = true;
  ctl.globalConfig.show.task.tracker = true;
  ctl.globalConfig.filter = Filter();
  ctl.globalConfig.filter.sortStatus = std::nullopt;
  ctl.globalConfig.filter.descSort = true;  // oldest first: the order of the list above
  ctl.buildTaskList();
  c.showPage("tasks");
}

void fillGrid(ScreenContext& c) {
  fillGrid(c, cards());
}

// What the cards make of the numbers servers give: a finished qBittorrent task with a speed
// above 0 and qBittorrent's eta for "no estimate", a failed aria2 HTTP download that has no path
// (named after its address), and an HTTP download of a few bytes.
void displays(ScreenContext& c) {
  static const QList<Card> list{
      {"ubuntu-24.04-desktop-amd64.iso", TorrentStatus::downloading, 0.42, 3 << 20, 0},
      {"debian-12.5.0-amd64-netinst.iso",
       TorrentStatus::stalledUP,
       1.0,
       3,
       0,
       {},
       false,
       {},
       {},
       DateModel::noEstimate},
      {"", TorrentStatus::error, 0.0, 0, 0, "Resource not found", false, "noHash"},
      {"", TorrentStatus::downloading, 14.0 / 179, 14, 0, {}, false, "noHash"},
  };
  fillGrid(c, list);
  const std::pair<const char*, qint64> http[] = {
      {"http://127.0.0.1:9/pub/ubuntu-24.04-live-server-amd64.iso", 0},
      {"http://127.0.0.1:9/pub/SHA256SUMS", 179}};
  QList<TaskPtr>& downloads = c.ctl->tasksByNas[QStringLiteral("scr-ar")];
  for (qsizetype i = 0; i < downloads.size() && i < 2; ++i) {
    auto t = std::make_shared<TaskModel>(*downloads[i]);
    t->title = aria2FileName(QString(), outside(QLatin1String(http[i].first)));
    t->sizeModel.total = t->sizeModel.selected = http[i].second;
    t->sizeModel.downloaded = qint64(t->sizeModel.progress * double(http[i].second));
    t->sizeModel.amountLeft = http[i].second - t->sizeModel.downloaded;
    t->sizeModel.uploaded = 0;
    t->dateModel.eta = t->speedModel.dl > 0 ? t->sizeModel.amountLeft / t->speedModel.dl : 0;
    downloads[i] = t;
  }
  c.ctl->buildTaskList();
  c.ctl->notifyListeners();
}

void resetGrid(ScreenContext& c) {
  TaskCtlProvider& ctl = *c.ctl;
  if (ctl.editMode) ctl.setEditMode();
  ctl.nasList.clear();
  ctl.tasksByNas.clear();
  ctl.trackerAliases.clear();
  ctl.globalConfig.filter = Filter();
  ctl.globalConfig.show = Show();
  ctl.buildTaskList();
  c.window->resize(1100, 760);
}

void twoColumns(ScreenContext& c) {
  c.window->resize(720, 900);
  fillGrid(c);
}

void editMode(ScreenContext& c) {
  fillGrid(c);
  c.ctl->setEditMode();
  const TaskPtr first = c.ctl->shownTasks.value(1);
  if (first) c.ctl->editModeSelect({SelectedTask{first->hash, first->nasUUID}});
}

void filteredEmpty(ScreenContext& c) {
  fillGrid(c);
  c.ctl->globalConfig.filter.tags = {outside("no such tag")};
  c.ctl->buildTaskList();
}

void waiting(ScreenContext& c) {
  c.ctl->nasList = {server("scr-tr", "Synology", NasType::tr)};
  c.ctl->tasksByNas.clear();
  c.ctl->buildTaskList();
  c.showPage("tasks");
}

// The timeline as the detail screen shows it, for a downloading task, a finished one, and a
// finished one without a recorded done date (aria2).
std::unique_ptr<QObject> ganttHolder;
void showGantt(ScreenContext& c) {
  QQmlComponent component(c.engine);
  component.setData(R"(
    import QtQuick
    import Morvik
    Rectangle {
      objectName: "ganttHolder"
      anchors.fill: parent
      color: Theme.background
      z: 5
      property alias first: first
      property alias second: second
      property alias third: third
      Column {
        x: 24; y: 24; spacing: 24
        width: Math.min(parent.width - 48, 560)
        TaskGanttCard { id: first; width: parent.width; createdColor: "grey"; addedColor: "#58BFEC"; doneColor: "#E91E63" }
        TaskGanttCard { id: second; width: parent.width; createdColor: "grey"; addedColor: "#58BFEC"; doneColor: "#E91E63" }
        TaskGanttCard { id: third; width: parent.width; createdColor: "grey"; addedColor: "#58BFEC"; doneColor: "#E91E63" }
      }
    })",
                    QUrl(QStringLiteral("qrc:/screens/gantt.qml")));
  QVariantMap initial{{QStringLiteral("parent"), QVariant::fromValue(c.window->contentItem())}};
  ganttHolder.reset(component.createWithInitialProperties(initial));
  if (!ganttHolder) qFatal("%s", qPrintable(component.errorString()));
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1714652200);
  auto downloading = std::make_shared<TaskModel>();
  downloading->dateModel = {1714552200, 1714000000, 0, 3725};
  downloading->sizeModel.progress = 0.42;
  downloading->status = TorrentStatus::downloading;
  auto finished = std::make_shared<TaskModel>();
  finished->dateModel = {1714552200, 0, 1714559400, 0};
  finished->sizeModel.progress = 1.0;
  finished->status = TorrentStatus::stalledUP;
  // Finished without a recorded done date, as aria2 reports its downloads.
  auto finishedUndated = std::make_shared<TaskModel>();
  finishedUndated->dateModel = {1714552200, 0, 0, 0};
  finishedUndated->sizeModel.progress = 1.0;
  finishedUndated->status = TorrentStatus::stalledUP;
  for (const auto& [name, task] :
       {std::pair{"first", downloading}, {"second", finished}, {"third", finishedUndated}}) {
    auto* card = ganttHolder->property(name).value<QObject*>();
    card->setProperty("fixedNow", now);
    card->setProperty("task", QVariant::fromValue(TaskPtr(task)));
  }
}

/// Shows the grid of `shown` with the swipe pane of its card `index` open. The grid may still
/// lay its cells out afresh after the first open, so the card is looked up and opened until its
/// pane stands open.
void openPane(ScreenContext& c, const QList<Card>& shown, int index) {
  fillGrid(c, shown);
  auto* view = qobject_cast<TaskGridView*>(c.find(QStringLiteral("taskGridView")));
  if (!view) qFatal("no task grid");
  const QString title = outside(shown[index].title);
  for (int tries = 0; tries < 100; ++tries) {
    view->forceLayout();
    QQuickItem* row = nullptr;
    for (const TaskPtr& t : std::as_const(c.ctl->shownTasks)) {
      QQuickItem* cell = t->title == title ? view->itemOf(TaskGridModel::keyOf(*t)) : nullptr;
      if (cell) row = cell->findChild<QQuickItem*>(QStringLiteral("taskSwipe"));
      if (row) break;
    }
    auto* swipe = row ? row->property("swipe").value<QObject*>() : nullptr;
    if (swipe && swipe->property("complete").toBool()) return;
    if (swipe && swipe->property("position").toDouble() == 0) {
      QQmlExpression open(qmlContext(row), row, QStringLiteral("swipe.open(SwipeDelegate.Right)"));
      open.evaluate();
    }
    QTest::qWait(50);
  }
  qFatal("the pane of card %s does not open", qPrintable(title));
}

// The QNAP server's polls fail: its cards keep what it sent last, their server chip in red.
void serverFailing(ScreenContext& c) {
  fillGrid(c);
  c.ctl->nasList[1].tmp->message.err = outside("Connection refused");
  c.ctl->notifyListeners();
}

const SceneRegistrar gridScenes{
    {QStringLiteral("grid-two-columns"), twoColumns, resetGrid},
    {QStringLiteral("grid-card-statuses"), [](ScreenContext& c) { fillGrid(c); }, resetGrid},
    {QStringLiteral("grid-card-names"), [](ScreenContext& c) { fillGrid(c, namedCards()); },
     resetGrid},
    {QStringLiteral("grid-card-displays"), displays, resetGrid},
    {QStringLiteral("grid-server-failing"), serverFailing, resetGrid},
    {QStringLiteral("grid-card-pane-pause"),
     [](ScreenContext& c) { openPane(c, actionCards(), 0); }, resetGrid},
    {QStringLiteral("grid-card-pane-finished-aria2"),
     [](ScreenContext& c) { openPane(c, actionCards(), 2); }, resetGrid},
    // The right card of a row slides away inside its own cell, not over the card beside it.
    {QStringLiteral("grid-card-pane-beside"),
     [](ScreenContext& c) { openPane(c, actionCards(), 1); }, resetGrid},
    {QStringLiteral("grid-edit-mode"), editMode, resetGrid},
    {QStringLiteral("grid-placeholder-filtered"), filteredEmpty, resetGrid},
    {QStringLiteral("grid-placeholder-waiting"), waiting, resetGrid},
    {QStringLiteral("task-gantt-card"), showGantt,
     [](ScreenContext&) {
       if (ganttHolder) ganttHolder.release()->deleteLater();
     }},
};

}  // namespace
