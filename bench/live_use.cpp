// The program's window in use against three live servers, for live_use.sh: one server per
// daemon fixture of STATE_DIR (transmission, qbittorrent, aria2 as started by scripts/daemons/),
// polled every second. It waits for the three lists, measures the resident memory idle, then
// replays a session of use through the window as a person would, and measures again once it is
// idle again:
//   - ROUNDS times: a detail page of each kind of server opened on one of its tasks (another
//     one each time), every tab of it shown, and closed;
//   - every fourth round: edit mode on, a search typed letter by letter, all tasks selected
//     and the selection cleared, edit mode off; every tenth round also a status filter chosen
//     in the filter sheet and reset.
// The daemons are restarted by the script meanwhile. Prints each phase's resident memory
// (median, lowest and highest of one reading a second), at its end what of it the allocator
// holds (in use, kept free, mapped on its own) and the resident memory by kind of mapping (the
// heaps, other anonymous memory, the graphics driver's libraries, other files), and a line a
// minute.
//
// Usage: live_use STATE_DIR ROUNDS IDLE_SECONDS AFTER_SECONDS   (under an X server)
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "live_fixtures.h"
#include "main_window_loader.h"
#include "platform/memory.h"
#include "view/task/task_grid_actions.h"
#include "view/task/task_grid_model.h"
#include "window_items.h"

#include <QtQml/qqmlextensionplugin.h>
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

namespace {

using namespace LiveFixtures;

constexpr double kMiB = 1024.0 * 1024.0;

/// The resident memory by kind of mapping, in MiB, from /proc/self/smaps.
struct Resident {
  double heap = 0;         // the first thread's arena
  double arenas = 0;       // the other threads' arenas
  double anonymous = 0;    // the rest: blocks mapped on their own, the graphics driver's buffers
                           // and code, the QML engine's memory, the stacks
  double driverFiles = 0;  // the graphics driver's libraries (Mesa, LLVM)
  double otherFiles = 0;
};

Resident residentByKind() {
  Resident r;
  QFile f(QStringLiteral("/proc/self/smaps"));
  if (!f.open(QIODevice::ReadOnly)) return r;
  double* kind = nullptr;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
      const QByteArray name = fields.size() > 5 ? fields[5] : QByteArray();
      // glibc makes the arenas of other threads at multiples of their largest size, 64 MiB.
      const bool arena =
          name.isEmpty() && fields[0].split('-')[0].toULongLong(nullptr, 16) % (64ull << 20) == 0;
      if (name == "[heap]")
        kind = &r.heap;
      else if (arena)
        kind = &r.arenas;
      else if (name.isEmpty() || name.startsWith('[') || name.startsWith("/memfd:"))
        kind = &r.anonymous;
      else if (name.contains("libLLVM") || name.contains("/dri/") || name.contains("libgallium"))
        kind = &r.driverFiles;
      else
        kind = &r.otherFiles;
    } else if (kind && line.startsWith("Rss:")) {
      *kind += fields.value(1).toDouble() / 1024;
    }
  }
  return r;
}

/// Readings of the resident memory, one a second, from the start of a phase.
class Readings {
 public:
  Readings() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      values_.push_back(residentMiB());
      highest_ = std::max(highest_, values_.back());
    });
    timer_.start(1000);
  }
  void startPhase() { values_.clear(); }
  void report(const char* phase) const {
    std::vector<double> v = values_;
    if (v.empty()) v.push_back(residentMiB());
    std::sort(v.begin(), v.end());
    std::printf("== %s: resident %.1f MiB (median of %zu readings, %.1f-%.1f)\n", phase,
                v[v.size() / 2], v.size(), v.front(), v.back());
    // What of it is the allocator's: the blocks in use, the free memory its arenas keep, the
    // blocks mapped on their own.
    const struct mallinfo2 m = mallinfo2();
    std::printf("== %s: heap in use %.1f MiB, kept free %.1f MiB, mapped %.1f MiB\n", phase,
                double(m.uordblks) / kMiB, double(m.fordblks) / kMiB, double(m.hblkhd) / kMiB);
    const Resident r = residentByKind();
    std::printf(
        "== %s: resident main heap %.1f, other arenas %.1f, other anonymous %.1f, "
        "graphics driver files %.1f, other files %.1f MiB\n",
        phase, r.heap, r.arenas, r.anonymous, r.driverFiles, r.otherFiles);
    std::fflush(stdout);
  }
  double highest() const { return highest_; }

 private:
  QTimer timer_;
  std::vector<double> values_;
  double highest_ = 0;
};

