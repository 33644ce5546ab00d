// The task detail screen's scenes: a Transmission torrent on its general tab and on its files
// tab, the notice of a server that did not answer its detail request, and an aria2 HTTP download
// with its four tabs, also one that failed before aria2 gave it a path, each showing the task as
// the list gave it (no worker); and the page's notices, from an inbox of the scene's own that
// answers its requests: the task gone from its server, a server error without a reason, a
// refused tracker.
#include "data/taskctl_task_control.h"
#include "data_model/aria2_name.h"
#include "detail_replies.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "isolate/port_hub.h"
#include "scene.h"
#include "view/task/task_detail/detail_missions.h"

#include <QQuickItem>
#include <QTest>

namespace {

NasModel server(const QString& uuid, const QString& title, NasType type) {
  NasModel nas;
  nas.uuid = uuid;
  nas.title = outside(title);
  nas.type = type;
  nas.enabled = true;
  return nas;
}

TaskPtr torrent() {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = QStringLiteral("scr-tr");
  t->uuid = qint64(3);
  t->id = 3;
  t->hash = outside("1a488221f63b024bbdab32845feb42a94b80a6de");
  t->title = outside("Big.Buck.Bunny.2008.1080p.BluRay.x264");
  t->status = TorrentStatus::downloading;
  t->sizeModel.total = t->sizeModel.selected = qint64(7) << 30;
  t->sizeModel.downloaded = qint64(3) << 30;
  t->sizeModel.uploaded = qint64(1) << 29;
  t->sizeModel.progress = 3.0 / 7.0;
  t->speedModel = {180 << 10, 3 << 20};
  t->ratioModel.current = 0.17;
  t->fileModel.savePath = outside("/volume1/downloads/movies");
  t->msgModel.comment = outside("<b>not bold</b> a comment from the torrent");
  for (int i = 0; i < 24; ++i) {
    t->files.append(FileStatModel{
        i, outside(QStringLiteral("Big.Buck.Bunny/CD%1/part-%2.mkv").arg(i / 8).arg(i)),
        (i % 5) / 4.0, qint64(300 + i) << 20, Priority::normal});
  }
  TrackerModel tracker;
  tracker.announce = outside("udp://tracker.opentrackr.org:1337/announce");
  t->trackers = {tracker};
  return t;
}

TaskPtr httpDownload() {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = QStringLiteral("scr-ar");
  t->gid = QStringLiteral("8a3b43f8b0d73dd2");
  t->uuid = t->gid;
  t->hash = QStringLiteral("noHash");
  t->title = outside("openSUSE-Tumbleweed-DVD-x86_64-Current.iso");
  t->status = TorrentStatus::downloading;
  t->sizeModel.total = t->sizeModel.selected = qint64(4) << 30;
  t->sizeModel.downloaded = qint64(1) << 30;
  t->sizeModel.progress = 0.25;
  t->speedModel = {0, 820 << 10};
  t->fileModel.savePath = outside("/data/aria2");
  t->msgModel.err = outside("The response status is not successful. status=503");
  return t;
}

// A failed aria2 HTTP download that aria2 has given no path: named after its address.
TaskPtr failedHttpDownload() {
  auto t = std::make_shared<TaskModel>(*httpDownload());
  t->title = aria2FileName(QString(),
                           outside("http://127.0.0.1:9/pub/ubuntu-24.04-live-server-amd64.iso"));
  t->status = TorrentStatus::error;
  t->sizeModel = SizeModel{};
  t->speedModel = {0, 0};
  t->msgModel.err = outside("Resource not found");
  return t;
}

/// The task's page; with `inbox`, the Transmission server's worker has that inbox.
void openDetail(ScreenContext& c, const TaskPtr& task, const QString& tab = {},
                std::optional<PortId> inbox = {}) {
  c.ctl->nasList = {server("scr-tr", "Synology", NasType::tr),
                    server("scr-ar", "aria2", NasType::aria2)};
  c.ctl->workers.clear();
  if (inbox) {
    WorkerModel worker;
    worker.nas = c.ctl->nasList.first();
    worker.sendPort = inbox;
    c.ctl->workers = {worker};
  }
  c.showPage("tasks");
  SheetHost::instance()->open(QStringLiteral("TaskDetailView"),
                              {{QStringLiteral("task"), QVariant::fromValue(task)},
                               {QStringLiteral("nasUuid"), task->nasUUID},
                               {QStringLiteral("title"), task->title}},
                              [](std::optional<QVariant>) {});
  QTest::qWait(400);
  if (tab.isEmpty()) return;
  QObject* tabs = c.find(QStringLiteral("taskDetailTabs"));
  const QVariantList list = c.find(QStringLiteral("taskDetailModel"))->property("tabs").toList();
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].toMap().value(QStringLiteral("id")).toString() == tab)
      tabs->setProperty("currentIndex", i);
  }
  QTest::qWait(200);
}

