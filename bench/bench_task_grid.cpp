// The task grid at 10,000 tasks in three servers' lists, side by side with its baselines:
//  - the interface thread's share of a whole qBittorrent list of 10,000 tasks read again (as
//    after a new login), prepared as the worker does it: swapped in and shown, with the grid's
//    list applying it or without, beside the bare parse of the same reply; read by a new worker
//    (every record new) and by the worker that read the list before (100 tasks changed);
//  - applying a rebuilt shown list to the grid's list (a 100-task qBittorrent increment, and a
//    10,000-task full list), next to the rebuild alone;
//  - the same for 100 tasks of one server that start or stop and go to the front of its list,
//    at 10,000 and at 30,000 tasks that share their added date with a hundred others, so that
//    the shown list moves them among those;
//  - the number of live card items at 100 and at 10,000 tasks;
//  - frame times while scrolling one screen per frame for 300 frames, at 10,000 tasks and at 10;
//  - frames drawn per second and the CPU of the process while the state notifies and nothing
//    changes, at 30,000 tasks: outside edit mode, in edit mode with the search field focused
//    (its cursor blinks) and once the focus has left it.
// The window parts need a display: run under xvfb-run.
//   bench_task_grid [--benchmark_* options]
#include "data/taskctl.h"
#include "data/taskctl_torrentlist.h"
#include "isolate/prepared_list.h"
#include "isolate/reply_document.h"
#include "isolate/reply_parser.h"
#include "isolate/sent_list.h"
#include "list_bodies.h"
#include "main_window_loader.h"
#include "view/task/task_grid_model.h"
#include "view/task/task_grid_view.h"
#include "window_items.h"

#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

constexpr int kTasks = 10000;
const QStringList kServers{QStringLiteral("tr"), QStringLiteral("qb"), QStringLiteral("ar")};

/// Tasks added at once share their added date (a hundred a second).
TaskPtr makeTask(const QString& nas, int i, bool tiedDates = false) {
  auto t = std::make_shared<TaskModel>();
  t->nasUUID = nas;
  t->hash = QStringLiteral("%1%2").arg(i, 8, 16, QChar('0')).arg(nas);
  t->uuid = t->hash;
  t->title = QStringLiteral("Show.S0%1E%2.1080p.WEB-DL.x264-GRP%3").arg(i % 9).arg(i % 97).arg(i);
  t->status = i % 3 ? TorrentStatus::stalledUP : TorrentStatus::downloading;
  t->sizeModel.total = t->sizeModel.selected = 262144 + i;
  t->sizeModel.progress = i % 3 ? 1.0 : 0.5;
  t->sizeModel.uploaded = i * 3;
  t->fileModel.savePath = QStringLiteral("/downloads/complete");
  t->dateModel.add = 1700000000 + (tiedDates ? i / 100 : i);
  t->speedModel.dl = i % 7 ? 0 : 1000;
  TrackerModel tracker;
  tracker.announce = QStringLiteral("udp://tracker%1.example.org:6969/announce").arg(i % 200);
  t->trackers = {tracker};
  return t;
}

void fill(TaskCtlProvider& ctl, int count, bool tiedDates = false) {
  ctl.nasList.clear();
  ctl.tasksByNas.clear();
  for (const QString& uuid : kServers) {
    NasModel nas;
    nas.uuid = uuid;
    nas.title = uuid.toUpper();
    ctl.nasList.append(nas);
  }
  for (int i = 0; i < count; ++i) {
    const QString& nas = kServers[i % 3];
    ctl.tasksByNas[nas].append(makeTask(nas, i, tiedDates));
  }
}

/// A poll's new list for one server: `changed` of its tasks replaced by copies with new speeds.
void poll(TaskCtlProvider& ctl, const QString& nas, int changed, int round) {
  QList<TaskPtr>& list = ctl.tasksByNas[nas];
  for (int i = 0; i < std::min<int>(changed, int(list.size())); ++i) {
    auto copy = std::make_shared<TaskModel>(*list[i]);
    copy->speedModel.dl = 1000 + round + i;
    copy->sizeModel.amountLeft = round;
    list[i] = copy;
  }
}