class Session {
 public:
  Session(QQuickWindow* window, TaskCtlProvider& ctl) : window_(window), ctl_(ctl) {}

  bool listsIn() const {
    return std::all_of(ctl_.nasList.begin(), ctl_.nasList.end(), [&](const NasModel& n) {
      return ctl_.tasksByNas.value(n.uuid).size() > 100;
    });
  }

  /// A detail page of the `n`th task of `uuid`'s list, every tab shown, then closed.
  void detailPage(const QString& uuid, int n) {
    const QList<TaskPtr> tasks = ctl_.tasksByNas.value(uuid);
    auto* actions = window_->findChild<TaskGridActions*>();
    if (tasks.isEmpty() || !actions) return;
    actions->tap(TaskGridModel::keyOf(*tasks[n % tasks.size()]));
    if (!QTest::qWaitFor([&] { return detailOpen(); }, 5000)) {
      std::printf("no detail page for %s\n", qPrintable(uuid));
      return;
    }
    QTest::qWait(800);
    for (const char* tab : {"servers", "files", "users", "config", "base"}) {
      if (QQuickItem* button = shown(QStringLiteral("taskDetailTab_") + tab)) {
        clickItem(window_, button);
        ++done.tabs;
        QTest::qWait(400);
      }
    }
    ++done.pages;
    QTest::keyClick(window_, Qt::Key_Escape);
    (void)QTest::qWaitFor([&] { return !detailOpen(); }, 5000);
    QTest::qWait(300);
  }

  /// Edit mode on, `text` searched letter by letter, everything selected and let go, edit mode
  /// off again.
  void search(const QString& text) {
    click("searchButton");
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor([&] { return (field = shown("searchField")) != nullptr; }, 3000)) return;
    field->forceActiveFocus();
    for (const char c : text.toLatin1()) {
      QTest::keyClick(window_, c);
      QTest::qWait(120);
    }
    ++done.searches;
    QTest::qWait(500);
    click("selectAllButton");
    QTest::qWait(300);
    click("selectAllButton");
    QTest::qWait(300);
    click("searchButton");
    QTest::qWait(500);
  }

  /// The filter sheet: the status entry `entry` chosen, then the filter reset.
  void filter(const QString& entry) {
    for (bool reset : {false, true}) {
      click("filterButton");
      if (!QTest::qWaitFor([&] { return sheet("opened"); }, 3000)) return;
      click("filterReset");
      if (!reset) click(QStringLiteral("filterEntry_0_") + entry);
      click("filterRefresh");
      (void)QTest::qWaitFor([&] { return !sheet("visible"); }, 3000);
      QTest::qWait(500);
    }
    ++done.filters;
  }

  /// What the session did, to be told with its figures.
  struct Done {
    int pages = 0;
    int tabs = 0;
    int searches = 0;
    int filters = 0;
  } done;

 private:
  /// The detail page is a popup: an object of the window, not an item.
  bool detailOpen() const {
    QObject* page = window_->findChild<QObject*>(QStringLiteral("taskDetailView"));
    return page && page->property("opened").toBool();
  }
  /// Whether a filter sheet has `property`; one that closed may linger until it is deleted.
  bool sheet(const char* property) const {
    const QList<QObject*> sheets =
        window_->findChildren<QObject*>(QStringLiteral("filterSelectionCard"));
    return std::any_of(sheets.cbegin(), sheets.cend(),
                       [&](QObject* s) { return s->property(property).toBool(); });
  }
  QQuickItem* shown(const QString& name) const {
    QQuickItem* root = window_->contentItem()->parentItem();
    return findVisibleItem(root ? root : window_->contentItem(), name);
  }
  void click(const QString& name) {
    QTest::qWait(50);
    if (QQuickItem* item = shown(name)) clickItem(window_, item);
  }

  QQuickWindow* window_;
  TaskCtlProvider& ctl_;
};