/// A worker inbox that answers every detail request with the same answer.
struct AnsweringInbox : QObject {
  DownloaderMsg answer;
  PortId port = PortHub::instance().open(this, [this](PortMessage m) {
    const auto* msg = std::get_if<WorkerMsg>(&m);
    const auto* mission = msg ? std::get_if<MissionDataModel>(&msg->data) : nullptr;
    if (mission && mission->sendPort)
      PortHub::instance().send(*mission->sendPort,
                               MissionDataModel{std::nullopt, MissionType::taskDetail, answer});
  });
  ~AnsweringInbox() override { PortHub::instance().close(port); }
};
std::unique_ptr<AnsweringInbox> answering;

/// The torrent's page, its server answering every request with `answer`.
void openAnswered(ScreenContext& c, DownloaderMsg answer, const QString& tab = {}) {
  answering = std::make_unique<AnsweringInbox>();
  answering->answer = std::move(answer);
  openDetail(c, torrent(), tab, answering->port);
}

void openNoticeDetail(ScreenContext& c) {
  QMetaObject::invokeMethod(c.find("snackBar"), "openDetail");
  waitForPopupsOpened(c.window);
}

void closeDetail(ScreenContext& c) {
  c.closePopup(QStringLiteral("snackDetailSheet"));
  if (QObject* bar = c.find(QStringLiteral("snackBar"))) QMetaObject::invokeMethod(bar, "hide");
  c.closePopup(QStringLiteral("taskDetailView"));
  QTest::qWait(300);
  c.ctl->workers.clear();
  answering.reset();
  c.ctl->nasList.clear();
}

DownloaderMsg replied(const QByteArray& json) {
  DownloaderMsg m;
  m.data = replyOf(json);
  return m;
}

// The notice the detail screen shows when its server took a request and did not answer it in
// time: the server and the reason are read before SHOW MORE.
void showUnansweredNotice(ScreenContext& c) {
  openDetail(c, torrent());
  const QString error = QStringLiteral("Receive time-out (10 s).");
  TaskControl::showRequestError(
      *c.ctl, outside("Synology") + QStringLiteral(": ") + S::current().detailTaskError(), error,
      TaskControl::failureReason(error, 10));
  QTest::qWait(300);
}

void hideNotice(ScreenContext& c) {
  QMetaObject::invokeMethod(c.find(QStringLiteral("snackBar")), "hide");
  closeDetail(c);
}

const SceneRegistrar detailScenes{
    {QStringLiteral("detail-base"), [](ScreenContext& c) { openDetail(c, torrent()); },
     closeDetail},
    {QStringLiteral("detail-files"), [](ScreenContext& c) { openDetail(c, torrent(), "files"); },
     closeDetail},
    {QStringLiteral("detail-unanswered-notice"), showUnansweredNotice, hideNotice},
    {QStringLiteral("detail-http"), [](ScreenContext& c) { openDetail(c, httpDownload()); },
     closeDetail},
    {QStringLiteral("detail-http-failed"),
     [](ScreenContext& c) { openDetail(c, failedHttpDownload()); }, closeDetail},
    {QStringLiteral("detail-http-peers-left-out"),
     [](ScreenContext& c) { openDetail(c, httpDownload(), "config"); }, closeDetail},
    // Transmission has no torrent under the id, nor under the hash.
    {QStringLiteral("detail-task-gone"),
     [](ScreenContext& c) { openAnswered(c, replied(trDetailReply(""))); }, closeDetail},
    {QStringLiteral("detail-task-gone-files"),
     [](ScreenContext& c) { openAnswered(c, replied(trDetailReply("")), "files"); }, closeDetail},
    // An answer without a body: the server gave no reason.
    {QStringLiteral("detail-server-error-detail"),
     [](ScreenContext& c) {
       openAnswered(c, DownloaderMsg());
       openNoticeDetail(c);
     },
     closeDetail},
    {QStringLiteral("detail-tracker-refused-detail"),
     [](ScreenContext& c) {
       openDetail(c, torrent(), "servers");
       DetailMissions::refuse(*c.ctl, std::get<DetailMissions::Refusal>(DetailMissions::addTrackers(
                                          outside("udp://tracker.example:1337|announce"))));
       openNoticeDetail(c);
     },
     closeDetail},
};

}  // namespace