/// A poll while tasks start and stop: `changed` tasks spread over one server's list change
/// their status and go to its front, as Transmission's and qBittorrent's changed tasks do.
void pollStatuses(TaskCtlProvider& ctl, const QString& nas, int changed, int round) {
  QList<TaskPtr>& list = ctl.tasksByNas[nas];
  const qsizetype step = std::max<qsizetype>(1, list.size() / changed);
  QList<TaskPtr> front;
  for (qsizetype i = (round * 7) % step; i < list.size() && front.size() < changed; i += step) {
    auto copy = std::make_shared<TaskModel>(*list[i]);
    copy->status = copy->status == TorrentStatus::pausedUP ? TorrentStatus::stalledUP
                                                           : TorrentStatus::pausedUP;
    front.append(copy);
    list[i] = nullptr;
  }
  list.removeIf([](const TaskPtr& t) { return !t; });
  list = front + list;
}

struct Core {
  TaskCtlProvider ctl{TaskCtlServices{}};
  std::unique_ptr<TaskGridModel> grid;
  explicit Core(bool withGrid, int tasks = kTasks, bool tiedDates = false) {
    fill(ctl, tasks, tiedDates);
    ctl.buildTaskList();
    if (withGrid) grid = std::make_unique<TaskGridModel>(&ctl, nullptr);
  }
};

/// A 100-task qBittorrent increment, rebuilt; with the grid's list applying it, or without.
void BM_Increment100(benchmark::State& st) {
  Core c(st.range(0));
  int round = 0;
  for (auto _ : st) {
    poll(c.ctl, QStringLiteral("qb"), 100, ++round);
    c.ctl.buildTaskList();
  }
}

/// A full list: every task of one server a new object (3,334), or of all three (10,000).
void BM_FullList(benchmark::State& st) {
  Core c(st.range(0));
  int round = 0;
  for (auto _ : st) {
    ++round;
    for (const QString& nas : kServers) poll(c.ctl, nas, kTasks, round);
    c.ctl.buildTaskList();
  }
}

/// 100 tasks of one server start or stop, rebuilt; with the grid's list applying it, or without.
void BM_StatusChanges100(benchmark::State& st) {
  Core c(st.range(0), int(st.range(1)), true);
  int round = 0;
  for (auto _ : st) {
    ++round;
    pollStatuses(c.ctl, kServers[round % 3], 100, round);
    c.ctl.buildTaskList();
  }
}

/// A status filter that keeps every third task (those downloading), then none again.
void BM_StatusFilter(benchmark::State& st) {
  Core c(st.range(0), 3 * kTasks);
  bool filtered = false;
  for (auto _ : st) {
    filtered = !filtered;
    c.ctl.globalConfig.filter.seletedStatus.clear();
    if (filtered) c.ctl.globalConfig.filter.seletedStatus.append(FilterStatus::downloading);
    c.ctl.buildTaskList();
  }
}