const QStringList kSearches{QStringLiteral("live.task.01"), QStringLiteral("S03.E4"),
                            QStringLiteral("x264"),         QStringLiteral("task 7"),
                            QStringLiteral("1080p web"),    QStringLiteral("grp.mkv")};

}  // namespace

int main(int argc, char* argv[]) {
  tuneAllocator();  // as the program does
  limitTextureAtlas();
  QApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: live_use STATE_DIR ROUNDS IDLE_SECONDS AFTER_SECONDS\n");
    return 2;
  }
  const QString state = QString::fromLocal8Bit(argv[1]);
  const int rounds = QString::fromLocal8Bit(argv[2]).toInt();
  const int idleSeconds = QString::fromLocal8Bit(argv[3]).toInt();
  const int afterSeconds = QString::fromLocal8Bit(argv[4]).toInt();

  WindowServices services;
  auto engine = loadMainWindow(services);
  if (engine->rootObjects().size() != 1) qFatal("the window did not load");
  auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
  TaskCtlProvider& ctl = *StateContainer::instance();
  ctl.globalConfig.refresh.duration = 1;
  ctl.nasList = {server(state, "transmission", "tr", NasType::tr),
                 server(state, "qbittorrent", "qb", NasType::qb),
                 server(state, "aria2", "ar", NasType::aria2)};
  Worker::callWorker(ctl);

  Readings readings;
  Session session(window, ctl);
  QElapsedTimer clock;
  clock.start();
  if (!QTest::qWaitFor([&] { return session.listsIn(); }, 300000)) qFatal("no lists");
  std::printf("lists in after %.0f s\n", double(clock.elapsed()) / 1000);
  QTest::qWait(30000);
  readings.startPhase();
  QTest::qWait(idleSeconds * 1000);
  readings.report("idle");

  std::printf("use: %d rounds\n", rounds);
  std::fflush(stdout);
  readings.startPhase();
  QElapsedTimer minute;
  minute.start();
  for (int round = 0; round < rounds; ++round) {
    for (const QString& uuid : {QStringLiteral("tr"), QStringLiteral("qb"), QStringLiteral("ar")})
      session.detailPage(uuid, round * 37);
    if (round % 4 == 0) session.search(kSearches[(round / 4) % kSearches.size()]);
    if (round % 10 == 0)
      session.filter(round % 20 ? QStringLiteral("paused") : QStringLiteral("queued"));
    if (minute.elapsed() > 60000) {
      minute.restart();
      std::printf("  %5.1f min  round %d  resident %.1f MiB\n", double(clock.elapsed()) / 60000,
                  round, residentMiB());
      std::fflush(stdout);
    }
  }
  readings.report("use");
  std::printf("== use: %d detail pages (%d tabs shown), %d searches, %d filters\n",
              session.done.pages, session.done.tabs, session.done.searches, session.done.filters);
  std::printf("== use: highest %.1f MiB\n", readings.highest());
  std::printf("use done after %.1f min\n", double(clock.elapsed()) / 60000);
  std::fflush(stdout);
  readings.startPhase();
  QTest::qWait(afterSeconds * 1000);
  readings.report("after");
  std::printf("tasks tr %lld qb %lld aria2 %lld\n", qlonglong(ctl.tasksByNas.value("tr").size()),
              qlonglong(ctl.tasksByNas.value("qb").size()),
              qlonglong(ctl.tasksByNas.value("ar").size()));
  Worker::stopAllWorkers(ctl);
  return 0;
}