/// The CPU time of `clock` in milliseconds: the calling thread's (CLOCK_THREAD_CPUTIME_ID), so
/// that steps are compared by the time they ran, not by the time they waited for a processor on
/// a machine shared with other work, or the whole process's (CLOCK_PROCESS_CPUTIME_ID).
double cpuMs(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

/// A whole qBittorrent list read again: each round the bare parse of the reply (simdjson with one
/// reused parser), then the worker's preparation (not timed) and the interface's share, the
/// swap and the shown list's rebuild, with the grid's list applying it or without; the list it
/// replaces is freed on a pool thread, as in the program. Medians of the rounds, thread CPU time.
void BM_WholeQbList(benchmark::State& st) {
  const bool withGrid = st.range(0);
  const bool sameWorker = st.range(1);
  TaskCtlProvider ctl{TaskCtlServices{}};
  NasModel nas;
  nas.uuid = QStringLiteral("qb");
  nas.title = QStringLiteral("QB");
  nas.type = NasType::qb;
  ctl.nasList.append(nas);
  std::unique_ptr<TaskGridModel> grid;
  if (withGrid) grid = std::make_unique<TaskGridModel>(&ctl, nullptr);
  // The same worker reads lists in turn in which 100 downloading tasks changed their speeds; a
  // new worker (a new client) has no list before it, so each of its records is new.
  const auto padded = [](std::string text) {
    QByteArray body = QByteArray::fromStdString(text);
    ReplyParser::pad(body);
    return body;
  };
  const int downloading = sameWorker ? 100 : 0;
  const std::array<QByteArray, 2> bodies{padded(ListBodies::qbFull(downloading, 1000)),
                                         padded(ListBodies::qbFull(downloading, 2000))};
  const std::array<ReplyDocumentPtr, 2> docs{ReplyDocument::parse(bodies[0]),
                                             ReplyDocument::parse(bodies[1])};
  simdjson::dom::parser bare;
  TorrentList::SentList kept;
  std::size_t round = 0;
  std::vector<double> bareMs, interfaceMs;
  for (auto _ : st) {
    st.PauseTiming();
    const QByteArray& body = bodies[round % 2];
    const double t0 = cpuMs();
    simdjson::dom::element root;
    if (bare.parse(body.constData(), std::size_t(body.size()), false).get(root))
      st.SkipWithError("bare parse failed");
    benchmark::DoNotOptimize(root);
    bareMs.push_back(cpuMs() - t0);
    TorrentList::PreparedReply reply = TorrentList::prepareReply(
        docs[round % 2], {nas.type, nas.uuid}, sameWorker ? &kept : nullptr);
    ++round;
    st.ResumeTiming();
    const double t1 = cpuMs();
    if (!TorrentList::updateTorrentList(ctl, reply.data, nas, reply.list))
      st.SkipWithError("not swapped");
    interfaceMs.push_back(cpuMs() - t1);
    st.PauseTiming();
    reply = {};
    QThreadPool::globalInstance()->waitForDone();
    st.ResumeTiming();
  }
  st.counters["bare_parse_ms"] = median(bareMs);
  st.counters["interface_ms"] = median(interfaceMs);
  std::printf(
      "qb, %.1f MB, %s, %s: bare parse %.1f ms; the interface's share %.1f ms (thread CPU "
      "time, medians of %zu rounds)\n",
      double(bodies[0].size()) / 1e6, withGrid ? "with the grid" : "without the grid",
      sameWorker ? "the same worker, 100 tasks changed" : "a new worker, every record new",
      median(bareMs), median(interfaceMs), interfaceMs.size());
}

BENCHMARK(BM_WholeQbList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"grid", "same_worker"})
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Increment100)->Arg(0)->Arg(1)->ArgName("grid")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusFilter)->Arg(0)->Arg(1)->ArgName("grid")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusChanges100)
    ->ArgsProduct({{0, 1}, {kTasks, 3 * kTasks}})
    ->ArgNames({"grid", "tasks"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullList)->Arg(0)->Arg(1)->ArgName("grid")->Unit(benchmark::kMillisecond);

QQuickItem* find(QQuickWindow* w, const char* name) {
  return findItem(w->contentItem(), QString::fromLatin1(name));
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

/// One frame's time from the scroll to its swap, and its parts: up to the scene's sync (events,
/// bindings, polish), the sync, and the render with its swap.
struct Frame {
  double total = 0;
  double polish = 0;
  double sync = 0;
  double render = 0;
};

/// Scrolls one screen per frame and times each frame.
std::vector<Frame> scrollFrames(QQuickWindow* window, QQuickItem* flick, int frames) {
  std::vector<Frame> times;
  QElapsedTimer clock;
  std::atomic<qint64> syncStart{0};
  std::atomic<qint64> syncEnd{0};
  std::atomic<bool> swapped{false};
  const auto stamp = [&](std::atomic<qint64>& at) { at = clock.nsecsElapsed(); };
  const QList<QMetaObject::Connection> connections{
      QObject::connect(
          window, &QQuickWindow::beforeSynchronizing, window, [&] { stamp(syncStart); },
          Qt::DirectConnection),
      QObject::connect(
          window, &QQuickWindow::afterSynchronizing, window, [&] { stamp(syncEnd); },
          Qt::DirectConnection),
      QObject::connect(
          window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; },
          Qt::DirectConnection)};
  const double height = flick->height();
  const double maxY = flick->property("contentHeight").toDouble() - height;
  double y = 0;
  for (int i = 0; i < frames; ++i) {
    y += height;
    if (y > maxY) y = 0;
    swapped = false;
    clock.start();
    flick->setProperty("contentY", y);
    window->update();
    while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double end = double(clock.nsecsElapsed()) / 1e6;
    const double a = double(syncStart.load()) / 1e6;
    const double b = double(syncEnd.load()) / 1e6;
    times.push_back(Frame{end, a, b - a, end - b});
  }
  for (const auto& c : connections) QObject::disconnect(c);
  return times;
}

std::vector<double> part(const std::vector<Frame>& frames, double Frame::*member) {
  std::vector<double> v;
  v.reserve(frames.size());
  for (const Frame& f : frames) v.push_back(f.*member);
  return v;
}

struct Rest {
  double fps;
  /// Percent of one core.
  double cpu;
};

/// Frames the window draws in `ms`, and the process's CPU meanwhile, while the state notifies
/// three times a second and changes nothing, as the polls of three servers' totals do.
Rest atRest(QQuickWindow* window, TaskCtlProvider& ctl, int ms) {
  std::atomic<int> frames{0};
  const auto counting = QObject::connect(
      window, &QQuickWindow::frameSwapped, window, [&] { ++frames; }, Qt::DirectConnection);
  QTimer polls;
  QObject::connect(&polls, &QTimer::timeout, &ctl, &TaskCtlProvider::notifyListeners);
  polls.start(333);
  const double cpu0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
  QTest::qWait(ms);
  const double cpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
  QObject::disconnect(counting);
  return {frames * 1000.0 / ms, cpu * 100.0 / ms};
}

void restFigures(QQuickWindow* window, TaskCtlProvider& ctl) {
  constexpr int kRestMs = 4000;
  constexpr int kRuns = 3;
  std::printf("\nframes per second and CPU (%% of a core) at rest, %d tasks, %d s each\n",
              3 * kTasks, kRestMs / 1000);
  fill(ctl, 3 * kTasks);
  ctl.buildTaskList();
  const char* names[] = {"outside edit mode", "in edit mode, search field focused",
                         "in edit mode, focus elsewhere"};
  std::vector<double> fps[3], cpu[3];
  for (int run = 0; run < kRuns; ++run) {
    Rest rest[3];
    QTest::qWait(1000);
    rest[0] = atRest(window, ctl, kRestMs);
    ctl.setEditMode();
    QTest::qWait(1000);  // the cards made afresh and the controls that arrive settle
    rest[1] = atRest(window, ctl, kRestMs);
    find(window, "tasklistTableView")->forceActiveFocus();
    QTest::qWait(200);
    rest[2] = atRest(window, ctl, kRestMs);
    ctl.setEditMode();
    std::printf("  run %d:", run + 1);
    for (int i = 0; i < 3; ++i) {
      fps[i].push_back(rest[i].fps);
      cpu[i].push_back(rest[i].cpu);
      std::printf("%s %s %.1f fps %.0f%%", i ? ";" : "", names[i], rest[i].fps, rest[i].cpu);
    }
    std::printf("\n");
  }
  for (int i = 0; i < 3; ++i)
    std::printf("  median, %s: %.1f fps, CPU %.0f%%\n", names[i], median(fps[i]), median(cpu[i]));
}

void windowFigures() {
  static WindowServices services;
  const auto engine = loadMainWindow(services);
  auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
  window->resize(1100, 760);
  if (!QTest::qWaitForWindowExposed(window)) return;
  TaskCtlProvider& ctl = *StateContainer::instance();
  QQuickItem* flick = find(window, "taskGridFlickable");
  auto* view = qobject_cast<TaskGridView*>(find(window, "taskGridView"));

  std::printf("\nlive card items (window 1100 x 760)\n");
  for (const int n : {100, kTasks}) {
    fill(ctl, n);
    ctl.buildTaskList();
    QTest::qWait(200);
    std::printf("  %5d tasks: %d live cards\n", n, view->liveCount());
    flick->setProperty("contentY", flick->property("contentHeight").toDouble() / 2);
    QTest::qWait(200);
    std::printf("  %5d tasks, scrolled halfway: %d live cards\n", n, view->liveCount());
    flick->setProperty("contentY", 0);
  }

  std::printf("\nscrolling one screen per frame, 300 frames (ms per frame)\n");
  for (int run = 0; run < 3; ++run) {
    for (const int n : {10, kTasks}) {
      fill(ctl, n);
      ctl.buildTaskList();
      QTest::qWait(300);
      scrollFrames(window, flick, 20);  // warm up
      const std::vector<Frame> f = scrollFrames(window, flick, 300);
      const std::vector<double> t = part(f, &Frame::total);
      std::printf(
          "  run %d, %5d tasks: median %.2f, p99 %.2f, max %.2f"
          " (medians: to sync %.2f, sync %.2f, render %.2f)\n",
          run + 1, n, percentile(t, 0.5), percentile(t, 0.99), percentile(t, 1.0),
          percentile(part(f, &Frame::polish), 0.5), percentile(part(f, &Frame::sync), 0.5),
          percentile(part(f, &Frame::render), 0.5));
    }
  }
  restFigures(window, ctl);
  ctl.nasList.clear();
  ctl.tasksByNas.clear();
  ctl.buildTaskList();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  windowFigures();
  return 0;
}
